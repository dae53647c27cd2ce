#include "app/TimerServerBox.h"

#include "timers/engine/AuthoritativeTimerServer.h"

TimerServerBox::TimerServerBox(std::unique_ptr<AuthoritativeTimerServer> server)
    : m_server(std::move(server))
{ }

TimerServerBox::~TimerServerBox() = default;

std::unique_ptr<TimerServerBox> makeTimerServerBox()
{
    return std::make_unique<TimerServerBox>(std::make_unique<AuthoritativeTimerServer>(true));
}
