#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class KeyboardShortcutsManager;
class QAction;

// Gives menu items their keys from the keyboard shortcut table, kept current when the table
// changes, so a re-recorded shortcut works at its new key and no longer at its old one. An item
// whose id has no usable key in the table keeps its own fixed key (none for the table-only
// items of the Cue and Timer menus). A key the table gives to several rows goes to the first,
// and none goes to a row whose keys a fixed key outside the table holds.
class MenuShortcutBinder : public QObject
{
    Q_OBJECT
public:
    explicit MenuShortcutBinder(KeyboardShortcutsManager &shortcuts, QObject *parent = nullptr);
    ~MenuShortcutBinder() override;

    void bind(QAction *action, const QString &shortcutID, const QKeySequence &fixedKey = {});

    // The key an item with that id gets from the table now.
    QKeySequence keyFor(const QString &shortcutID, const QKeySequence &fixedKey = {}) const;

private:
    struct Binding
    {
        QPointer<QAction> action;
        QString shortcutID;
        QKeySequence fixedKey;
    };
    void refresh();

    KeyboardShortcutsManager &m_shortcuts;
    QList<Binding> m_bindings;
};
