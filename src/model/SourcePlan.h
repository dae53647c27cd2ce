#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

// Where a stack's cues came from. Only read from show files and carried with the stack.
struct SourcePlan
{
    struct PlanCue
    {
        QMap<QString, QString> cells;
        QString timer;
        std::optional<bool> struck;

        bool operator==(const PlanCue &other) const;
    };

    QList<QString> documents;
    QMap<QString, PlanCue> cues; // key: a cue's id as upper-case UUID text
    QDateTime updated;

    bool operator==(const SourcePlan &other) const;
};
