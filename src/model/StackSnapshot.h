#pragma once

#include "model/Column.h"
#include "model/Cue.h"
#include "model/SourcePlan.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// One kept earlier version of a stack's cues, columns and source plan.
struct StackSnapshot
{
    QUuid id = QUuid::createUuid();
    QDateTime date;
    QString label;
    QList<Cue> cues;
    QList<Column> columns;
    std::optional<SourcePlan> sourcePlan;

    bool operator==(const StackSnapshot &other) const;
};

// A version's date as the restore menu and the restore label write it: the user's locale with an
// abbreviated date (month name, day, year) and a short time, in the local time zone.
QString versionDateText(const QDateTime &date);
