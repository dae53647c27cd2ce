/*
 * Drives a real, visible import sheet with simulated mouse and keyboard input, then checks its
 * texts, its selection and the action it hands back. A test first calls make(), which builds a new
 * sheet and resets the recorded results, and then finds widgets by object name and list entries by
 * stack name. The sheet answers through two callbacks, which append to m_imported or raise
 * m_cancelled, so a test reads the outcome there. The helpers dereference m_sheet, so they need
 * make() to have run in the same test; cleanup() destroys the sheet afterwards.
 */
#include "StackFixtures.h"
#include "exchange/CSVChoiceButton.h"
#include "exchange/CSVImportSheet.h"
#include "exchange/CSVStackList.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// Holds 2 + 1 + 2 = 5 cues. "Timers" has timer values but no columns, so it is the case where a
// list entry or preview has no text to show.
CueCSVImportResult threeStacks()
{
    CueCSVImportResult result;
    result.stacks
        = {makeStack({"#", "Description"}, {{"1", "Walk-in"}, {"2", "Speech"}}, {}, {}, "Main"),
           makeStack({"#"}, {{"1"}}, {}, {}, "Encore"),
           makeStack({}, {{}, {}}, {}, {"0:30", "1:00"}, "Timers")};
    return result;
}

} // namespace

class tst_CSVImportSheet : public QObject
{
    Q_OBJECT

private:
    // Widget pointers returned by the helpers belong to this sheet and dangle once make() replaces
    // it or cleanup() resets it.
    std::unique_ptr<CSVImportSheet> m_sheet;
    // Keeps the actions in the order they arrive, so its size shows whether one was sent twice.
    QList<CSVImportAction> m_imported;
    int m_cancelled = 0;

    // With canMerge the current stack is named with HTML tags, which would show up as formatting
    // in a label that read names as rich text. An empty selected means the first stack's name;
    // when there are no stacks the empty string is passed on, so first() is not called on an empty
    // list.
    CSVImportSheet *make(const CueCSVImportResult &result, bool canMerge = true,
                         const QString &selected = QString())
    {
        // QtTest runs the test functions on one object, so results left by an earlier test or data
        // row would otherwise be counted here.
        m_imported.clear();
        m_cancelled = 0;
        m_sheet = std::make_unique<CSVImportSheet>(
            QStringLiteral("cues.csv"), result, canMerge ? QStringLiteral("Act <b>1</b>") : "None",
            canMerge, [this](const CSVImportAction &action) { m_imported.append(action); },
            [this] { ++m_cancelled; }, CSVImportMode::importOneStack,
            selected.isEmpty() && !result.stacks.isEmpty() ? result.stacks.first().name : selected,
            380);
        // The simulated clicks, focus changes and position checks need a laid-out window. A window
        // that is not exposed in time gives just a warning and the test goes on, so look for that
        // message first when clicks seem to go missing.
        m_sheet->show();
        if (!QTest::qWaitForWindowExposed(m_sheet.get()))
            qWarning("sheet not exposed");
        return m_sheet.get();
    }

    // Searches the whole widget tree below the sheet and gives an empty list when nothing matches,
    // which suits widgets that may rightly be absent.
    template<typename T> QList<T *> all(const QString &name) const
    {
        return m_sheet->findChildren<T *>(name);
    }
    // A missing widget ends the whole test program with its name in the message, instead of
    // handing a null pointer to the caller. Tests that expect absence call findChild() themselves.
    template<typename T> T *one(const QString &name) const
    {
        T *found = m_sheet->findChild<T *>(name);
        if (!found)
            qFatal("no %s", qPrintable(name));
        return found;
    }
    QString text(const QString &name) const { return one<QLabel>(name)->text(); }
    // Finds the button through its importMode property, not its position or caption, so reordering
    // the options does not disturb the tests. Null means the mode is not offered, which the test
    // without a selected stack relies on.
    CSVChoiceButton *option(CSVImportMode mode) const
    {
        for (CSVChoiceButton *button : all<CSVChoiceButton>(QStringLiteral("modeOption"))) {
            if (button->property("importMode").toString() == CSVImportModes::rawValue(mode))
                return button;
        }
        return nullptr;
    }
    CSVStackList *list() const { return m_sheet->stackList(); }
    // The position of the imported stack's entry, else -1.
    int entry(const QString &name) const
    {
        for (int i = 0; i < list()->entryCount(); ++i) {
            // The first match wins, so stacks in one fixture need different names to be told
            // apart.
            if (list()->entryName(i) == name)
                return i;
        }
        return -1;
    }
    // The name must belong to an entry, because the -1 for an unknown one would go straight to
    // symbolName().
    QString entrySymbol(const QString &name) const { return list()->symbolName(entry(name)); }
    // Clicks the middle of the entry as it is drawn now. Mouse events go to the viewport because a
    // scroll area receives them there, and entryRect() is in viewport coordinates. It does not
    // scroll, so an entry further down must be brought into view first.
    void clickEntry(const QString &name) const
    {
        const int index = entry(name);
        if (index < 0)
            qFatal("no entry %s", qPrintable(name));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->entryRect(index).center());
    }
    QPushButton *confirmButton() const { return one<QPushButton>(QStringLiteral("confirmButton")); }

