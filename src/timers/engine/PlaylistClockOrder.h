#pragma once

#include "model/PlaylistEntry.h"

#include <QList>

// Whether the readable times of the entries never go back; unreadable times are left out.
bool isInClockOrder(const QList<PlaylistEntry> &entries);

// Stable sort by clock time; a time that does not read counts as midnight, so it goes ahead of
// every later time.
void sortPlaylistEntriesByTime(QList<PlaylistEntry> &entries);
