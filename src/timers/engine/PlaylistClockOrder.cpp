/*
 * Checks and restores the clock order of playlist entries through secondsFromTimeString, with one
 * difference: the check skips an unreadable text, while the sort places it at 0.
 */
#include "timers/engine/PlaylistClockOrder.h"

#include "timers/engine/TimeOfDayText.h"

#include <algorithm>

bool isInClockOrder(const QList<PlaylistEntry> &entries)
{
    std::optional<int> previous;
    for (const PlaylistEntry &entry : entries) {
        const std::optional<int> seconds = secondsFromTimeString(entry.timeString);
        if (!seconds)
            continue;
        // Equal times pass. After 10:00:00 and an unreadable text, previous still holds 36000, so
        // 09:00:00 fails.
        if (previous && *seconds < *previous)
            return false;
        previous = seconds;
    }
    return true;
}

void sortPlaylistEntriesByTime(QList<PlaylistEntry> &entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const PlaylistEntry &a, const PlaylistEntry &b) {
                         return secondsFromTimeString(a.timeString).value_or(0)
                             < secondsFromTimeString(b.timeString).value_or(0);
                     });
}
