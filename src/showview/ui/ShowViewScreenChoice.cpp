/*
 * Stores a display as its name plus an ordinal among equal names, and later resolves that pair
 * against the displays connected then. Both functions count matches in list order, so the ordinal
 * points to the same display only while displays of one name keep their relative order.
 */
#include "showview/ui/ShowViewScreenChoice.h"

#include "platform/UserDefaults.h"

namespace ShowViewScreenChoice {

void remember(const QList<ShowViewScreen> &screens, int index, UserDefaults &defaults)
{
    if (index < 0 || index >= screens.size())
        return;
    const QString name = screens.at(index).name;
    qint64 ordinal = 0;
    for (int i = 0; i < index; ++i) {
        if (screens.at(i).name == name)
            ++ordinal;
    }
    defaults.setValue(QString::fromLatin1(screenNameKey), name);
    defaults.setValue(QString::fromLatin1(screenNameOrdinalKey), ordinal);
}

std::optional<int> targetScreen(const QList<ShowViewScreen> &screens, std::optional<int> mainScreen,
                                const UserDefaults &defaults)
{
    if (const std::optional<QString> name
        = defaults.stringValue(QString::fromLatin1(screenNameKey))) {
        // The stored position among displays of that name; the first of them when fewer
        // are connected now (or the position was stored before it was kept).
        const qint64 wanted = qMax<qint64>(
            0, defaults.integerValue(QString::fromLatin1(screenNameOrdinalKey)).value_or(0));
        std::optional<int> first;
        qint64 seen = 0;
        for (int i = 0; i < screens.size(); ++i) {
            if (screens.at(i).name != *name)
                continue;
            if (!first)
                first = i;
            // With names A, B, B and ordinal 1, index 1 raises seen to 1 and index 2 is returned;
            // with one B left, the loop ends and first is used.
            if (seen++ == wanted)
                return i;
        }
        if (first)
            return first;
    }
    // An index outside the list counts as no main display, so the loop below then returns 0 for a
    // non-empty list.
    if (mainScreen && (*mainScreen < 0 || *mainScreen >= screens.size()))
        mainScreen.reset();
    for (int i = 0; i < screens.size(); ++i) {
        if (!mainScreen || i != *mainScreen)
            return i;
    }
    return mainScreen;
}

} // namespace ShowViewScreenChoice
