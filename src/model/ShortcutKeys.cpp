/*
 * Translates between key events, the names in the shortcut table and Qt key sequences. For a key
 * press, keyName and modifierNames turn the event into names, which matches compares with a table
 * entry. For menus, keyEquivalentForKeyName and modifiers turn an entry's names back into Qt
 * values, which keySequence joins. keySequencesPressed widens that to what a press can match, and
 * takeTheSameKeys looks for an overlap between two entries.
 */
#include "model/ShortcutKeys.h"

#include <QKeyEvent>
#include <QSet>

#include <utility>

namespace ShortcutKeys {

namespace {

// Read in two places: keyName accepts these characters as names, and keySequence drops Shift for
// them. Adding a character changes both.
const QString &punctuation()
{
    static const QString set = QStringLiteral(".,;:'\"[]{}()<>?/\\|`~!@#$%^&*-_=+");
    return set;
}

// The characters Shift makes on the punctuation and digit keys of the common (US) layout, each
// with the character of its key unshifted.
constexpr std::pair<char16_t, char16_t> shiftedCharacters[] = {
    {u'!', u'1'}, {u'@', u'2'}, {u'#', u'3'},  {u'$', u'4'}, {u'%', u'5'},  {u'^', u'6'},
    {u'&', u'7'}, {u'*', u'8'}, {u'(', u'9'},  {u')', u'0'}, {u'_', u'-'},  {u'+', u'='},
    {u'{', u'['}, {u'}', u']'}, {u'|', u'\\'}, {u':', u';'}, {u'"', u'\''}, {u'<', u','},
    {u'>', u'.'}, {u'?', u'/'}, {u'~', u'`'},
};

// "!" gives "1" and "{" gives "[", while "1", "a" and names longer than one character give
// nothing.
std::optional<QChar> unshiftedKeyOf(const QString &keyName)
{
    if (keyName.size() != 1)
        return std::nullopt;
    for (const auto &[shifted, unshifted] : shiftedCharacters) {
        if (keyName.at(0) == QChar(shifted))
            return QChar(unshifted);
    }
    return std::nullopt;
}

const QString upArrow = QString(QChar(0x2191));
const QString downArrow = QString(QChar(0x2193));
const QString leftArrow = QString(QChar(0x2190));
const QString rightArrow = QString(QChar(0x2192));

// The character a key stands for, from the key itself: Qt names printable keys by the
// upper-case form of their character.
QString characterOfKey(int key)
{
    // Letters come back in lower case, the form the table uses: Qt::Key_A (0x41) gives "a".
    if (key <= 0x20 || key >= 0x01000000) // space, nothing, or a function key
        return {};
    return QString(QChar(char32_t(key))).toLower();
}

} // namespace

// Tries the key's own character first, then the arrows, and the hardware position last, so a
// usable character of the user's layout wins over the key's place on the keyboard.
QString keyName(const QKeyEvent &event)
{
    const QString character = characterOfKey(event.key());
    if (!character.isEmpty()) {
        // A character outside these groups is not returned as a name; it falls through to the
        // lookup by position.
        const QChar first = character.at(0);
        if (first.isLetterOrNumber() || punctuation().contains(first))
            return QString(first);
    }
    switch (event.key()) {
    case Qt::Key_Left:
        return leftArrow;
    case Qt::Key_Right:
        return rightArrow;
    case Qt::Key_Down:
        return downArrow;
    case Qt::Key_Up:
        return upArrow;
    default:
        return keyNameForKeyCode(event.nativeScanCode());
    }
}

// The two platforms number their keys differently, so each branch has its own codes for the same
// eight names.
QString keyNameForKeyCode(quint32 nativeScanCode)
{
#ifdef Q_OS_MACOS
    switch (nativeScanCode) {
    case 24:
        return QStringLiteral("=");
    case 27:
        return QStringLiteral("-");
    case 30:
        return QStringLiteral("]");
    case 33:
        return QStringLiteral("[");
    case 123:
        return leftArrow;
    case 124:
        return rightArrow;
    case 125:
        return downArrow;
    case 126:
        return upArrow;
    default:
        return {};
    }
#else
    // X keycodes (evdev codes + 8) of the same physical keys.
    switch (nativeScanCode) {
    case 21:
        return QStringLiteral("=");
    case 20:
        return QStringLiteral("-");
    case 35:
        return QStringLiteral("]");
    case 34:
        return QStringLiteral("[");
    case 113:
        return leftArrow;
    case 114:
        return rightArrow;
    case 116:
        return downArrow;
    case 111:
        return upArrow;
    default:
        return {};
    }
#endif
}

// On macOS Qt reports the Command key as ControlModifier and the Control key as MetaModifier, so
// these names fit the Mac keys directly.
QStringList modifierNames(Qt::KeyboardModifiers modifiers)
{
    QStringList names;
    if (modifiers & Qt::ControlModifier)
        names.append(QStringLiteral("command"));
    if (modifiers & Qt::ShiftModifier)
        names.append(QStringLiteral("shift"));
    if (modifiers & Qt::AltModifier)
        names.append(QStringLiteral("option"));
    if (modifiers & Qt::MetaModifier)
        names.append(QStringLiteral("control"));
    return names;
}

// Key names compare exactly, case included, which works because keyName gives lower case.
bool matches(const QString &shortcutKey, const QList<QString> &shortcutModifiers,
             const QString &eventKey, const QStringList &eventModifiers)
{
    if (shortcutKey != eventKey)
        return false;
    // As sets, order and repeats do not count: "shift", "command" equals "command", "shift". A
    // modifier held beyond the wanted ones makes the sets differ, so no match results.
    const QSet<QString> wanted(shortcutModifiers.cbegin(), shortcutModifiers.cend());
    const QSet<QString> held(eventModifiers.cbegin(), eventModifiers.cend());
    return wanted == held;
}

// The arrows and named keys must be tested before the single-character rule: they are single
// characters too, and would otherwise give their Unicode value instead of the Qt key.
std::optional<int> keyEquivalentForKeyName(const QString &keyName)
{
    if (keyName.isEmpty())
        return std::nullopt;
    if (keyName == upArrow)
        return Qt::Key_Up;
    if (keyName == downArrow)
        return Qt::Key_Down;
    if (keyName == leftArrow)
        return Qt::Key_Left;
    if (keyName == rightArrow)
        return Qt::Key_Right;
    // The blank and movement keys the recorder names by a character of their own.
    static const std::pair<char16_t, Qt::Key> named[] = {
        {u'\t', Qt::Key_Tab},     {u'\u232B', Qt::Key_Backspace}, {u'\u2196', Qt::Key_Home},
        {u'\u2198', Qt::Key_End}, {u'\u21DE', Qt::Key_PageUp},    {u'\u21DF', Qt::Key_PageDown},
    };
    for (const auto &[character, key] : named) {
        if (keyName == QChar(character))
            return key;
    }
    if (keyName.size() != 1)
        return std::nullopt;
    // Qt names a printable key by its character's upper-case form.
    const QChar character = keyName.at(0).toLower();
    // "s" gives 0x53, which is Qt::Key_S. A character without case, such as "!", keeps its own
    // value.
    const QChar upper = character.toUpper();
    return int(upper.unicode());
}

// The reverse of modifierNames. The names set bits, so their order and repeats make no difference.
Qt::KeyboardModifiers modifiers(const QList<QString> &modifierNames)
{
    Qt::KeyboardModifiers held;
    for (const QString &name : modifierNames) {
        if (name == QLatin1String("command"))
            held |= Qt::ControlModifier;
        else if (name == QLatin1String("shift"))
            held |= Qt::ShiftModifier;
        else if (name == QLatin1String("option"))
            held |= Qt::AltModifier;
        else if (name == QLatin1String("control"))
            held |= Qt::MetaModifier;
    }
    return held;
}

// "s" with "command", "shift" keeps its Shift and gives Ctrl+Shift+S; only the cases below lose
// it.
QKeySequence keySequence(const QString &keyName, const QList<QString> &modifierNames)
{
    const std::optional<int> key = keyEquivalentForKeyName(keyName);
    if (!key)
        return {};
    Qt::KeyboardModifiers held = modifiers(modifierNames);
    if (held & Qt::ShiftModifier) {
        // A punctuation character recorded with Shift is one that Shift made: Qt reports it
        // with the Shift held but matches shortcuts without it (Ctrl+Shift+1 arrives as
        // Ctrl+Shift+! and matches Ctrl+!). Tab with Shift arrives as Backtab, matched likewise.
        if (keyName.size() == 1 && punctuation().contains(keyName.at(0))) {
            held &= ~Qt::ShiftModifier;
        } else if (*key == Qt::Key_Tab) {
            held &= ~Qt::ShiftModifier;
            // Returns at once because the key changes as well as the modifiers, while the last
            // line would still use Tab.
            return QKeySequence(QKeyCombination(held, Qt::Key_Backtab));
        }
    }
    return QKeySequence(QKeyCombination(held, Qt::Key(*key)));
}

// The menu key comes first in the list. "1" with "command", "shift" gives just Ctrl+Shift+1, since
// only characters made by Shift have a second form.
QList<QKeySequence> keySequencesPressed(const QString &keyName, const QList<QString> &modifierNames)
{
    const QKeySequence bound = keySequence(keyName, modifierNames);
    if (bound.isEmpty())
        return {};
    QList<QKeySequence> pressed {bound};
    const Qt::KeyboardModifiers held = modifiers(modifierNames);
    if (const std::optional<QChar> unshifted = unshiftedKeyOf(keyName);
        unshifted && (held & Qt::ShiftModifier)) {
        // The modifiers are taken afresh from the names, so Shift is still held here although
        // keySequence removed it from the menu key.
        pressed.append(QKeySequence(QKeyCombination(held, Qt::Key(unshifted->unicode()))));
    }
    return pressed;
}

// "!" and "1", both with "command", "shift", clash: each list contains Ctrl+Shift+1. An entry
// whose key gives no key equivalent has an empty list and so clashes with nothing.
bool takeTheSameKeys(const QString &keyName, const QList<QString> &modifierNames,
                     const QString &otherKeyName, const QList<QString> &otherModifierNames)
{
    const QList<QKeySequence> mine = keySequencesPressed(keyName, modifierNames);
    const QList<QKeySequence> theirs = keySequencesPressed(otherKeyName, otherModifierNames);
    for (const QKeySequence &keys : mine) {
        if (theirs.contains(keys))
            return true;
    }
    return false;
}

} // namespace ShortcutKeys
