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
