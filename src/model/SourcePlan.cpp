/*
 * Equality for source plans: text goes through canonicallyEqual, the rest through ==, so an unset
 * struck differs from one set to false.
 */
#include "model/SourcePlan.h"

#include "model/CanonicalText.h"

bool SourcePlan::PlanCue::operator==(const PlanCue &other) const
{
    return canonicallyEqual(cells, other.cells) && canonicallyEqual(timer, other.timer)
        && struck == other.struck;
}

bool SourcePlan::operator==(const SourcePlan &other) const
{
    return canonicallyEqual(documents, other.documents) && canonicallyEqual(cues, other.cues)
        && updated == other.updated;
}
