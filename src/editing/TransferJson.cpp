/*
 * Strict readers that answer unsuitable JSON with nothing instead of a default value.
 */
#include "editing/TransferJson.h"

#include <QJsonDocument>
#include <cmath>

namespace TransferJson {

std::optional<QJsonObject> object(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<qint64> integer(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // 2^63 itself is out of range; the bounds are exact doubles.
    if (!std::isfinite(number) || std::trunc(number) != number || number < -9223372036854775808.0
        || number >= 9223372036854775808.0)
        return std::nullopt;
    // Exact after the checks above: 3.0 gives 3, while 3.5 was refused.
    return qint64(number);
}

} // namespace TransferJson
