/*
 * Times the cue table on one large stack that initTestCase builds once and the other slots share
 * through m_stack. Each benchmark builds its own TableOwner from that stack, so an edit in one
 * table is not meant to carry over to the next. showStack creates the owner inside the measured
 * block because construction is part of its figure. The other three create it and wait for
 * exposure first, so their figures hold only the repeated action and its repaint.
 */
#include "BenchmarkSize.h"
#include "TableOwner.h"
#include "stacks/CellTextField.h"
#include "stacks/CellTextFieldWrapper.h"

#include <QtTest>

// Figures for a show-sized stack: showing it, stepping the live cue, committing a cell edit and
// scrolling. Run with -median N for steadier numbers.
class BenchCueStackDetailView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void showStack();
    void stepLiveCue1000Times();
    void commitCellEdit();
    void scrollOnePage();

private:
    CueStack m_stack;
};

namespace {
const int cueCount = benchmarkSize(5000, 300);
}

void BenchCueStackDetailView::initTestCase()
{
    QList<QStringList> rows;
    for (int i = 0; i < cueCount; ++i) {
        rows << QStringList {QString::number(i + 1),
                             i % 9 == 0 ? QStringLiteral("Demo: product walkthrough %1").arg(i)
                                        : QStringLiteral("Walk-in music and lights %1").arg(i),
                             QStringLiteral("P%1").arg(i % 12),
                             QStringLiteral("VT %1").arg(i % 40),
                             QStringLiteral("LX %1").arg(i),
                             QString()};
    }
    m_stack
        = makeStack({"#", "Description", "Preset", "Video", "LX", "Audio"}, rows, {7, 300, 4000});
    // Gives every fifth cue a timer text with two-digit seconds: i = 65 gives 65 % 60 = 5 and so
    // "5:05". The other cues keep the timer value makeStack gave them.
    for (int i = 0; i < cueCount; i += 5)
        m_stack.cues[i].timerValue
            = QStringLiteral("%1:%2").arg(i % 60).arg(i % 60, 2, 10, QLatin1Char('0'));
}

void BenchCueStackDetailView::showStack()
{
    QBENCHMARK
    {
        TableOwner o(m_stack, QSize(1200, 800));
        o.viewport()->repaint();
    }
}

void BenchCueStackDetailView::stepLiveCue1000Times()
{
    TableOwner o(m_stack, QSize(1200, 800));
    QVERIFY(QTest::qWaitForWindowExposed(&o.table));
    // Declared outside the measured block, so a repeated pass goes on from the row the last one
    // reached. The modulo wraps it from the last cue to 0, which keeps the index valid however
    // often Qt Test repeats the block.
    int live = 0;
    QBENCHMARK
    {
        for (int step = 0; step < benchmarkSize(1000, 100); ++step) {
            live = (live + 1) % cueCount;
            o.table.setSelectedCueIndex(live); // scrolls the live row to its place
            o.viewport()->repaint();
        }
    }
}

void BenchCueStackDetailView::commitCellEdit()
{
    TableOwner o(m_stack, QSize(1200, 800));
    QVERIFY(QTest::qWaitForWindowExposed(&o.table));
    o.table.setSelectedCueIndex(cueCount / 2);
    // Counts on across passes, so each pass commits a text that differs from the stored one and a
    // real change is measured.
    int n = 0;
    QBENCHMARK
    {
        o.table.beginEditing(cueCount / 2, 1);
        o.table.cellEditor()->field()->setText(QStringLiteral("edited %1").arg(++n));
        Q_EMIT o.table.cellEditor()->field()->textEdited(o.table.cellEditor()->field()->text());
        o.table.endEditing();
        o.viewport()->repaint();
    }
    QCOMPARE(o.hubCue(cueCount / 2).values.at(1), QStringLiteral("edited %1").arg(n));
}

void BenchCueStackDetailView::scrollOnePage()
{
    TableOwner o(m_stack, QSize(1200, 800));
    QVERIFY(QTest::qWaitForWindowExposed(&o.table));
    QScrollBar *bar = o.table.rowList()->verticalScrollBar();
    QBENCHMARK
    {
        bar->setValue((bar->value() + bar->pageStep()) % bar->maximum());
        o.viewport()->repaint();
    }
}

QTEST_MAIN(BenchCueStackDetailView)
#include "bench_CueStackDetailView.moc"
