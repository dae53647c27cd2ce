/*
 * Drives the sheet with real mouse clicks and times each one up to a finished repaint. open()
 * builds a fresh sheet with everything selected, click() and settle() act on it, and cleanup()
 * drops it after each benchmark. The stacks are made once in initTestCase() and shared by all the
 * benchmarks.
 */
#include "BenchmarkSize.h"
#include "StackFixtures.h"
#include "editing/PaintedCheckList.h"
#include "exchange/CSVExportSheetInline.h"

#include <QPushButton>
#include <QtTest>

// Figures for the export sheet of a show with thousands of stacks: opening it, Select None,
// Select All and a tick, each until the sheet is drawn again, with the caller taking every
// change back as the main window does. Run with -median N for steadier numbers.
class BenchCSVExportSheet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup() { m_sheet.reset(); }
    void openSheet();
    void selectNone();
    void selectAll();
    void tick();

private:
    void open();
    void settle();
    void click(const char *button);

    QList<CueStack> m_stacks;
    std::unique_ptr<CSVExportSheetInline> m_sheet;
};

namespace {
const int stackCount = benchmarkSize(5000, 200);
}

void BenchCSVExportSheet::initTestCase()
{
    for (int i = 0; i < stackCount; ++i)
        m_stacks.append(makeStack({"#", "Description", "Sound", "Video"},
                                  {{"1", "Walk-in"}, {"2", "Welcome"}, {"3", "Keynote"}}, {}, {},
                                  QStringLiteral("Session %1").arg(i + 1)));
}

void BenchCSVExportSheet::open()
{
    QSet<int> all;
    for (int i = 0; i < stackCount; ++i)
        all.insert(i);
    // The new sheet is built before the assignment drops the old one, so from its second round on
    // openSheet() also times that teardown.
    m_sheet = std::make_unique<CSVExportSheetInline>(
        all, m_stacks, QStringLiteral("Sessions"), [] {}, [] {});
    CSVExportSheetInline *sheet = m_sheet.get();
    // The sheet's edits go straight back into its own setter, so a click's figure includes that
    // round trip.
    connect(sheet, &CSVExportSheetInline::selectedIndicesEdited, sheet,
            &CSVExportSheetInline::setSelectedIndices);
    sheet->show();
    settle();
}

void BenchCSVExportSheet::settle()
{
    // Pending layout requests go out first, so the repaint below draws the final geometry.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    // repaint() draws at once, where update() would only schedule it outside the measured time.
    m_sheet->repaint();
}

void BenchCSVExportSheet::click(const char *button)
{
    QTest::mouseClick(m_sheet->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
    settle();
}

void BenchCSVExportSheet::openSheet()
{
    QBENCHMARK
    {
        open();
    }
    QVERIFY(m_sheet->isVisible());
}

void BenchCSVExportSheet::selectNone()
{
    open();
    // Once only: a second click would find nothing left to clear.
    QBENCHMARK_ONCE
    {
        click("selectNoneButton");
    }
    QVERIFY(m_sheet->selectedIndices().isEmpty());
}

void BenchCSVExportSheet::selectAll()
{
    open();
    // Everything starts selected, so Select All has work to do only after this.
    click("selectNoneButton");
    QBENCHMARK_ONCE
    {
        click("selectAllButton");
    }
    QCOMPARE(m_sheet->selectedIndices().size(), stackCount);
}

void BenchCSVExportSheet::tick()
{
    open();
    auto *list = m_sheet->findChild<PaintedCheckList *>(QStringLiteral("stackList"));
    QVERIFY(list);
    int clicks = 0;
    QBENCHMARK
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->tickRect(1).center());
        settle();
        ++clicks;
    }
    // Row 1 starts ticked and each click flips it: 2 clicks leave it ticked, 3 leave it clear.
    QCOMPARE(m_sheet->selectedIndices().contains(1), clicks % 2 == 0);
}

QTEST_MAIN(BenchCSVExportSheet)
#include "bench_CSVExportSheet.moc"
