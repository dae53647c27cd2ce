/*
 * Compiles a pattern into a ready QRegularExpression, or returns a typed error that keeps the
 * pattern, the engine's message and the offset, from which description() builds one sentence for
 * display.
 */
#include "platform/RegularExpression.h"

QString RegularExpressionError::description() const
{
    return QStringLiteral(
               "The pattern \u201C%1\u201D is not a valid regular expression: %2 (at %3)")
        .arg(pattern, message)
        .arg(offset);
}

Result<QRegularExpression, RegularExpressionError>
makeRegularExpression(const QString &pattern, QRegularExpression::PatternOptions options)
{
    QRegularExpression expression(pattern, options);
    if (!expression.isValid()) {
        return Result<QRegularExpression, RegularExpressionError>::failure(
            {pattern, expression.errorString(), expression.patternErrorOffset()});
    }
    // Compile now, once, rather than on the first match.
    expression.optimize();
    return expression;
}
