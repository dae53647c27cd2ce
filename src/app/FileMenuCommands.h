#pragma once

#include <QObject>

class AppDelegate;
class MenuShortcutBinder;
class QMenu;
class QMenuBar;

// The File menu: New, Open, Save, Save As, Duplicate, the CSV items, the backup items and
// Print. Each item posts its command.
class FileMenuCommands : public QObject
{
    Q_OBJECT
public:
    FileMenuCommands(QMenuBar *menuBar, AppDelegate &appDelegate, MenuShortcutBinder &keys);

    QMenu *menu() const { return m_menu; }

private:
    AppDelegate &m_appDelegate;
    QMenu *m_menu;
};
