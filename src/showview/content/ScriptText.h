#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The word handling that script following, go points and the script cards share.

// The text split at white space and line ends, empty words dropped.
QStringList splitWords(const QString &text);

// The word with everything but letters, marks and digits removed; callers lower-case first.
QString normalizedWord(const QString &word);

// The inner texts of the bracketed parts of a text ("[when] words"), trimmed of spaces and
// tabs, empty ones dropped, in order. A bracket left open runs to the end of the text.
QStringList bracketedWords(const QString &text);

// A bracketed part, its inner text captured; compiled once and shared.
const QRegularExpression &bracketPattern();

// The words lower-cased and normalised, one entry per word (words that normalise to nothing
// stay as empty entries, so positions keep lining up with the words).
QStringList normalizedWords(const QStringList &words);
