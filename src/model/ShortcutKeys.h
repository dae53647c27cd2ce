#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QKeyEvent;

// How key events and the keyboard shortcut table's entries meet: key names ("s", "[", "↑")
// and modifier names ("command" = Ctrl, "shift", "option" = Alt, "control" = Meta).
namespace ShortcutKeys {

// The key name of a key event: the key's own character lower-cased (never the control
// character a modifier would make of it) when that is a letter, a number or one of the
// punctuation set, else the name of the key by its position; empty when it has none.
QString keyName(const QKeyEvent &event);

// The name of a key by its hardware position (the native scan code) for the bracket, minus and
// equals keys and the arrows, so that layouts whose keys there give no usable character still
// reach those shortcuts; empty for any other code.
QString keyNameForKeyCode(quint32 nativeScanCode);

// "command", "shift", "option", "control", in that order, for the modifiers held.
QStringList modifierNames(Qt::KeyboardModifiers modifiers);

// Whether the shortcut's key and modifier set equal the event's (modifier order aside).
bool matches(const QString &shortcutKey, const QList<QString> &shortcutModifiers,
             const QString &eventKey, const QStringList &eventModifiers);

// The key a menu item gets for a table key name: the arrows for "↑", "↓", "←", "→", the keys the
// recorder names by a character (tab, ⌫, ↖, ↘, ⇞, ⇟); any other single character lower-cased;
// nothing for the empty text or longer names.
std::optional<int> keyEquivalentForKeyName(const QString &keyName);

// The Qt modifiers of the named ones; unknown names are ignored.
Qt::KeyboardModifiers modifiers(const QList<QString> &modifierNames);

// The menu key of a table entry: its key with the named modifiers (unknown names ignored),
// less the Shift that made a punctuation character ("!" with "command", "shift" is Ctrl+!),
// as Qt matches it; an empty sequence when its key gives no key equivalent.
QKeySequence keySequence(const QString &keyName, const QList<QString> &modifiers);

// Every key sequence a press of the entry's keys matches: its menu key and, for a character
// Shift makes, the unshifted key with Shift ("!" with "command", "shift" is also Ctrl+Shift+1).
// Empty when its key gives no key equivalent.
QList<QKeySequence> keySequencesPressed(const QString &keyName, const QList<QString> &modifiers);

// Whether a press of one entry's keys would also run the other's.
bool takeTheSameKeys(const QString &keyName, const QList<QString> &modifiers,
                     const QString &otherKeyName, const QList<QString> &otherModifiers);

} // namespace ShortcutKeys
