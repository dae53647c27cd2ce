#pragma once

#include <QList>
#include <QString>
#include <QUuid>

// One cue: a text per column (in column order), a timer text and the strike-through mark.
struct Cue
{
    QUuid id = QUuid::createUuid();
    QList<QString> values;
    QString timerValue;
    bool isStruckThrough = false;

    bool operator==(const Cue &other) const;
};
