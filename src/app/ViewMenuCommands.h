#pragma once

#include <QObject>

class AppDelegate;
class MenuShortcutBinder;
class QMenu;
class QMenuBar;
class UserDefaults;

// The View menu: hide or show the cue stacks, the Show View, and full screen.
class ViewMenuCommands : public QObject
{
    Q_OBJECT
public:
    ViewMenuCommands(QMenuBar *menuBar, AppDelegate &appDelegate, MenuShortcutBinder &keys,
                     UserDefaults &defaults);

    QMenu *menu() const { return m_menu; }

private:
    AppDelegate &m_appDelegate;
    QMenu *m_menu;
};
