// Figures for a large show: a 5,000-cue stack of eight columns written as CSV, read back, and
// imported into a document. Reports milliseconds per run; asserts no timings.

#include "BenchmarkSize.h"
#include "exchange/CSVImportChange.h"
#include "exchange/CueCSV.h"

#include <QtTest>

namespace {

const int cueCount = benchmarkSize(5000, 300);

CueStack bigStack()
{
    CueStack stack;
    stack.name = QStringLiteral("Main");
    // The order here is the order of the values in each cue below, eight of each.
    const QStringList titles {"#", "Description", "Preset", "Video", "LX", "Audio", "Notes", "Cam"};
    for (const QString &title : titles)
        stack.columns.append(Column {QUuid::createUuid(), title, 100});
    for (int i = 0; i < cueCount; ++i) {
        Cue cue;
        // The texts hold commas, double quotes and, in cues 0, 7, 14 and so on, a line break, so
        // the writer has to quote fields and the reader has to undo it.
        cue.values = {QString::number(i + 1),
                      QStringLiteral("Walk-in, music for segment %1").arg(i),
                      QStringLiteral("Preset %1").arg(i % 40),
                      QStringLiteral("VID \"%1\"").arg(i),
                      QStringLiteral("LX %1.5").arg(i),
                      QStringLiteral("Q%1").arg(i),
                      i % 7 == 0 ? QStringLiteral("two\r\nlines") : QString(),
                      QStringLiteral("Cam %1").arg(i % 4)};
        // Padded to two digits: i = 65 gives 0:05.
        cue.timerValue = QStringLiteral("0:%1").arg(i % 60, 2, 10, QLatin1Char('0'));
        cue.isStruckThrough = i % 11 == 0;
        stack.cues.append(cue);
    }
    return stack;
}

} // namespace

class bench_CueCSV : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exportStack()
    {
        // Built before the loop, so only the writing is timed.
        const QList<CueStack> stacks {bigStack()};
        QByteArray bytes;
        QBENCHMARK
        {
            bytes = exportCueStacksCSV(stacks, true, false);
        }
        QVERIFY(bytes.size() > 0);
    }

    void readStack()
    {
        // The CSV is made once outside the loop, which leaves only the parsing in the figure.
        const QByteArray bytes = exportCueStacksCSV({bigStack()}, true, false);
        QBENCHMARK
        {
            const auto read = parseCueStacksCSV(bytes);
            QVERIFY(read && read->stacks.at(0).cues.size() == cueCount);
        }
    }

    void importStack()
    {
        const QByteArray bytes = exportCueStacksCSV({bigStack()}, true, false);
        // The document's stack has the same name as the one in the file, so the import also meets
        // a name already taken. Adding keeps both, hence the two stacks checked in the loop.
        const QList<CueStack> document {bigStack()};
        QBENCHMARK
        {
            const auto read = parseCueStacksCSV(bytes);
            const auto change = CSVImportChange::apply(
                CSVImportAction {CSVImportAction::AddStacks {}}, read->stacks, document, 0);
            QVERIFY(change && change->stacks.size() == 2);
        }
    }
};

QTEST_GUILESS_MAIN(bench_CueCSV)
#include "bench_CueCSV.moc"
