#pragma once

#include "document/DocumentPresenter.h"

#include <QPointer>
#include <QWidget>

class DesktopPanels;

// What the document controller shows, shown on the main window: QMessageBox alerts whose title
// is both the window title and the main text, the desktop's panels, the window title and its
// edited mark. Every text is shown as plain text.
class MainWindowPresenter : public DocumentPresenter
{
public:
    MainWindowPresenter(QWidget *window, DesktopPanels &panels);

    bool hasMainWindow() const override;
    std::optional<QString> chooseFileToOpen(const OpenPanel &panel) override;
    std::optional<QString> chooseSaveLocation(const SavePanel &panel) override;
    int runAlert(const Alert &alert) override;
    void setWindowTitle(const QString &title) override;
    void setDocumentEdited(bool edited) override;
    // Opens the folder that holds the file (or the folder itself), never the file.
    void revealInFileBrowser(const QString &path) override;

    bool isDocumentEdited() const { return m_edited; }

    // A modal warning over the window with the alert's buttons; the index of the one chosen,
    // -1 when it closed otherwise. Shared with the main window's own alerts.
    static int runMessageBox(QWidget *window, const Alert &alert);

private:
    QPointer<QWidget> m_window;
    DesktopPanels &m_panels;
    bool m_edited = false;
};
