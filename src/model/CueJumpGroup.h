#pragma once

#include <QList>
#include <QString>

// One jump group of the jump bar: a run of cues chosen by a highlight rule.
struct CueJumpGroup
{
    int number = 0;
    QList<int> cueIndices; // positions in the stack, first cue first
    QString name;
    QString title; // shown when the stack holds no jump name for the group
    QString cueNumber;

    bool operator==(const CueJumpGroup &other) const = default;
};
