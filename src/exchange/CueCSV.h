#pragma once

#include "exchange/CueCSVError.h"
#include "exchange/CueCSVImportResult.h"
#include "model/CueStack.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The CSV text of cue stacks: one row per cue naming its stack in the "Cue Stack" column, the
// stacks' column titles, then "Timer" and "Strikethrough"; CRLF line ends, UTF-8.
namespace CueCSV {

inline constexpr int formatVersion = 1;
// The optional first line, followed by the version number.
inline constexpr const char *versionLinePrefix = "# Brevant CSV v";

} // namespace CueCSV

// A strike-through cell: "TRUE", "YES" or "1" in any case, spaces around allowed.
bool parseCSVBool(const QString &text);

// Reads a file's bytes. Fails on bytes that are not UTF-8, a file without rows, a file without
// a header row or without its "Cue Stack" title, and a row whose field count differs from the
// header's; returns no partial result.
Result<CueCSVImportResult, CueCSVError> parseCueStacksCSV(const QByteArray &data);

// The stacks as CSV bytes, in the given order. Never fails.
QByteArray exportCueStacksCSV(const QList<CueStack> &stacks, bool includeVersionLine,
                              bool includeByteOrderMark);
