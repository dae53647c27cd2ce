/*
 * Derives slide lists for a deck import from its proposals and slates, without changing it. A
 * slide that no proposal uses falls into exactly one of two groups: left out if it is marked as a
 * slate other than film, extra otherwise.
 */
#include "showview/content/DeckImport.h"

#include <QSet>
#include <algorithm>
#include <limits>

namespace {

bool isLeftOutSlate(const QMap<qint64, DeckMatcher::Slate> &slates, qint64 slide)
{
    const auto found = slates.constFind(slide);
    return found != slates.constEnd() && *found != DeckMatcher::Slate::film;
}

} // namespace

QList<qint64> DeckImport::unusedSlides() const
{
    QList<qint64> unused;
    if (slideCount <= 0)
        return unused;
    QSet<qint64> used;
    for (const DeckMatcher::Proposal &proposal : proposals) {
        if (proposal.slide)
            used.insert(*proposal.slide);
    }
    // With 5 slides and proposals for 2 and 4 this gives 1, 3 and 5. Proposed numbers outside the
    // deck have no effect.
    for (qint64 slide = 1; slide <= slideCount; ++slide) {
        if (!used.contains(slide))
            unused.append(slide);
    }
    return unused;
}

QList<qint64> DeckImport::extraSlides() const
{
    QList<qint64> extra = unusedSlides();
    extra.removeIf([this](qint64 slide) { return isLeftOutSlate(slates, slide); });
    return extra;
}

QList<qint64> DeckImport::leftOutSlates() const
{
    QList<qint64> leftOut = unusedSlides();
    leftOut.removeIf([this](qint64 slide) { return !isLeftOutSlate(slates, slide); });
    return leftOut;
}

// In a deck of 10, a nearest slide of 3 above gives 4, and 10 stays 10. With no slide above, or
// for an unknown row, the answer is 1.
qint64 DeckImport::slideAfterRowAbove(qint64 rowID) const
{
    const auto row
        = std::find_if(proposals.cbegin(), proposals.cend(),
                       [rowID](const DeckMatcher::Proposal &p) { return p.rowID == rowID; });
    if (row == proposals.cend())
        return 1;
    qint64 above = 0;
    for (auto it = row; it != proposals.cbegin();) {
        --it;
        if (it->slide) {
            above = *it->slide;
            break;
        }
    }
    const qint64 next = above == std::numeric_limits<qint64>::max() ? above : above + 1;
    return std::min(next, std::max<qint64>(slideCount, 1));
}
