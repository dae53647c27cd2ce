#pragma once

// Private to the app library: what the menu command groups share.

#include <QString>
#include <QVariant>
#include <functional>

class QAction;
class QMenu;

namespace MenuItems {

// An item whose key works in every window, as a menu bar's keys do.
QAction *add(QMenu *menu, const QString &title, std::function<void()> action);

// Posts the command on the default notification centre.
void post(const QString &name, const QVariant &object = {});

} // namespace MenuItems
