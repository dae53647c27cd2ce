#pragma once

#include <QObject>

class AppDelegate;
class MenuShortcutBinder;
class QAction;
class QMenu;
class QMenuBar;

// The menus "Cue" and "Timer": each item posts "appDelegateShowCommand" with its shortcut id,
// and takes its key from that id's entry in the shortcut table. "Strike Through" is enabled
// only while the focused cue editor has a selection.
class ShowMenuCommands : public QObject
{
    Q_OBJECT
public:
    ShowMenuCommands(QMenuBar *menuBar, AppDelegate &appDelegate, MenuShortcutBinder &keys);

    QMenu *cueMenu() const { return m_cueMenu; }
    QMenu *timerMenu() const { return m_timerMenu; }

    bool hasCueSelection() const { return m_hasCueSelection; }
    void setHasCueSelection(bool hasSelection);

private:
    QAction *shortcutButton(QMenu *menu, const QString &title, const QString &shortcutID);

    AppDelegate &m_appDelegate;
    MenuShortcutBinder &m_keys;
    QMenu *m_cueMenu;
    QMenu *m_timerMenu;
    QAction *m_strikeThrough = nullptr;
    bool m_hasCueSelection = false;
};
