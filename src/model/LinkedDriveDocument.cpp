/*
 * Two records are equal only if every field agrees; id and linked compare directly, the rest go
 * through canonicallyEqual.
 */
#include "model/LinkedDriveDocument.h"

#include "model/CanonicalText.h"

bool LinkedDriveDocument::operator==(const LinkedDriveDocument &other) const
{
    return id == other.id && canonicallyEqual(fileID, other.fileID)
        && canonicallyEqual(name, other.name) && canonicallyEqual(role, other.role)
        && canonicallyEqual(tabs, other.tabs)
        && canonicallyEqual(seenFingerprints, other.seenFingerprints) && linked == other.linked;
}
