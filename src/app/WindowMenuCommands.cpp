/*
 * Adds the Window menu with its one item, which calls straight into the application delegate. The
 * delegate is held by reference, so it must outlive the menu bar that owns this object.
 */
#include "app/WindowMenuCommands.h"

#include "app/AppDelegate.h"
#include "app/MenuItems.h"
#include "model/FixedShortcutKeys.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

WindowMenuCommands::WindowMenuCommands(QMenuBar *menuBar, AppDelegate &appDelegate)
    : QObject(menuBar),
      m_appDelegate(appDelegate),
      m_menu(menuBar->addMenu(QStringLiteral("Window")))
{
    QAction *console = MenuItems::add(m_menu, QStringLiteral("Debug Console"),
                                      [this]() { m_appDelegate.showDebugConsole(); });
    console->setShortcut(FixedShortcutKeys::debugConsole());
}
