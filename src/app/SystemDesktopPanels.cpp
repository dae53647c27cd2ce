#include "app/SystemDesktopPanels.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace {
// Without a current file, panels start in the user's documents folder, not wherever the process
// happened to be started from.
QString startFolderOr(const QString &folder)
{
    if (!folder.isEmpty())
        return folder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}
} // namespace

std::optional<QString> SystemDesktopPanels::chooseFileToOpen(QWidget *window,
                                                             const OpenPanel &panel)
{
    QFileDialog dialog(window, panel.title);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(panel.nameFilters);
    dialog.setDirectory(startFolderOr(panel.startFolder));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> SystemDesktopPanels::chooseSaveLocation(QWidget *window,
                                                               const SavePanel &panel)
{
    QFileDialog dialog(window, panel.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(panel.nameFilters);
    if (!panel.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(panel.defaultSuffix);
    dialog.setDirectory(startFolderOr(panel.startFolder));
    if (!panel.proposedName.isEmpty())
        dialog.selectFile(panel.proposedName);
    // The panel's message: Qt's dialog has no message line, so it goes into the window title.
    if (!panel.message.isEmpty())
        dialog.setWindowTitle(panel.title.isEmpty()
                                  ? panel.message
                                  : panel.title + QStringLiteral(" — ") + panel.message);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

void SystemDesktopPanels::openFolder(const QString &folder)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void SystemDesktopPanels::openWebPage(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}
