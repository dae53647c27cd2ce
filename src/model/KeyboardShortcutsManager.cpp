/*
 * Keeps the list of shortcuts, stores it in the user defaults and decides which row really gets
 * its keys. At construction the stored rows are merged into the defaults, or the defaults are
 * written when nothing usable is stored. Edits pass through setShortcuts, which signals, and are
 * then saved. Clashes are not refused on edit: boundKeySequence settles them at each lookup by
 * list order, while keysText shows a row's stored keys regardless.
 */
#include "model/KeyboardShortcutsManager.h"

#include "model/FixedShortcutKeys.h"
#include "model/ShortcutKeys.h"
#include "platform/KeyHint.h"
#include "platform/TextGraphemes.h"
#include "platform/UserDefaults.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeySequence>
#include <QSet>

namespace {

KeyboardShortcut row(const char *id, const char *key, QList<QString> modifiers, const char *command,
                     const char *category)
{
    // The fields are filled by position, so this order must follow the member order of
    // KeyboardShortcut.
    return {QString::fromUtf8(id), QString::fromUtf8(key), std::move(modifiers),
            QString::fromUtf8(command), QString::fromUtf8(category)};
}

// The Qt key of a stored key name: an arrow character is its arrow key, one character the key
// Qt names by its upper-case form; nothing for longer names.
std::optional<Qt::Key> keyOf(const QString &name)
{
    static const std::pair<char16_t, Qt::Key> arrows[] = {{u'\u2190', Qt::Key_Left},
                                                          {u'\u2192', Qt::Key_Right},
                                                          {u'\u2191', Qt::Key_Up},
                                                          {u'\u2193', Qt::Key_Down}};
    for (const auto &[arrow, key] : arrows) {
        if (name == QChar(arrow))
            return key;
    }
    if (graphemeCount(name) != 1)
        return std::nullopt;
    // Upper-casing can lengthen the text: "ß" becomes "SS", two code points, and so has no key.
    // "n" becomes "N", whose code point is the value of Qt::Key_N.
    const QList<uint> codePoints = name.toUpper().toUcs4();
    if (codePoints.size() != 1)
        return std::nullopt; // a letter with a combining accent has no key of its own
    return Qt::Key(codePoints.first());
}

// The shortcut as a key combination; for a key Qt has no name for, its modifiers alone.
QKeySequence keySequenceOf(const KeyboardShortcut &shortcut)
{
    const std::optional<Qt::Key> key = keyOf(shortcut.key);
    return QKeySequence(
        QKeyCombination(ShortcutKeys::modifiers(shortcut.modifiers), key.value_or(Qt::Key(0))));
}

// What follows the modifiers when the key has no Qt key: the stored name, one character of it
// upper-cased as Qt shows letters, a longer name as it is.
QString unnamedKeyText(const KeyboardShortcut &shortcut)
{
    // Empty when keySequenceOf already carries the key, so that keysText does not show it twice.
    if (keyOf(shortcut.key))
        return {};
    return graphemeCount(shortcut.key) == 1 ? shortcut.key.toUpper() : shortcut.key;
}

} // namespace

KeyboardShortcutsManager::KeyboardShortcutsManager(UserDefaults &defaults, QObject *parent)
    : QObject(parent), m_defaults(defaults), m_userDefaultsKey(QStringLiteral("KeyboardShortcuts"))
{
    // Signals emitted during construction reach nobody, as no one can be connected yet; users of
    // the manager have to read the list once themselves.
    load();
    if (!m_shortcuts.isEmpty())
        addMissingDefaults();
    if (m_shortcuts.isEmpty()) {
        // Nothing stored, or a value that does not decode: it is overwritten here.
        setShortcuts(defaultShortcuts());
        save();
    }
}

KeyboardShortcutsManager::~KeyboardShortcutsManager() = default;

// Only stores and signals. A caller that wants the change to last must call save() as well.
void KeyboardShortcutsManager::setShortcuts(const QList<KeyboardShortcut> &shortcuts)
{
    if (m_shortcuts == shortcuts)
        return;
    m_shortcuts = shortcuts;
    Q_EMIT shortcutsChanged();
}

