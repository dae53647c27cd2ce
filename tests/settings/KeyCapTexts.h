#pragma once

#include "settings/KeyCapText.h"

#include <QString>
#include <QStringList>

namespace KeyCapTexts {

inline const QString command = QStringLiteral("command");
inline const QString shift = QStringLiteral("shift");
inline const QString option = QStringLiteral("option");
inline const QString control = QStringLiteral("control");

// The caps a shortcut shows, modifiers first; no key cap for an empty key.
inline QStringList capTexts(const QStringList &modifiers, const QString &key)
{
    QStringList texts;
    for (const QString &modifier : modifiers)
        texts.append(KeyCapText::modifierSymbol(modifier));
    if (!key.isEmpty())
        texts.append(KeyCapText::keyText(key));
    return texts;
}

} // namespace KeyCapTexts
