/*
 * Compares two proposed edits field by field: the ids and column exactly, the five texts through
 * canonicallyEqual rather than QString's own comparison.
 */
#include "editing/CueEdit.h"

#include "model/CanonicalText.h"

bool CueEdit::operator==(const CueEdit &other) const
{
    return id == other.id && stackID == other.stackID && cueID == other.cueID
        && column == other.column && canonicallyEqual(columnName, other.columnName)
        && canonicallyEqual(stackName, other.stackName)
        && canonicallyEqual(cueLabel, other.cueLabel) && canonicallyEqual(oldText, other.oldText)
        && canonicallyEqual(newText, other.newText);
}
