/*
 * Converts timer commands to and from JSON objects, with the same key constants serving both
 * directions. Reading requires a text action, then checks the optional numbers and the target
 * text, and stops at the first bad value with an error that names its key. Whether an action is
 * known, or has the values it needs, is not checked here.
 */
#include "timers/engine/TimerCommand.h"

#include <QJsonValue>

namespace {

const QString actionKey = QStringLiteral("action");
const QString countdownTimeKey = QStringLiteral("countdownTime");
const QString countUpTimeKey = QStringLiteral("countUpTime");
const QString adjustmentKey = QStringLiteral("adjustment");
const QString targetTimeStringKey = QStringLiteral("targetTimeString");

// A JSON number that is a whole number within 64 bits.
std::optional<qint64> wholeSeconds(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // toInteger returns its default when the number is not a whole 64-bit value. Two different
    // defaults expose that without mistaking a real 0 or 1 for failure: 1.5 gives 0 and 1, while 7
    // gives 7 twice.
    const qint64 a = value.toInteger(0);
    const qint64 b = value.toInteger(1);
    if (a != b)
        return std::nullopt;
    return a;
}

} // namespace

QString TimerCommandDecodingError::description() const
{
    switch (kind) {
    case Kind::MissingKey:
        return QStringLiteral("The timer command has no value for the key \"%1\".").arg(key);
    case Kind::WrongType:
        return QStringLiteral("The timer command's value for the key \"%1\" has the wrong type.")
            .arg(key);
    }
    return {};
}

QJsonObject TimerCommand::toJson() const
{
    QJsonObject object {{actionKey, action}};
    // Unset fields are left out rather than written as null; a set 0 is still written.
    if (countdownTime)
        object.insert(countdownTimeKey, *countdownTime);
    if (countUpTime)
        object.insert(countUpTimeKey, *countUpTime);
    if (adjustment)
        object.insert(adjustmentKey, *adjustment);
    if (targetTimeString)
        object.insert(targetTimeStringKey, *targetTimeString);
    return object;
}

Result<TimerCommand, TimerCommandDecodingError> TimerCommand::fromJson(const QJsonObject &object)
{
    using Error = TimerCommandDecodingError;
    using Outcome = Result<TimerCommand, TimerCommandDecodingError>;

    // Only an absent action counts as missing; a null one passes here and fails below as the wrong
    // type.
    if (!object.contains(actionKey))
        return Outcome::failure(Error {Error::Kind::MissingKey, actionKey});
    const QJsonValue action = object.value(actionKey);
    if (!action.isString())
        return Outcome::failure(Error {Error::Kind::WrongType, actionKey});

    TimerCommand command;
    command.action = action.toString();

    // Pairs each key with the member it fills, so the three numbers share one set of rules: null
    // counts as absent, and 1.5 or "5" is the wrong type.
    for (const auto &[key, field] : {std::pair {countdownTimeKey, &TimerCommand::countdownTime},
                                     std::pair {countUpTimeKey, &TimerCommand::countUpTime},
                                     std::pair {adjustmentKey, &TimerCommand::adjustment}}) {
        const QJsonValue value = object.value(key);
        if (value.isUndefined() || value.isNull())
            continue;
        const std::optional<qint64> seconds = wholeSeconds(value);
        if (!seconds)
            return Outcome::failure(Error {Error::Kind::WrongType, key});
        command.*field = seconds;
    }

    const QJsonValue target = object.value(targetTimeStringKey);
    if (!target.isUndefined() && !target.isNull()) {
        if (!target.isString())
            return Outcome::failure(Error {Error::Kind::WrongType, targetTimeStringKey});
        command.targetTimeString = target.toString();
    }
    return command;
}
