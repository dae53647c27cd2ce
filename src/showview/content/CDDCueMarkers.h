#pragma once

#include "platform/RegularExpression.h"

#include <QStringList>

// A cue marker inside a CDD text: "Cue 12:", "Video cue B:" (the word "cue" not after a letter,
// at most 40 characters before the colon). Built once per process; nothing if it cannot be.
const Result<QRegularExpression, RegularExpressionError> &cueMarkerRegex();

// The text broken into parts that each begin with a cue marker ("Cue 12: lights up"), after any
// text before the first marker; a marker with no text of its own gives no part. An empty or
// blank text gives no parts; a text without markers gives itself, trimmed.
QStringList splitAtCueMarkers(const QString &text);
