#pragma once

#include "model/Cue.h"
#include "model/CueStack.h"

#include <QList>
#include <QString>
#include <optional>

class QClipboard;

// The clipboard forms of copied cues: JSON of every field under a type of our own, beside plain
// text for other applications.
namespace CueClipboard {

// The private clipboard type of the JSON form.
inline constexpr char cueType[] = "org.zentrova.brevant.cues";

} // namespace CueClipboard

// Replaces the clipboard with both forms; nothing happens for no cues.
void writeCuesToPasteboard(const QList<Cue> &cues, qint64 columnCount, QClipboard *pasteboard);
// Each cue's values joined by tabs (tabs and line feeds inside made spaces), cues by line feeds.
QString cuesAsPlainText(const QList<Cue> &cues);
// Our own type first; else plain text holding JSON of several cues, one transfer cue or one
// cue. Ordinary text gives nothing.
std::optional<QList<Cue>> readCuesFromPasteboard(const QClipboard *pasteboard);
// Inserts fresh copies of the cues, fitted to the stack's columns, after the given position (at
// the end when it is absent or outside); the position of the last one inserted.
std::optional<int> fitPastedCues(const QList<Cue> &cues, CueStack &stack, std::optional<int> after);
