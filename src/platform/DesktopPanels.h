#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class QWidget;

// File-type filters in QFileDialog's form ("Cue Stack (*.cuestack)"), first one selected.
// The open panel chooses one existing file; folders are neither chosen nor created. It is a
// panel of its own, not a sheet on the main window.
struct OpenPanel
{
    QString title; // what to choose; empty: the dialog's own title
    QStringList nameFilters;
    QString startFolder; // empty: the dialog's own choice
};

// A sheet on the main window; creating folders is allowed and the extension is shown.
struct SavePanel
{
    QString title;
    QString message;
    QString proposedName;
    QStringList nameFilters;
    QString defaultSuffix; // added when the chosen name has no extension
    QString startFolder; // empty: the dialog's own choice
};

// The main window's ways out to the desktop: the open and save panels, the file browser and
// the web browser. Tests replace it with one that answers chosen paths and records the rest.
class DesktopPanels
{
public:
    virtual ~DesktopPanels() = default;

    virtual std::optional<QString> chooseFileToOpen(QWidget *window, const OpenPanel &panel) = 0;
    // The same panel choosing one or more existing files, in the panel's order; empty when
    // cancelled.
    virtual QStringList chooseFilesToOpen(QWidget *window, const OpenPanel &panel) = 0;
    virtual std::optional<QString> chooseSaveLocation(QWidget *window, const SavePanel &panel) = 0;
    // Opens the folder in the file browser.
    virtual void openFolder(const QString &folder) = 0;
    // Shows the file selected in its folder in the file browser; a folder is opened itself.
    virtual void revealFile(const QString &path) = 0;
    virtual void openWebPage(const QUrl &url) = 0;
};
