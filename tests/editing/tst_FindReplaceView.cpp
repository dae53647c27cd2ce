/*
 * Drives the find and replace sheet as a user would, with typed keys and mouse clicks, and checks
 * what it shows and what it hands back. The sheet gets a copy of some stacks and two callbacks,
 * one that receives the edits to apply and one that reports closing; the test object records both.
 * Most tests call makeView(), then search(), then look at the painted list of proposals or at the
 * buttons. Each test starts with its own environment, defaults file and empty records, and the
 * sheet is torn down before the defaults it reads.
 */
#include "IsolatedEnvironment.h"
#include "StackFixtures.h"
#include "editing/FindReplaceView.h"
#include "editing/PaintedCheckList.h"
#include "editing/PanelHeader.h"
#include "platform/UserDefaults.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

namespace {

// Every stack has the same two columns. The first value of a row gives the cue its label, the
// second is the text that gets searched.
CueStack namedStack(const QString &name, const QList<QStringList> &rows)
{
    return makeStack({QStringLiteral("#"), QStringLiteral("LX")}, rows, {}, {}, name);
}

// Two stacks: "LX" stands three times in the first (once as "LX2", no whole word), once in
// the second; "fade" once in the first.
QList<CueStack> showStacks()
{
    // The names are awkward on purpose: the line break has to show as a space in a caption and the
    // tags have to show as typed. The last cue of the first stack has no number and is called "Row
    // 4".
    return {namedStack(QStringLiteral("Main\nStage"),
                       {{"1", "LX 1"}, {"2", "LX2"}, {"3", "LX-3"}, {"", "(LX) fade"}}),
            namedStack(QStringLiteral("<b>Encore</b>"), {{"1", "LX 9"}})};
}

} // namespace

// Holds one sheet at a time along with the records its callbacks write to. The private helpers
// find the sheet's widgets by object name, so renaming a widget in the sheet breaks these tests at
// run time, not when they are built.
class TestFindReplaceView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void searchStackIDs_data();
    void searchStackIDs();
    void newSheetStartsFromDefaults();
    void resultsCount_data();
    void resultsCount();
    void selectionFollowsTheTickBoxes();
    void applySendsTickedProposalsInOrderAndCloses();
    void commandReturnAppliesAndEscapeCancels();
    void returnInEitherFieldSearches();
    void captionsFollowTheScope();
    void currentScopeWithoutSelectionFindsNothing();
    void emptyTextsShowAsEmpty();
    void storedModeChangesNothing();
    void closingFromOnCloseClosesOnce();
    void manyProposalsMakeNoWidgetEach();
    void longTextsWrapInTheirRows();

private:
    FindReplaceView *makeView(const QList<CueStack> &stacks, int selectedIndex = 0);
    void search(const QString &find, const QString &replace = QStringLiteral("Q"));
    QStringList captions() const;
    PaintedCheckList *list() const { return child<PaintedCheckList>("proposalList"); }
    QList<bool> ticks() const;
    // On the row's tick, as the hand clicks it.
    void clickTick(int row) const;
    // Ends the whole run if the widget is missing or of another type, so callers can use the
    // pointer unchecked. QVERIFY is no choice here, since on failure it returns without a value.
    template<typename T> T *child(const char *name) const
    {
        T *found = m_view->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }

    // The order matters: members are destroyed from last to first, so the sheet goes before the
    // defaults it reads, and the defaults before the environment that holds their file.
    std::unique_ptr<IsolatedEnvironment> m_env;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<FindReplaceView> m_view;
    // One entry per call of the apply callback, so both the number of calls and the edits of each
    // can be checked.
    QList<QList<CueEdit>> m_applied;
    int m_closed = 0;
    // What the apply callback answers, as the number of edits written.
    qint64 m_applyResult = 0;
};

// Qt Test calls this before every test function and every data row, so neither stored defaults nor
// records carry over.
void TestFindReplaceView::init()
{
    m_env = std::make_unique<IsolatedEnvironment>();
    m_defaults = std::make_unique<UserDefaults>(m_env->path(QStringLiteral("defaults.json")));
    m_applied.clear();
    m_closed = 0;
    m_applyResult = 0;
}

// Runs after a failed test too. The sheet must go first, as it still reads the defaults.
void TestFindReplaceView::cleanup()
{
    m_view.reset();
    m_defaults.reset();
    m_env.reset();
}

