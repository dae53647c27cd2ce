#pragma once

#include "model/PlaylistEntry.h"

#include <QList>
#include <optional>

// The countdown-to-time playlist of a show.
struct CountdownPlaylist
{
    QList<PlaylistEntry> entries;
    std::optional<qint64> currentIndex;
    bool isActive = true;
    bool loopPlaylist = false;

    // One entry "10:00:00" labelled "Keynote Start", current index 0, active, no loop.
    static CountdownPlaylist defaultPlaylist();

    bool operator==(const CountdownPlaylist &other) const;
};
