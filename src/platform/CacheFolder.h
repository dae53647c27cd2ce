#pragma once

#include "platform/Result.h"

#include <QString>

// Why a folder of the Show View cache was not removed.
struct CacheFolderError
{
    enum class Kind {
        outsideCacheFolder, // the path does not lie strictly inside the cache folder
        symbolicLink, // the path itself is a symbolic link
        removeFailed, // the file system refused; part of the folder may be left
    };
    Kind kind;
    QString path;
    QString detail;

    QString description() const;
};

// Recursive removal is only ever done to folders of our own Show View cache. Paths read from
// documents or handed over by other components can name anything, so every recursive removal
// goes through here and is refused unless the folder lies inside the cache folder.
namespace CacheFolder {

// True when the path, spelled absolute, lies strictly inside the Show View cache folder both as
// written and once every symbolic link on the way is resolved.
bool contains(const QString &path);

// Removes the folder with everything in it. A folder that does not exist counts as removed.
// Symbolic links inside are removed themselves, never followed; a path that is itself a
// symbolic link, or that is not inside the cache folder, is refused and nothing is touched.
Status<CacheFolderError> removeRecursively(const QString &path);

} // namespace CacheFolder
