/*
 * Index arithmetic for moving cues, with no widgets and no state kept between calls.
 * dropTargetForPointer turns a pointer position into an insertion index, reorderedIndices turns
 * that index into a new order, and the two set helpers let a selection be carried over by cue id.
 */
#include "stacks/CueReordering.h"

#include <algorithm>

QList<int> reorderedIndices(int count, const QList<int> &rows, int target)
{
    QList<int> moving;
    for (int r : rows) {
        if (r >= 0 && r < count && !moving.contains(r))
            moving.append(r);
    }
    std::sort(moving.begin(), moving.end());
    const QSet<int> movingSet(moving.cbegin(), moving.cend());
    const int t = std::clamp(target, 0, std::max(count, 0));

    QList<int> order;
    order.reserve(std::max(count, 0));
    // The loop runs one step past the last row so that target == count still places the block.
    // With count 5, rows {3, 1} and target 4 the result is 0, 2, 1, 3, 4.
    for (int i = 0; i <= count; ++i) {
        if (i == t)
            order.append(moving);
        if (i < count && !movingSet.contains(i))
            order.append(i);
    }
    return order;
}

std::optional<int> dropTargetForPointer(const QMap<int, QRectF> &frames, qreal y)
{
    if (frames.isEmpty())
        return std::nullopt;
    for (auto it = frames.cbegin(); it != frames.cend(); ++it) {
        const QRectF &frame = it.value();
        if (frame.top() <= y && y < frame.bottom())
            return y < frame.center().y() ? it.key() : it.key() + 1;
    }
    // The pointer is in a gap or above the frames: the nearest frame that starts at or below y
    // gives the target. Past all frames the block goes after the last one.
    std::optional<int> below;
    qreal belowTop = 0;
    for (auto it = frames.cbegin(); it != frames.cend(); ++it) {
        const qreal top = it.value().top();
        if (top >= y && (!below || top < belowTop)) {
            below = it.key();
            belowTop = top;
        }
    }
    if (below)
        return below;
    return frames.lastKey() + 1;
}

QList<QUuid> cueIDs(const QSet<int> &indices, const QList<Cue> &cues)
{
    // A QSet has no defined iteration order, so the ids come in no particular order.
    QList<QUuid> ids;
    for (int i : indices) {
        if (i >= 0 && i < cues.size())
            ids.append(cues.at(i).id);
    }
    return ids;
}

QSet<int> cueIndicesInRange(const QSet<int> &indices, int low, int high)
{
    QSet<int> inside;
    for (int i : indices) {
        if (low <= i && i < high)
            inside.insert(i);
    }
    return inside;
}
