/*
 * Runs print jobs from a PrintConfiguration to a finished PDF, with a fake dialog runner giving
 * the user's answers. A test sets up the stacks and the runner, lets makeCuePrintOperation build
 * the job, calls run(), and then compares the job's own layout with the text and word boxes that
 * pdftotext reads from the file. The runner, the folder and the shared page layout are common to
 * the tests, so init() sets the runner and the layout back before each one. One test drives
 * CuePrintDocumentView directly, without a job.
 */
#include "FakePrintDialogRunner.h"
#include "PdfPages.h"
#include "StackFixtures.h"
#include "printing/CuePrintJob.h"
#include "printing/PrintLayoutComputation.h"
#include "printing/SharedPrintInfo.h"

#include <QPageSize>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Rows carry the stack's name in their description too; the third row for "Long" is "3", "Standby
// 2 for Long".
CueStack stackOf(const QString &name, int cues)
{
    QList<QStringList> rows;
    for (int i = 0; i < cues; ++i)
        rows.append({QString::number(i + 1), QStringLiteral("Standby %1 for %2").arg(i).arg(name)});
    return makeStack({QStringLiteral("#"), QStringLiteral("Description")}, rows, {}, {}, name);
}

} // namespace

class TestCuePrintJob : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void printsTwoStacksToPdf();
    void noStackNoJob();
    void cancelledDialogPrintsNothing();
    void rebuildsForTheChosenPaper();
    void printsTheChosenRange();
    void documentViewPages();
    void cueTallerThanAPagePrintsEveryLine();

private:
    QTemporaryDir m_dir;
    FakePrintDialogRunner m_runner;
};

void TestCuePrintJob::init()
{
    // A new runner clears counters and choices left by the test before.
    m_runner = FakePrintDialogRunner();
    // The test function's name is in the file name, so no test finds the PDF of another; the
    // cancelled job depends on that when it checks that no file exists.
    m_runner.pdfPath
        = m_dir.filePath(QStringLiteral("job-%1.pdf").arg(QTest::currentTestFunction()));
    SharedPrintInfo::shared().setPageLayout(QPageLayout(
        QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36)));
}

void TestCuePrintJob::printsTwoStacksToPdf()
{
    const CueStack first = stackOf(QStringLiteral("Opening Sequence"), 40);
    const CueStack second = stackOf(QStringLiteral("Awards Segment"), 10);
    PrintConfiguration configuration;
    // Chosen in reverse; printed in document order.
    configuration.stackIDs = {second.id, first.id};
    configuration.options.documentName = QStringLiteral("Gala Night");
    std::unique_ptr<PrintJob> job
        = makeCuePrintOperation(configuration, {first, second}, m_runner, nullptr);
    QVERIFY(job);
    // The cast is unchecked and relies on makeCuePrintOperation returning a CuePrintJob; job keeps
    // the ownership.
    auto *cueJob = static_cast<CuePrintJob *>(job.get());
    QCOMPARE(cueJob->title(), QStringLiteral("Gala Night"));
    job->setShowsPrintPanel(true);
    job->setShowsProgressPanel(true);
    job->run();
    QVERIFY(cueJob->printed());
    QCOMPARE(m_runner.printDialogs, 1);
    const int pages = int(cueJob->document().layout().pages.size());
    // The 40 cues take two pages and the 10 cues one, since each stack starts on a new page by
    // default.
    QCOMPARE(pages, 3);
    QCOMPARE(m_runner.offeredPages, pages);
    const QString text = pdfText(m_runner.pdfPath);
    QCOMPARE(pdfPageCount(text), pages);
    QVERIFY(text.contains(QStringLiteral("Opening Sequence")));
    QVERIFY(text.contains(QStringLiteral("Awards Segment")));
    QVERIFY(text.indexOf(QStringLiteral("Opening Sequence"))
            < text.indexOf(QStringLiteral("Awards Segment")));
    QVERIFY(text.contains(QStringLiteral("Page 3 of 3")));
}

