/*
 * Shows the sheet in a real window and works it by mouse, keyboard and accessibility calls. make()
 * stands in for the caller: it keeps its own copy of the selection in m_binding, fed by the
 * sheet's edit signal, and counts exports and cancels. Tests then compare three views of one
 * state: the caller's copy, the ticks in the list and the texts on the sheet. make() has to run
 * before the other helpers, as they look things up in the current sheet.
 */
#include "StackFixtures.h"
#include "editing/PaintedCheckList.h"
#include "editing/PanelHeader.h"
#include "exchange/CSVExportSheetInline.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {

// Five stacks of 1 to 5 cues; the third has no columns.
QList<CueStack> fiveStacks()
{
    QList<CueStack> stacks;
    for (int i = 0; i < 5; ++i) {
        QList<QStringList> rows;
        // Runs to c <= i, so stack i has i + 1 cues: 1 + 2 + 3 + 4 + 5 = 15 in all, the total the
        // summary shows when all five are selected.
        for (int c = 0; c <= i; ++c)
            rows.append({QString::number(c + 1)});
        // The third stack keeps its three rows though it has no columns, which gives the caption
        // test a stack with cues but no titles.
        stacks.append(makeStack(i == 2 ? QStringList {} : QStringList {"#", "Description"}, rows,
                                {}, {}, QStringLiteral("Stack %1").arg(i + 1)));
    }
    return stacks;
}

QSet<int> allOf(int count)
{
    QSet<int> all;
    for (int i = 0; i < count; ++i)
        all.insert(i);
    return all;
}

} // namespace

class tst_CSVExportSheetInline : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CSVExportSheetInline> m_sheet;
    QSet<int> m_binding; // the caller's selection
    int m_exported = 0;
    int m_cancelled = 0;

    // Replaces the current sheet and resets the binding and both counters, so a test may call it
    // several times and count from 0 each time. The returned pointer is owned by m_sheet and ends
    // with the next make() or cleanup().
    CSVExportSheetInline *make(const QList<CueStack> &stacks, const QSet<int> &selected)
    {
        m_binding = selected;
        m_exported = 0;
        m_cancelled = 0;
        m_sheet = std::make_unique<CSVExportSheetInline>(
            selected, stacks, QStringLiteral("Show <b>One</b>"), [this] { ++m_exported; },
            [this] { ++m_cancelled; });
        // The edit is only recorded, not handed back through setSelectedIndices(). The ticks and
        // texts checked after a click are therefore the sheet's own doing.
        connect(m_sheet.get(), &CSVExportSheetInline::selectedIndicesEdited, this,
                [this](const QSet<int> &indices) { m_binding = indices; });
        m_sheet->show();
        // Only a warning, since QVERIFY returns without a value and cannot be used in a function
        // that returns a pointer.
        if (!QTest::qWaitForWindowExposed(m_sheet.get()))
            qWarning("sheet not exposed");
        return m_sheet.get();
    }
    // Finds a child by type and object name and aborts the whole run when it is missing, so
    // callers can use the result without a null check. Renaming an object in the sheet breaks the
    // tests here.
    template<typename T> T *one(const char *name) const
    {
        T *found = m_sheet->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no %s", name);
        return found;
    }
    PaintedCheckList *list() const { return one<PaintedCheckList>("stackList"); }
    QList<bool> ticks() const
    {
        QList<bool> found;
        for (int row = 0; row < list()->rowCount(); ++row)
            found << list()->isChecked(row);
        return found;
    }
    // On its tick box, as the hand clicks it.
    void clickBox(int row) const
    {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->tickRect(row).center());
    }
    QPushButton *exportButton() const { return one<QPushButton>("exportButton"); }

