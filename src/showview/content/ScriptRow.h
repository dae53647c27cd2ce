#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// One row of a demo script: what the audience sees and what the presenter says.
struct ScriptRow
{
    // The row's number in its document: unique within a script, ascending, with gaps.
    qint64 id = 0;
    // What the audience sees, one line; empty when the document gives nothing.
    QString screen;
    // File name of the row's picture in the script's picture folder.
    std::optional<QString> picture;
    // The lines the presenter says: the document's, or the operator's wording after a change.
    QStringList talk;
    // The text of a message column that the document gives beside the talk.
    std::optional<QString> written;
    // The document's lines while the operator's wording in talk differs from them.
    std::optional<QStringList> original;

    bool operator==(const ScriptRow &other) const = default;

    // The screen text, the talk lines and the written text, joined with single spaces.
    QString fullText() const;
    // The words of the talk lines that do not begin with "[" (stage directions), in order, case
    // kept.
    QStringList spokenWords() const;
};
