/*
 * Turns copied cues into compact JSON and back, leaving each cue's own fields to ShowFileCodec.
 */
#include "editing/MultiCueTransfer.h"

#include "editing/TransferJson.h"
#include "model/ShowFileCodec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QByteArray MultiCueTransfer::toJson() const
{
    QJsonArray array;
    for (const Cue &cue : cues)
        array.append(ShowFileCodec::cueToJson(cue));
    QJsonObject o;
    o.insert(QStringLiteral("cues"), array);
    o.insert(QStringLiteral("columnCount"), columnCount);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<MultiCueTransfer> MultiCueTransfer::fromJson(const QByteArray &bytes)
{
    const std::optional<QJsonObject> o = TransferJson::object(bytes);
    if (!o)
        return std::nullopt;
    const QJsonValue cuesValue = o->value(QLatin1String("cues"));
    const std::optional<qint64> columnCount
        = TransferJson::integer(o->value(QLatin1String("columnCount")));
    // A missing key yields an undefined value, which is no array, and so fails here; an empty
    // array passes and gives a transfer without cues.
    if (!cuesValue.isArray() || !columnCount)
        return std::nullopt;
    MultiCueTransfer transfer;
    const QJsonArray array = cuesValue.toArray();
    for (const QJsonValue &element : array) {
        auto cue = ShowFileCodec::cueFromJson(element);
        // One unreadable cue rejects the whole transfer: with three cues and a bad second, the
        // caller gets nullopt and not the first cue alone.
        if (!cue)
            return std::nullopt;
        transfer.cues.append(cue.value());
    }
    transfer.columnCount = *columnCount;
    return transfer;
}
