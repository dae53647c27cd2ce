#pragma once

// Private to the app library.
//
// Steps of the document controller that the main window calls but that the controller does
// not offer yet (the launch restore, resolving outside changes and missing files, backups).
// Each call runs the controller's operation once it has one by that name and does nothing
// until then, so the window's wiring is in place and needs no change when they arrive.

#include <QString>

namespace DocumentControllerSteps {

template<typename Controller> void restoreLastDocument(Controller &c)
{
    if constexpr (requires { c.restoreLastDocument(); })
        c.restoreLastDocument();
}

template<typename Controller> void loadDefaultContent(Controller &c)
{
    if constexpr (requires { c.loadDefaultContent(); })
        c.loadDefaultContent();
}

template<typename Controller> void reloadFromDisk(Controller &c)
{
    if constexpr (requires { c.reloadFromDisk(); })
        c.reloadFromDisk();
}

template<typename Controller> void keepMyVersion(Controller &c)
{
    if constexpr (requires { c.keepMyVersion(); })
        c.keepMyVersion();
}

template<typename Controller> void showOpenPanel(Controller &c)
{
    if constexpr (requires { c.showOpenPanel(); })
        c.showOpenPanel();
    else
        c.runOpenPanel();
}

template<typename Controller> void detachFromMissingFile(Controller &c)
{
    if constexpr (requires { c.detachFromMissingFile(); })
        c.detachFromMissingFile();
}

template<typename Controller> void revealBackupsInFinder(Controller &c)
{
    if constexpr (requires { c.revealBackupsInFinder(); })
        c.revealBackupsInFinder();
}

template<typename Controller> void restoreFromBackup(Controller &c, const QString &backup)
{
    if constexpr (requires { c.restoreFromBackup(backup); })
        c.restoreFromBackup(backup);
}

} // namespace DocumentControllerSteps
