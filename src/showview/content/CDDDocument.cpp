/*
 * Finds the slides among a document's items, leaving the items unchanged.
 */
#include "showview/content/CDDDocument.h"

QList<CDDItem> CDDDocument::slideItems() const
{
    QList<CDDItem> slides;
    for (const CDDItem &item : items)
        if (item.kind == CDDItem::Kind::slide)
            slides.append(item);
    return slides;
}

std::optional<qint64> CDDDocument::previousSlideID(std::optional<qint64> id) const
{
    if (!id)
        return std::nullopt;
    // Stays -1 when no item has the id, so the upward search starts at -2 and ends at once. If an
    // id occurs twice, the upper item counts.
    qsizetype position = -1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).id == *id) {
            position = i;
            break;
        }
    }
    for (qsizetype i = position - 1; i >= 0; --i)
        if (items.at(i).kind == CDDItem::Kind::slide)
            return items.at(i).id;
    return std::nullopt;
}