// The order carries meaning: when two rows take the same keys, boundKeySequence gives them to the
// earlier one. The ids tie stored rows to these, so renaming one makes a user's stored keys for it
// fall away.
QList<KeyboardShortcut> KeyboardShortcutsManager::defaultShortcuts()
{
    const QString cmd = QStringLiteral("command");
    const QString shift = QStringLiteral("shift");
    const QString control = QStringLiteral("control");
    return {
        row("new", "n", {cmd}, "New", "File"),
        row("open", "o", {cmd}, "Open...", "File"),
        row("save", "s", {cmd}, "Save", "File"),
        row("saveAs", "s", {cmd, shift}, "Save As...", "File"),
        row("duplicate", "d", {cmd, shift}, "Duplicate...", "File"),
        row("importCSV", "i", {cmd}, "Import CSV...", "File"),
        row("exportCSV", "e", {cmd}, "Export CSV...", "File"),
        row("print", "p", {cmd}, "Print", "File"),
        row("undo", "z", {cmd}, "Undo", "Edit"),
        row("redo", "z", {cmd, shift}, "Redo", "Edit"),
        row("cut", "x", {cmd}, "Cut", "Edit"),
        row("copy", "c", {cmd}, "Copy", "Edit"),
        row("paste", "v", {cmd}, "Paste", "Edit"),
        row("delete", "", {}, "Delete", "Edit"),
        row("selectAll", "a", {cmd}, "Select All", "Edit"),
        row("toggleStrikeThrough", "t", {cmd, shift}, "Toggle Strike-Through", "Edit"),
        row("toggleFullScreen", "f", {cmd, control}, "Toggle Full Screen", "View"),
        row("preferences", ",", {cmd}, "Preferences...", "App"),
        row("quit", "q", {cmd}, "Quit", "App"),
        row("countdownStart", "1", {cmd}, "Countdown Start", "Timer"),
        row("countdownPause", "2", {cmd}, "Countdown Pause", "Timer"),
        row("countdownReset", "0", {cmd}, "Countdown Reset", "Timer"),
        row("countdownPlus1Min", "=", {cmd}, "Countdown +1 Min", "Timer"),
        row("countdownMinus1Min", "-", {cmd}, "Countdown -1 Min", "Timer"),
        row("countdownToTimeStart", "3", {cmd}, "Countdown to Time Start", "Timer"),
        row("countdownToTimePause", "4", {cmd}, "Countdown to Time Pause", "Timer"),
        row("countdownToTimeNext", "5", {cmd}, "Countdown to Time Next", "Timer"),
        row("countdownPlaylist", "p", {cmd, shift}, "Countdown Playlist", "Timer"),
        row("addCue", "n", {cmd, shift}, "Add Cue", "Cues"),
        row("nextCue", "]", {cmd}, "Next Cue", "Cues"),
        row("previousCue", "[", {cmd}, "Previous Cue", "Cues"),
    };
}

// Rows of these categories take their built-in keys at each load, whatever was stored. Among the
// defaults that leaves the Timer and Cues rows to take stored keys.
bool KeyboardShortcutsManager::isFixedCategory(const QString &category)
{
    return category == QLatin1String("File") || category == QLatin1String("Edit")
        || category == QLatin1String("View") || category == QLatin1String("App");
}

QList<KeyboardShortcut>
KeyboardShortcutsManager::mergeWithDefaults(const QList<KeyboardShortcut> &defaults,
                                            const QList<KeyboardShortcut> &saved)
{
    QHash<QString, KeyboardShortcut> savedById;
    for (const KeyboardShortcut &shortcut : saved) {
        if (!savedById.contains(shortcut.id)) // the first occurrence wins
            savedById.insert(shortcut.id, shortcut);
    }
    QList<KeyboardShortcut> merged;
    merged.reserve(defaults.size());
    // Walking the defaults gives the result their order and length, and drops stored rows with an
    // unknown id. A stored "k" for nextCue (Cues) is taken, while a stored "k" for open (File) is
    // ignored. A stored row is taken whole, so its display name and category replace the default
    // ones too.
    for (const KeyboardShortcut &fallback : defaults) {
        const auto found = savedById.constFind(fallback.id);
        if (isFixedCategory(fallback.category) || found == savedById.cend())
            merged.append(fallback);
        else
            merged.append(found.value());
    }
    return merged;
}

void KeyboardShortcutsManager::addMissingDefaults()
{
    QSet<QString> present;
    for (const KeyboardShortcut &shortcut : std::as_const(m_shortcuts))
        present.insert(shortcut.id);
    QList<KeyboardShortcut> list = m_shortcuts;
    bool added = false;
    for (const KeyboardShortcut &fallback : defaultShortcuts()) {
        if (present.contains(fallback.id))
            continue;
        // Added at the end, where a row loses its keys to any earlier row that already takes them.
        list.append(fallback);
        added = true;
    }
    if (!added)
        return;
    setShortcuts(list);
    save();
}

