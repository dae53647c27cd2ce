#pragma once

#include <QRect>
#include <QString>

// One connected display as the Show View sees it: the name the desktop gives it and its
// usable area (without panels and docks), in the desktop's coordinates.
struct ShowViewScreen
{
    QString name;
    QRect availableGeometry;

    bool operator==(const ShowViewScreen &) const = default;
};
