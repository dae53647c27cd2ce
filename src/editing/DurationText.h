#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Reads a timer text of one, two or three integers separated by colons (seconds; minutes and
// seconds; hours, minutes and seconds) as seconds. Parts are trimmed of spaces and tabs, empty
// parts are dropped and no part is bounded ("1:75" is 135). Anything else, or a total beyond
// 64 bits, gives nothing.
std::optional<qint64> parseDurationText(const QString &text);
