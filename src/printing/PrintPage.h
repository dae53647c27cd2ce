#pragma once

#include "printing/PrintItem.h"

#include <QList>

// One printed page: its items top to bottom, as the pagination placed them.
struct PrintPage
{
    QList<PrintItem> items;

    bool operator==(const PrintPage &other) const = default;
};
