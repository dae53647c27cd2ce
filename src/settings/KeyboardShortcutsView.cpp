/*
 * Lists the shortcuts in sections by category and lets one row at a time record new keys. Rows
 * report edits, recorded keys and cancels by signal; the view checks recorded keys against the
 * fixed ones and passes accepted keys to the manager. The manager's shortcutsChanged signal leads
 * back to showShortcuts(), which refreshes the rows in place or rebuilds the sections when the set
 * of rows differs. m_editingShortcutId holds the id of the recording row, empty for none, and
 * outlives a rebuild so that the new row can take over.
 */
#include "settings/KeyboardShortcutsView.h"

#include "model/FixedShortcutKeys.h"
#include "model/KeyboardShortcutsManager.h"
#include "settings/CategorySection.h"
#include "settings/PaneStyle.h"
#include "settings/ShortcutRowView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

namespace {

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Flattens the grouped shortcuts into category and id pairs in display order. Keys are left out on
// purpose of the comparison made with it: a changed key gives the same list, while an added,
// removed, moved or recategorised shortcut gives another.
QList<QPair<QString, QString>> rowsOf(const QList<KeyboardShortcut> &shortcuts)
{
    QList<QPair<QString, QString>> rows;
    for (const auto &[category, members] : KeyboardShortcutsView::categories(shortcuts)) {
        for (const KeyboardShortcut &shortcut : members)
            rows.append({category, shortcut.id});
    }
    return rows;
}

// Compares modifiers as sets, so their order and repeats do not matter: "shift", "command" equals
// "command", "shift". The key must match exactly, letter case included.
bool sameKeys(const KeyboardShortcut &a, const KeyboardShortcut &b)
{
    const QSet<QString> left(a.modifiers.cbegin(), a.modifiers.cend());
    const QSet<QString> right(b.modifiers.cbegin(), b.modifiers.cend());
    return a.key == b.key && left == right;
}

} // namespace

KeyboardShortcutsView::KeyboardShortcutsView(KeyboardShortcutsManager &shortcutsManager,
                                             QWidget *parent)
    : QWidget(parent), m_shortcutsManager(shortcutsManager)
{
    setMinimumHeight(420);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QWidget(this);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(16, 16, 16, 12);
    headerLayout->setSpacing(8);
    QLabel *title = PaneStyle::plainLabel(QStringLiteral("Keyboard Shortcuts"), header);
    title->setFont(PaneStyle::font(this, 24, QFont::Bold));
    headerLayout->addWidget(title);
    QLabel *hint = PaneStyle::plainLabel(
        QStringLiteral("Click a shortcut to change it. Press the keys you want to use."), header);
    hint->setFont(PaneStyle::font(this, 12));
    hint->setWordWrap(true);
    PaneStyle::makeSecondary(hint);
    headerLayout->addWidget(hint);
    layout->addWidget(header);
    layout->addWidget(divider(this));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("shortcutsScrollArea"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    m_sectionsLayout = new QVBoxLayout(m_content);
    m_sectionsLayout->setContentsMargins(0, 0, 0, 8);
    m_sectionsLayout->setSpacing(0);
    // The stretch stays the last item and pushes the sections to the top; rebuildSections() relies
    // on its position when it inserts.
    m_sectionsLayout->addStretch(1);
    m_scroll->setWidget(m_content);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(divider(this));

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(20, 12, 20, 12);
    footer->addStretch(1);
    m_restore = new QPushButton(QStringLiteral("Restore Defaults"), this);
    m_restore->setObjectName(QStringLiteral("restoreDefaultsButton"));
    // In a dialog, Return would press a focused auto-default button; a reset of all shortcuts
    // should take more than that.
    m_restore->setAutoDefault(false);
    footer->addWidget(m_restore);
    layout->addLayout(footer);

    connect(m_restore, &QPushButton::clicked, this, &KeyboardShortcutsView::restoreDefaults);
    connect(&m_shortcutsManager, &KeyboardShortcutsManager::shortcutsChanged, this,
            &KeyboardShortcutsView::showShortcuts);
    // Comes last because it fills m_sectionsLayout and m_content, which have to exist by then.
    rebuildSections();
}

// Groups by category through a QMap, so categories come out sorted by name while shortcuts keep
// their given order within each. For example, B1, A1, B2 becomes A with A1, then B with B1, B2.
QList<QPair<QString, QList<KeyboardShortcut>>>
KeyboardShortcutsView::categories(const QList<KeyboardShortcut> &shortcuts)
{
    QMap<QString, QList<KeyboardShortcut>> byCategory;
    for (const KeyboardShortcut &shortcut : shortcuts)
        byCategory[shortcut.category].append(shortcut);
    QList<QPair<QString, QList<KeyboardShortcut>>> result;
    for (auto it = byCategory.cbegin(); it != byCategory.cend(); ++it)
        result.append({it.key(), it.value()});
    return result;
}

// Searches all sections in turn and gives nullptr for an id that has no row, which callers have to
// check.
ShortcutRowView *KeyboardShortcutsView::row(const QString &id) const
{
    for (const CategorySection *section : m_sections) {
        for (ShortcutRowView *candidate : section->rows()) {
            if (candidate->shortcut().id == id)
                return candidate;
        }
    }
    return nullptr;
}

// Makes the row of this id the only one recording; an empty id ends any recording. An id without a
// row also leaves no row recording.
void KeyboardShortcutsView::setEditingShortcutId(const QString &id)
{
    m_editingShortcutId = id;
    // The row that recorded before goes back to its caps first, so that only one recorder
    // listens at any time.
    for (const CategorySection *section : std::as_const(m_sections)) {
        for (ShortcutRowView *candidate : section->rows()) {
            if (candidate->shortcut().id != id)
                candidate->setEditing(false);
        }
    }
    if (ShortcutRowView *editing = id.isEmpty() ? nullptr : row(id))
        editing->setEditing(true);
}

void KeyboardShortcutsView::restoreDefaults()
{
    m_shortcutsManager.setShortcuts({});
    m_shortcutsManager.setShortcuts(KeyboardShortcutsManager::defaultShortcuts());
    m_shortcutsManager.save();
    // Without this, a row in the middle of recording would go on after the reset.
    setEditingShortcutId({});
}

void KeyboardShortcutsView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Leaving the tab or closing the window ends a recording without storing it.
    setEditingShortcutId({});
}