// Replaces the sheet of an earlier call but leaves m_applied and m_closed as they are, so a test
// that opens a second sheet clears them itself.
FindReplaceView *TestFindReplaceView::makeView(const QList<CueStack> &stacks, int selectedIndex)
{
    m_view = std::make_unique<FindReplaceView>(
        stacks, selectedIndex,
        [this](const QList<CueEdit> &edits) {
            m_applied.append(edits);
            return m_applyResult;
        },
        [this] { ++m_closed; }, *m_defaults);
    // Without this the isVisible() checks on the widgets inside would be false whatever the sheet
    // decides.
    m_view->show();
    return m_view.get();
}

// Types into both fields and presses Find, so the sheet sees the same events as from a user. The
// fields are cleared first, which lets a test search again. With an empty find text the button is
// disabled and the click does nothing.
void TestFindReplaceView::search(const QString &find, const QString &replace)
{
    auto *findField = child<QLineEdit>("findField");
    auto *replaceField = child<QLineEdit>("replaceField");
    findField->clear();
    QTest::keyClicks(findField, find);
    replaceField->clear();
    QTest::keyClicks(replaceField, replace);
    QTest::mouseClick(child<QPushButton>("findButton"), Qt::LeftButton);
}

QStringList TestFindReplaceView::captions() const
{
    QStringList texts;
    for (int row = 0; row < list()->rowCount(); ++row)
        texts << list()->shownText(row, 0);
    return texts;
}

QList<bool> TestFindReplaceView::ticks() const
{
    QList<bool> found;
    for (int row = 0; row < list()->rowCount(); ++row)
        found << list()->isChecked(row);
    return found;
}

void TestFindReplaceView::clickTick(int row) const
{
    // The row has to be scrolled into view beforehand. A tick outside the viewport fails the test
    // here instead of sending a click to a place that shows no such row.
    const QRect tick = list()->tickRect(row);
    QVERIFY(list()->viewport()->rect().contains(tick));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, tick.center());
}

void TestFindReplaceView::searchStackIDs_data()
{
    QTest::addColumn<FindReplaceView::Scope>("scope");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QList<int>>("expected"); // positions of the stacks searched

    // With all stacks in scope the selected index plays no part, so -1 does no harm.
    QTest::newRow("all") << FindReplaceView::Scope::all << -1 << QList<int> {0, 1, 2};
    QTest::newRow("current, first") << FindReplaceView::Scope::current << 0 << QList<int> {0};
    QTest::newRow("current, last") << FindReplaceView::Scope::current << 2 << QList<int> {2};
    // No selection, or an index past the last of the three stacks, gives an empty set. The search
    // then finds nothing rather than falling back to all stacks.
    QTest::newRow("current, none selected")
        << FindReplaceView::Scope::current << -1 << QList<int> {};
    QTest::newRow("current, past the end") << FindReplaceView::Scope::current << 3 << QList<int> {};
}

void TestFindReplaceView::searchStackIDs()
{
    QFETCH(FindReplaceView::Scope, scope);
    QFETCH(int, selected);
    QFETCH(QList<int>, expected);

    const QList<CueStack> stacks {namedStack("A", {}), namedStack("B", {}), namedStack("C", {})};
    // The table holds positions, as the IDs belong to stacks that are only built here.
    QSet<QUuid> ids;
    for (int position : expected)
        ids.insert(stacks.at(position).id);
    QCOMPARE(FindReplaceView::searchStackIDs(scope, stacks, selected), ids);
}

