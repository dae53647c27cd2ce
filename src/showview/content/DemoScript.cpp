/*
 * Carries wording edits from one read of a script to the next, changes one row's wording, and
 * builds the path of a script's picture folder. A row is edited while original holds the
 * document's lines and talk the operator's; both editing methods keep that pairing.
 */
#include "showview/content/DemoScript.h"

#include <QDir>
#include <QSet>
#include <QStringList>
#include <algorithm>

void DemoScript::keepWordingEdits(const DemoScript &older)
{
    QSet<qsizetype> edited;
    for (const ScriptRow &old : older.rows) {
        if (!old.original)
            continue;
        qsizetype firstCandidate = -1;
        qsizetype sameIdCandidate = -1;
        qsizetype sameIdRow = -1;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (edited.contains(i))
                continue;
            const ScriptRow &row = rows.at(i);
            if (row.id == old.id && sameIdRow < 0)
                sameIdRow = i;
            if (row.original || row.talk != *old.original)
                continue;
            if (firstCandidate < 0)
                firstCandidate = i;
            if (row.id == old.id && sameIdCandidate < 0)
                sameIdCandidate = i;
        }
        // Equal document lines decide first, and the id only picks among them: an edit of row 3
        // follows its lines to row 4 when a row was inserted above. If no row has those lines any
        // more, the edit goes to the row with the old id.
        qsizetype chosen = sameIdCandidate >= 0 ? sameIdCandidate : firstCandidate;
        if (chosen < 0)
            chosen = sameIdRow;
        if (chosen < 0)
            continue;
        // A new row takes one edit at most, so two edited rows with the same document lines land
        // on two different rows.
        edited.insert(chosen);
        ScriptRow &row = rows[chosen];
        row.original = row.talk;
        row.talk = old.talk;
    }
}

QString DemoScript::pictureFolder(const QUuid &stackID, const QUuid &scriptID,
                                  const QString &cacheFolder)
{
    return QDir(cacheFolder)
        .filePath(stackID.toString(QUuid::WithoutBraces).toUpper() + QStringLiteral("-scripts/")
                  + scriptID.toString(QUuid::WithoutBraces).toUpper());
}

void DemoScript::setRowWording(qint64 rowID, const std::optional<QStringList> &lines)
{
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [rowID](const ScriptRow &row) { return row.id == rowID; });
    if (found == rows.end())
        return;
    ScriptRow &row = *found;
    // A row without an original is unedited, so its talk still is the document's wording.
    const QStringList documentLines = row.original.value_or(row.talk);
    const QStringList newLines = lines.value_or(documentLines);
    if (newLines == row.talk)
        return;
    row.talk = newLines;
    if (documentLines == newLines)
        row.original.reset();
    else
        row.original = documentLines;
    if (goPoints) {
        // erase() gives the iterator after the removed entry, so only the other branch steps
        // forward.
        for (auto it = goPoints->begin(); it != goPoints->end();)
            it = it->row == rowID ? goPoints->erase(it) : std::next(it);
        if (goPoints->isEmpty())
            goPoints.reset();
    }
}
