/*
 * Runs a repeating timer from construction on and sends its ticks and the notification to the same
 * autosave() call.
 */
#include "document/AutoSaveTrigger.h"

#include "document/DocumentController.h"
#include "platform/NotificationCenter.h"

AutoSaveTrigger::AutoSaveTrigger(DocumentController &controller, QObject *parent)
    : QObject(parent), m_controller(controller)
{
    m_timer.setInterval(intervalMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_controller.autosave(); });
    m_timer.start();
    NotificationCenter::defaultCenter().observe(
        QStringLiteral("autoSaveRequested"), this,
        [this](const Notification &) { m_controller.autosave(); });
}

AutoSaveTrigger::~AutoSaveTrigger()
{
    // The observer's callback uses this object's controller reference, so it is removed before the
    // object goes.
    NotificationCenter::defaultCenter().removeObservers(this);
}

void AutoSaveTrigger::setInterval(int milliseconds)
{
    m_timer.setInterval(milliseconds);
}
