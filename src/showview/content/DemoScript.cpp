#include "showview/content/DemoScript.h"

#include <QDir>
#include <QSet>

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
        qsizetype chosen = sameIdCandidate >= 0 ? sameIdCandidate : firstCandidate;
        if (chosen < 0)
            chosen = sameIdRow;
        if (chosen < 0)
            continue;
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
