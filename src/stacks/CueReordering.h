#pragma once

#include "model/Cue.h"

#include <QList>
#include <QMap>
#include <QRectF>
#include <QSet>
#include <QUuid>
#include <optional>

// The order of a cue list after moving the given rows as one block (ascending, duplicates and
// rows outside 0..count-1 ignored) to just before the row that had index target (count: after
// the last row). A permutation of 0..count-1.
QList<int> reorderedIndices(int count, const QList<int> &rows, int target);

// The insertion index for a pointer at y among the recorded row frames (row -> frame, all in
// one coordinate space, y growing downwards); none without frames.
std::optional<int> dropTargetForPointer(const QMap<int, QRectF> &frames, qreal y);

// The ids of the cues at those indices that lie inside the list.
QList<QUuid> cueIDs(const QSet<int> &indices, const QList<Cue> &cues);

// The indices x with low <= x < high.
QSet<int> cueIndicesInRange(const QSet<int> &indices, int low, int high);
