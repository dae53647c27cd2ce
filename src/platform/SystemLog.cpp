/*
 * Maps the application's levels to syslog priorities and sends each message, with its category in
 * brackets in front, over a connection opened on first use.
 */
#include "platform/SystemLog.h"

#include <mutex>
#include <syslog.h>

namespace SystemLog {

void write(const QString &category, Level level, const QString &message)
{
    static std::once_flag opened;
    // openlog() may keep the pointer instead of a copy, so the identifier has to outlive the call,
    // as a literal does.
    std::call_once(opened, [] { openlog("Brevant", LOG_PID, LOG_USER); });
    int priority = LOG_INFO;
    switch (level) {
    case Level::Debug: priority = LOG_DEBUG; break;
    case Level::Info: priority = LOG_INFO; break;
    case Level::Notice: priority = LOG_NOTICE; break;
    case Level::Error: priority = LOG_ERR; break;
    case Level::Fault: priority = LOG_CRIT; break;
    }
    const QByteArray text = QStringLiteral("[%1] %2").arg(category, message).toUtf8();
    // The message is an argument, never the format.
    syslog(priority, "%s", text.constData());
}

} // namespace SystemLog