void TestCuePrintJob::noStackNoJob()
{
    // A configuration that names no stack gives no job, even though a stack is offered.
    QVERIFY(!makeCuePrintOperation(PrintConfiguration(), {stackOf(QStringLiteral("A"), 1)},
                                   m_runner, nullptr));
    PrintConfiguration configuration;
    // One unknown ID is enough for a job to be made; without a document name its title is "Cue
    // Sheet".
    configuration.stackIDs = {QUuid::createUuid()};
    auto job = makeCuePrintOperation(configuration, {}, m_runner, nullptr);
    QVERIFY(job);
    QCOMPARE(static_cast<CuePrintJob *>(job.get())->title(), QStringLiteral("Cue Sheet"));
}

void TestCuePrintJob::cancelledDialogPrintsNothing()
{
    const CueStack stack = stackOf(QStringLiteral("A"), 3);
    PrintConfiguration configuration;
    configuration.stackIDs = {stack.id};
    m_runner.acceptPrint = false;
    auto job = makeCuePrintOperation(configuration, {stack}, m_runner, nullptr);
    job->setShowsPrintPanel(true);
    job->run();
    QVERIFY(!static_cast<CuePrintJob *>(job.get())->printed());
    // The runner sets the output file before it refuses, so a missing file shows that no painting
    // began on it.
    QVERIFY(!QFile::exists(m_runner.pdfPath));
}

void TestCuePrintJob::rebuildsForTheChosenPaper()
{
    CueStack stack = stackOf(QStringLiteral("Long"), 120);
    PrintConfiguration configuration;
    configuration.stackIDs = {stack.id};
    auto job = makeCuePrintOperation(configuration, {stack}, m_runner, nullptr);
    auto *cueJob = static_cast<CuePrintJob *>(job.get());
    // A copy by value, because run() replaces the job's layout.
    const PrintLayout onLetter = cueJob->document().layout();
    // A4 landscape with narrow margins chosen in the dialog: margins still at least 36.
    m_runner.chosenLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                        QMarginsF(10, 10, 10, 10), QPageLayout::Point);
    // Later edits of the document never reach the job.
    stack.cues.clear();
    job->setShowsPrintPanel(true);
    job->run();
    const PrintLayout printed = cueJob->document().layout();
    QCOMPARE(printed.geometry.paper.toSize(), QSize(842, 595));
    QCOMPARE(printed.geometry.margins, QMarginsF(36, 36, 36, 36));
    // Landscape leaves 595 - 72 = 523 points of height against 720 on Letter, so the same cues
    // need more pages.
    QVERIFY(printed.pages.size() > onLetter.pages.size());
    QCOMPARE(pdfPageCount(pdfText(m_runner.pdfPath)), printed.pages.size());
}

void TestCuePrintJob::printsTheChosenRange()
{
    const CueStack stack = stackOf(QStringLiteral("Range"), 150);
    PrintConfiguration configuration;
    configuration.stackIDs = {stack.id};
    auto job = makeCuePrintOperation(configuration, {stack}, m_runner, nullptr);
    m_runner.fromPage = 2;
    m_runner.toPage = 3;
    job->setShowsPrintPanel(true);
    job->run();
    const QString text = pdfText(m_runner.pdfPath);
    QCOMPARE(pdfPageCount(text), 2);
    // The total counts the whole layout, not the two printed pages, since page numbers keep their
    // place in the full document.
    const int total = int(static_cast<CuePrintJob *>(job.get())->document().layout().pages.size());
    QVERIFY(text.contains(QStringLiteral("Page 2 of %1").arg(total)));
    QVERIFY(!text.contains(QStringLiteral("Page 1 of %1").arg(total)));
}

void TestCuePrintJob::documentViewPages()
{
    const CueStack stack = stackOf(QStringLiteral("Doc"), 150);
    PrintConfiguration configuration;
    configuration.stackIDs = {stack.id};
    int rebuilds = 0;
    // The callback rebuilds the layout for another page geometry and counts how often it is asked
    // to.
    CuePrintDocumentView view(
        rebuildPrintLayout({stack}, configuration, {QSizeF(612, 792), QMarginsF(36, 36, 36, 36)}),
        [&](const PrintLayout &, const PrintPageGeometry &geometry) {
            ++rebuilds;
            return rebuildPrintLayout({stack}, configuration, geometry);
        });
    const int pages = int(view.layout().pages.size());
    // Letter less its margins is 540 by 720, and the view stacks the pages in one column of that
    // width.
    QCOMPARE(view.frameSize(), QSizeF(540, pages * 720.0));
    // Pages count from 1 here, so page 3 starts at 2 * 720 = 1440.
    QCOMPARE(view.rectForPage(3), QRectF(0, 2 * 720, 540, 720));
    QPageLayout same(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                     QPageLayout::Point);
    // The narrow margins are raised to 36 in the passed layout itself, which then matches the
    // current geometry, so nothing is rebuilt.
    QCOMPARE(view.knowsPageRange(same), pages);
    QCOMPARE(rebuilds, 0);
    QCOMPARE(same.margins(QPageLayout::Point), QMarginsF(36, 36, 36, 36));
    QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36),
                   QPageLayout::Point);
    view.knowsPageRange(a4);
    QCOMPARE(rebuilds, 1);
    QCOMPARE(view.layout().geometry.paper.toSize(), QSize(595, 842));
}

