#pragma once

#include "model/Cue.h"

#include <QList>
#include <QStringList>

// One cue stack cut to what prints: the printed columns' titles and each cue's values for
// exactly those columns, in the same order.
struct PrintStack
{
    QString name;
    QStringList columns;
    QList<Cue> cues;
    bool showsTimer = true;
    // The printed column that takes spare width and gives up width last.
    int descriptionColumn = 0;

    bool operator==(const PrintStack &other) const = default;
};