private Q_SLOTS:
    // QtTest calls this after each test function and each data row, so no sheet stays open into
    // the next one.
    void cleanup() { m_sheet.reset(); }

    void oneStackFile()
    {
        CueCSVImportResult result;
        result.stacks = {makeStack({"#"}, {{"1"}}, {}, {}, "Intro")};
        make(result);
        QCOMPARE(entrySymbol("Intro"), "checkmark.circle.fill");
        QCOMPARE(text("previewName"), "Intro");
        QCOMPARE(confirmButton()->text(), "Import \"Intro\"");
        QVERIFY(confirmButton()->isDefault());
        // With a single stack the add button drops the number: "Add Stack" here, against "Add 3
        // Stacks" for three.
        QTest::mouseClick(option(CSVImportMode::addStacks), Qt::LeftButton);
        QCOMPARE(m_sheet->mode(), CSVImportMode::addStacks);
        QCOMPARE(confirmButton()->text(), "Add Stack");
        QCOMPARE(text("sourceNameLabel"), "cues.csv");
    }

    void confirmButtonShowsTheNameAsTyped()
    {
        CueCSVImportResult result;
        result.stacks = {makeStack({"#"}, {{"1"}}, {}, {}, "Close & Walk-Out")};
        make(result);
        QCOMPARE(m_sheet->confirmTitle(), "Import \"Close & Walk-Out\"");
        // A single & in button text marks a shortcut letter and is not drawn, so the button needs
        // it doubled to show "Close & Walk-Out". confirmTitle() and the preview keep the name as
        // it is.
        QCOMPARE(confirmButton()->text(), "Import \"Close && Walk-Out\"");
        QCOMPARE(one<QLabel>("previewName")->text(), "Close & Walk-Out");
    }

    void summaryAndList()
    {
        make(threeStacks());
        QCOMPARE(text("summaryStackCount"), "3");
        QCOMPARE(text("summaryCueCount"), "5");
        QCOMPARE(text("summaryCurrentStack"), "Act <b>1</b>");
        // With Qt's automatic format the label would take the tags for markup and show a bold 1
        // instead of the name.
        QCOMPARE(one<QLabel>("summaryCurrentStack")->textFormat(), Qt::PlainText);
        QStringList counts;
        QStringList columns;
        for (int i = 0; i < list()->entryCount(); ++i) {
            counts.append(list()->cueCountText(i));
            if (!list()->columnsText(i).isEmpty())
                columns.append(list()->columnsText(i));
        }
        QCOMPARE(counts, (QStringList {"2 cues", "1 cue", "2 cues"}));
        QCOMPARE(columns, (QStringList {"#, Description", "#"})); // none for "Timers"
    }

    // The expected texts assume that the first stack, "Main", is chosen. Of the four button texts,
    // the one for a single import names that stack, the one for adding gives the number of stacks,
    // and the other two are fixed.
    void modesChangeTheTexts_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("explanation");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("confirm");
        QTest::newRow("one") << int(CSVImportMode::importOneStack)
                             << "Choose one stack from the CSV and add it to the current document."
                             << "Click a stack to import it"
                             << "This stack will be added as its own cue stack."
                             << "Import \"Main\"";
        QTest::newRow("add") << int(CSVImportMode::addStacks)
                             << "Every stack shown on the right will be added to the current "
                                "document."
                             << "Preview all stacks being added"
                             << "This is a preview only. Add All Stacks imports the full CSV."
                             << "Add 3 Stacks";
        QTest::newRow("replace") << int(CSVImportMode::replaceAll)
                                 << "Every stack shown on the right will replace the current "
                                    "document."
                                 << "Preview all stacks replacing the document"
                                 << "This is a preview only. Replace All Stacks imports the full "
                                    "CSV."
                                 << "Replace All Stacks";
        QTest::newRow("merge") << int(CSVImportMode::mergeIntoSelected)
                               << "Select one imported stack to append its cues into \"Act "
                                  "<b>1</b>\"."
                               << "Click a stack to merge from"
                               << "The cues from this stack will be appended to \"Act <b>1</b>\"."
                               << "Merge Cues";
    }

    void modesChangeTheTexts()
    {
        QFETCH(int, mode);
        QFETCH(QString, explanation);
        QFETCH(QString, caption);
        QFETCH(QString, note);
        QFETCH(QString, confirm);
        make(threeStacks());
        // In the "one" row this clicks the option that is already current, so it also checks that
        // a second click does not clear it.
        QTest::mouseClick(option(CSVImportMode(mode)), Qt::LeftButton);
        QCOMPARE(int(m_sheet->mode()), mode);
        QCOMPARE(option(CSVImportMode(mode))->symbolName(), "largecircle.fill.circle");
        QCOMPARE(text("explanationLabel"), explanation);
        QCOMPARE(text("listCaption"), caption);
        QCOMPARE(text("previewNote"), note);
        QCOMPARE(confirmButton()->text(), confirm);
    }

    // When all stacks are added, the list serves as a preview. Clicking "Encore" moves the check
    // mark and the preview, while the mode and the "Add 3 Stacks" button stay as they were.
    void choosingAStackChangesThePreviewOnly()
    {
        make(threeStacks());
        QTest::mouseClick(option(CSVImportMode::addStacks), Qt::LeftButton);
        clickEntry("Encore");
        QCOMPARE(m_sheet->selectedStackName(), "Encore");
        QCOMPARE(text("previewName"), "Encore");
        QCOMPARE(entrySymbol("Encore"), "checkmark.circle.fill");
        QCOMPARE(entrySymbol("Main"), "circle");
        QCOMPARE(confirmButton()->text(), "Add 3 Stacks");
        QCOMPARE(m_sheet->mode(), CSVImportMode::addStacks);
    }

    void previewOfAStackWithoutText()
    {
        make(threeStacks());
        clickEntry("Timers");
        // Cues are counted even when they have no text: two timed cues with zero columns still
        // give 2, and placeholders stand in for the missing titles and the first cue.
        QCOMPARE(text("previewCueCount"), "2");
        QCOMPARE(text("previewColumnCount"), "0");
        QCOMPARE(text("previewColumns"), "No columns");
        QCOMPARE(text("previewFirstCue"), "Empty cue");
        // Going back to a stack with text shows that the placeholders are replaced again; "1" is
        // the first value of its first cue.
        clickEntry("Main");
        QCOMPARE(text("previewColumns"), "#, Description");
        QCOMPARE(text("previewFirstCue"), "1");
    }

    void withoutASelectedStackMergeIsNotOffered()
    {
        make(threeStacks(), false);
        QCOMPARE(all<CSVChoiceButton>("modeOption").size(), 3);
        QVERIFY(!option(CSVImportMode::mergeIntoSelected));
        // Searched directly, because one() would end the program when the label is absent, and
        // absence is what is expected here.
        QVERIFY(!m_sheet->findChild<QLabel *>("summaryCurrentStack"));
        // Asking for the mode in code must be refused as well, not just hidden from the options;
        // the sheet keeps the mode it had.
        m_sheet->setMode(CSVImportMode::mergeIntoSelected);
        QCOMPARE(m_sheet->mode(), CSVImportMode::importOneStack);
    }

    void warnings_data()
    {
        QTest::addColumn<QStringList>("warnings");
        QTest::newRow("none") << QStringList {};
        QTest::newRow("timer") << QStringList {"No \"Timer\" column."};
        QTest::newRow("both") << QStringList {"No \"Timer\" column.", "No <i>strike</i> column."};
    }

    void warnings()
    {
        QFETCH(QStringList, warnings);
        CueCSVImportResult result = threeStacks();
        result.warnings = warnings;
        make(result);
        // The box exists only if there is something to warn about, so an empty one counts as a
        // failure.
        QCOMPARE(bool(m_sheet->findChild<QWidget *>("warningsBox")), !warnings.isEmpty());
        QStringList shown;
        for (QLabel *label : all<QLabel>("warningLabel")) {
            QCOMPARE(label->textFormat(), Qt::PlainText);
            shown.append(label->text());
        }
        // Compares the whole list, so a missing, repeated or reordered warning fails, and the
        // "none" row demands that there are no labels.
        QCOMPARE(shown, warnings);
    }

    // "Encore" is clicked in all four rows, but only the single import and the merge carry its
    // name. Adding and replacing take the whole file, so their actions hold no name.
    void returnConfirmsTheCurrentMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<CSVImportAction>("action");
        QTest::newRow("one") << int(CSVImportMode::importOneStack)
                             << CSVImportAction {CSVImportAction::ImportOneStack {"Encore"}};
        QTest::newRow("add") << int(CSVImportMode::addStacks)
                             << CSVImportAction {CSVImportAction::AddStacks {}};
        QTest::newRow("replace") << int(CSVImportMode::replaceAll)
                                 << CSVImportAction {CSVImportAction::ReplaceAll {}};
        QTest::newRow("merge") << int(CSVImportMode::mergeIntoSelected)
                               << CSVImportAction {CSVImportAction::MergeIntoSelected {"Encore"}};
    }

    void returnConfirmsTheCurrentMode()
    {
        QFETCH(int, mode);
        QFETCH(CSVImportAction, action);
        make(threeStacks());
        QTest::mouseClick(option(CSVImportMode(mode)), Qt::LeftButton);
        clickEntry("Encore");
        QTest::keyClick(m_sheet.get(), Qt::Key_Return);
        QCOMPARE(m_imported, QList<CSVImportAction> {action});
        // The callback here leaves the sheet open, so a second Return does reach it. It must not
        // send the request again, or the stacks would be imported twice.
        QTest::keyClick(m_sheet.get(), Qt::Key_Return);
        QCOMPARE(m_imported.size(), 1); // once
        QCOMPARE(m_cancelled, 0);
    }

    void actionCarriesTheChosenNameUnchanged()
    {
        // A name that no imported stack has: the preview falls back to the first stack, the
        // button to "Import Stack", and the request names what the sheet was given.
        make(threeStacks(), true, QStringLiteral("Gone"));
        QCOMPARE(text("previewName"), "Main");
        QCOMPARE(confirmButton()->text(), "Import Stack");
        QTest::mouseClick(confirmButton(), Qt::LeftButton);
        QCOMPARE(
            m_imported,
            QList<CSVImportAction> {CSVImportAction {CSVImportAction::ImportOneStack {"Gone"}}});
    }

    void noStacksDisablesConfirm()
    {
        make(CueCSVImportResult {});
        QVERIFY(!confirmButton()->isEnabled());
        QCOMPARE(text("noStackLabel"), "No stack available.");
        // Return must not get round the disabled button, since there is no stack to name in an
        // action.
        QTest::keyClick(m_sheet.get(), Qt::Key_Return);
        QVERIFY(m_imported.isEmpty());
    }

    void keyboardMovesThroughTheStacks()
    {
        make(threeStacks());
        // Tab reaches the first entry, the arrows and Tab move on, Space chooses.
        list()->setFocus(Qt::TabFocusReason);
        QCOMPARE(list()->currentEntry(), 0);
        QTest::keyClick(list(), Qt::Key_Down);
        // currentEntry() is where the keyboard stands and selectedStackName() is what is chosen.
        // Down moves the first from 0 to 1; the choice follows with Space.
        QCOMPARE(list()->currentEntry(), 1);
        QTest::keyClick(list(), Qt::Key_Space);
        QCOMPARE(m_sheet->selectedStackName(), "Encore");
        QCOMPARE(entrySymbol("Encore"), "checkmark.circle.fill");
        QTest::keyClick(list(), Qt::Key_Tab);
        QCOMPARE(list()->currentEntry(), 2);
        QVERIFY(list()->hasFocus());
        // Past the last entry the keyboard leaves the list; Shift+Tab comes back to the last.
        QTest::keyClick(list(), Qt::Key_Tab);
        QVERIFY(!list()->hasFocus());
        // Focus is set with the reason that Shift+Tab would give, because the list uses the reason
        // to decide where to start: the first entry for Tab, the last for Shift+Tab.
        list()->setFocus(Qt::BacktabFocusReason);
        QCOMPARE(list()->currentEntry(), 2);
        QTest::keyClick(list(), Qt::Key_Up);
        QCOMPARE(list()->currentEntry(), 1);
        // The keyboard has been on entry 2, "Timers", in the meantime, so this shows that moving
        // about does not change the choice.
        QCOMPARE(m_sheet->selectedStackName(), "Encore");
        // Return is the sheet's: it confirms the choice.
        QTest::keyClick(list(), Qt::Key_Return);
        QCOMPARE(
            m_imported,
            QList<CSVImportAction> {CSVImportAction {CSVImportAction::ImportOneStack {"Encore"}}});
    }

    void assistiveToolsReadTheStacks()
    {
        make(threeStacks());
        QAccessibleInterface *stacks = QAccessible::queryAccessibleInterface(list());
        QVERIFY(stacks);
        QCOMPARE(stacks->role(), QAccessible::List);
        QCOMPARE(stacks->childCount(), 3);
        // Children are numbered like the entries, so 1 is "Encore". The same pointer is used to
        // the end of the test, so the interface must outlive the change of choice.
        QAccessibleInterface *encore = stacks->child(1);
        QVERIFY(encore);
        QCOMPARE(encore->role(), QAccessible::RadioButton);
        QCOMPARE(encore->text(QAccessible::Name), "Encore");
        QCOMPARE(encore->text(QAccessible::Description), "1 cue, #");
        QCOMPARE(stacks->indexOfChild(encore), 1);
        QVERIFY(stacks->child(0)->state().checked && !encore->state().checked);
        const QRect drawn = list()->entryRect(1);
        // Accessible rectangles are in screen coordinates and entryRect() is in viewport
        // coordinates, hence the mapping of the corner; the size stays the same.
        QCOMPARE(encore->rect(),
                 QRect(list()->viewport()->mapToGlobal(drawn.topLeft()), drawn.size()));
        // Compares pointers, so a hit test must return the very interface that child(1) gave, not
        // a new one for the same entry.
        QCOMPARE(stacks->childAt(encore->rect().center().x(), encore->rect().center().y()), encore);
        // Pressing it chooses the stack, as a click does.
        encore->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(m_sheet->selectedStackName(), "Encore");
        QVERIFY(encore->state().checked);
        QCOMPARE(text("previewName"), "Encore");
    }

    void manyStacksAnswerWhereTheyAreDrawn()
    {
        CueCSVImportResult result;
        // Even numbers get no columns and odd ones get "#", so two entry heights alternate down
        // the list. A position worked out from one fixed height would drift further off with each
        // pair.
        for (int i = 0; i < 400; ++i)
            result.stacks.append(makeStack(i % 2 ? QStringList {"#"} : QStringList {}, {{"1"}}, {},
                                           {}, QStringLiteral("<i>Stack</i> %1").arg(i)));
        make(result);
        QCOMPARE(list()->entryCount(), 400);
        // Entries without columns are shorter.
        QVERIFY(list()->entryRect(0).height() < list()->entryRect(1).height());
        QScrollBar *bar = list()->verticalScrollBar();
        bar->setValue(bar->maximum());
        // At the end of the scroll range the last entry must be fully visible, which holds only if
        // the range adds up the differing heights correctly.
        QVERIFY(list()->viewport()->rect().contains(list()->entryRect(399)));
        clickEntry("<i>Stack</i> 399");
        QCOMPARE(m_sheet->selectedStackName(), "<i>Stack</i> 399");
        QCOMPARE(text("previewName"), "<i>Stack</i> 399");
        // Entry 0 was chosen when the sheet opened and is now scrolled out of view; it must have
        // lost its mark all the same.
        QCOMPARE(entrySymbol("<i>Stack</i> 0"), "circle");
        // A press that ends on another entry chooses nothing.
        QWidget *viewport = list()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, list()->entryRect(398).center());
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, list()->entryRect(397).center());
        // Neither the entry pressed, 398, nor the one released on, 397, may take over the choice
        // from 399.
        QCOMPARE(m_sheet->selectedStackName(), "<i>Stack</i> 399");
    }

    void cancelWays_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Escape") << "escape";
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("close button") << "close";
    }

    // Escape is sent to the sheet itself and the other two ways click a button, but all three must
    // end in the same single cancel callback, with nothing imported.
    void cancelWays()
    {
        QFETCH(QString, way);
        make(threeStacks());
        if (way == "escape")
            QTest::keyClick(m_sheet.get(), Qt::Key_Escape);
        else if (way == "cancel")
            QTest::mouseClick(one<QPushButton>("cancelButton"), Qt::LeftButton);
        else
            QTest::mouseClick(one<QToolButton>("closeButton"), Qt::LeftButton);
        QCOMPARE(m_cancelled, 1);
        QVERIFY(m_imported.isEmpty());
        // The caller closes the sheet.
        QVERIFY(m_sheet->isVisible());
        // Closing through dismiss() must not report a second cancel, so the count checked below
        // stays at 1.
        m_sheet->dismiss();
        QVERIFY(!m_sheet->isVisible());
        QCOMPARE(m_cancelled, 1);
    }
};

// Starts a full QApplication, which widgets need. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_CSVImportSheet)
#include "tst_CSVImportSheet.moc"
