#pragma once

#include <QString>

// The texts on key caps, in the platform's own words for its keys: the modifier symbols and
// special keys of Qt's native key text ("⌘", "⇧" on macOS; "Ctrl", "Shift" elsewhere).
namespace KeyCapText {

// The cap of a modifier name ("command", "shift", "option", "control", any letter case);
// empty for any other name.
QString modifierSymbol(const QString &modifier);

// The cap of a key name: the key upper-cased, and the blank and movement keys (tab, space,
// ⌫, ↖, ↘, ⇞, ⇟) by their native names so that none shows as an empty cap.
QString keyText(const QString &key);

} // namespace KeyCapText
