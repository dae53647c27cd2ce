#pragma once

#include "model/KeyboardShortcut.h"

#include <QList>
#include <QPair>
#include <QWidget>

class CategorySection;
class KeyboardShortcutsManager;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class ShortcutRowView;

// The Shortcuts tab: every shortcut of the table by category, each with its key caps; clicking
// a row's caps records new keys for it (one row at a time), "Restore Defaults" puts the
// default table back. Changes are stored at once.
class KeyboardShortcutsView : public QWidget
{
    Q_OBJECT
public:
    explicit KeyboardShortcutsView(KeyboardShortcutsManager &shortcutsManager,
                                   QWidget *parent = nullptr);

    // The id of the row that records; empty when none does.
    QString editingShortcutId() const { return m_editingShortcutId; }
    void setEditingShortcutId(const QString &id);

    void restoreDefaults();

    // The categories in ascending text order, each with its shortcuts in the table's order.
    static QList<QPair<QString, QList<KeyboardShortcut>>>
    categories(const QList<KeyboardShortcut> &shortcuts);

    QList<CategorySection *> sections() const { return m_sections; }
    ShortcutRowView *row(const QString &id) const;
    QPushButton *restoreDefaultsButton() const { return m_restore; }
    QScrollArea *scrollArea() const { return m_scroll; }

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void showShortcuts();
    void rebuildSections();
    void showRow(ShortcutRowView *row, const KeyboardShortcut &shortcut);

    KeyboardShortcutsManager &m_shortcutsManager;
    QString m_editingShortcutId;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_sectionsLayout = nullptr;
    QList<CategorySection *> m_sections;
    // Category and id of every row shown, to tell a change of keys from a change of rows.
    QList<QPair<QString, QString>> m_shownRows;
    QPushButton *m_restore = nullptr;
};
