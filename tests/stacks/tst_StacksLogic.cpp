/*
 * Checks the rules behind a cue table without showing a window: reordering rows, finding a drop
 * position, choosing a row's state, revealing a proposed change, clearing edit marks and reporting
 * model changes. The table-driven checks get their inputs and expected results from a matching
 * _data function. Checks of signals count what a QSignalSpy receives after it is attached, so the
 * order of setup, spy and change matters. The model checks hand over a whole CueStack value each
 * time and expect the model to work out the difference from the previous one.
 */
#include "StackFixtures.h"
#include "stacks/CueReordering.h"
#include "stacks/CueRowState.h"
#include "stacks/CueTableModel.h"
#include "stacks/ProposedChangeReveal.h"
#include "stacks/UserEditMarks.h"

#include <QSignalSpy>
#include <QtTest>

Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<ProposedChangeReveal::Kind>)

using Kind = ProposedChangeReveal::Kind;

// Qt Test runs these private slots one by one. A slot ending in _data only fills the table for the
// slot of the same name, which then runs once per row. The class has no data members, so each test
// builds the objects it needs.
class TestStacksLogic : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void reordersRows_data();
    void reordersRows();
    void dropTargetFollowsPointer_data();
    void dropTargetFollowsPointer();
    void rowState_data();
    void rowState();
    void stateColours();
    void revealFindsCueAndMark_data();
    void revealFindsCueAndMark();
    void revealSignalsOnlyOnChange();
    void clearingMarksPublishesOnlyRealChanges();
    void modelReportsChangeRanges_data();
    void modelReportsChangeRanges();
    void modelKeepsTimerTextCounts();
};

// The target is a gap in the old numbering, from 0 before the first row to count after the last.
// The expected list names the old row that ends up in each new place.
void TestStacksLogic::reordersRows_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<int>("target");
    QTest::addColumn<QList<int>>("expected");
    // Row 1 goes in front of old row 3. Taking it out leaves 0, 2, 3, 4, where old row 3 stands at
    // place 2, so row 1 lands at place 2 and not at 3.
    QTest::newRow("one row down") << 5 << QList<int> {1} << 3 << QList<int> {0, 2, 1, 3, 4};
    QTest::newRow("block to the top in ascending order")
        << 5 << QList<int> {3, 1} << 0 << QList<int> {1, 3, 0, 2, 4};
    QTest::newRow("block at its own place, target first")
        << 5 << QList<int> {0, 1} << 1 << QList<int> {0, 1, 2, 3, 4};
    QTest::newRow("block at its own place, target after")
        << 5 << QList<int> {0, 1} << 2 << QList<int> {0, 1, 2, 3, 4};
    QTest::newRow("after the last row") << 5 << QList<int> {0} << 5 << QList<int> {1, 2, 3, 4, 0};
    // With three rows, 7 and -1 name nothing and the second 2 adds nothing. Row 2 alone goes to
    // the top: 2, 0, 1.
    QTest::newRow("stale and duplicate rows ignored")
        << 3 << QList<int> {7, 2, 2, -1} << 0 << QList<int> {2, 0, 1};
    QTest::newRow("target clamped") << 3 << QList<int> {0} << 99 << QList<int> {1, 2, 0};
    QTest::newRow("empty list") << 0 << QList<int> {0} << 0 << QList<int> {};
}

void TestStacksLogic::reordersRows()
{
    QFETCH(int, count);
    QFETCH(QList<int>, rows);
    QFETCH(int, target);
    QFETCH(QList<int>, expected);
    QCOMPARE(reorderedIndices(count, rows, target), expected);
}

void TestStacksLogic::dropTargetFollowsPointer_data()
{
    // Rows 3, 4, 5 on screen, 20 high from y = 100, with a 4-point gap after row 4.
    QTest::addColumn<qreal>("y");
    QTest::addColumn<bool>("withFrames");
    QTest::addColumn<std::optional<int>>("expected");
    QTest::newRow("no frames") << qreal(110) << false << std::optional<int>();
    QTest::newRow("upper half") << qreal(105) << true << std::optional<int>(3);
    QTest::newRow("lower half") << qreal(115) << true << std::optional<int>(4);
    // Row 3 spans 100 to 120, so its middle is 110. A pointer exactly there counts as the lower
    // half and gives 4.
    QTest::newRow("exact middle goes below") << qreal(110) << true << std::optional<int>(4);
    QTest::newRow("in the gap: next row") << qreal(141) << true << std::optional<int>(5);
    QTest::newRow("above all rows: first row") << qreal(50) << true << std::optional<int>(3);
    // The last row on screen is 5, so the answer is 5 + 1 = 6.
    QTest::newRow("below all rows: after the last") << qreal(500) << true << std::optional<int>(6);
}

