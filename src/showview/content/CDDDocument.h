#pragma once

#include "showview/content/CDDItem.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// A parsed CDD: its items in sheet order. Built once by the parser and not changed afterwards,
// except for the pictures that the workbook loader ties to the items.
struct CDDDocument
{
    // The file name without its extension; a workbook of two or more sheets adds " ▸ <sheet>".
    QString sourceName;
    QList<CDDItem> items;
    QDateTime fetched;

    // The slide items in document order (sections and back-pocket rows left out).
    QList<CDDItem> slideItems() const;
    // The id of the nearest slide above the item with the given id; nothing when no id is
    // given, no item has it or no slide lies above it.
    std::optional<qint64> previousSlideID(std::optional<qint64> id) const;

    bool operator==(const CDDDocument &other) const = default;
};
