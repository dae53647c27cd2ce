#include "model/KeyboardShortcutsManager.h"

#include "platform/TextGraphemes.h"
#include "platform/UserDefaults.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace {

KeyboardShortcut row(const char *id, const char *key, QList<QString> modifiers, const char *command,
                     const char *category)
{
    return {QString::fromUtf8(id), QString::fromUtf8(key), std::move(modifiers),
            QString::fromUtf8(command), QString::fromUtf8(category)};
}

bool isFixedCategory(const QString &category)
{
    return category == QLatin1String("File") || category == QLatin1String("Edit")
        || category == QLatin1String("View") || category == QLatin1String("App");
}

} // namespace

KeyboardShortcutsManager::KeyboardShortcutsManager(UserDefaults &defaults, QObject *parent)
    : QObject(parent), m_defaults(defaults), m_userDefaultsKey(QStringLiteral("KeyboardShortcuts"))
{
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

void KeyboardShortcutsManager::setShortcuts(const QList<KeyboardShortcut> &shortcuts)
{
    if (m_shortcuts == shortcuts)
        return;
    m_shortcuts = shortcuts;
    Q_EMIT shortcutsChanged();
}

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
    for (qsizetype i = 0; i < m_shortcuts.size(); ++i) {
        if (m_shortcuts.at(i).id != id)
            continue;
        QList<KeyboardShortcut> list = m_shortcuts;
        list[i].key = key;
        setShortcuts(list);
        list[i].modifiers = modifiers;
        setShortcuts(list);
        save();
        return;
    }
}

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
    setShortcuts(mergeWithDefaults(defaultShortcuts(), saved));
}

void KeyboardShortcutsManager::save()
{
    QJsonArray array;
    for (const KeyboardShortcut &shortcut : std::as_const(m_shortcuts))
        array.append(shortcut.toJson());
    m_defaults.setValue(m_userDefaultsKey, QJsonDocument(array).toJson(QJsonDocument::Compact));
}

std::optional<QString> KeyboardShortcutsManager::shortcutDisplayString(const QString &id) const
{
    for (const KeyboardShortcut &shortcut : m_shortcuts) {
        if (shortcut.id != id)
            continue;
        if (shortcut.key.isEmpty())
            return std::nullopt;
        static const std::pair<const char *, char16_t> symbols[] = {{"control", u'\u2303'},
                                                                    {"option", u'\u2325'},
                                                                    {"shift", u'\u21E7'},
                                                                    {"command", u'\u2318'}};
        QString text;
        for (const auto &[name, symbol] : symbols) {
            if (shortcut.modifiers.contains(QLatin1String(name)))
                text += QChar(symbol);
        }
        QString key = shortcut.key;
        if (graphemeCount(key) == 1)
            key = key.toUpper();
        if (key == QLatin1String("-"))
            key = QString(QChar(u'\u2212'));
        return text + key;
    }
    return std::nullopt;
}
