#pragma once

#include <QObject>
#include <QPointer>

class ContentView;

// The application's key-down monitor: an event filter on the application object that hands
// every key press to the main window's key handler and swallows the keys it takes. Qt runs a
// menu shortcut before a key press reaches an application filter, so the decision is made on
// the shortcut-override event: a key the handler takes is claimed there (no menu item fires)
// and run when its key press follows. Installed once per process; it lasts until the process
// ends and serves whichever main window is current.
class KeyDownMonitor : public QObject
{
    Q_OBJECT
public:
    // The process's monitor, installed on first use.
    static KeyDownMonitor &install();
    static bool isInstalled();

    void setTarget(ContentView *contentView);
    ContentView *target() const { return m_target; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyDownMonitor();

    QPointer<ContentView> m_target;
    // The key claimed at its shortcut override, run when its key press arrives.
    int m_claimedKey = 0;
    Qt::KeyboardModifiers m_claimedModifiers;
    bool m_hasClaim = false;
};
