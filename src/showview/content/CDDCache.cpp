/*
 * Stores one document per stack as a JSON file and loads it again. Saving encodes, writes through
 * AtomicFile and then decodes what is on disk to compare it with the document. Loading uses the
 * same bounded read and the same decoder, so a file that passed the check on saving is read in the
 * same way later.
 */
#include "showview/content/CDDCache.h"

#include "model/CueStack.h"
#include "platform/AtomicFile.h"
#include "showview/content/CDDCodec.h"

#include <QDir>
#include <QFile>

namespace {

// Far above any real CDD (a 1,000-row document is about a megabyte); a larger file is not ours.
constexpr qint64 maxCacheFileBytes = 64ll * 1024 * 1024;

std::optional<QByteArray> readBounded(const QString &path)
{
    QFile file(path);
    // A file of exactly the limit is still accepted.
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxCacheFileBytes)
        return std::nullopt;
    // Asking for one byte more than the limit reveals a file that grew after its size was checked,
    // without reading all of it.
    QByteArray bytes = file.read(maxCacheFileBytes + 1);
    if (bytes.size() > maxCacheFileBytes)
        return std::nullopt;
    return bytes;
}

} // namespace

QString cddCacheFilePath(const QUuid &stackID, const QString &cacheFolder)
{
    return cacheFolder + QLatin1Char('/') + uuidText(stackID) + QStringLiteral(".json");
}

QString cddPictureFolderPath(const QUuid &stackID, const QString &cacheFolder)
{
    return cacheFolder + QLatin1Char('/') + uuidText(stackID);
}

bool saveCDDCache(const CDDDocument &document, const QUuid &stackID, const QString &cacheFolder)
{
    // The result is not checked here; success is judged by the write and the read-back that
    // follow.
    QDir().mkpath(cacheFolder);
    return writeCDDCacheFile(document, cddCacheFilePath(stackID, cacheFolder));
}

bool writeCDDCacheFile(const CDDDocument &document, const QString &path)
{
    const auto bytes = CDDCodec::encode(document);
    if (!bytes)
        return false;
    if (!AtomicFile::write(path, *bytes))
        return false;
    const auto readBack = readBounded(path);
    if (!readBack)
        return false;
    const auto decoded = CDDCodec::decode(*readBack);
    // This comparison comes after the write, so false does not mean that the file was left
    // untouched.
    return decoded && decoded.value() == document;
}

std::optional<CDDDocument> loadCDDCache(const QUuid &stackID, const QString &cacheFolder)
{
    const auto bytes = readBounded(cddCacheFilePath(stackID, cacheFolder));
    if (!bytes)
        return std::nullopt;
    auto decoded = CDDCodec::decode(*bytes);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded).value();
}