void TestStacksLogic::dropTargetFollowsPointer()
{
    QFETCH(qreal, y);
    QFETCH(bool, withFrames);
    QFETCH(std::optional<int>, expected);
    // The map is keyed by row number and starts at 3, as in a table scrolled down, so a result
    // counted from the first visible frame would fail.
    QMap<int, QRectF> frames;
    if (withFrames) {
        frames.insert(3, QRectF(0, 100, 300, 20));
        frames.insert(4, QRectF(0, 120, 300, 20));
        frames.insert(5, QRectF(0, 144, 300, 20));
    }
    QCOMPARE(dropTargetForPointer(frames, y), expected);
}

void TestStacksLogic::rowState_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<std::optional<int>>("selected");
    QTest::addColumn<std::optional<int>>("upNext");
    QTest::addColumn<bool>("struck");
    QTest::addColumn<int>("expected");
    // In these first three rows, row 2 is selected, row 3 is up next and struck is set. Only the
    // index differs, which shows the precedence: live, then next, then cut.
    QTest::newRow("struck live cue is live")
        << 2 << std::optional<int>(2) << std::optional<int>(3) << true << int(CueRowState::live);
    QTest::newRow("struck up-next cue is next")
        << 3 << std::optional<int>(2) << std::optional<int>(3) << true << int(CueRowState::next);
    QTest::newRow("struck other cue is cut")
        << 4 << std::optional<int>(2) << std::optional<int>(3) << true << int(CueRowState::cut);
    // Two empty optionals must not match an index, not even 0.
    QTest::newRow("nothing selected")
        << 0 << std::optional<int>() << std::optional<int>() << false << int(CueRowState::none);
}

void TestStacksLogic::rowState()
{
    QFETCH(int, index);
    QFETCH(std::optional<int>, selected);
    QFETCH(std::optional<int>, upNext);
    QFETCH(bool, struck);
    QFETCH(int, expected);
    QCOMPARE(int(cueRowState(index, selected, upNext, struck)), expected);
}

void TestStacksLogic::stateColours()
{
    QCOMPARE(liveRowColor().toRgb(), QColor(48, 209, 88));
    QCOMPARE(upNextRowColor().toRgb(), QColor(255, 214, 10));
}

void TestStacksLogic::revealFindsCueAndMark_data()
{
    // A stack of three cues; the request names cue `cue` (-1: the top, -2: a cue of no stack).
    QTest::addColumn<bool>("sameStack");
    QTest::addColumn<int>("cue");
    QTest::addColumn<int>("cueCount");
    QTest::addColumn<std::optional<int>>("pending");
    QTest::addColumn<QList<int>>("markedRows");

    QTest::newRow("top of a non-empty stack")
        << true << -1 << 3 << std::optional<int>(0) << QList<int> {0};
    QTest::newRow("top of an empty stack")
        << true << -1 << 0 << std::optional<int>() << QList<int> {};
    QTest::newRow("a cue of the stack")
        << true << 2 << 3 << std::optional<int>(2) << QList<int> {2};
    // Cue 1 does exist in the stack, but the request carries another stack id, and that alone must
    // rule out a match.
    QTest::newRow("another stack") << false << 1 << 3 << std::optional<int>() << QList<int> {};
    QTest::newRow("a vanished cue") << true << -2 << 3 << std::optional<int>() << QList<int> {};
}

