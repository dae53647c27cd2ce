#include "app/MainWindowPresenter.h"

#include "platform/DesktopPanels.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::ButtonRole messageBoxRole(DocumentPresenter::ButtonRole role)
{
    switch (role) {
    case DocumentPresenter::ButtonRole::Accept:
        return QMessageBox::AcceptRole;
    case DocumentPresenter::ButtonRole::Cancel:
        return QMessageBox::RejectRole;
    case DocumentPresenter::ButtonRole::Destructive:
        return QMessageBox::DestructiveRole;
    case DocumentPresenter::ButtonRole::Other:
        return QMessageBox::ActionRole;
    }
    return QMessageBox::ActionRole;
}

} // namespace

MainWindowPresenter::MainWindowPresenter(QWidget *window, DesktopPanels &panels)
    : m_window(window), m_panels(panels)
{ }

bool MainWindowPresenter::hasMainWindow() const
{
    return !m_window.isNull();
}

std::optional<QString> MainWindowPresenter::chooseFileToOpen(const OpenPanel &panel)
{
    return m_panels.chooseFileToOpen(m_window, panel);
}

std::optional<QString> MainWindowPresenter::chooseSaveLocation(const SavePanel &panel)
{
    return m_panels.chooseSaveLocation(m_window, panel);
}

int MainWindowPresenter::runAlert(const Alert &alert)
{
    return runMessageBox(m_window, alert);
}

int MainWindowPresenter::runMessageBox(QWidget *window, const Alert &alert)
{
    QMessageBox box(window);
    box.setIcon(QMessageBox::Warning);
    box.setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    box.setWindowTitle(alert.title);
    box.setTextFormat(Qt::PlainText);
    box.setText(alert.title);
    box.setInformativeText(alert.message);
    // The informative text holds file names and paths: never read as rich text.
    if (auto *informative = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    QList<QAbstractButton *> buttons;
    QPushButton *accept = nullptr;
    QPushButton *cancel = nullptr;
    QPushButton *firstPlain = nullptr;
    for (const DocumentPresenter::Button &button : alert.buttons) {
        QPushButton *added = box.addButton(button.label, messageBoxRole(button.role));
        buttons.append(added);
        if (button.role == DocumentPresenter::ButtonRole::Cancel && !cancel)
            cancel = added;
        if (button.role == DocumentPresenter::ButtonRole::Accept && !accept)
            accept = added;
        if (button.role == DocumentPresenter::ButtonRole::Other && !firstPlain)
            firstPlain = added;
    }
    // Return never chooses a destructive answer: without a default the toolkit would take the
    // first button, which may be one. An alert with neither a default nor a cancel choice
    // only informs; its first plain button is harmless.
    QPushButton *defaultButton = accept ? accept : cancel ? cancel : firstPlain;
    if (defaultButton)
        box.setDefaultButton(defaultButton);
    if (QPushButton *escape = cancel ? cancel : defaultButton)
        box.setEscapeButton(escape);
    box.exec();
    return int(buttons.indexOf(box.clickedButton()));
}

void MainWindowPresenter::setWindowTitle(const QString &title)
{
    if (!m_window)
        return;
#ifdef Q_OS_MACOS
    // The edited mark is the close button's dot, placed through the title's placeholder.
    m_window->setWindowTitle(title + QStringLiteral("[*]"));
    m_window->setWindowModified(m_edited);
#else
    // Elsewhere the title itself says "Edited"; a second mark would only repeat it.
    m_window->setWindowTitle(title);
#endif
}

void MainWindowPresenter::setDocumentEdited(bool edited)
{
    m_edited = edited;
#ifdef Q_OS_MACOS
    if (m_window)
        m_window->setWindowModified(edited);
#endif
}

void MainWindowPresenter::revealInFileBrowser(const QString &path)
{
    m_panels.revealFile(path);
}
