/*
 * Times buildPrintLayout on one long stack. The stack is filled once outside the measured block
 * with a fixed mix of long, two-line and empty values, so the timing covers the layout alone; the
 * page count of the last run is kept for the report and a final check.
 */
#include "BenchmarkSize.h"
#include "printing/PrintLayoutComputation.h"

#include <QtTest>

// The layout of a long show: 5,000 cues in four columns with real fonts, as the print sheet
// builds it after every change of its choices.
class BenchPrintLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void layoutOfFiveThousandCues();
};

void BenchPrintLayout::layoutOfFiveThousandCues()
{
    PrintStack stack;
    stack.name = QStringLiteral("Main Show");
    stack.columns = {QStringLiteral("#"), QStringLiteral("Description"), QStringLiteral("Video"),
                     QStringLiteral("Notes")};
    stack.descriptionColumn = 1;
    for (int i = 0; i < benchmarkSize(5000, 300); ++i) {
        Cue cue;
        cue.values = {QString::number(i + 1),
                      QStringLiteral("Standby lights %1, house to half as the presenter walks "
                                     "to the lectern%2")
                          .arg(i)
                          .arg(i % 7 == 0 ? QStringLiteral("\nthen GO sound") : QString()),
                      i % 3 == 0 ? QStringLiteral("VT %1 roll on cue").arg(i % 40) : QString(),
                      i % 5 == 0 ? QStringLiteral("Check mic %1").arg(i % 12) : QString()};
        // Every tenth cue gets a time, its minutes padded to two digits: index 70 gives 70 % 60 =
        // 10, so "00:10:00".
        cue.timerValue = i % 10 == 0
            ? QStringLiteral("00:%1:00").arg(i % 60, 2, 10, QLatin1Char('0'))
            : QString();
        stack.cues.append(cue);
    }
    // Letter paper in points; the 36-point margins leave 540 by 720 for content.
    const PrintPageGeometry letter {QSizeF(612, 792), QMarginsF(36, 36, 36, 36)};
    const PrintOptions options;
    int pages = 0;
    QBENCHMARK
    {
        pages = int(buildPrintLayout({stack}, options, letter).pages.size());
    }
    qInfo("%d cues: %d pages", benchmarkSize(5000, 300), pages);
    QVERIFY(pages > 1);
}

QTEST_MAIN(BenchPrintLayout)
#include "bench_PrintLayout.moc"
