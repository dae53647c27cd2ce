#include "app/MenuShortcutBinder.h"

#include "model/KeyboardShortcutsManager.h"
#include "model/ShortcutKeys.h"

#include <QAction>

MenuShortcutBinder::MenuShortcutBinder(KeyboardShortcutsManager &shortcuts, QObject *parent)
    : QObject(parent), m_shortcuts(shortcuts)
{
    connect(&m_shortcuts, &KeyboardShortcutsManager::shortcutsChanged, this,
            &MenuShortcutBinder::refresh);
}

MenuShortcutBinder::~MenuShortcutBinder() = default;

void MenuShortcutBinder::bind(QAction *action, const QString &shortcutID,
                              const QKeySequence &fixedKey)
{
    m_bindings.append({action, shortcutID, fixedKey});
    action->setShortcut(keyFor(shortcutID, fixedKey));
}

QKeySequence MenuShortcutBinder::keyFor(const QString &shortcutID,
                                        const QKeySequence &fixedKey) const
{
    const QList<KeyboardShortcut> &table = m_shortcuts.shortcuts();
    for (qsizetype i = 0; i < table.size(); ++i) {
        const KeyboardShortcut &shortcut = table.at(i);
        if (shortcut.id != shortcutID)
            continue;
        const QKeySequence key = ShortcutKeys::keySequence(shortcut.key, shortcut.modifiers);
        if (key.isEmpty())
            return fixedKey;
        // Two items on one key would both stay silent (Qt calls that ambiguous): the key goes
        // to the row that comes first in the table, as the key monitor finds it.
        for (qsizetype earlier = 0; earlier < i; ++earlier) {
            const KeyboardShortcut &other = table.at(earlier);
            if (ShortcutKeys::keySequence(other.key, other.modifiers) == key)
                return {};
        }
        return key;
    }
    return fixedKey;
}

void MenuShortcutBinder::refresh()
{
    for (const Binding &binding : std::as_const(m_bindings)) {
        if (binding.action)
            binding.action->setShortcut(keyFor(binding.shortcutID, binding.fixedKey));
    }
}
