#pragma once

#include "showview/content/ScriptGoPoint.h"
#include "showview/content/ScriptRow.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>
#include <optional>

// The text a presenter follows during one product demo, read from a Word document.
struct DemoScript
{
    // A new random UUID for every read; also names the script's picture folder.
    QUuid id = QUuid::createUuid();
    QString title;
    // The demo the script belongs to, as the demo scripts panel spells it; empty for none.
    QString demo;
    // An online document the script follows read-only; absent for a script read from a file.
    std::optional<QString> driveFileID;
    std::optional<QString> driveModified;
    QList<ScriptRow> rows;
    QDateTime fetched = QDateTime::currentDateTimeUtc();
    // Stored go words by key; a present, empty map stays present.
    std::optional<QMap<QString, ScriptGoPoint>> goPoints;
    // The CDD item chosen as the start of the script's lead-in.
    std::optional<qint64> startItem;
    std::optional<QString> startTitle;
    // Position of the first row of the script's own part; worked out on copies, rarely stored.
    std::optional<qint64> firstRow;

    bool operator==(const DemoScript &other) const = default;

    // "<stack UUID>-scripts/<script UUID>" inside the cache folder: one script's row pictures.
    static QString pictureFolder(const QUuid &stackID, const QUuid &scriptID,
                                 const QString &cacheFolder);

    // Carries the operator's wording edits of an older copy of this script over to this freshly
    // read one: each edited older row finds the new row with the same document lines.
    void keepWordingEdits(const DemoScript &older);

    // Stores the operator's wording of the row with the id, or the document's wording again
    // when no lines are given. The row's stored go words are dropped, as they point into the old
    // words. Lines equal to the current ones change nothing.
    void setRowWording(qint64 rowID, const std::optional<QStringList> &lines);
};
