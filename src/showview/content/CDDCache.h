#pragma once

#include "showview/content/CDDDocument.h"

#include <QString>
#include <QUuid>
#include <optional>

// The per-stack CDD cache in the Show View cache folder: "<UUID>.json" holds the stack's last
// opened CDD, the folder "<UUID>" its row and poster pictures.

// "<folder>/<UUID text>.json".
QString cddCacheFilePath(const QUuid &stackID, const QString &cacheFolder);
// "<folder>/<UUID text>": the folder that the items' image and poster names are in.
QString cddPictureFolderPath(const QUuid &stackID, const QString &cacheFolder);

// Writes the document compactly and atomically, creating the folder when needed, and reads it
// back. Failures are not reported to the user: the previous file then stays whole. True when
// the file was written and reads back as the document.
bool saveCDDCache(const CDDDocument &document, const QUuid &stackID, const QString &cacheFolder);
// The same into the given file of an existing folder.
bool writeCDDCacheFile(const CDDDocument &document, const QString &filePath);

// The stack's cached CDD; nothing when the file is missing, too large or cannot be decoded.
std::optional<CDDDocument> loadCDDCache(const QUuid &stackID, const QString &cacheFolder);
