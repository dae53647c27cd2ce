#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// One re-assignable keyboard shortcut of a command.
struct KeyboardShortcut
{
    QString id; // the command's identifier, what consumers look a shortcut up by
    QString key; // lower-case character or an arrow character; empty for none
    QList<QString> modifiers; // "command", "shift", "option", "control", in the stored order
    QString command; // display name
    QString category; // "File", "Edit", "View", "App", "Timer" or "Cues"

    bool operator==(const KeyboardShortcut &other) const = default;

    QJsonObject toJson() const;
    // All five keys required with their types; anything else gives nothing.
    static std::optional<KeyboardShortcut> fromJson(const QJsonValue &value);
};
