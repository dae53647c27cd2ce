/*
 * Turns a log level into the emoji shown for it.
 */
#include "diagnostics/LogLevel.h"

QString logLevelSign(LogLevel level)
{
    switch (level) {
    case LogLevel::info:
        // U+FE0F asks for the emoji form of a character that also has a plain text form.
        return QStringLiteral("\u2139\uFE0F");
    case LogLevel::warning:
        return QStringLiteral("\u26A0\uFE0F");
    case LogLevel::error:
        return QStringLiteral("\u274C");
    case LogLevel::debug:
        return QStringLiteral("\U0001F50D");
    }
    return {};
}
