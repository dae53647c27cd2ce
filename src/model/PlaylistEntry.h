#pragma once

#include <QString>
#include <QUuid>
#include <optional>

// One target time of the countdown playlist.
struct PlaylistEntry
{
    QUuid id = QUuid::createUuid();
    QString timeString; // time of day "H:MM:SS"
    std::optional<QString> label;

    bool operator==(const PlaylistEntry &other) const;
};
