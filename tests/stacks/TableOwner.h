#pragma once

#include "StackFixtures.h"
#include "stacks/CueRowList.h"
#include "stacks/CueStackDetailView.h"
#include "stacks/ProposedChangeReveal.h"
#include "stacks/UserEditMarks.h"

#include <QApplication>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <tuple>

// Stands in for the main window: keeps the "hub" values the table writes back, answers row
// clicks like the cue editor (plain, Shift and Command clicks) and counts the callbacks.
struct TableOwner
{
    // marks and reveal are declared before the table because it receives their addresses: they are
    // built first and destroyed last.
    UserEditMarks marks;
    ProposedChangeReveal reveal;
    CueStackDetailView table {nullptr, &marks, &reveal};
    CueStack hubStack;
    int stackWrites = 0;
    int saves = 0;
    int publishes = 0;
    QStringList order; // "save" and "publish" in call order
    QList<std::tuple<QUuid, int, QString>> commits;
    QList<std::tuple<int, bool, bool>> clicks;
    QStringList calls;
    // The row clicked last, whatever the modifier; -1 until the first click.
    int anchor = -1;

    explicit TableOwner(const CueStack &stack, QSize size = QSize(900, 500))
    {
        hubStack = stack;
        QObject::connect(&table, &CueStackDetailView::cueStackChanged, &table,
                         [this](const CueStack &s) {
                             // The new value is kept before it is echoed, so hubStack is current
                             // during setCueStack(). The echo must not emit cueStackChanged again,
                             // or the two would call each other without end.
                             hubStack = s;
                             ++stackWrites;
                             table.setCueStack(s); // the hub echoes its new value
                         });
        CueStackDetailView::Actions actions;
        actions.saveState = [this] {
            ++saves;
            order << QStringLiteral("save");
        };
        actions.updateWebClients = [this] {
            ++publishes;
            order << QStringLiteral("publish");
        };
        actions.onCueValueCommitted = [this](const QUuid &id, int column, const QString &text) {
            commits.append({id, column, text});
        };
        actions.addCue = [this] {
            calls << QStringLiteral("addCue");
        };
        actions.advanceCue = [this] {
            calls << QStringLiteral("advanceCue");
        };
        actions.previousCue = [this] {
            calls << QStringLiteral("previousCue");
        };
        actions.deleteSelectedCues = [this] {
            calls << QStringLiteral("deleteSelected");
        };
        actions.copyCue = [this](int i) {
            calls << QStringLiteral("copy %1").arg(i);
        };
        actions.pasteCue = [this](int i) {
            calls << QStringLiteral("paste %1").arg(i);
        };
        actions.handleCueSelection = [this](int i, bool shift, bool command) {
            clicks.append({i, shift, command});
            QSet<int> set = table.selectedCueIndices();
            // Command toggles one row. Taking out the last selected row also clears the selected
            // cue with -1.
            if (command) {
                if (set.contains(i)) {
                    set.remove(i);
                    table.setSelectedCueIndices(set);
                    if (set.isEmpty())
                        table.setSelectedCueIndex(-1);
                } else {
                    set.insert(i);
                    table.setSelectedCueIndices(set);
                    table.setSelectedCueIndex(i);
                }
            } else if (shift && anchor >= 0) {
                // Shift adds the whole range, both ends included, to what is already selected.
                // With the anchor at 5, a click on 2 adds 2, 3, 4 and 5.
                for (int k = std::min(anchor, i); k <= std::max(anchor, i); ++k)
                    set.insert(k);
                table.setSelectedCueIndices(set);
                table.setSelectedCueIndex(i);
            } else {
                // A plain click replaces the selection; so does Shift before any row has been
                // clicked, as there is no anchor yet.
                table.setSelectedCueIndices({i});
                table.setSelectedCueIndex(i);
            }
            // The anchor moves on Shift clicks too: after a click on 2 and Shift on 5, Shift on 7
            // extends from 5.
            anchor = i;
        };
        actions.shortcutDisplayString = [](const QString &id) -> std::optional<QString> {
            if (id == QLatin1String("nextCue"))
                return QStringLiteral("Space");
            return std::nullopt;
        };
        table.setActions(actions);
        table.setCueStack(stack);
        table.resize(size);
        // Showing and activating finish in the event loop, and nothing here waits for them, so a
        // test that needs an exposed or active window must wait itself.
        table.show();
        table.activateWindow();
    }

    QWidget *viewport() const { return table.rowList()->viewport(); }
    QPoint cellPoint(int row, int column) const
    {
        return table.cellRect(row, column).center().toPoint();
    }
    QPoint gripPoint(int row) const
    {
        const QRectF r = table.rowRect(row);
        // Aims 20 pixels in from the row's left edge at half its height: a row at left 0, top 40
        // and 30 high gives (20, 55).
        return QPoint(int(r.left()) + 20, int(r.center().y()));
    }
    int scroll() const { return table.rowList()->verticalScrollBar()->value(); }
    // Reads the written-back copy, not the table. The row must exist, and the reference should not
    // be kept across an edit, which replaces hubStack.
    const Cue &hubCue(int row) const { return hubStack.cues.at(row); }
};

// A stack of `count` cues "1", "2", ... with descriptions "Cue 1", ... in columns # and
// Description.
inline CueStack numberedStack(int count)
{
    QList<QStringList> rows;
    // Row indices start at 0 but numbers at 1, so row 0 holds "1" and "Cue 1". A count of 0 gives
    // a stack without cues.
    for (int i = 0; i < count; ++i)
        rows << QStringList {QString::number(i + 1), QStringLiteral("Cue %1").arg(i + 1)};
    return makeStack({QStringLiteral("#"), QStringLiteral("Description")}, rows);
}
