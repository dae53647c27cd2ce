#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Splits comma-separated text into rows of fields: double-quoted fields with doubled quotes
// inside, line breaks inside quotes, and CR, LF or CRLF line ends. Rows whose fields are all
// empty are dropped. Never fails: any text gives rows (an unclosed quote runs to the end).
// Shared by the cue-stack reader and the Show View's CDD loader.
QList<QStringList> parseCSVRows(const QString &text);
