#pragma once

#include "showview/ui/ShowViewScreen.h"

#include <QList>
#include <optional>

class UserDefaults;

// Which display the Show View uses. The chosen display is kept as its name and its position
// among the connected displays of that name, since two displays of one model share a name.
namespace ShowViewScreenChoice {

inline constexpr const char *screenNameKey = "showView.screenName";
inline constexpr const char *screenNameOrdinalKey = "showView.screenNameOrdinal";

// Stores the display at `index` of `screens` as the chosen one.
void remember(const QList<ShowViewScreen> &screens, int index, UserDefaults &defaults);

// The display for a newly made window: the stored one; else the first that is not the main
// display (the first of all when there is no main one); else the main one, which may be none.
std::optional<int> targetScreen(const QList<ShowViewScreen> &screens, std::optional<int> mainScreen,
                                const UserDefaults &defaults);

} // namespace ShowViewScreenChoice
