/*
 * Fills the View menu, whose items fall into two groups. The cue stack and Show View items post a
 * command name and take fixed keys, while full screen calls its function directly and takes its
 * key through the shortcut binder.
 */
#include "app/ViewMenuCommands.h"

#include "app/AppCommandNames.h"
#include "app/CommandRouting.h"
#include "app/MenuItems.h"
#include "app/MenuShortcutBinder.h"
#include "app/ToggleCueStacksMenuItem.h"
#include "model/FixedShortcutKeys.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

ViewMenuCommands::ViewMenuCommands(QMenuBar *menuBar, AppDelegate &appDelegate,
                                   MenuShortcutBinder &keys, UserDefaults &defaults)
    : QObject(menuBar), m_appDelegate(appDelegate), m_menu(menuBar->addMenu(QStringLiteral("View")))
{
    QAction *stacks = MenuItems::add(m_menu, QStringLiteral("Hide Cue Stacks"),
                                     []() { MenuItems::post(AppCommandNames::toggleCueStacks); });
    stacks->setShortcut(FixedShortcutKeys::hideCueStacks());
    // From here on the title follows the stored flag, so the "Hide" wording above is only a
    // starting value.
    new ToggleCueStacksMenuItem(stacks, defaults);

    QAction *showView = MenuItems::add(m_menu, QStringLiteral("Show View"),
                                       []() { MenuItems::post(AppCommandNames::toggleShowView); });
    showView->setShortcut(FixedShortcutKeys::showView());

    QAction *fullScreen = MenuItems::add(m_menu, QStringLiteral("Toggle Full Screen"),
                                         []() { toggleFullScreen(); });
    // On macOS Qt swaps the two modifiers, so this default reads Control+Command+F there.
    keys.bind(fullScreen, QStringLiteral("toggleFullScreen"),
              QKeySequence(Qt::CTRL | Qt::META | Qt::Key_F));
}
