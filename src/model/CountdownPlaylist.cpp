/*
 * Builds the playlist a show starts with and compares playlists field by field.
 */
#include "model/CountdownPlaylist.h"

CountdownPlaylist CountdownPlaylist::defaultPlaylist()
{
    PlaylistEntry entry;
    entry.timeString = QStringLiteral("10:00:00");
    entry.label = QStringLiteral("Keynote Start");

    CountdownPlaylist playlist;
    playlist.entries = {entry};
    // Valid because the list holds exactly one entry.
    playlist.currentIndex = 0;
    playlist.isActive = true;
    playlist.loopPlaylist = false;
    return playlist;
}

bool CountdownPlaylist::operator==(const CountdownPlaylist &other) const
{
    // An absent currentIndex equals only another absent one, never index 0.
    return entries == other.entries && currentIndex == other.currentIndex
        && isActive == other.isActive && loopPlaylist == other.loopPlaylist;
}