private Q_SLOTS:
    void cleanup() { m_sheet.reset(); }

    void states_data()
    {
        QTest::addColumn<QList<CueStack>>("stacks");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<bool>("oneStackGuidance");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<bool>("selectNone");
        // Select All is off only when nothing is left to add, and Select None only when nothing is
        // chosen. The button says "All" here, but not in the row with a single stack.
        QTest::newRow("all five") << fiveStacks() << QList<int> {0, 1, 2, 3, 4}
                                  << "Export All 5 Stacks…"
                                  << "5 of 5 stacks · 15 cues" << false << false << true;
        QTest::newRow("one of five") << fiveStacks() << QList<int> {3} << "Export 1 Stack…"
                                     << "1 of 5 stacks · 4 cues" << true << true << true;
        // Stacks 0 and 4 have 1 and 5 cues, hence 6.
        QTest::newRow("two of five") << fiveStacks() << QList<int> {0, 4} << "Export 2 Stacks…"
                                     << "2 of 5 stacks · 6 cues" << false << true << true;
        // With an empty selection the summary turns into a prompt, and the guidance is the one for
        // several stacks.
        QTest::newRow("nothing") << fiveStacks() << QList<int> {} << "Export…"
                                 << "Choose at least one stack." << false << true << false;
        // One of one is complete, so Select All is off, yet the button keeps the wording for one
        // stack instead of "All".
        QTest::newRow("single stack chosen")
            << QList<CueStack> {fiveStacks().at(1)} << QList<int> {0} << "Export 1 Stack…"
            << "1 of 1 stacks · 2 cues" << true << false << true;
        // Index 9 has no stack. It still counts as one of the 2 chosen, but the cues come from
        // stack 0 alone.
        QTest::newRow("index beyond the stacks counts, adds no cues")
            << fiveStacks() << QList<int> {0, 9} << "Export 2 Stacks…"
            << "2 of 5 stacks · 1 cues" << false << true << true;
    }

    void states()
    {
        QFETCH(QList<CueStack>, stacks);
        QFETCH(QList<int>, selected);
        QFETCH(QString, button);
        QFETCH(QString, summary);
        QFETCH(bool, oneStackGuidance);
        QFETCH(bool, selectAll);
        QFETCH(bool, selectNone);
        make(stacks, QSet<int>(selected.cbegin(), selected.cend()));
        QCOMPARE(exportButton()->text(), button);
        // The export button follows the selection alone: empty means disabled, whatever the number
        // of stacks.
        QCOMPARE(exportButton()->isEnabled(), !selected.isEmpty());
        QCOMPARE(one<QLabel>("summaryLabel")->text(), summary);
        QCOMPARE(one<QLabel>("guidanceLabel")->text(),
                 oneStackGuidance
                     ? QString("One stack makes a simple CSV you can import into another show.")
                     : QString("Several stacks go into one file, one after another, and import "
                               "back as separate stacks."));
        QCOMPARE(one<QPushButton>("selectAllButton")->isEnabled(), selectAll);
        QCOMPARE(one<QPushButton>("selectNoneButton")->isEnabled(), selectNone);
    }

    void rowsShowNamesAndCaptions()
    {
        // The names hold markup and an ampersand, which must come out as typed and not be read as
        // rich text or a shortcut.
        QList<CueStack> stacks = fiveStacks();
        stacks[0].name = QStringLiteral("<b>Main</b>");
        stacks[1].name = QStringLiteral("Close & Walk-Out");
        make(stacks, allOf(5));
        QCOMPARE(list()->rowCount(), 5);
        QCOMPARE(list()->shownText(0, 0), "<b>Main</b>");
        QCOMPARE(list()->shownText(1, 0), "Close & Walk-Out"); // shown with its "&", no mnemonic
        QCOMPARE(list()->shownText(0, 1), "1 cues · #, Description");
        // No column titles follow the separator, as this is the stack without columns.
        QCOMPARE(list()->shownText(2, 1), "3 cues · ");
        QCOMPARE(list()->lineFont(0).weight(), QFont::Medium);
        auto *header = m_sheet->findChild<PanelHeader *>();
        QVERIFY(header);
        QCOMPARE(header->title(), "Export CSV");
        QCOMPARE(header->systemImage(), "tablecells");
        QCOMPARE(header->subtitle(),
                 "Save cue stacks from “Show <b>One</b>” as a spreadsheet file "
                 "for Numbers, Excel or Google Sheets.");
    }

    void checklistWritesTheWholeSetBack()
    {
        make(fiveStacks(), allOf(5));
        QSignalSpy edits(m_sheet.get(), &CSVExportSheetInline::selectedIndicesEdited);
        clickBox(1);
        // The signal carries the whole remaining set, not just the row that changed, so the caller
        // can store it as it is.
        QCOMPARE(m_binding, (QSet<int> {0, 2, 3, 4}));
        QCOMPARE(ticks(), (QList<bool> {true, false, true, true, true}));
        QCOMPARE(exportButton()->text(), "Export 4 Stacks…");
        QTest::mouseClick(one<QPushButton>("selectNoneButton"), Qt::LeftButton);
        QCOMPARE(m_binding, QSet<int> {});
        QVERIFY(!exportButton()->isEnabled());
        // Ticking after Select None must start from the empty set. Were the sheet still holding
        // its earlier selection, more than row 4 would come back.
        clickBox(4);
        QCOMPARE(m_binding, QSet<int> {4});
        QTest::mouseClick(one<QPushButton>("selectAllButton"), Qt::LeftButton);
        QCOMPARE(m_binding, allOf(5));
        // Two ticks and two buttons, one signal each. A button that reported every row on its own
        // would push this far above 4.
        QCOMPARE(edits.size(), 4);
        // The caller's own change shows and is not echoed back.
        m_sheet->setSelectedIndices({2});
        QCOMPARE(ticks(), (QList<bool> {false, false, true, false, false}));
        // Still 4: an echo from the setter would send the caller's own change back to it and could
        // start a loop.
        QCOMPARE(edits.size(), 4);
    }

    void returnExportsEscapeCancels()
    {
        make(fiveStacks(), {0});
        QTest::keyClick(m_sheet.get(), Qt::Key_Return);
        QCOMPARE(m_exported, 1);
        QCOMPARE(m_cancelled, 0);
        QVERIFY(m_sheet->isVisible()); // the caller closes it

        // A new sheet with fresh counters, so the export from the first part does not count here.
        make(fiveStacks(), {0});
        QTest::keyClick(m_sheet.get(), Qt::Key_Escape);
        QCOMPARE(m_cancelled, 1);
        QCOMPARE(m_exported, 0);

        make(fiveStacks(), {0});
        QTest::mouseClick(one<QPushButton>("cancelButton"), Qt::LeftButton);
        // Again 1 and not 2, since make() has set the count back to 0.
        QCOMPARE(m_cancelled, 1);
    }

    // Uses one long-lived sheet of 400 stacks, and each step builds on the selection left by the
    // one before, so the order of the clicks and keys matters.
    void manyStacksMakeNoWidgetEach()
    {
        QList<CueStack> stacks;
        for (int i = 0; i < 400; ++i)
            stacks.append(fiveStacks().at(i % 5));
        make(stacks, allOf(400));
        // Counts every widget below the sheet. One widget for each row would give at least 400,
        // far over the limit of 40, while painted rows add none.
        const qsizetype widgets = m_sheet->findChildren<QWidget *>().size();
        QVERIFY2(widgets < 40, qPrintable(QString::number(widgets) + " widgets for 400 stacks"));
        QCOMPARE(list()->rowCount(), 400);
        // Although the rows are not widgets, each one must still be reachable for assistive tools.
        QCOMPARE(QAccessible::queryAccessibleInterface(list())->childCount(), 400);

        // Several ticked off at once: a click on a name (the tick's label), Space on the
        // keyboard's row; a click beside the name takes the keyboard and ticks nothing.
        const QRect firstTick = list()->tickRect(0);
        // 20 pixels right of the box lies on the name, so the click must untick row 0 just as the
        // box would.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          QPoint(firstTick.right() + 20, firstTick.center().y()));
        QCOMPARE(m_binding, allOf(400) - QSet<int>({0}));
        // Near the right end of row 2, past its short name. The row becomes current, but the
        // selection stays at 399.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->rowRect(2).bottomRight() - QPoint(20, 4));
        QCOMPARE(QApplication::focusWidget(), list());
        QCOMPARE(list()->currentRow(), 2);
        QCOMPARE(m_binding.size(), 399);
        // Space unticks row 2, Down moves to row 3 and Space unticks that too, leaving 400 - 3 =
        // 397.
        QTest::keyClick(list(), Qt::Key_Space);
        QTest::keyClick(list(), Qt::Key_Down);
        QTest::keyClick(list(), Qt::Key_Space);
        QCOMPARE(m_binding, allOf(400) - QSet<int>({0, 2, 3}));
        QCOMPARE(exportButton()->text(), "Export 397 Stacks…");
        // Up returns to row 2 and Space ticks it again, so only 0 and 3 stay out.
        QTest::keyClick(list(), Qt::Key_Up);
        QTest::keyClick(list(), Qt::Key_Space);
        QCOMPARE(m_binding, allOf(400) - QSet<int>({0, 3}));

        // Return in the list exports, as in the rest of the sheet.
        QTest::keyClick(list(), Qt::Key_Return);
        // The list has the keyboard at this point, so Return has to get past it to the sheet.
        QCOMPARE(m_exported, 1);

        // The accessible rows are check boxes that follow the ticks and toggle them.
        QAccessibleInterface *row = QAccessible::queryAccessibleInterface(list())->child(3);
        QCOMPARE(row->role(), QAccessible::CheckBox);
        QCOMPARE(row->text(QAccessible::Name), list()->text(3, 0));
        QVERIFY(!row->state().checked);
        row->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(row->state().checked);
        // The toggle went through to the caller as well, so an accessible action has the same
        // result as a click.
        QCOMPARE(m_binding, allOf(400) - QSet<int>({0}));
    }

    void nothingChosenDoesNotExport()
    {
        make(fiveStacks(), {});
        // Neither Return nor a click may get past the disabled button.
        QTest::keyClick(m_sheet.get(), Qt::Key_Return);
        QTest::mouseClick(exportButton(), Qt::LeftButton);
        QCOMPARE(m_exported, 0);
    }
};

QTEST_MAIN(tst_CSVExportSheetInline)
#include "tst_CSVExportSheetInline.moc"
