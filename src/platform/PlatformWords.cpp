/*
 * Supplies the desktop-specific words of user-visible texts, with one set of functions compiled
 * for macOS and another for every other platform. The answers are fixed strings except for the
 * data folder path outside macOS, which is looked up at run time. A function added to one branch
 * needs its twin in the other, or callers there fail to link.
 */
#include "platform/PlatformWords.h"

#include <QDir>
#include <QStandardPaths>

namespace PlatformWords {

#ifdef Q_OS_MACOS

QString fileManager()
{
    return QStringLiteral("Finder");
}

QString fileManagerInSentence()
{
    return QStringLiteral("Finder");
}

QString thisComputer()
{
    return QStringLiteral("this Mac");
}

QString theComputer()
{
    return QStringLiteral("the Mac");
}

QString dataFolder()
{
    return QStringLiteral("Application Support");
}

QString dataFolderShortName()
{
    return QStringLiteral("App Support");
}

QString dataFolderPath()
{
    return QStringLiteral("~/Library/Application Support");
}

QString dataFolderPlace(const QStringList &subfolders)
{
    return (QStringList {dataFolder()} + subfolders).join(QStringLiteral(" \u2192 "));
}

#else

QString fileManager()
{
    return QStringLiteral("File Manager");
}

QString fileManagerInSentence()
{
    return QStringLiteral("the file manager");
}

QString thisComputer()
{
    return QStringLiteral("this computer");
}

QString theComputer()
{
    return QStringLiteral("this computer");
}

QString dataFolder()
{
    return QStringLiteral("~/.local/share");
}

QString dataFolderShortName()
{
    return dataFolder();
}

QString dataFolderPath()
{
    const QString folder
        = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    if (folder.isEmpty() || folder == QLatin1String("."))
        return dataFolder(); // where the desktop looks when nothing is set
    const QString home = QDir::cleanPath(QDir::homePath());
    // The slash in the prefix keeps a home of /home/user from matching /home/user2. With that
    // home, /home/user/.local/share becomes ~/.local/share.
    if (home != QLatin1String("/") && folder.startsWith(home + QLatin1Char('/')))
        return QStringLiteral("~") + folder.mid(home.size());
    return folder;
}

QString dataFolderPlace(const QStringList &subfolders)
{
    // An empty list gives the data folder path alone, without a trailing slash.
    return (QStringList {dataFolderPath()} + subfolders).join(QLatin1Char('/'));
}

#endif

} // namespace PlatformWords
