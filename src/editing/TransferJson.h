#pragma once

// Private to the editing library: shared readers of the clipboard's JSON forms.

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <optional>

namespace TransferJson {

// The top-level object of the bytes, or nothing when they are not a JSON object.
std::optional<QJsonObject> object(const QByteArray &bytes);
// A JSON number holding a whole value that fits 64 bits.
std::optional<qint64> integer(const QJsonValue &value);

} // namespace TransferJson
