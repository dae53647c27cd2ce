/*
 * Times the print settings sheet on a long stack in two ways: creating and painting a fresh view,
 * and clicking one option in a view that is already open. Both use a fake dialog runner and a
 * UserDefaults in a new temporary folder, so no choices saved by an earlier run are read. Painting
 * is forced with repaint(), which draws before it returns and so falls inside the measured block.
 */
#include "BenchmarkSize.h"
#include "FakePrintDialogRunner.h"
#include "StackFixtures.h"
#include "platform/UserDefaults.h"
#include "printing/PrintPreviewPane.h"
#include "printing/PrintSettingsView.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds the long stack; every third row, from the first, has a "VT" text and the others leave
// that column empty.
CueStack longShow()
{
    QList<QStringList> rows;
    for (int i = 0; i < benchmarkSize(5000, 300); ++i)
        rows.append(
            {QString::number(i + 1),
             QStringLiteral("Standby lights %1, house to half as the presenter walks on").arg(i),
             i % 3 ? QString() : QStringLiteral("VT %1").arg(i % 40)});
    return makeStack({QStringLiteral("#"), QStringLiteral("Description"), QStringLiteral("Video")},
                     rows, {}, {}, QStringLiteral("Main Show"));
}

} // namespace

// The print sheet on a 5,000-cue stack: opening it builds the layout once and paints only the
// visible pages, however long the show; a later change of an option that keeps the fonts and
// the column widths answers without measuring the text again.
class BenchPrintSettingsView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void openOnFiveThousandCues();
    void optionChange_data();
    void optionChange();
};

void BenchPrintSettingsView::openOnFiveThousandCues()
{
    const CueStack stack = longShow();
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
    FakePrintDialogRunner runner;
    int pages = 0;
    // The view is built inside the block, so each run pays for its construction again; the jump to
    // the middle then makes it paint further pages.
    QBENCHMARK
    {
        PrintSettingsView view({stack}, stack.id, QStringLiteral("Show"), {}, {}, {}, defaults,
                               runner, nullptr);
        view.show();
        view.preview()->viewport()->repaint();
        pages = int(view.layout()->pages.size());
        view.preview()->verticalScrollBar()->setValue(view.preview()->verticalScrollBar()->maximum()
                                                      / 2);
        view.preview()->viewport()->repaint();
        QVERIFY(view.preview()->lastPaintedPages().size() <= 3);
    }
    qInfo("%d cues: %d pages in the preview", benchmarkSize(5000, 300), pages);
}

void BenchPrintSettingsView::optionChange_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("Start each stack on a new page") << QStringLiteral("new page");
    QTest::newRow("Highlight colors") << QStringLiteral("colors");
    QTest::newRow("Page numbers") << QStringLiteral("page numbers");
    QTest::newRow("a second stack ticked") << QStringLiteral("stacks");
}

// One click in the open sheet until the preview has repainted its pages.
void BenchPrintSettingsView::optionChange()
{
    QFETCH(QString, option);
    const CueStack stack = longShow();
    // Second stack, at index 1, for the case that ticks its box.
    const CueStack encore = makeStack({QStringLiteral("#"), QStringLiteral("Description")},
                                      {{QStringLiteral("1"), QStringLiteral("Encore walk-on")}}, {},
                                      {}, QStringLiteral("Encore"));
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
    FakePrintDialogRunner runner;
    PrintSettingsView view({stack, encore}, stack.id, QStringLiteral("Show"),
                           makeRules({QStringLiteral("VT")}), {}, {}, defaults, runner, nullptr);
    view.show();
    // Waiting here keeps the first showing of the window out of the timing.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The option's name picks the box to click; a name not listed falls through to the second
    // stack's box.
    QCheckBox *box = option == QStringLiteral("new page") ? view.newPageBox()
        : option == QStringLiteral("colors")              ? view.colorsBox()
        : option == QStringLiteral("page numbers")        ? view.pageNumbersBox()
                                                          : view.stackBox(1);
    QElapsedTimer slowest;
    qint64 worst = 0;
    // The box flips on each run, so switching on and switching off are both timed when the block
    // repeats; worst keeps the slowest click.
    QBENCHMARK
    {
        slowest.start();
        box->click();
        view.preview()->viewport()->repaint();
        worst = std::max(worst, slowest.elapsed());
    }
    // This check comes first because the next line dereferences the layout. Whatever box was
    // clicked, the long stack must stay first with all its cues.
    QVERIFY(view.layout().has_value());
    QVERIFY(view.layout()->stacks.at(0).cues.size() == stack.cues.size());
    qInfo("%d cues, %s: slowest click %lld ms", benchmarkSize(5000, 300), qPrintable(option),
          worst);
}

QTEST_MAIN(BenchPrintSettingsView)
#include "bench_PrintSettingsView.moc"
