#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>

// Why bookmark data could not be made or resolved.
struct BookmarkError
{
    enum class Kind { notAFile, malformedData, unsupportedVersion, fileMissing };

    Kind kind = Kind::malformedData;
    QString path; // the file concerned, when known

    QString description() const;
};

// A bookmark remembers a file between launches. Here it is the file's absolute path in a small
// versioned byte form: it never goes stale, and access needs no starting.
namespace Bookmark {

struct Resolved
{
    QString path;
    bool isStale = false;
};

// Fails when no file exists at the path.
Result<QByteArray, BookmarkError> create(const QString &filePath);
// Fails when the data is not a bookmark of ours or its file no longer exists.
Result<Resolved, BookmarkError> resolve(const QByteArray &data);
// Access to a resolved file needs no grant on this platform.
inline void startAccessing(const QString &) { }

} // namespace Bookmark