// Opens the sheet on an empty defaults file and pins its size, wording and starting state: all
// stacks, whole words on, match case off.
void TestFindReplaceView::newSheetStartsFromDefaults()
{
    makeView(showStacks());
    QCOMPARE(m_view->size(), QSize(640, 640));
    QCOMPARE(m_view->windowModality(), Qt::WindowModal);
    auto *header = m_view->findChild<PanelHeader *>();
    QVERIFY(header);
    QCOMPARE(header->findChild<QLabel *>(QStringLiteral("panelTitle"))->text(),
             QStringLiteral("Find and Replace"));
    QCOMPARE(header->findChild<QLabel *>(QStringLiteral("panelSubtitle"))->text(),
             QStringLiteral("Find text in your cue stacks, check every edit, then apply. Undo "
                            "puts it all back."));
    QCOMPARE(header->systemImage(), QStringLiteral("text.magnifyingglass"));

    auto *picker = child<QComboBox>("scopePicker");
    QCOMPARE(picker->currentText(), QStringLiteral("All cue stacks"));
    QCOMPARE(picker->itemText(1), QStringLiteral("This cue stack"));
    QCOMPARE(m_view->scope(), FindReplaceView::Scope::all);
    QVERIFY(child<QCheckBox>("wholeWordToggle")->isChecked());
    QCOMPARE(child<QCheckBox>("wholeWordToggle")->text(), QStringLiteral("Whole words only"));
    QVERIFY(!child<QCheckBox>("matchCaseToggle")->isChecked());
    QCOMPARE(child<QCheckBox>("matchCaseToggle")->text(), QStringLiteral("Match case"));
    QVERIFY(child<QLineEdit>("findField")->text().isEmpty());
    QVERIFY(child<QLineEdit>("replaceField")->text().isEmpty());
    // The results stay hidden until the first search, so that "No matches." does not show before
    // anyone has looked.
    QVERIFY(!child<QWidget>("resultsSection")->isVisible());
    QVERIFY(!child<QPushButton>("findButton")->isEnabled());
    QVERIFY(!child<QPushButton>("applyButton")->isEnabled());
    QCOMPARE(child<QPushButton>("applyButton")->text(), QStringLiteral("Apply"));
    QCOMPARE(child<QPushButton>("cancelButton")->text(), QStringLiteral("Cancel"));

    // A find text of spaces can be searched.
    QTest::keyClicks(child<QLineEdit>("findField"), QStringLiteral(" "));
    QVERIFY(child<QPushButton>("findButton")->isEnabled());
}

void TestFindReplaceView::resultsCount_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("noMatches");
    QTest::addColumn<QString>("selectButton"); // empty: hidden
    QTest::addColumn<QString>("apply");

    QTest::newRow("none") << "nothing"
                          << "Changes" << true << ""
                          << "Apply";
    // With a single proposal there is no button to select all or none, as its own tick does the
    // same.
    QTest::newRow("one") << "fade"
                         << "1 Change" << false << ""
                         << "Apply 1 Change";
    // Whole words are on by default, so "LX 1", "LX-3", "(LX) fade" and "LX 9" count and "LX2"
    // does not.
    QTest::newRow("four") << "LX"
                          << "4 Changes" << false << "Select None"
                          << "Apply 4 Changes";
    // As a pattern "L." would match "LX". The sheet searches for plain text, so it finds nothing.
    QTest::newRow("pattern text finds nothing") << "L."
                                                << "Changes" << true << ""
                                                << "Apply";
}

void TestFindReplaceView::resultsCount()
{
    QFETCH(QString, find);
    QFETCH(QString, title);
    QFETCH(bool, noMatches);
    QFETCH(QString, selectButton);
    QFETCH(QString, apply);

    makeView(showStacks());
    search(find);
    QVERIFY(child<QWidget>("resultsSection")->isVisible());
    QCOMPARE(child<QLabel>("resultsTitle")->text(), title);
    QCOMPARE(child<QLabel>("noMatchesLabel")->isVisible(), noMatches);
    QCOMPARE(child<QLabel>("noMatchesLabel")->text(), QStringLiteral("No matches."));
    auto *select = child<QPushButton>("selectButton");
    // An empty text in the table means that the button must be hidden; its wording is then not
    // checked.
    QCOMPARE(select->isVisible(), !selectButton.isEmpty());
    if (!selectButton.isEmpty())
        QCOMPARE(select->text(), selectButton);
    QCOMPARE(child<QPushButton>("applyButton")->text(), apply);
    QCOMPARE(child<QPushButton>("applyButton")->isEnabled(), !noMatches);
    QCOMPARE(list()->isVisible(), !noMatches);
    // Every proposal starts out ticked. This also holds for an empty list.
    QVERIFY(!ticks().contains(false));
}

