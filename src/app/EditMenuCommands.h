#pragma once

#include <QObject>

class AppDelegate;
class MenuShortcutBinder;
class QMenu;
class QMenuBar;

// The Edit menu: Undo and Redo, the pasteboard items and Find and Replace. A text field being
// edited, or another window, gets the edit actions first; otherwise they become commands for
// the cue editor.
class EditMenuCommands : public QObject
{
    Q_OBJECT
public:
    EditMenuCommands(QMenuBar *menuBar, AppDelegate &appDelegate, MenuShortcutBinder &keys);

    QMenu *menu() const { return m_menu; }

private:
    AppDelegate &m_appDelegate;
    QMenu *m_menu;
};
