#pragma once

#include <QString>

// The system log under the subsystem "Brevant", one category per area ("Document", "ShowView").
namespace SystemLog {

enum class Level { Debug, Info, Notice, Error, Fault };

void write(const QString &category, Level level, const QString &message);

inline void info(const QString &category, const QString &message)
{
    write(category, Level::Info, message);
}
inline void error(const QString &category, const QString &message)
{
    write(category, Level::Error, message);
}

} // namespace SystemLog
