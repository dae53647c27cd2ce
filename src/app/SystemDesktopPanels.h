#pragma once

#include "platform/DesktopPanels.h"

// QFileDialog for the panels, QDesktopServices for the file and web browsers; a file is revealed
// through the desktop's file-manager interface, else by opening its folder.
class SystemDesktopPanels : public DesktopPanels
{
public:
    std::optional<QString> chooseFileToOpen(QWidget *window, const OpenPanel &panel) override;
    QStringList chooseFilesToOpen(QWidget *window, const OpenPanel &panel) override;
    std::optional<QString> chooseSaveLocation(QWidget *window, const SavePanel &panel) override;
    void openFolder(const QString &folder) override;
    void revealFile(const QString &path) override;
    void openWebPage(const QUrl &url) override;
};