void TestCuePrintJob::cueTallerThanAPagePrintsEveryLine()
{
    // Three padded digits make each line one distinct word, Line001 to Line120, that can be
    // counted later.
    QStringList lines;
    for (int i = 1; i <= 120; ++i)
        lines.append(QStringLiteral("Line%1").arg(i, 3, 10, QLatin1Char('0')));
    const CueStack stack = makeStack({QStringLiteral("#"), QStringLiteral("Description")},
                                     {{QStringLiteral("1"), QStringLiteral("Walk-in")},
                                      {QStringLiteral("2"), lines.join(QLatin1Char('\n'))},
                                      {QStringLiteral("3"), QStringLiteral("Afterwards")}},
                                     {}, {}, QStringLiteral("Keynote"));
    PrintConfiguration configuration;
    configuration.stackIDs = {stack.id};
    configuration.options.newPagePerStack = false;
    auto job = makeCuePrintOperation(configuration, {stack}, m_runner, nullptr);
    job->setShowsPrintPanel(true);
    job->run();
    const int pages = int(static_cast<CuePrintJob *>(job.get())->document().layout().pages.size());
    QVERIFY(pages >= 3);
    const QList<QList<PdfWord>> words = pdfWords(m_runner.pdfPath);
    QCOMPARE(words.size(), pages);
    QMap<QString, int> seen;
    // Three pages should give two marks, because the page where the cue starts has none.
    int continuedParts = 0;
    for (int p = 0; p < words.size(); ++p) {
        const QList<PdfWord> &page = words.at(p);
        // The page number line: "Page", "p", "of", "n" at the foot.
        double footTop = 1e9;
        // The bound w + 3 keeps the four-word window inside the page; footTop stays at 1e9 when no
        // match is found.
        for (int w = 0; w + 3 < page.size(); ++w) {
            if (page.at(w).text == QStringLiteral("Page")
                && page.at(w + 1).text == QString::number(p + 1)
                && page.at(w + 3).text == QString::number(pages))
                footTop = page.at(w).box.top();
        }
        QVERIFY2(footTop < 1e9, qPrintable(QStringLiteral("page %1 has no number").arg(p + 1)));
        for (const PdfWord &word : page) {
            if (word.text.startsWith(QStringLiteral("Line")))
                ++seen[word.text];
            if (word.text == QStringLiteral("(cont.)"))
                ++continuedParts;
            // Words at or below the top of the foot are skipped, the page number among them; a
            // word that starts above it must also end above it.
            if (word.box.top() < footTop)
                QVERIFY2(word.box.bottom() <= footTop,
                         qPrintable(QStringLiteral("%1 on page %2 runs into the page number")
                                        .arg(word.text)
                                        .arg(p + 1)));
        }
    }
    // A count of 0 means a line was lost at a page break, 2 that it was printed on both sides.
    for (const QString &line : std::as_const(lines))
        QVERIFY2(seen.value(line) == 1,
                 qPrintable(QStringLiteral("%1 printed %2 times").arg(line).arg(seen.value(line))));
    QCOMPARE(seen.size(), lines.size());
    // Every page the cue runs onto repeats its number with the mark.
    QCOMPARE(continuedParts, pages - 1);
    const QString text = pdfText(m_runner.pdfPath);
    QVERIFY(text.contains(QStringLiteral("Walk-in"))
            && text.contains(QStringLiteral("Afterwards")));
}

QTEST_MAIN(TestCuePrintJob)
#include "tst_CuePrintJob.moc"
