#pragma once

#include <QUuid>
#include <QtGlobal>

// A request to the Show View to scroll a list by some rows; a new id makes an equal move a new
// request.
struct ScrollNudge
{
    QUuid id;
    qint64 rows = 0;

    bool operator==(const ScrollNudge &other) const = default;
};
