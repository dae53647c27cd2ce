#pragma once

#include "showview/ui/ShowViewScreens.h"

// The displays Qt reports. The main display is the one holding the focused window, else the
// primary display.
class SystemShowViewScreens : public ShowViewScreens
{
public:
    QList<ShowViewScreen> screens() const override;
    std::optional<int> mainScreen() const override;
};
