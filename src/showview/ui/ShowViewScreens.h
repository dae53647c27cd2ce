#pragma once

#include "showview/ui/ShowViewScreen.h"

#include <QList>
#include <optional>

// The connected displays, in the system's order, and which of them is the main one (the one
// holding the active window). Tests replace it with fake displays.
class ShowViewScreens
{
public:
    virtual ~ShowViewScreens() = default;

    virtual QList<ShowViewScreen> screens() const = 0;
    // The position of the main display in screens(); nothing when the system names none.
    virtual std::optional<int> mainScreen() const = 0;
};
