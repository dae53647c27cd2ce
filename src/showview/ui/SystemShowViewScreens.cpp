/*
 * Turns Qt's screen list into ShowViewScreen values and finds the main display by its position.
 * Both methods read the list afresh, so an index from mainScreen fits an earlier screens() result
 * only while the connected displays stay the same.
 */
#include "showview/ui/SystemShowViewScreens.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

QList<ShowViewScreen> SystemShowViewScreens::screens() const
{
    QList<ShowViewScreen> result;
    const QList<QScreen *> all = QGuiApplication::screens();
    for (QScreen *screen : all) {
        // The monitor's model ("DELL U2720Q") reads better than the connector ("DP-2").
        const QString name
            = screen->model().trimmed().isEmpty() ? screen->name() : screen->model().trimmed();
        result.append({name, screen->availableGeometry()});
    }
    return result;
}

std::optional<int> SystemShowViewScreens::mainScreen() const
{
    QScreen *main = nullptr;
    if (QWindow *focus = QGuiApplication::focusWindow())
        main = focus->screen();
    if (!main)
        main = QGuiApplication::primaryScreen();
    // A null or unlisted screen gives -1, which is returned as no value.
    const int index = int(QGuiApplication::screens().indexOf(main));
    if (index < 0)
        return std::nullopt;
    return index;
}
