/*
 * Finds cap texts by asking Qt for the native text of a key sequence, so the wording follows the
 * platform. Modifier names are compared in lower case and mapped to a Qt flag; key names of one
 * character go through a small table before falling back to upper case.
 */
#include "settings/KeyCapText.h"

#include <QKeySequence>

namespace KeyCapText {

namespace {

// The native text of a modifier alone: its text with a key, less the key and the separator.
QString nativeModifierText(Qt::KeyboardModifier modifier)
{
    // The key A completes the sequence and is cut off again: "Ctrl+A" becomes "Ctrl+" and then
    // "Ctrl", while "⇧A" is down to "⇧" after the first cut.
    const QString withKey
        = QKeySequence(QKeyCombination(modifier, Qt::Key_A)).toString(QKeySequence::NativeText);
    QString text = withKey.endsWith(QLatin1Char('A')) ? withKey.chopped(1) : withKey;
    if (text.endsWith(QLatin1Char('+')))
        text.chop(1);
    return text;
}

} // namespace

QString modifierSymbol(const QString &modifier)
{
    const QString name = modifier.toLower();
    // On macOS Qt reports the Command key as Control and the Control key as Meta, hence the
    // crossed flags.
    if (name == QLatin1String("command"))
        return nativeModifierText(Qt::ControlModifier);
    if (name == QLatin1String("shift"))
        return nativeModifierText(Qt::ShiftModifier);
    if (name == QLatin1String("option"))
        return nativeModifierText(Qt::AltModifier);
    if (name == QLatin1String("control"))
        return nativeModifierText(Qt::MetaModifier);
    return {};
}

QString keyText(const QString &key)
{
    static const std::pair<char16_t, Qt::Key> named[] = {
        {u'\t', Qt::Key_Tab},          {u' ', Qt::Key_Space},    {u'\u232B', Qt::Key_Backspace},
        {u'\u2196', Qt::Key_Home},     {u'\u2198', Qt::Key_End}, {u'\u21DE', Qt::Key_PageUp},
        {u'\u21DF', Qt::Key_PageDown},
    };
    if (key.size() == 1) {
        for (const auto &[character, qtKey] : named) {
            if (key.at(0) == QChar(character))
                return QKeySequence(qtKey).toString(QKeySequence::NativeText);
        }
    }
    return key.toUpper();
}

} // namespace KeyCapText
