#pragma once

#include "model/KeyboardShortcut.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class UserDefaults;

// The process-wide table of keyboard shortcuts, kept under "KeyboardShortcuts". At start the
// stored list is merged with the default table: the File, Edit, View and App rows always come
// back as the defaults, Timer and Cues rows keep what the user recorded.
class KeyboardShortcutsManager : public QObject
{
    Q_OBJECT
public:
    explicit KeyboardShortcutsManager(UserDefaults &defaults, QObject *parent = nullptr);
    ~KeyboardShortcutsManager() override;

    const QList<KeyboardShortcut> &shortcuts() const { return m_shortcuts; }
    // Whole assignment; the caller saves.
    void setShortcuts(const QList<KeyboardShortcut> &shortcuts);

    QString userDefaultsKey() const { return m_userDefaultsKey; }

    // Appends every default row whose id is missing; saves when one was added.
    void addMissingDefaults();
    // Sets key and modifiers of the first row with that id and saves; unknown ids are ignored.
    void updateShortcut(const QString &id, const QString &key, const QList<QString> &modifiers);
    // Replaces the list with the stored one merged with the defaults; nothing stored or an
    // undecodable value leaves the list as it is.
    void load();
    void save();
    // The key that runs the shortcut's command now, in the platform's form (KeyHint:
    // "Ctrl+Shift+S" on Linux, "⇧⌘S" on macOS), read from the table on each call: the text of
    // boundKeySequence, nothing when that is empty or the id unknown. Only for showing: the
    // table's key and modifier names are what is stored and matched.
    std::optional<QString> shortcutDisplayString(const QString &id) const;
    // The menu key the shortcut with that id gets: its keys as Qt matches them, or nothing when
    // its key gives none, when an earlier row already takes the same keys (the first row wins, as
    // the key monitor finds it), or when a fixed key outside the table holds them. A key bound
    // twice would leave both commands silent.
    QKeySequence boundKeySequence(const QString &id) const;

    // The text of a row's own keys, as its key caps show them, whether or not they are bound.
    static QString keysText(const KeyboardShortcut &shortcut);

    // The built-in 31-row table, in its fixed order.
    static QList<KeyboardShortcut> defaultShortcuts();
    static QList<KeyboardShortcut> mergeWithDefaults(const QList<KeyboardShortcut> &defaults,
                                                     const QList<KeyboardShortcut> &saved);
    // "File", "Edit", "View" and "App": their rows come back as the defaults at every load.
    static bool isFixedCategory(const QString &category);

Q_SIGNALS:
    void shortcutsChanged();

private:
    UserDefaults &m_defaults;
    QList<KeyboardShortcut> m_shortcuts;
    QString m_userDefaultsKey;
};
