/*
 * Exercises an undo history of cue stack states through short scripts and two runs at its size
 * limit. The caller passes its current state to each undo or redo, and the history compares it
 * with the snapshot at its index to notice changes that were not pushed. The index marks the
 * current snapshot and is -1 while the history is empty. Helpers turn letters and numbers into
 * comparable states, so expected histories can be written as text such as "ABX".
 */
#include "editing/CueUndoHistory.h"

#include <QHash>
#include <QtTest>

namespace {

// One state per letter: a single stack named by it, with a fixed id so equal letters are
// equal states.
CueUndoHistory::State state(QChar letter)
{
    static QHash<QChar, CueUndoHistory::State> states;
    // Each letter's state is built once and kept for the whole run; later calls return copies of
    // it, id included.
    if (!states.contains(letter)) {
        CueStack s;
        s.name = QString(letter);
        states.insert(letter, {s});
    }
    return states.value(letter);
}

// Joins the stack names in snapshot order, so states A and B read "AB". An empty state shows as
// "?" to keep its place in the text.
QString letters(const QList<CueUndoHistory::State> &snapshots)
{
    QString result;
    for (const CueUndoHistory::State &s : snapshots)
        result += s.isEmpty() ? QStringLiteral("?") : s.first().name;
    return result;
}

// State n: one stack with an id and name made from n.
CueUndoHistory::State numbered(int n)
{
    CueStack s;
    // Equal numbers give equal ids, so a state can be rebuilt for comparison. The final 1 keeps
    // the id for n = 0 from being the null id.
    s.id = QUuid(uint(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    s.name = QString::number(n);
    return {s};
}

// Returns "-" when there was no state to step to, matching the notation in the steps.
QString name(const std::optional<CueUndoHistory::State> &s)
{
    return s ? letters({*s}) : QStringLiteral("-");
}

} // namespace

class TestCueUndoHistory : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sequences_data();
    void sequences();
    void limitDropsTheOldest();
    void limitWithUnrecordedChangeBeforeUndo();
};

void TestCueUndoHistory::sequences_data()
{
    // Steps: "reset A", "push A", "back A=B" (undo from current A gives B; "-" for none),
    // "fwd A=B" (redo).
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("snapshots");
    QTest::addColumn<int>("index");

    QTest::newRow("empty history steps nowhere")
        << QStringList {QStringLiteral("back A=-"), QStringLiteral("fwd A=-")} << QString() << -1;
    QTest::newRow("after reset undo and redo give nothing")
        << QStringList {QStringLiteral("reset A"), QStringLiteral("back A=-"),
                        QStringLiteral("fwd A=-")}
        << QStringLiteral("A") << 0;
    QTest::newRow("first push") << QStringList {QStringLiteral("push A")} << QStringLiteral("A")
                                << 0;
    // Pushing a state equal to the current snapshot adds no entry, so one undo never appears to do
    // nothing here.
    QTest::newRow("push equal to current skipped")
        << QStringList {QStringLiteral("push A"), QStringLiteral("push A")} << QStringLiteral("A")
        << 0;
    // Only the current snapshot, B, is compared; the equal A further back does not prevent a new
    // entry.
    QTest::newRow("push equal to an older state is recorded")
        << QStringList {QStringLiteral("push A"), QStringLiteral("push B"),
                        QStringLiteral("push A")}
        << QStringLiteral("ABA") << 2;
    QTest::newRow("undo then redo")
        << QStringList {QStringLiteral("reset A"), QStringLiteral("push B"),
                        QStringLiteral("back B=A"), QStringLiteral("fwd A=B")}
        << QStringLiteral("AB") << 1;
    QTest::newRow("redo at the newest gives nothing")
        << QStringList {QStringLiteral("reset A"), QStringLiteral("push B"),
                        QStringLiteral("fwd B=-")}
        << QStringLiteral("AB") << 1;
    // Two undos bring the index to A. Pushing D there discards B and C, leaving "AD" with no redo.
    QTest::newRow("new push after undo drops the future") << QStringList {
        QStringLiteral("reset A"),  QStringLiteral("push B"),   QStringLiteral("push C"),
        QStringLiteral("back C=B"), QStringLiteral("back B=A"), QStringLiteral("push D"),
        QStringLiteral("fwd D=-")} << QStringLiteral("AD") << 1;
    // The skipped push must leave the later snapshots alone too, so B can still be redone.
    QTest::newRow("equal push after undo keeps the future")
        << QStringList {QStringLiteral("reset A"), QStringLiteral("push B"),
                        QStringLiteral("back B=A"), QStringLiteral("push A"),
                        QStringLiteral("fwd A=B")}
        << QStringLiteral("AB") << 1;
    // X differs from the snapshot A, so it is appended first, at index 1. The undo then returns A,
    // and X stays available to redo.
    QTest::newRow("unrecorded change is recorded before undo")
        << QStringList {QStringLiteral("reset A"), QStringLiteral("back X=A"),
                        QStringLiteral("fwd A=X")}
        << QStringLiteral("AX") << 1;
    // At index 1, X differs from B: C is discarded, X is added at index 2, and the step goes back
    // to B.
    QTest::newRow("unrecorded change in the middle drops the future") << QStringList {
        QStringLiteral("reset A"),  QStringLiteral("push B"),   QStringLiteral("push C"),
        QStringLiteral("back C=B"), QStringLiteral("back X=B"), QStringLiteral("fwd B=X"),
        QStringLiteral("fwd X=-")} << QStringLiteral("ABX") << 2;
    // Redo treats an unrecorded change differently from undo: it returns nothing, does not store
    // X, and leaves both the snapshots and index 0 as they were.
    QTest::newRow("undo, unrecorded change, redo gives nothing")
        << QStringList {QStringLiteral("reset A"), QStringLiteral("push B"),
                        QStringLiteral("back B=A"), QStringLiteral("fwd X=-")}
        << QStringLiteral("AB") << 0;
    QTest::newRow("undo to the oldest, then nothing")
        << QStringList {QStringLiteral("push A"),   QStringLiteral("push B"),
                        QStringLiteral("push C"),   QStringLiteral("back C=B"),
                        QStringLiteral("back B=A"), QStringLiteral("back A=-"),
                        QStringLiteral("fwd A=B"),  QStringLiteral("fwd B=C")}
        << QStringLiteral("ABC") << 2;
    QTest::newRow("reset forgets everything")
        << QStringList {QStringLiteral("push A"), QStringLiteral("push B"),
                        QStringLiteral("reset C"), QStringLiteral("back C=-")}
        << QStringLiteral("C") << 0;
}

void TestCueUndoHistory::sequences()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, snapshots);
    QFETCH(int, index);
    CueUndoHistory history;
    for (const QString &step : steps) {
        const QString verb = step.section(u' ', 0, 0);
        // For "back C=B" the text after the space is "C=B", and its first character is the
        // caller's current state.
        const QChar current = step.section(u' ', 1).at(0);
        if (verb == QLatin1String("reset")) {
            history.reset(state(current));
        } else if (verb == QLatin1String("push")) {
            history.push(state(current));
        } else {
            // Takes the part after "=", a letter or "-". A verb other than reset, push or back
            // ends up as a redo.
            const QString expected = step.section(u'=', 1);
            const auto result = verb == QLatin1String("back") ? history.stepBack(state(current))
                                                              : history.stepForward(state(current));
            QVERIFY2(name(result) == expected,
                     qPrintable(step + QStringLiteral(" gave ") + name(result)));
        }
    }
    QCOMPARE(letters(history.snapshots()), snapshots);
    QCOMPARE(history.index(), index);
    // No step in the scripts may alter the default limit.
    QCOMPARE(history.limit(), 200);
}

