#include "app/ShowMenuCommands.h"

#include "app/AppCommandNames.h"
#include "app/MenuItems.h"
#include "app/MenuShortcutBinder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

ShowMenuCommands::ShowMenuCommands(QMenuBar *menuBar, AppDelegate &appDelegate,
                                   MenuShortcutBinder &keys)
    : QObject(menuBar),
      m_appDelegate(appDelegate),
      m_keys(keys),
      m_cueMenu(menuBar->addMenu(QStringLiteral("Cue"))),
      m_timerMenu(menuBar->addMenu(QStringLiteral("Timer")))
{
    shortcutButton(m_cueMenu, QStringLiteral("Next Cue"), QStringLiteral("nextCue"));
    shortcutButton(m_cueMenu, QStringLiteral("Previous Cue"), QStringLiteral("previousCue"));
    m_cueMenu->addSeparator();
    shortcutButton(m_cueMenu, QStringLiteral("Add Cue"), QStringLiteral("addCue"));
    m_strikeThrough = MenuItems::add(m_cueMenu, QStringLiteral("Strike Through"), []() {
        MenuItems::post(AppCommandNames::toggleStrikeThrough);
    });
    keys.bind(m_strikeThrough, QStringLiteral("toggleStrikeThrough"),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    m_strikeThrough->setEnabled(m_hasCueSelection);

    shortcutButton(m_timerMenu, QStringLiteral("Start Countdown"),
                   QStringLiteral("countdownStart"));
    shortcutButton(m_timerMenu, QStringLiteral("Pause Countdown"),
                   QStringLiteral("countdownPause"));
    shortcutButton(m_timerMenu, QStringLiteral("Reset Countdown"),
                   QStringLiteral("countdownReset"));
    shortcutButton(m_timerMenu, QStringLiteral("Add 1 Minute"),
                   QStringLiteral("countdownPlus1Min"));
    shortcutButton(m_timerMenu, QStringLiteral("Subtract 1 Minute"),
                   QStringLiteral("countdownMinus1Min"));
    m_timerMenu->addSeparator();
    shortcutButton(m_timerMenu, QStringLiteral("Start Countdown to Time"),
                   QStringLiteral("countdownToTimeStart"));
    shortcutButton(m_timerMenu, QStringLiteral("Pause Countdown to Time"),
                   QStringLiteral("countdownToTimePause"));
    shortcutButton(m_timerMenu, QStringLiteral("Next Playlist Entry"),
                   QStringLiteral("countdownToTimeNext"));
    m_timerMenu->addSeparator();
    shortcutButton(m_timerMenu, QStringLiteral("Edit Playlist…"),
                   QStringLiteral("countdownPlaylist"));
}

QAction *ShowMenuCommands::shortcutButton(QMenu *menu, const QString &title,
                                          const QString &shortcutID)
{
    QAction *action = MenuItems::add(
        menu, title, [shortcutID]() { MenuItems::post(AppCommandNames::showCommand, shortcutID); });
    m_keys.bind(action, shortcutID);
    return action;
}

void ShowMenuCommands::setHasCueSelection(bool hasSelection)
{
    if (m_hasCueSelection == hasSelection)
        return;
    m_hasCueSelection = hasSelection;
    m_strikeThrough->setEnabled(hasSelection);
}
