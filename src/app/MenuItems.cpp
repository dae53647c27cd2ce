#include "app/MenuItems.h"

#include "platform/NotificationCenter.h"

#include <QAction>
#include <QMenu>

namespace MenuItems {

QAction *add(QMenu *menu, const QString &title, std::function<void()> action)
{
    QAction *item = menu->addAction(title);
    item->setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(item, &QAction::triggered, item, [action = std::move(action)]() {
        if (action)
            action();
    });
    return item;
}

void post(const QString &name, const QVariant &object)
{
    NotificationCenter::defaultCenter().post(name, object);
}

} // namespace MenuItems
