#include "BenchmarkSize.h"
#include "StackFixtures.h"
#include "exchange/CSVImportSheet.h"

#include <QtTest>

// Figures for the import sheet of a file with thousands of stacks: opening it, choosing a stack
// and choosing an import action, each until the sheet is drawn again. Run with -median N for
// steadier numbers.
class BenchCSVImportSheet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void openSheet();
    void chooseAStack();
    void chooseAnAction();

private:
    std::unique_ptr<CSVImportSheet> makeSheet() const;
    static void settle(CSVImportSheet &sheet);
    // Shows the sheet and lets it draw; false when it never appeared.
    static bool showAndSettle(CSVImportSheet &sheet);

    CueCSVImportResult m_result;
};

namespace {
const int stackCount = benchmarkSize(5000, 200);
}

void BenchCSVImportSheet::initTestCase()
{
    for (int i = 0; i < stackCount; ++i)
        m_result.stacks.append(makeStack({"#", "Description", "Sound", "Video"},
                                         {{"1", "Walk-in"}, {"2", "Welcome"}, {"3", "Keynote"}}, {},
                                         {}, QStringLiteral("Session %1").arg(i + 1)));
}

std::unique_ptr<CSVImportSheet> BenchCSVImportSheet::makeSheet() const
{
    return std::make_unique<CSVImportSheet>(
        QStringLiteral("sessions.csv"), m_result, QStringLiteral("Main"), true,
        [](const CSVImportAction &) {}, [] {}, CSVImportMode::importOneStack,
        m_result.stacks.first().name, 380);
}

void BenchCSVImportSheet::settle(CSVImportSheet &sheet)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    sheet.repaint();
}

bool BenchCSVImportSheet::showAndSettle(CSVImportSheet &sheet)
{
    sheet.show();
    if (!QTest::qWaitForWindowExposed(&sheet))
        return false;
    settle(sheet);
    return true;
}

void BenchCSVImportSheet::openSheet()
{
    QBENCHMARK
    {
        std::unique_ptr<CSVImportSheet> sheet = makeSheet();
        sheet->show();
        settle(*sheet);
    }
}

void BenchCSVImportSheet::chooseAStack()
{
    std::unique_ptr<CSVImportSheet> sheet = makeSheet();
    QVERIFY(showAndSettle(*sheet));
    int n = 0;
    QBENCHMARK
    {
        sheet->setSelectedStackName(m_result.stacks.at(++n % 8).name);
        settle(*sheet);
    }
}

void BenchCSVImportSheet::chooseAnAction()
{
    std::unique_ptr<CSVImportSheet> sheet = makeSheet();
    QVERIFY(showAndSettle(*sheet));
    int n = 0;
    QBENCHMARK
    {
        sheet->setMode(++n % 2 ? CSVImportMode::addStacks : CSVImportMode::importOneStack);
        settle(*sheet);
    }
}

QTEST_MAIN(BenchCSVImportSheet)
#include "bench_CSVImportSheet.moc"
