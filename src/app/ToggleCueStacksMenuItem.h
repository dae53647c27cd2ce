#pragma once

#include <QObject>

class QAction;
class UserDefaults;

// The View menu's item that hides or shows the cue stack sidebar: titled by the stored flag
// "layout.showCueStacks" (shown unless false was stored) and retitled when it changes.
class ToggleCueStacksMenuItem : public QObject
{
    Q_OBJECT
public:
    ToggleCueStacksMenuItem(QAction *action, UserDefaults &defaults);

    bool showCueStacks() const;

private:
    void retitle();

    QAction *m_action;
    UserDefaults &m_defaults;
};
