#pragma once

#include <QKeySequence>
#include <QString>

// The text a button, tooltip or menu shows for a key: the platform's own form ("Ctrl+Shift+N"
// on Linux, "⇧⌘N" on macOS), the same form Qt's menus use, so every hint of one key reads alike.
namespace KeyHint {

// The display text of a key combination; empty for an empty sequence.
QString text(const QKeySequence &keys);

} // namespace KeyHint
