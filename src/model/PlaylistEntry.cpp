/*
 * Compares ids, then time texts, then labels; an absent label differs from an empty one and equals
 * another absent one.
 */
#include "model/PlaylistEntry.h"

#include "model/CanonicalText.h"

bool PlaylistEntry::operator==(const PlaylistEntry &other) const
{
    if (id != other.id || !canonicallyEqual(timeString, other.timeString))
        return false;
    if (label.has_value() != other.label.has_value())
        return false;
    return !label || canonicallyEqual(*label, *other.label);
}
