/*
 * Reads the clipboard form in stages, first the object, then the column count, then the cue, and
 * gives nothing as soon as one stage fails.
 */
#include "editing/TransferCue.h"

#include "editing/TransferJson.h"
#include "model/ShowFileCodec.h"

std::optional<TransferCue> TransferCue::fromJson(const QByteArray &bytes)
{
    const std::optional<QJsonObject> o = TransferJson::object(bytes);
    if (!o)
        return std::nullopt;
    const std::optional<qint64> columnCount
        = TransferJson::integer(o->value(QLatin1String("columnCount")));
    if (!columnCount)
        return std::nullopt;
    auto cue = ShowFileCodec::cueFromJson(o->value(QLatin1String("cue")));
    if (!cue)
        return std::nullopt;
    return TransferCue {cue.value(), *columnCount};
}
