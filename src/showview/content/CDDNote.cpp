/*
 * Hashes a note over label and text, the same fields equality compares.
 */
#include "showview/content/CDDNote.h"

size_t qHash(const CDDNote &note, size_t seed) noexcept
{
    return qHashMulti(seed, note.label, note.text);
}
