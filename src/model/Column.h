#pragma once

#include <QString>
#include <QUuid>

// A user-defined column of a cue stack.
struct Column
{
    QUuid id = QUuid::createUuid();
    QString name;
    double width = 100; // points

    bool operator==(const Column &other) const;
};
