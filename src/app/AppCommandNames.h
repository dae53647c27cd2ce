/*
 * Holds the notification names that senders and listeners share, so a command is one constant
 * rather than text repeated at both ends. AppDelegate posts two of them itself: openFile with a
 * document's path, and didBecomeActive when the application turns active. Because the variables
 * are inline, every source file that includes the header refers to the same QString objects. The
 * values must stay distinct, since the text is what tells one command from another.
 */
#pragma once

#include <QString>

// The command notifications through which the menus, the application delegate and the cue
// stack sidebar talk to the main window, posted on NotificationCenter::defaultCenter().
namespace AppCommandNames {

// QStringLiteral places the characters in the program's read-only data at compile time, so
// creating these strings at startup allocates nothing.
inline const QString showPreferences = QStringLiteral("appDelegateShowPreferences");
inline const QString newFile = QStringLiteral("appDelegateNewFile");
// AppDelegate posts this one with the path as a second argument, and only once the main window is
// marked ready; before that the path waits as its pending file.
inline const QString openFile = QStringLiteral("appDelegateOpenFile");
inline const QString saveFile = QStringLiteral("appDelegateSaveFile");
inline const QString saveFileAs = QStringLiteral("appDelegateSaveFileAs");
inline const QString duplicateFile = QStringLiteral("appDelegateDuplicateFile");
inline const QString importCSV = QStringLiteral("appDelegateImportCSV");
inline const QString exportCSV = QStringLiteral("appDelegateExportCSV");
inline const QString publishWebsite = QStringLiteral("appDelegatePublishWebsite");
inline const QString showWebsite = QStringLiteral("appDelegateShowWebsite");
inline const QString showAIImport = QStringLiteral("appDelegateShowAIImport");
inline const QString showUpdateFromDocuments = QStringLiteral("appDelegateShowUpdateFromDocuments");
inline const QString restoreStackVersion = QStringLiteral("appDelegateRestoreStackVersion");
inline const QString showFindReplace = QStringLiteral("appDelegateShowFindReplace");
inline const QString toggleCueStacks = QStringLiteral("appDelegateToggleCueStacks");
inline const QString toggleShowView = QStringLiteral("appDelegateToggleShowView");
inline const QString undo = QStringLiteral("appDelegateUndo");
inline const QString redo = QStringLiteral("appDelegateRedo");
inline const QString cut = QStringLiteral("appDelegateCut");
inline const QString copy = QStringLiteral("appDelegateCopy");
inline const QString paste = QStringLiteral("appDelegatePaste");
// Named deleteCommand because delete is a C++ keyword; the text still follows the pattern of its
// neighbours.
inline const QString deleteCommand = QStringLiteral("appDelegateDelete");
inline const QString selectAll = QStringLiteral("appDelegateSelectAll");
inline const QString toggleStrikeThrough = QStringLiteral("appDelegateToggleStrikeThrough");
inline const QString updateWebClients = QStringLiteral("appDelegateUpdateWebClients");
inline const QString showCommand = QStringLiteral("appDelegateShowCommand");
inline const QString showViewers = QStringLiteral("appDelegateShowViewers");
inline const QString showUsers = QStringLiteral("appDelegateShowUsers");
inline const QString showShortcuts = QStringLiteral("appDelegateShowShortcuts");
inline const QString showStreamDeckSettings = QStringLiteral("appDelegateShowStreamDeckSettings");
// Reports an event instead of asking for an action: AppDelegate posts it with no argument when Qt
// reports the application as active.
inline const QString didBecomeActive = QStringLiteral("appDelegateDidBecomeActive");
inline const QString restoreFromBackup = QStringLiteral("appDelegateRestoreFromBackup");
inline const QString revealBackups = QStringLiteral("appDelegateRevealBackups");

// Not a command of the delegate: the File menu's print item, answered by the main window.
inline const QString triggerPrint = QStringLiteral("TriggerPrint");

} // namespace AppCommandNames