void TestFindReplaceView::selectionFollowsTheTickBoxes()
{
    // Three proposals: LX with whole words in the first stack only.
    makeView(showStacks(), 0);
    // Entry 1 of the picker is "This cue stack". The selected stack is the first, which leaves out
    // the match in Encore.
    child<QComboBox>("scopePicker")->setCurrentIndex(1);
    search(QStringLiteral("LX"));
    QCOMPARE(child<QLabel>("resultsTitle")->text(), QStringLiteral("3 Changes"));
    auto *select = child<QPushButton>("selectButton");
    auto *apply = child<QPushButton>("applyButton");
    QCOMPARE(select->text(), QStringLiteral("Select None"));

    QCOMPARE(ticks().size(), 3);
    // Takes the tick away from the middle one of three.
    clickTick(1);
    QCOMPARE(ticks(), (QList<bool> {true, false, true}));
    // The button offers "Select None" only while everything is ticked. With one tick missing it
    // first offers to complete the selection.
    QCOMPARE(select->text(), QStringLiteral("Select All"));
    QCOMPARE(apply->text(), QStringLiteral("Apply 2 Changes"));
    // The selection is kept as a set of edit IDs, not of rows, so it is compared through the
    // edit's ID.
    QCOMPARE(m_view->included().size(), 2);
    QVERIFY(!m_view->included().contains(m_view->edits().at(1).id));

    QTest::mouseClick(select, Qt::LeftButton);
    QCOMPARE(ticks(), QList<bool>(3, true));
    QCOMPARE(select->text(), QStringLiteral("Select None"));
    QCOMPARE(apply->text(), QStringLiteral("Apply 3 Changes"));

    QTest::mouseClick(select, Qt::LeftButton);
    QCOMPARE(ticks(), QList<bool>(3, false));
    QVERIFY(m_view->included().isEmpty());
    QCOMPARE(select->text(), QStringLiteral("Select All"));
    // With nothing ticked the button drops the count and is disabled, just as when there are no
    // proposals.
    QCOMPARE(apply->text(), QStringLiteral("Apply"));
    QVERIFY(!apply->isEnabled());

    // A new search ticks everything again.
    QTest::mouseClick(child<QPushButton>("findButton"), Qt::LeftButton);
    QCOMPARE(m_view->included().size(), 3);
    QVERIFY(apply->isEnabled());
}

void TestFindReplaceView::applySendsTickedProposalsInOrderAndCloses()
{
    makeView(showStacks());
    search(QStringLiteral("LX"));
    const QList<CueEdit> proposals = m_view->edits();
    QCOMPARE(proposals.size(), 4);
    // Leaves out the second proposal. The other three must arrive in the order of the list,
    // although the selection is a set without an order.
    clickTick(1);

    m_applyResult = 0; // the main window wrote nothing: the sheet closes all the same
    QTest::mouseClick(child<QPushButton>("applyButton"), Qt::LeftButton);
    QCOMPARE(m_applied.size(), 1);
    QCOMPARE(m_applied.first(),
             (QList<CueEdit> {proposals.at(0), proposals.at(2), proposals.at(3)}));
    QCOMPARE(m_closed, 1);
    QVERIFY(!m_view->isVisible());
    // Apply ends the sheet as accepted, Cancel and Escape as rejected; a caller can tell them
    // apart by the result.
    QCOMPARE(m_view->result(), int(QDialog::Accepted));
}