void TestCueUndoHistory::limitDropsTheOldest()
{
    CueUndoHistory history;
    history.reset(numbered(0)); // the opening state
    // The reset state plus 199 pushes makes exactly 200 snapshots.
    for (int i = 1; i <= 199; ++i)
        history.push(numbered(i));
    QCOMPARE(history.snapshots().size(), 200); // exactly at the limit: all kept
    QCOMPARE(history.snapshots().first(), numbered(0));
    history.push(numbered(200));
    history.push(numbered(201));
    QCOMPARE(history.snapshots().size(), 200);
    // States 0 and 1 were dropped to make room for 200 and 201, and the index still points at the
    // last of 200 entries.
    QCOMPARE(history.index(), 199);
    QCOMPARE(history.snapshots().first(), numbered(2));
    QCOMPARE(history.snapshots().last(), numbered(201));

    CueUndoHistory::State current = numbered(201);
    for (int step = 1; step <= 199; ++step) {
        const auto back = history.stepBack(current);
        QVERIFY(back);
        QCOMPARE(*back, numbered(201 - step));
        // The returned state becomes the caller's current one. Passing 201 again would count as an
        // unrecorded change and be added to the history.
        current = *back;
    }
    // 199 steps back from 201 end at 2, the oldest state kept.
    QCOMPARE(current, numbered(2)); // the opening state is gone
    QVERIFY(!history.stepBack(current));
    QCOMPARE(history.index(), 0);

    // A push after undoing to the start drops the future and does not hit the limit.
    history.push(numbered(500));
    // Only state 2 and the new 500 remain, since the 199 snapshots after the index were discarded.
    QCOMPARE(history.snapshots().size(), 2);
    QCOMPARE(history.index(), 1);
}

void TestCueUndoHistory::limitWithUnrecordedChangeBeforeUndo()
{
    CueUndoHistory history;
    for (int i = 0; i < 200; ++i)
        history.push(numbered(i));
    // Recording 999 makes 201 snapshots, so state 0 is dropped and 999 sits at index 199. The step
    // back then lands on 198, which holds state 199.
    const auto back = history.stepBack(numbered(999));
    QVERIFY(back);
    QCOMPARE(*back, numbered(199));
    QCOMPARE(history.snapshots().size(), 200);
    QCOMPARE(history.snapshots().first(), numbered(1));
    QCOMPARE(history.snapshots().last(), numbered(999));
    QCOMPARE(history.index(), 198);
    // The state added during the undo can be reached again by redo, even though adding it pushed
    // out the oldest one.
    QCOMPARE(*history.stepForward(numbered(199)), numbered(999));
}

QTEST_GUILESS_MAIN(TestCueUndoHistory)
#include "tst_CueUndoHistory.moc"
