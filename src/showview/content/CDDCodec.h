#pragma once

#include "platform/Result.h"
#include "showview/content/CDDDocument.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// Why a CDD cache file could not be read, naming the key path of the fault ("items[3].kind").
struct CDDDecodeError
{
    QString keyPath;
    QString reason;

    QString description() const;
};

// The JSON form of the CDD records, as the per-stack cache file holds it: keys equal the field
// names, dates as seconds since 2001-01-01 00:00 UTC, an absent picture leaves its key out.
namespace CDDCodec {

QJsonObject noteToJson(const CDDNote &note);
QJsonObject itemToJson(const CDDItem &item);
// Nothing when the fetch date cannot be written (an invalid date).
std::optional<QJsonObject> documentToJson(const CDDDocument &document);
// Compact UTF-8 JSON; nothing when the document cannot be written.
std::optional<QByteArray> encode(const CDDDocument &document);

// Strict reading: every key but "image" and "posters" is required and typed; the first fault
// ends reading and nothing partial is returned. Picture names that are not plain file names are
// dropped, so a cache file can never point outside the stack's picture folder.
Result<CDDNote, CDDDecodeError> noteFromJson(const QJsonValue &value,
                                             const QString &keyPath = QStringLiteral("note"));
Result<CDDItem, CDDDecodeError> itemFromJson(const QJsonValue &value,
                                             const QString &keyPath = QStringLiteral("item"));
Result<CDDDocument, CDDDecodeError> documentFromJson(const QJsonValue &value);
Result<CDDDocument, CDDDecodeError> decode(const QByteArray &bytes);

// A name that stays inside its folder: not empty, no separator, no "..".
bool isPlainFileName(const QString &name);

} // namespace CDDCodec
