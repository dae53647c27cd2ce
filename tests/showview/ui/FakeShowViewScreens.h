#pragma once

#include "showview/ui/ShowViewScreens.h"

// Displays a test lays out as it likes.
class FakeShowViewScreens : public ShowViewScreens
{
public:
    QList<ShowViewScreen> screens() const override { return list; }
    std::optional<int> mainScreen() const override { return main; }

    QList<ShowViewScreen> list;
    std::optional<int> main;
};