void TestStacksLogic::revealFindsCueAndMark()
{
    QFETCH(bool, sameStack);
    QFETCH(int, cue);
    QFETCH(int, cueCount);
    QFETCH(std::optional<int>, pending);
    QFETCH(QList<int>, markedRows);

    const CueStack stack
        = makeStack({"#"}, QList<QStringList>(cueCount, QStringList {QStringLiteral("x")}));
    ProposedChangeReveal reveal;
    // Nothing is pending before a request is set. A default-built request must not pass for one
    // that asks for the top.
    QCOMPARE(reveal.pendingCueIndex(stack), std::optional<int>());
    ProposedChangeReveal::Request request;
    request.stackID = sameStack ? stack.id : QUuid::createUuid();
    // A cue of -1 leaves cueID empty, while -2 puts in a fresh id that no cue has. The two must
    // stay apart: the first asks for the top, the second finds nothing.
    if (cue >= 0)
        request.cueID = stack.cues.at(cue).id;
    else if (cue == -2)
        request.cueID = QUuid::createUuid();
    request.kind = Kind::strike;
    request.token = QUuid::createUuid();
    reveal.setRequest(request);

    QCOMPARE(reveal.pendingCueIndex(stack), pending);
    // The loop goes one row past either end. With three cues it asks for rows -1 to 3, and the two
    // outer rows must come back without a mark.
    for (int row = -1; row <= cueCount; ++row) {
        const auto expected
            = markedRows.contains(row) ? std::optional<Kind>(Kind::strike) : std::optional<Kind>();
        QCOMPARE(reveal.markKind(row, stack), expected);
    }
}

void TestStacksLogic::revealSignalsOnlyOnChange()
{
    ProposedChangeReveal reveal;
    QSignalSpy spy(&reveal, &ProposedChangeReveal::requestChanged);
    ProposedChangeReveal::Request request {QUuid::createUuid(), std::nullopt, Kind::insertAtTop,
                                           QUuid::createUuid()};
    reveal.setRequest(request);
    reveal.setRequest(request);
    QCOMPARE(spy.count(), 1);
    request.token = QUuid::createUuid(); // same place, new request
    reveal.setRequest(request);
    QCOMPARE(spy.count(), 2);
}

void TestStacksLogic::clearingMarksPublishesOnlyRealChanges()
{
    UserEditMarks marks;
    const QUuid marked = QUuid::createUuid();
    const QUuid other = QUuid::createUuid();
    // Marks are kept per stack id and then per index, and -1 is a usable index beside 0. The spy
    // is attached after this call, so filling the marks is not counted.
    marks.setMarks({{marked,
                     {{0, {QStringLiteral("Ana"), QDateTime::currentDateTimeUtc()}},
                      {-1, {QStringLiteral("Ben"), QDateTime::currentDateTimeUtc()}}}}});
    QCOMPARE(marks.markUser(marked, -1), std::optional<QString>(QStringLiteral("Ben")));
    QCOMPARE(marks.markUser(marked, 1), std::optional<QString>());
    QSignalSpy spy(&marks, &UserEditMarks::marksChanged);
    marks.clearMarks(other);
    QCOMPARE(spy.count(), 0);
    marks.clearMarks(marked);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(marks.markUser(marked, 0), std::optional<QString>());
    // The entry of the stack must be gone too: a leftover entry without marks would keep the outer
    // map from being empty.
    QVERIFY(marks.marks().isEmpty());
}

namespace {
enum ChangeKind { None, Changed, Inserted, Removed, Reset };
}

void TestStacksLogic::modelReportsChangeRanges_data()
{
    // Starting from cues a..f; `edit` names the change applied to the stack value.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("expectedKind");
    QTest::addColumn<QList<int>>("expectedRanges"); // first, last pairs

    QTest::newRow("same value") << "none" << int(None) << QList<int> {};
    // Rows 1 and 4 do not touch, so two signals are wanted. The flat list reads as the pairs 1 to
    // 1 and 4 to 4.
    QTest::newRow("two separate cells") << "edit 1 4" << int(Changed) << QList<int> {1, 1, 4, 4};
    QTest::newRow("a contiguous run") << "edit 2 3" << int(Changed) << QList<int> {2, 3};
    // Three new rows at 2 take up rows 2, 3 and 4, so the last one is 2 + 3 - 1 = 4.
    QTest::newRow("insert one block") << "insert 2 3" << int(Inserted) << QList<int> {2, 4};
    QTest::newRow("append") << "insert 6 1" << int(Inserted) << QList<int> {6, 6};
    QTest::newRow("remove one block") << "remove 1 2" << int(Removed) << QList<int> {1, 2};
    QTest::newRow("a move resets") << "move" << int(Reset) << QList<int> {};
    // A rowsInserted signal describes one unbroken range. These two new rows have old rows between
    // them, so a reset is expected.
    QTest::newRow("two separate inserts reset") << "insert twice" << int(Reset) << QList<int> {};
    QTest::newRow("another stack resets") << "other stack" << int(Reset) << QList<int> {};
}

