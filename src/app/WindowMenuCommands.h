/*
 * Ties the Window menu to the application delegate whose debug console it opens; neither pointer
 * nor reference is owned.
 */
#pragma once

#include <QObject>

class AppDelegate;
class QMenu;
class QMenuBar;

// The Window menu: the debug console.
class WindowMenuCommands : public QObject
{
    Q_OBJECT
public:
    WindowMenuCommands(QMenuBar *menuBar, AppDelegate &appDelegate);

    QMenu *menu() const { return m_menu; }

private:
    AppDelegate &m_appDelegate;
    QMenu *m_menu;
};