void TestFindReplaceView::commandReturnAppliesAndEscapeCancels()
{
    makeView(showStacks());
    // Keyboard focus and shortcuts depend on the window being active, which the window system may
    // grant only some time after show().
    QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
    auto *findField = child<QLineEdit>("findField");
    findField->setFocus();
    // Nothing ticked yet: the shortcut does nothing.
    QTest::keyClick(findField, Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(m_applied.isEmpty());
    QCOMPARE(m_closed, 0);

    search(QStringLiteral("fade"));
    // The click on Find may have moved the focus, so it goes back to the field: the shortcut has
    // to work while a text field has the keyboard.
    findField->setFocus();
    QTest::keyClick(findField, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(m_applied.size(), 1);
    QCOMPARE(m_applied.first().size(), 1);
    QCOMPARE(m_closed, 1);

    // The second half uses a new sheet within the same test, so the records are emptied by hand.
    m_applied.clear();
    m_closed = 0;
    makeView(showStacks());
    QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
    search(QStringLiteral("LX"));
    QTest::keyClick(child<QLineEdit>("replaceField"), Qt::Key_Escape);
    QVERIFY(m_applied.isEmpty());
    // Closing is reported for a cancelled sheet as well, only without any edits being sent.
    QCOMPARE(m_closed, 1);
    QVERIFY(!m_view->isVisible());
    QCOMPARE(m_view->result(), int(QDialog::Rejected));
}

void TestFindReplaceView::returnInEitherFieldSearches()
{
    makeView(showStacks());
    auto *findField = child<QLineEdit>("findField");
    auto *replaceField = child<QLineEdit>("replaceField");
    QTest::keyClick(findField, Qt::Key_Return); // empty find text: nothing
    QVERIFY(!m_view->hasSearched());

    QTest::keyClicks(findField, QStringLiteral("fade"));
    QTest::keyClick(findField, Qt::Key_Return);
    QVERIFY(m_view->hasSearched());
    QCOMPARE(m_view->edits().size(), 1);
    // The replace field is still empty, so "fade" is deleted and the blank before it stays.
    QCOMPARE(m_view->edits().first().newText, QStringLiteral("(LX) "));

    // Searching from the replace field makes new proposals with the text just typed, and "$1" goes
    // in as it stands.
    QTest::keyClicks(replaceField, QStringLiteral("$1"));
    QTest::keyClick(replaceField, Qt::Key_Return);
    QCOMPARE(m_view->edits().first().newText, QStringLiteral("(LX) $1"));
    // In a dialog Return usually presses the default button. Here it must only search, neither
    // applying nor closing.
    QVERIFY(m_applied.isEmpty());
    QCOMPARE(m_closed, 0);
    QVERIFY(m_view->isVisible());
}

void TestFindReplaceView::captionsFollowTheScope()
{
    makeView(showStacks(), 0);
    search(QStringLiteral("LX"));
    // "LX2" is missing from cue 2 because whole words are on. A line break in a stack's name shows
    // as a blank, and the tags in the other name stay visible.
    const QStringList all {
        QStringLiteral("Main Stage \u00B7 Cue 1 \u00B7 LX"),
        QStringLiteral("Main Stage \u00B7 Cue 3 \u00B7 LX"),
        QStringLiteral("Main Stage \u00B7 Row 4 \u00B7 LX"),
        QStringLiteral("<b>Encore</b> \u00B7 Cue 1 \u00B7 LX"),
    };
    QCOMPARE(captions(), all);

    // The scope changes the captions at once, the list only at the next Find.
    child<QComboBox>("scopePicker")->setCurrentIndex(1);
    QCOMPARE(m_view->scope(), FindReplaceView::Scope::current);
    // With one stack in scope its name would be the same in every row and is left out. The fourth
    // row still comes from the earlier search over all stacks.
    QCOMPARE(captions(),
             (QStringList {QStringLiteral("Cue 1 \u00B7 LX"), QStringLiteral("Cue 3 \u00B7 LX"),
                           QStringLiteral("Row 4 \u00B7 LX"), QStringLiteral("Cue 1 \u00B7 LX")}));
    QTest::mouseClick(child<QPushButton>("findButton"), Qt::LeftButton);
    QCOMPARE(captions().size(), 3);

    child<QComboBox>("scopePicker")->setCurrentIndex(0);
    // The names come back without a new search, but the match in Encore does not: the list is
    // still the one found in the current stack.
    QCOMPARE(captions(), all.mid(0, 3));

    // Texts show as typed, never as markup.
    for (QLabel *label : m_view->findChildren<QLabel *>())
        QCOMPARE(label->textFormat(), Qt::PlainText);
}

void TestFindReplaceView::currentScopeWithoutSelectionFindsNothing()
{
    // Index -1 means that no stack is selected. The sheet must then find nothing instead of
    // searching them all.
    makeView(showStacks(), -1);
    child<QComboBox>("scopePicker")->setCurrentIndex(1);
    search(QStringLiteral("LX"));
    QCOMPARE(child<QLabel>("resultsTitle")->text(), QStringLiteral("Changes"));
    QVERIFY(child<QLabel>("noMatchesLabel")->isVisible());
    QVERIFY(!child<QPushButton>("applyButton")->isEnabled());
}

void TestFindReplaceView::emptyTextsShowAsEmpty()
{
    makeView(showStacks());
    // The empty replace text deletes the match, so the new text is "(LX) " with its blank at the
    // end, shown unchanged.
    search(QStringLiteral("fade"), QString());
    QCOMPARE(list()->rowCount(), 1);
    QCOMPARE(list()->shownText(0, 1), QStringLiteral("(LX) fade"));
    // The old text is struck out and the new one is not, which tells the two lines of a row apart.
    QVERIFY(list()->lineFont(1).strikeOut());
    QVERIFY(!list()->lineFont(2).strikeOut());
    QCOMPARE(list()->shownText(0, 2), QStringLiteral("(LX) "));

    // Set directly through storeResults(), because a search cannot produce the first case: a find
    // text that is not empty never matches in an empty cell.
    CueEdit filled;
    filled.oldText = QString();
    filled.newText = QStringLiteral("x");
    CueEdit cleared;
    cleared.oldText = QStringLiteral("x");
    cleared.newText = QString();
    m_view->storeResults({filled, cleared});
    QCOMPARE(list()->rowCount(), 2);
    // A placeholder stands in for an empty text, on the old line as well as on the new one, so
    // that the line does not look missing.
    QCOMPARE(list()->shownText(0, 1), QStringLiteral("(empty)"));
    QCOMPARE(list()->shownText(1, 2), QStringLiteral("(empty)"));
}

void TestFindReplaceView::storedModeChangesNothing()
{
    makeView(showStacks());
    // With nothing stored the sheet reads "Smart" and no consent.
    QCOMPARE(m_view->modeRaw(), QStringLiteral("Smart"));
    QCOMPARE(m_view->consentGiven(), false);
    search(QStringLiteral("LX"));
    const QStringList plain = captions();
    m_view->cancelAndClose();
    // The sheet itself writes neither key.
    QVERIFY(!m_defaults->contains(QStringLiteral("findReplace.mode")));
    QVERIFY(!m_defaults->contains(QStringLiteral("ai.consentGiven")));

    // Stored between two sheets. The second one must read both values and still give the same
    // proposals as the first.
    m_defaults->setValue(QStringLiteral("findReplace.mode"), QStringLiteral("AI"));
    m_defaults->setValue(QStringLiteral("ai.consentGiven"), true);
    makeView(showStacks());
    QCOMPARE(m_view->modeRaw(), QStringLiteral("AI"));
    QCOMPARE(m_view->consentGiven(), true);
    search(QStringLiteral("LX"));
    QCOMPARE(captions(), plain);

    // The sheet on screen picks this up without being made anew, so it reads the defaults at each
    // call and they have to outlive it.
    m_defaults->setValue(QStringLiteral("findReplace.mode"), 7); // not a text: the default
    QCOMPARE(m_view->modeRaw(), QStringLiteral("Smart"));
}

void TestFindReplaceView::closingFromOnCloseClosesOnce()
{
    int closes = 0;
    // Declared ahead of the sheet because the callback needs it. The callback captures the
    // variable by reference, and it is filled in before anything can close the sheet.
    FindReplaceView *view = nullptr;
    m_view = std::make_unique<FindReplaceView>(
        showStacks(), 0, [](const QList<CueEdit> &) { return qint64(0); },
        [&] {
            ++closes;
            // Closing again from inside the close callback must not call the callback a second
            // time, or this would never end.
            view->reject(); // the owner dismisses the sheet itself
        },
        *m_defaults);
    view = m_view.get();
    view->show();
    QTest::mouseClick(child<QPushButton>("cancelButton"), Qt::LeftButton);
    QCOMPARE(closes, 1);
    QVERIFY(!view->isVisible());
}

// Walks through a list of 400 proposals to pin that rows are painted instead of being widgets,
// that heights are measured only as needed, and that mouse, keyboard and clipboard still work on
// such rows.
void TestFindReplaceView::manyProposalsMakeNoWidgetEach()
{
    QList<QStringList> rows;
    for (int i = 0; i < 400; ++i)
        rows.append({QString::number(i + 1), QStringLiteral("LX loop %1").arg(i + 1)});
    makeView({namedStack(QStringLiteral("Big"), rows)});
    // Counted before the search, so that only the widgets made for the results add to the
    // difference.
    const qsizetype before = m_view->findChildren<QWidget *>().size();
    search(QStringLiteral("loop"), QStringLiteral("circuit"));
    QCOMPARE(m_view->edits().size(), 400);
    const qsizetype made = m_view->findChildren<QWidget *>().size() - before;
    QVERIFY2(made < 10, qPrintable(QString::number(made) + " widgets for 400 proposals"));
    QCOMPARE(list()->rowCount(), 400);
    // Painted rows are no widgets, so the list has to report them to screen readers itself, one
    // accessible child for each row.
    QCOMPARE(QAccessible::queryAccessibleInterface(list())->childCount(), 400);
    // Lets pending paint and layout events run, as rows are measured when they come on screen.
    QTest::qWait(0);
    // Only the rows on screen were measured.
    QVERIFY2(list()->measuredRowCount() < 20,
             qPrintable(QString::number(list()->measuredRowCount())));
    auto *apply = child<QPushButton>("applyButton");
    auto *select = child<QPushButton>("selectButton");
    QCOMPARE(apply->text(), QStringLiteral("Apply 400 Changes"));

    // A click on the second row's tick, then Space on the fourth row.
    clickTick(1);
    // Aims right of the row's centre, well away from the tick.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                      list()->rowRect(0).center() + QPoint(40, 0));
    QCOMPARE(QApplication::focusWidget(), list());
    QCOMPARE(list()->currentRow(), 0);
    QCOMPARE(ticks().first(), true); // beside the tick: the row takes the keyboard, no tick
    // Three steps down from row 0 lead to row 3, where Space takes the tick away. With row 1
    // cleared by the click, 398 of 400 are left.
    QTest::keyClick(list(), Qt::Key_Down);
    QTest::keyClick(list(), Qt::Key_Down);
    QTest::keyClick(list(), Qt::Key_Down);
    QTest::keyClick(list(), Qt::Key_Space);
    QCOMPARE(ticks().mid(0, 5), (QList<bool> {true, false, true, false, true}));
    QCOMPARE(apply->text(), QStringLiteral("Apply 398 Changes"));
    QCOMPARE(select->text(), QStringLiteral("Select All"));

    // Copy takes the keyboard's row as it reads.
    QTest::keyClick(list(), Qt::Key_C, Qt::ControlModifier);
    // Caption, old text and new text, one line each. The row's tick is not part of it.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("Big \u00B7 Cue 4 \u00B7 LX\nLX loop 4\nLX circuit 4"));

    // Two rows are unticked, so the first click ticks everything and the second clears it.
    QTest::mouseClick(select, Qt::LeftButton);
    QCOMPARE(ticks(), QList<bool>(400, true));
    QTest::mouseClick(select, Qt::LeftButton);
    QCOMPARE(ticks(), QList<bool>(400, false));
    QVERIFY(!apply->isEnabled());

    // Down the list with the keyboard: a row far down is ticked by Space, one beside it by a
    // click, once the list has scrolled to them.
    list()->setFocus(Qt::TabFocusReason);
    // Focus arriving by Tab with no row clicked lands on the first row, so 300 steps down end at
    // row 300.
    QCOMPARE(list()->currentRow(), 0);
    for (int i = 0; i < 300; ++i)
        QTest::keyClick(list(), Qt::Key_Down);
    QCOMPARE(list()->currentRow(), 300);
    QVERIFY(list()->viewport()->rect().contains(list()->rowRect(300)));
    // A new Find from far down shows the new list from its top, all ticked.
    QTest::mouseClick(child<QPushButton>("findButton"), Qt::LeftButton);
    // The old current row belonged to the old list; the new one has none until the keyboard or a
    // click picks it.
    QCOMPARE(list()->currentRow(), -1);
    QCOMPARE(list()->rowRect(0).top(), 0);
    QCOMPARE(ticks(), QList<bool>(400, true));
    // Everything is ticked after the new search, so a single click clears the list.
    QTest::mouseClick(select, Qt::LeftButton);
    list()->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 300; ++i)
        QTest::keyClick(list(), Qt::Key_Down);
    QTest::keyClick(list(), Qt::Key_Space);
    // Row 299 is right above the current row and thus still on screen, which clickTick() needs.
    clickTick(299);
    QTest::qWait(0);
    // Walking down to row 300 measures some 300 rows plus what is on screen, but not the 400. A
    // new search starts the count again.
    QVERIFY(list()->measuredRowCount() < 320); // since the last Find
    QCOMPARE(apply->text(), QStringLiteral("Apply 2 Changes"));

    // Return alone belongs to the text fields; Ctrl+Return applies from the list too.
    const QList<CueEdit> proposals = m_view->edits();
    QTest::keyClick(list(), Qt::Key_Return);
    QVERIFY(m_applied.isEmpty());
    QTest::keyClick(list(), Qt::Key_Return, Qt::ControlModifier);
    // Row 300 was ticked before row 299, yet the edits go out in the order of the list.
    QCOMPARE(m_applied, (QList<QList<CueEdit>> {{proposals.at(299), proposals.at(300)}}));
    QCOMPARE(m_closed, 1);
}

void TestFindReplaceView::longTextsWrapInTheirRows()
{
    const QString words = QStringLiteral("Stand by LX loop and sound for the walk-in, then go on "
                                         "the house lights at half and the loop again. ")
                              .repeated(3);
    QList<QStringList> rows;
    // Even rows hold the long text and odd rows a single word, so tall and low rows take turns and
    // a wrong guess at a height shows up as a shift.
    for (int i = 0; i < 200; ++i)
        rows.append({QString::number(i + 1), i % 2 ? QStringLiteral("loop") : words});
    makeView({namedStack(QStringLiteral("Big"), rows)});
    search(QStringLiteral("loop"), QStringLiteral("circuit"));
    QTest::qWait(0);
    // A long cell takes several lines, its row grows to hold them and pushes the next down.
    const QRect first = list()->rowRect(0);
    const QRect second = list()->rowRect(1);
    // The long row has to be taller by more than two lines of text, which rules out a mere
    // difference in spacing.
    QVERIFY(first.height() > second.height() + 2 * list()->fontMetrics().height());
    // QRect::bottom() is the last pixel row inside the rectangle, so a row that follows without a
    // gap starts one further down.
    QCOMPARE(second.top(), first.bottom() + 1);

    // Rows measured as they scroll into view from above leave what is on screen in place.
    QScrollBar *bar = list()->verticalScrollBar();
    // Jumps past rows that were never on screen, so those above have no measured height yet.
    bar->setValue(bar->maximum() / 2);
    QTest::qWait(0);
    // Takes the row in the middle of the screen as a fixed mark. If measuring rows above it
    // disturbed the view, its top would move by more than the scrolling accounts for.
    const int row = list()->rowAt(QPoint(10, list()->viewport()->height() / 2));
    QVERIFY(row > 0);
    const int top = list()->rowRect(row).top();
    const int measured = list()->measuredRowCount();
    int steps = 0;
    // Scrolls up step by step until a row not measured before comes into view. The limit of 40
    // ends the loop if that never happens, and the check after it then fails.
    while (list()->measuredRowCount() == measured && steps < 40) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 4)); // its up arrow
        QTest::qWait(0);
        ++steps;
    }
    QVERIFY(list()->measuredRowCount() > measured);
    // Each click moves the content down by one single step. Any further difference would come from
    // a measured height replacing an assumed one.
    QCOMPARE(list()->rowRect(row).top(), top + steps * bar->singleStep());
    // A page up shows several rows not measured yet at once.
    const int paged = list()->measuredRowCount();
    QTest::keyClick(list(), Qt::Key_PageUp);
    QTest::qWait(0);
    QVERIFY(list()->measuredRowCount() > paged);
    // The page step adds to the steps before it. The marked row may have left the screen by now,
    // but its position is still known.
    QCOMPARE(list()->rowRect(row).top(), top + steps * bar->singleStep() + bar->pageStep());
    // Measured and unmeasured rows are now mixed. Each row must still start below the one before
    // it.
    for (int i = 0; i + 1 < list()->rowCount(); ++i)
        QVERIFY(list()->rowRect(i + 1).top() > list()->rowRect(i).top());

    // Escape in the list cancels the sheet.
    QTest::keyClick(list(), Qt::Key_Escape);
    QCOMPARE(m_closed, 1);
    QVERIFY(m_applied.isEmpty());
    QVERIFY(!m_view->isVisible());
}

// Widgets need a full QApplication, so this test uses the macro that makes one.
QTEST_MAIN(TestFindReplaceView)
#include "tst_FindReplaceView.moc"
