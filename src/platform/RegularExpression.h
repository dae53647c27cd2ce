#pragma once

#include "platform/Result.h"

#include <QRegularExpression>
#include <QString>

// Why a pattern could not be compiled, as the engine reports it.
struct RegularExpressionError
{
    QString pattern;
    QString message;
    qsizetype offset = -1; // where in the pattern compiling stopped

    QString description() const;
};

// A compiled regular expression for the pattern and options, or the engine's error. Keeps no
// state; callers compile once and reuse the result.
Result<QRegularExpression, RegularExpressionError>
makeRegularExpression(const QString &pattern,
                      QRegularExpression::PatternOptions options
                      = QRegularExpression::NoPatternOption);
