#pragma once

#include "document/DocumentPresenter.h"

#include <QString>
#include <QUrl>
#include <optional>

class QWidget;

// The main window's ways out to the desktop: the open and save panels, the file browser and
// the web browser. Tests replace it with one that answers chosen paths and records the rest.
class DesktopPanels
{
public:
    virtual ~DesktopPanels() = default;

    virtual std::optional<QString> chooseFileToOpen(QWidget *window,
                                                    const DocumentPresenter::OpenPanel &panel)
        = 0;
    virtual std::optional<QString> chooseSaveLocation(QWidget *window,
                                                      const DocumentPresenter::SavePanel &panel)
        = 0;
    // Opens the folder in the file browser.
    virtual void openFolder(const QString &folder) = 0;
    virtual void openWebPage(const QUrl &url) = 0;
};
