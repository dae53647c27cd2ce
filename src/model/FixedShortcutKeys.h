#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The keys that run commands outside the keyboard shortcut table, written once here for the
// menus, the hints that name them and the check that keeps a recorded key off them. Linux
// desktops keep Super (Qt's Meta) with digits and many Super chords for their docks and task
// bars, so the keys here use Alt there; macOS keeps Control (Qt's Meta).
namespace FixedShortcutKeys {

struct FixedKey
{
    QKeySequence keys;
    // The command's name, as a note says who holds the key ("Debug Console").
    QString command;
    // The table row whose own key replaces this one when it has one; empty for none.
    QString shortcutID;
};

// View > Hide Cue Stacks, and the sidebar buttons that toggle it.
QKeySequence hideCueStacks();
// View > Show View.
QKeySequence showView();
// Edit > Find and Replace.
QKeySequence findAndReplace();
// Window > Debug Console.
QKeySequence debugConsole();
// File > Restore from Backup.
QKeySequence restoreFromBackup();
// Edit > Delete, while the table gives it no key.
QKeySequence deleteSelection();
// The desktop's own full-screen key, answered beside the table's; none on macOS.
QKeySequence desktopFullScreen();

// The modifiers of the jump bar's digit keys for its first and second section; none for the
// sections after them.
std::optional<Qt::KeyboardModifiers> jumpBarModifiers(int sectionPosition);

// Every fixed key.
QList<FixedKey> all();

// The name of the command whose fixed key a press of the given table keys would also run, for
// the table row with that id; nothing when the keys are free.
std::optional<QString> holderOf(const QString &keyName, const QList<QString> &modifiers,
                                const QString &shortcutID);

// The note of a row whose recorded keys a fixed key holds: "Used by Debug Console".
QString usedByText(const QString &command);

} // namespace FixedShortcutKeys
