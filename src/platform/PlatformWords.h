#pragma once

#include <QString>
#include <QStringList>

// The words of texts that name a part of the desktop. On macOS they name the Finder, the Mac and
// the Application Support folder; elsewhere they say what those are here. Every such text takes
// its words from this one place.
namespace PlatformWords {

// The file browser in titles, menus and buttons: "Finder" on macOS, else "File Manager".
QString fileManager();
// The file browser inside a sentence: "Finder" on macOS, else "the file manager".
QString fileManagerInSentence();
// The machine the application runs on: "this Mac" on macOS, else "this computer".
QString thisComputer();
// The same where the text speaks of the kind of machine: "the Mac" on macOS, else "this computer".
QString theComputer();
// The per-user data folder by the name its users know, the same in every environment:
// "Application Support" on macOS, else "~/.local/share".
QString dataFolder();
// The same in a short label: "App Support" on macOS, else as dataFolder().
QString dataFolderShortName();
// The per-user data folder where it really is, with the home folder as "~":
// "~/Library/Application Support" on macOS, else the XDG data folder ("~/.local/share" unless
// XDG_DATA_HOME moves it).
QString dataFolderPath();
// A folder inside the data folder: "Application Support → Brevant → Backups" on macOS, else its
// real path ("~/.local/share/Brevant/Backups").
QString dataFolderPlace(const QStringList &subfolders);

} // namespace PlatformWords
