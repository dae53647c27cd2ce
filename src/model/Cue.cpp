/*
 * Compares cues by value; their texts must match canonically in number and order.
 */
#include "model/Cue.h"

#include "model/CanonicalText.h"

bool Cue::operator==(const Cue &other) const
{
    return id == other.id && canonicallyEqual(values, other.values)
        && canonicallyEqual(timerValue, other.timerValue)
        && isStruckThrough == other.isStruckThrough;
}
