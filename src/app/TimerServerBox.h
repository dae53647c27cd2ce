#pragma once

#include <memory>

class AuthoritativeTimerServer;

// Holds the main window's timer engine for the window's life. It publishes nothing itself, so
// owning it redraws nothing on the engine's ticks; views that show time observe the server.
class TimerServerBox
{
public:
    explicit TimerServerBox(std::unique_ptr<AuthoritativeTimerServer> server);
    ~TimerServerBox();
    TimerServerBox(const TimerServerBox &) = delete;
    TimerServerBox &operator=(const TimerServerBox &) = delete;

    AuthoritativeTimerServer &server() const { return *m_server; }

private:
    const std::unique_ptr<AuthoritativeTimerServer> m_server;
};

// A box around a new engine whose ticker starts at once.
std::unique_ptr<TimerServerBox> makeTimerServerBox();
