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
    for (const KeyboardShortcut &shortcut : m_shortcuts.shortcuts()) {
        if (shortcut.id != shortcutID)
            continue;
        if (ShortcutKeys::keySequence(shortcut.key, shortcut.modifiers).isEmpty())
            return fixedKey;
        // Empty when an earlier row or a fixed key takes the same keys: a key bound twice
        // would leave both items silent (Qt calls that ambiguous).
        return m_shortcuts.boundKeySequence(shortcutID);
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
