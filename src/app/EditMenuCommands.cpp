/*
 * Fills the Edit menu in the constructor, which also makes this object a child of the menu bar.
 * Choosing an item calls an undo or redo routing function, sends an EditAction through
 * routeEditAction, or posts a command name. The shortcut binder receives every item except Find
 * and Replace.
 */
#include "app/EditMenuCommands.h"

#include "app/AppCommandNames.h"
#include "app/CommandRouting.h"
#include "app/MenuItems.h"
#include "app/MenuShortcutBinder.h"
#include "model/FixedShortcutKeys.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

EditMenuCommands::EditMenuCommands(QMenuBar *menuBar, AppDelegate &appDelegate,
                                   MenuShortcutBinder &keys)
    : QObject(menuBar), m_appDelegate(appDelegate), m_menu(menuBar->addMenu(QStringLiteral("Edit")))
{
    // Holds the binder by reference, so it must not outlive this constructor; only run is passed
    // on to the menu item.
    auto item = [this, &keys](const QString &title, std::function<void()> run, const char *id,
                              QKeySequence fixedKey) {
        QAction *action = MenuItems::add(m_menu, title, std::move(run));
        keys.bind(action, QString::fromLatin1(id), fixedKey);
        return action;
    };
    // Copies the action into the returned closure, which runs after this call has ended: Cut later
    // calls routeEditAction(EditAction::cut).
    auto route = [](EditAction action) {
        return [action]() {
            routeEditAction(action);
        };
    };
    item(QStringLiteral("Undo"), routeUndoCommand, "undo", QKeySequence(Qt::CTRL | Qt::Key_Z));
    item(QStringLiteral("Redo"), routeRedoCommand, "redo",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    m_menu->addSeparator();
    item(QStringLiteral("Cut"), route(EditAction::cut), "cut", QKeySequence(Qt::CTRL | Qt::Key_X));
    item(QStringLiteral("Copy"), route(EditAction::copy), "copy",
         QKeySequence(Qt::CTRL | Qt::Key_C));
    item(QStringLiteral("Paste"), route(EditAction::paste), "paste",
         QKeySequence(Qt::CTRL | Qt::Key_V));
    item(QStringLiteral("Delete"), route(EditAction::deleteSelection), "delete",
         FixedShortcutKeys::deleteSelection());
    m_menu->addSeparator();
    item(QStringLiteral("Select All"), route(EditAction::selectAll), "selectAll",
         QKeySequence(Qt::CTRL | Qt::Key_A));
    m_menu->addSeparator();
    // Gets its key set directly on the action and has no id, so the binder is not told of it.
    QAction *find = MenuItems::add(m_menu, QStringLiteral("Find and Replace…"),
                                   []() { MenuItems::post(AppCommandNames::showFindReplace); });
    find->setShortcut(FixedShortcutKeys::findAndReplace());
}
