#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// Lines texts up with rows by the words they share, each word weighted by its rarity among the
// rows; shared by the cue-to-row matcher and script following.

// The 37 words too common in cue and CDD texts to tell rows apart ("the", "cue", "slide" ...).
const QSet<QString> &stopWords();

// The lower-cased words of the text: runs of letters, marks and digits of at least three
// characters, without stop words and whole numbers.
QSet<QString> wordSet(const QString &text);

// One row position per text, never decreasing from one text to the next, along the path of the
// greatest total score (the sum of 1/df over the words a text shares with its row, df being the
// number of rows holding the word). Among equal scores the earliest row wins. Empty when there
// are no texts or no rows.
QList<qsizetype> alignByWords(const QStringList &texts, const QStringList &rowTexts);
