#pragma once

#include <QObject>
#include <QPointer>

class DebugWindowView;
class LogManager;

// Owner of the "Debug Console" window: one at a time, made on demand, brought to the front
// when it is already open. The application shell opens it from Window > "Debug Console".
class DebugWindow : public QObject
{
    Q_OBJECT
public:
    // The process-wide owner, over the process-wide log store.
    static DebugWindow &shared();

    explicit DebugWindow(LogManager *manager, QObject *parent = nullptr);
    ~DebugWindow() override;

    // Brings an open console to the front, or makes a fresh one (900 by 600, centred).
    void show();
    // The open console, or null once it has been closed.
    DebugWindowView *window() const { return m_window; }

private:
    LogManager *m_manager;
    QPointer<DebugWindowView> m_window;
};
