#pragma once

#include "showview/content/DemoScript.h"

#include <QString>
#include <QStringList>
#include <optional>

// Go points: where a cue's [when] words fall in the spoken words of the script, and how those
// words follow a row that the operator retyped.
namespace ScriptFollow {

// A run of a [when] text's words found in a row's spoken words.
struct GoPointMatch
{
    qsizetype textStart = 0; // first word of the run in the [when] text's words
    qsizetype textEnd = 0; // past its last word there
    qint64 row = 0; // id of the row holding the run
    qsizetype wordStart = 0; // first word of the run in the row's spoken words
    qsizetype wordEnd = 0; // past its last word there

    bool operator==(const GoPointMatch &other) const = default;
};

// The longest run of the [when] text's words (at least 3, or both of a 2-word text) in the
// spoken words of the rows within window rows of the row with the id; on equal length the row
// nearer to it. Case and punctuation do not count.
std::optional<GoPointMatch> findGoPoint(const QString &whenText, const DemoScript &script,
                                        qint64 rowID, qsizetype window);

// The [when] text with its matched run replaced by what the retyped row now says in its place;
// nothing when that run did not change or cannot be told.
std::optional<QString> rewriteWhenWords(const QString &whenText, qsizetype textStart,
                                        qsizetype textEnd, qsizetype wordStart, qsizetype wordEnd,
                                        const QStringList &oldWords, const QStringList &newWords);

} // namespace ScriptFollow

// The text with the inner text of its bracket with the number (counted as bracketedWords lists
// them, from 0) replaced; the text unchanged when there is no such bracket.
QString replaceBracketedWords(qsizetype number, const QString &text, const QString &replacement);