void TestStacksLogic::modelReportsChangeRanges()
{
    QFETCH(QString, edit);
    QFETCH(int, expectedKind);
    QFETCH(QList<int>, expectedRanges);

    CueStack stack = makeStack({"#", "Description"}, {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}, {"f"}});
    CueTableModel model;
    model.setCueStack(stack);

    const QStringList words = edit.split(QLatin1Char(' '));
    CueStack next = stack;
    if (words.first() == QLatin1String("edit")) {
        for (int i = 1; i < words.size(); ++i)
            next.cues[words.at(i).toInt()].values[0] += QStringLiteral("!");
    } else if (words.first() == QLatin1String("insert") && words.size() == 3) {
        // Inserting at the same place again pushes the earlier new cues down, so the block stays
        // in one piece.
        for (int k = 0; k < words.at(2).toInt(); ++k)
            next.cues.insert(words.at(1).toInt(), Cue {});
    } else if (edit == QLatin1String("insert twice")) {
        // The second index already counts the first new cue. The result is a, new, b, c, new, d,
        // e, f.
        next.cues.insert(1, Cue {});
        next.cues.insert(4, Cue {});
    } else if (words.first() == QLatin1String("remove")) {
        next.cues.remove(words.at(1).toInt(), words.at(2).toInt());
    } else if (edit == QLatin1String("move")) {
        next.cues.move(0, 3);
    } else if (edit == QLatin1String("other stack")) {
        next.id = QUuid::createUuid();
    }

    QSignalSpy changed(&model, &CueTableModel::dataChanged);
    QSignalSpy inserted(&model, &CueTableModel::rowsInserted);
    QSignalSpy removed(&model, &CueTableModel::rowsRemoved);
    QSignalSpy reset(&model, &CueTableModel::modelReset);
    model.setCueStack(next);

    QCOMPARE(model.cueStack(), next);
    QCOMPARE(reset.count(), expectedKind == Reset ? 1 : 0);
    QList<int> ranges;
    if (expectedKind == Changed) {
        // Arguments 0 and 1 are the first and last index of the changed area. Listing them signal
        // by signal also checks the number and order of the signals.
        for (const auto &args : changed)
            ranges << args.at(0).toModelIndex().row() << args.at(1).toModelIndex().row();
    } else if (expectedKind == Inserted || expectedKind == Removed) {
        QCOMPARE(changed.count(), 0);
        const QSignalSpy &spy = expectedKind == Inserted ? inserted : removed;
        // The count is checked first because first() below needs an entry to return. Argument 0 is
        // the parent index, so the rows are arguments 1 and 2.
        QCOMPARE(spy.count(), 1);
        ranges << spy.first().at(1).toInt() << spy.first().at(2).toInt();
    } else {
        QCOMPARE(changed.count(), 0);
    }
    QCOMPARE(inserted.count(), expectedKind == Inserted ? 1 : 0);
    QCOMPARE(removed.count(), expectedKind == Removed ? 1 : 0);
    QCOMPARE(ranges, expectedRanges);
}

void TestStacksLogic::modelKeepsTimerTextCounts()
{
    CueStack stack = makeStack({"#"}, {{"1"}, {"2"}, {"3"}});
    stack.cues[0].timerValue = QStringLiteral("1:00");
    stack.cues[1].timerValue = QStringLiteral("1:00");
    CueTableModel model;
    model.setCueStack(stack);
    QCOMPARE(model.timerTexts(), (QHash<QString, int> {{QStringLiteral("1:00"), 2}}));

    QSignalSpy timers(&model, &CueTableModel::timerTextsChanged);
    // One of the two cues with "1:00" gets a new text. Two counts change, but the signal must come
    // only once.
    stack.cues[0].timerValue = QStringLiteral("12:30:00");
    model.setCueStack(stack);
    QCOMPARE(timers.count(), 1);
    QCOMPARE(model.timerTexts(),
             (QHash<QString, int> {{QStringLiteral("1:00"), 1}, {QStringLiteral("12:30:00"), 1}}));
    // This removes the last cue with "1:00", so its key must disappear instead of staying with a
    // count of 0.
    stack.cues.removeAt(1);
    model.setCueStack(stack);
    QCOMPARE(model.timerTexts(), (QHash<QString, int> {{QStringLiteral("12:30:00"), 1}}));
    stack.cues[1].values[0] = QStringLiteral("changed");
    model.setCueStack(stack);
    QCOMPARE(timers.count(), 2); // a value edit leaves the timer texts alone
}

QTEST_GUILESS_MAIN(TestStacksLogic)
#include "tst_StacksLogic.moc"