void KeyboardShortcutsManager::updateShortcut(const QString &id, const QString &key,
                                              const QList<QString> &modifiers)
{
    // Changes the first row with the id; an unknown id changes and saves nothing. The new keys are
    // not checked for clashes here.
    for (qsizetype i = 0; i < m_shortcuts.size(); ++i) {
        if (m_shortcuts.at(i).id != id)
            continue;
        QList<KeyboardShortcut> list = m_shortcuts;
        list[i].key = key;
        // Key and modifiers are stored in two steps, so a listener can briefly see the new key
        // with the old modifiers. Going from Command+] to Command+Shift+K signals twice, and a
        // change of the key alone signals once. The save waits for both.
        setShortcuts(list);
        list[i].modifiers = modifiers;
        setShortcuts(list);
        save();
        return;
    }
}

// Each early return leaves the list untouched, so at construction it stays empty and the
// constructor falls back to the defaults.
void KeyboardShortcutsManager::load()
{
    const std::optional<QByteArray> bytes = m_defaults.dataValue(m_userDefaultsKey);
    if (!bytes)
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return;
    QList<KeyboardShortcut> saved;
    const QJsonArray array = document.array();
    for (const QJsonValue &element : array) {
        const std::optional<KeyboardShortcut> shortcut = KeyboardShortcut::fromJson(element);
        if (!shortcut)
            return; // one bad element discards the whole stored list
        saved.append(*shortcut);
    }
    // An empty stored array is valid and gives the complete defaults.
    setShortcuts(mergeWithDefaults(defaultShortcuts(), saved));
}

void KeyboardShortcutsManager::save()
{
    QJsonArray array;
    // Writes all rows, including the fixed categories that load() replaces with their defaults.
    for (const KeyboardShortcut &shortcut : std::as_const(m_shortcuts))
        array.append(shortcut.toJson());
    m_defaults.setValue(m_userDefaultsKey, QJsonDocument(array).toJson(QJsonDocument::Compact));
}

std::optional<QString> KeyboardShortcutsManager::shortcutDisplayString(const QString &id) const
{
    // Asks for the bound keys, not the stored ones, so a row that lost its keys in a clash shows
    // no hint for a key that would run another command.
    const QKeySequence bound = boundKeySequence(id);
    if (bound.isEmpty())
        return std::nullopt;
    return KeyHint::text(bound);
}

QKeySequence KeyboardShortcutsManager::boundKeySequence(const QString &id) const
{
    for (qsizetype i = 0; i < m_shortcuts.size(); ++i) {
        const KeyboardShortcut &shortcut = m_shortcuts.at(i);
        if (shortcut.id != id)
            continue;
        const QKeySequence keys = ShortcutKeys::keySequence(shortcut.key, shortcut.modifiers);
        if (keys.isEmpty())
            return {};
        // A fixed key outranks the table: the row stays unbound unless the fixed entry names this
        // row as its replacement.
        if (FixedShortcutKeys::holderOf(shortcut.key, shortcut.modifiers, shortcut.id))
            return {};
        // Looking only at earlier rows lets exactly one side of a clash lose. If addCue is set to
        // Command+O, it finds open before it and gets nothing, while open never looks ahead and
        // keeps its keys.
        for (qsizetype earlier = 0; earlier < i; ++earlier) {
            const KeyboardShortcut &other = m_shortcuts.at(earlier);
            if (ShortcutKeys::takeTheSameKeys(shortcut.key, shortcut.modifiers, other.key,
                                              other.modifiers))
                return {};
        }
        return keys;
    }
    return {};
}

// Describes the stored keys even when boundKeySequence would refuse them. A key named "tab" has no
// Qt key here, so the text is that of the modifiers followed by "tab"; for "n" the sequence holds
// the whole text and nothing is appended.
QString KeyboardShortcutsManager::keysText(const KeyboardShortcut &shortcut)
{
    // Without this, a row that has modifiers but no key would show the modifiers alone.
    if (shortcut.key.isEmpty())
        return {};
    return KeyHint::text(keySequenceOf(shortcut)).append(unnamedKeyText(shortcut));
}
