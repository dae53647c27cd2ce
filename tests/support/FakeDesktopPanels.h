/*
 * Stands in for the desktop's dialogs without showing a window: each choose call returns at once
 * with the matching answer field. A test fills those fields first, runs its code, then reads what
 * was recorded. Nothing is reset between calls, so an answer serves again until changed.
 */
#pragma once

#include "platform/DesktopPanels.h"

#include <QList>
#include <QStringList>
#include <QUrl>

// Panels that record what was asked and answer what the test set.
class FakeDesktopPanels : public DesktopPanels
{
public:
    std::optional<QString> chooseFileToOpen(QWidget *, const OpenPanel &panel) override
    {
        ++openPanels;
        lastOpenPanel = panel;
        return openAnswer;
    }
    QStringList chooseFilesToOpen(QWidget *, const OpenPanel &panel) override
    {
        ++openPanels;
        lastOpenPanel = panel;
        return openFilesAnswer;
    }
    std::optional<QString> chooseSaveLocation(QWidget *, const SavePanel &panel) override
    {
        savePanels.append(panel.message);
        lastSavePanel = panel;
        return saveAnswer;
    }
    void openFolder(const QString &folder) override { openedFolders.append(folder); }
    void revealFile(const QString &path) override { revealedFiles.append(path); }
    void openWebPage(const QUrl &url) override { webPages.append(url); }

    // Counts single-file and multi-file requests together; both also overwrite lastOpenPanel.
    int openPanels = 0;
    QStringList savePanels;
    QStringList openedFolders;
    QStringList revealedFiles;
    QList<QUrl> webPages;
    // Empty until a test sets it, so the caller gets no path by default.
    std::optional<QString> openAnswer;
    QStringList openFilesAnswer;
    std::optional<QString> saveAnswer;
    OpenPanel lastOpenPanel;
    SavePanel lastSavePanel;
};
