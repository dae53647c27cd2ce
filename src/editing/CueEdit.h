#pragma once

#include <QString>
#include <QUuid>

// One proposed change of one cell: a column text of a cue, or its timer text (column -1).
// Lives only while the find and replace sheet is open and in the list it hands back on Apply.
struct CueEdit
{
    static constexpr qint64 timerColumn = -1;

    QUuid id = QUuid::createUuid();
    QUuid stackID;
    QUuid cueID;
    qint64 column = 0; // index into the stack's columns and the cue's values, or timerColumn
    QString columnName; // at search time; "Timer" for the timer text
    QString stackName; // at search time
    QString cueLabel; // "Cue 12" or "Row 3"
    QString oldText; // the whole cell at search time
    QString newText; // the whole cell after replacement

    bool operator==(const CueEdit &other) const;
};
