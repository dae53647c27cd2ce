/*
 * Converts a shortcut to a JSON object and back. Reading demands the same five keys that writing
 * produces, so a written shortcut reads back equal, and a partly valid object yields nothing
 * instead of a half-filled shortcut.
 */
#include "model/KeyboardShortcut.h"

#include <QJsonArray>

QJsonObject KeyboardShortcut::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("key"), key);
    o.insert(QStringLiteral("modifiers"), QJsonArray::fromStringList(modifiers));
    o.insert(QStringLiteral("command"), command);
    o.insert(QStringLiteral("category"), category);
    return o;
}

std::optional<KeyboardShortcut> KeyboardShortcut::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const QJsonValue id = o.value(QLatin1String("id"));
    const QJsonValue key = o.value(QLatin1String("key"));
    const QJsonValue modifiers = o.value(QLatin1String("modifiers"));
    const QJsonValue command = o.value(QLatin1String("command"));
    const QJsonValue category = o.value(QLatin1String("category"));
    // A missing key reads as an undefined value, which fails these tests just as a wrong type
    // does. Empty strings pass, so a shortcut without a key survives.
    if (!id.isString() || !key.isString() || !modifiers.isArray() || !command.isString()
        || !category.isString())
        return std::nullopt;
    KeyboardShortcut shortcut;
    const QJsonArray names = modifiers.toArray();
    for (const QJsonValue &name : names) {
        // Skipping a bad name would leave a different key combination, so the whole shortcut is
        // refused.
        if (!name.isString())
            return std::nullopt;
        shortcut.modifiers.append(name.toString());
    }
    shortcut.id = id.toString();
    shortcut.key = key.toString();
    shortcut.command = command.toString();
    shortcut.category = category.toString();
    return shortcut;
}
