#pragma once

#include "platform/Result.h"

#include <QJsonObject>
#include <QString>
#include <optional>
#include <utility>

// Why a JSON object is not a timer command.
struct TimerCommandDecodingError
{
    enum class Kind { MissingKey, WrongType };

    Kind kind;
    QString key;

    QString description() const;
    bool operator==(const TimerCommandDecodingError &) const = default;
};

// One command for the timer engine: an action text and at most the value that action needs.
struct TimerCommand
{
    explicit TimerCommand(QString action = {}) : action(std::move(action)) { }

    QString action;
    std::optional<qint64> countdownTime;
    std::optional<qint64> countUpTime; // carried, read by no action
    std::optional<qint64> adjustment;
    std::optional<QString> targetTimeString;

    // "action" always; each optional field only when it has a value.
    QJsonObject toJson() const;
    // "action" is required; an optional key that is absent or null gives none; other keys are
    // ignored.
    static Result<TimerCommand, TimerCommandDecodingError> fromJson(const QJsonObject &object);

    bool operator==(const TimerCommand &) const = default;
};
