#pragma once

#include <QString>

// The level of a captured line. Case names follow the words the rest of the system uses.
enum class LogLevel { info, warning, error, debug };

// The sign a level carries in text lines and console rows.
QString logLevelSign(LogLevel level);