// Keeps the existing rows when categories, ids and order are unchanged, so a mere change of keys
// does not replace widgets. Anything else goes through a full rebuild.
void KeyboardShortcutsView::showShortcuts()
{
    const QList<KeyboardShortcut> &shortcuts = m_shortcutsManager.shortcuts();
    if (rowsOf(shortcuts) != m_shownRows) {
        rebuildSections();
        return;
    }
    for (const KeyboardShortcut &shortcut : shortcuts) {
        if (ShortcutRowView *shown = row(shortcut.id))
            showRow(shown, shortcut);
    }
}

// Updates one row's keys, hint and note on how long the change lasts. That note is for fixed
// categories only, and only while the keys differ from the default with the same id; a shortcut
// with no such default does not get it.
void KeyboardShortcutsView::showRow(ShortcutRowView *shown, const KeyboardShortcut &shortcut)
{
    shown->setShortcut(shortcut);
    shown->setKeyHint(KeyboardShortcutsManager::keysText(shortcut));
    bool temporary = false;
    if (KeyboardShortcutsManager::isFixedCategory(shortcut.category)) {
        for (const KeyboardShortcut &fallback : KeyboardShortcutsManager::defaultShortcuts()) {
            if (fallback.id == shortcut.id) {
                temporary = !sameKeys(fallback, shortcut);
                break;
            }
        }
    }
    shown->setLastsUntilRelaunch(temporary);
}

// Replaces all sections with new ones built from the manager's current list, connects their rows,
// and lets a recording in progress continue in its new row.
void KeyboardShortcutsView::rebuildSections()
{
    // A section may hold the recorder that is reporting keys just now: old sections go once
    // control is back in the event loop.
    for (CategorySection *section : std::as_const(m_sections)) {
        // Recording is ended by hand, since the old rows live on until their deferred deletion and
        // would otherwise keep listening beside the new ones.
        for (ShortcutRowView *old : section->rows())
            old->setEditing(false);
        section->hide();
        section->deleteLater();
    }
    m_sections.clear();
    const QList<KeyboardShortcut> &shortcuts = m_shortcutsManager.shortcuts();
    m_shownRows = rowsOf(shortcuts);
    // Old sections are hidden but still in the layout until they are deleted. With two of them and
    // the stretch the count is 3, so new sections go in from index 2, after the old ones and
    // before the stretch.
    int index = m_sectionsLayout->count() - 1; // before the closing stretch
    for (const auto &[category, members] : categories(shortcuts)) {
        auto *section = new CategorySection(category, members, m_content);
        m_sectionsLayout->insertWidget(index++, section);
        section->show();
        m_sections.append(section);
        for (ShortcutRowView *shown : section->rows()) {
            // The handlers below hold their own copy of the id and do not depend on the row's
            // shortcut, which showRow() replaces.
            const QString id = shown->shortcut().id;
            showRow(shown, shown->shortcut());
            connect(shown, &ShortcutRowView::editRequested, this,
                    [this, id]() { setEditingShortcutId(id); });
            connect(shown, &ShortcutRowView::recorded, this,
                    [this, id, shown](const QString &key, const QStringList &modifiers) {
                        // A key that a fixed key already runs would silence both: the row keeps
                        // its key and goes on recording from it.
                        if (const std::optional<QString> holder
                            = FixedShortcutKeys::holderOf(key, modifiers, id)) {
                            shown->refuseRecorded(FixedShortcutKeys::usedByText(*holder));
                            return;
                        }
                        // Reached only when no fixed key holds the combination; the recording ends
                        // after the new keys have been handed over.
                        m_shortcutsManager.updateShortcut(id, key, modifiers);
                        setEditingShortcutId({});
                    });
            connect(shown, &ShortcutRowView::cancelled, this,
                    [this]() { setEditingShortcutId({}); });
        }
    }
    // The new rows start out without the recording, so it is opened again by id. If that shortcut
    // is gone, no row is found and none records.
    if (!m_editingShortcutId.isEmpty())
        setEditingShortcutId(m_editingShortcutId);
}
