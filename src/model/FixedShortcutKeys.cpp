/*
 * Builds the fixed key sequences for each platform and tests recorded keys against them. The
 * functions for single commands are the source of the keys; all() collects them with the jump
 * bar's digits, and holderOf() searches that list for a recorded combination. A key added as a
 * function alone is therefore not guarded until all() lists it too.
 */
#include "model/FixedShortcutKeys.h"

#include "model/ShortcutKeys.h"

namespace FixedShortcutKeys {

QKeySequence hideCueStacks()
{
#ifdef Q_OS_MACOS
    // On macOS Qt's CTRL is the Command key and META the Control key, so this is
    // Control+Command+S.
    return QKeySequence(Qt::CTRL | Qt::META | Qt::Key_S);
#else
    return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S);
#endif
}

QKeySequence showView()
{
    return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V);
}

QKeySequence findAndReplace()
{
    return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F);
}

QKeySequence debugConsole()
{
    return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D);
}

QKeySequence restoreFromBackup()
{
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R);
}

QKeySequence deleteSelection()
{
    return QKeySequence(Qt::CTRL | Qt::Key_Backspace);
}

QKeySequence desktopFullScreen()
{
#ifdef Q_OS_MACOS
    // The empty sequence makes all() leave this entry out.
    return {};
#else
    return QKeySequence(Qt::Key_F11);
#endif
}

std::optional<Qt::KeyboardModifiers> jumpBarModifiers(int sectionPosition)
{
#ifdef Q_OS_MACOS
    const Qt::KeyboardModifiers first = Qt::MetaModifier;
    const Qt::KeyboardModifiers second = Qt::MetaModifier | Qt::AltModifier;
#else
    // Free in this application: its menu mnemonics are letters.
    const Qt::KeyboardModifiers first = Qt::AltModifier;
    const Qt::KeyboardModifiers second = Qt::AltModifier | Qt::ShiftModifier;
#endif
    if (sectionPosition == 0)
        return first;
    if (sectionPosition == 1)
        return second;
    return std::nullopt;
}

QList<FixedKey> all()
{
    QList<FixedKey> keys {
        {hideCueStacks(), QStringLiteral("Hide Cue Stacks"), {}},
        {showView(), QStringLiteral("Show View"), {}},
        {findAndReplace(), QStringLiteral("Find and Replace"), {}},
        {debugConsole(), QStringLiteral("Debug Console"), {}},
        {restoreFromBackup(), QStringLiteral("Restore from Backup"), {}},
        {deleteSelection(), QStringLiteral("Delete"), QStringLiteral("delete")},
    };
    if (!desktopFullScreen().isEmpty())
        keys.append({desktopFullScreen(), QStringLiteral("Toggle Full Screen"),
                     QStringLiteral("toggleFullScreen")});
    // Adds 18 entries, nine digits for each of two sections. The dereference relies on
    // jumpBarModifiers having a value for positions 0 and 1, so the bound must not outgrow that
    // function. Qt's digit keys are consecutive: Key_0 + 3 is Key_3.
    for (int section = 0; section < 2; ++section) {
        const Qt::KeyboardModifiers modifiers = *jumpBarModifiers(section);
        for (int digit = 1; digit <= 9; ++digit) {
            keys.append({QKeySequence(QKeyCombination(modifiers, Qt::Key(Qt::Key_0 + digit))),
                         QStringLiteral("Jump Bar"),
                         {}});
        }
    }
    return keys;
}

std::optional<QString> holderOf(const QString &keyName, const QList<QString> &modifiers,
                                const QString &shortcutID)
{
    // One recorded key can stand for several sequences; a fixed key matching any of them counts as
    // a clash.
    const QList<QKeySequence> pressed = ShortcutKeys::keySequencesPressed(keyName, modifiers);
    if (pressed.isEmpty())
        return std::nullopt;
    const QList<FixedKey> fixed = all();
    for (const FixedKey &key : fixed) {
        // The empty test comes first so that a caller with an empty id does not skip the entries
        // that no row replaces.
        if (!key.shortcutID.isEmpty() && key.shortcutID == shortcutID)
            continue; // the row's own key in place of this one
        if (pressed.contains(key.keys))
            return key.command;
    }
    return std::nullopt;
}

QString usedByText(const QString &command)
{
    return QStringLiteral("Used by ") + command;
}

} // namespace FixedShortcutKeys
