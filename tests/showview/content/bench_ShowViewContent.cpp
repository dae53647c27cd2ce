/*
 * Times the path from a grid of cell texts through CDDParser to cue matching and the cache file.
 * initTestCase builds one grid, parses it into a document and makes a list of cues; the parsing,
 * matching and cache tests read these members without changing them, so they do not depend on each
 * other's order. The two oversized cases build their own input. Each test checks its result after
 * the timed loop, so a fast but wrong answer fails.
 */
#include "BenchmarkSize.h"
#include "StdoutCapture.h"
#include "showview/content/CDDCache.h"
#include "showview/content/CDDParser.h"
#include "showview/content/CueRowMatcher.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

// Figures for a show-sized CDD: parsing 1,000 rows, lining 500 cues up with 1,000 rows, and the
// cache file's write and read; parsing 5,000 rows that each carry a 32,700-character comment no
// field reads (Excel's longest cell); and how soon matching gives up on a stack and a CDD far too
// large to align. Run a release build with -median N for steadier numbers.
class BenchShowViewContent : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void parseThousandRows();
    void parseRowsWithLongCells();
    void matchFiveHundredCuesToThousandRows();
    void matchPastTheAlignmentBound();
    void cacheWriteAndRead();

private:
    QList<QStringList> m_grid;
    CDDDocument m_document;
    QList<Cue> m_cues;
};

namespace {

// The checks below compare with these constants and not with literals, so they hold for whichever
// size benchmarkSize gives.
const int rowCount = benchmarkSize(1000, 150);
const int cueCount = benchmarkSize(500, 80);

// Texts from a vocabulary of 3,000 made-up words, so that some words are rare and some common.
QString words(QRandomGenerator &random, int count)
{
    QStringList picked;
    for (int i = 0; i < count; ++i) {
        const quint32 n = random.bounded(3000);
        // The number alone decides the word, so equal draws give equal words: 200 becomes w6x200,
        // as 200 % 97 is 6.
        picked.append(QStringLiteral("w%1x%2").arg(n % 97).arg(n));
    }
    return picked.join(QLatin1Char(' '));
}

} // namespace

void BenchShowViewContent::initTestCase()
{
    // The fixed seed gives the same texts on every run, which keeps the figures comparable.
    QRandomGenerator random(25);
    m_grid.append({QStringLiteral("Client Run of Show")});
    m_grid.append({QStringLiteral("Section"), QStringLiteral("Speaker"), QStringLiteral("Slides"),
                   QStringLiteral("Talk Track"), QStringLiteral("Production Notes"),
                   QStringLiteral("Posters"), QStringLiteral("Graphic Overlays"),
                   QStringLiteral("Broadcast Notes"), QStringLiteral("IMAG")});
    for (int r = 0; r < rowCount; ++r) {
        // Every 25th row is a segment heading with a single cell, far shorter than the header.
        // With 1,000 rows that makes 40 headings and 960 full rows.
        if (r % 25 == 0) {
            m_grid.append({QStringLiteral("Segment %1").arg(r / 25)});
            continue;
        }
        m_grid.append({words(random, 3) + QStringLiteral("\n") + words(random, 4), words(random, 2),
                       QStringLiteral("Slide %1").arg(r), words(random, 25),
                       QStringLiteral("Camera: ") + words(random, 3) + QStringLiteral("\nLights = ")
                           + words(random, 2) + QStringLiteral("\n") + words(random, 6),
                       r % 3 ? QStringLiteral("N/A") : QStringLiteral("Left:\nKeynote\nAgenda"),
                       QStringLiteral("Lower third: ") + words(random, 3), words(random, 4),
                       words(random, 2)});
    }
    m_document
        = *CDDParser::parse(m_grid, QStringLiteral("Bench"), QDateTime::currentDateTimeUtc());
    for (int c = 0; c < cueCount; ++c) {
        Cue cue;
        // Cues 7, 57, 107 and so on carry a countdown text instead of random words, and have no
        // third value.
        if (c % 50 == 7)
            cue.values = {QString::number(c), QStringLiteral("3 slides to the next segment")};
        else
            cue.values
                = {QString::number(c), words(random, 6), QStringLiteral("LX ") + words(random, 2)};
        m_cues.append(cue);
    }
}

void BenchShowViewContent::parseThousandRows()
{
    std::optional<CDDDocument> document;
    QBENCHMARK
    {
        auto parsed
            = CDDParser::parse(m_grid, QStringLiteral("Bench"), QDateTime::currentDateTimeUtc());
        if (parsed)
            document = std::move(parsed).value();
    }
    QVERIFY(document);
    // Segment headings count as items, while the title and header rows at the top of the grid do
    // not.
    QCOMPARE(document->items.size(), rowCount);
}

void BenchShowViewContent::parseRowsWithLongCells()
{
    const int rows = benchmarkSize(5000, 300);
    // 4,087 times the 8 characters of the repeated text is 32,696, and the 4 of the ending make
    // 32,700. QString shares its data implicitly, so the rows appended below refer to one buffer
    // instead of thousands of copies.
    const QString comment = QStringLiteral("Comment ").repeated(4087) + QStringLiteral("end.");
    QList<QStringList> grid {
        {QStringLiteral("Section"), QStringLiteral("Slides"), QStringLiteral("Comments")}};
    for (int r = 0; r < rows; ++r)
        grid.append({QStringLiteral("Row %1").arg(r), QString::number(r), comment});
    // A failed parse sets this to -1, which can never equal the row count.
    qsizetype items = 0;
    QBENCHMARK
    {
        const auto parsed
            = CDDParser::parse(grid, QStringLiteral("Bench"), QDateTime::currentDateTimeUtc());
        items = parsed ? parsed->items.size() : -1;
    }
    QCOMPARE(items, rows);
}

void BenchShowViewContent::matchFiveHundredCuesToThousandRows()
{
    QMap<int, qint64> lineup;
    QBENCHMARK
    {
        lineup = matchCuesToRows(m_cues, m_document.items);
    }
    // The map has one entry per cue index, so this size means that every cue found a row, the
    // countdown cues included.
    QCOMPARE(lineup.size(), cueCount);
}

void BenchShowViewContent::matchPastTheAlignmentBound()
{
    // Both pairs of sizes must lie past the matcher's bound: 30,000 by 80,000 is 2.4 billion
    // pairs, 5,000 by 4,000 still 20 million.
    const int cues = benchmarkSize(30000, 5000);
    const int rows = benchmarkSize(80000, 4000);
    QList<CDDItem> items;
    items.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        CDDItem item;
        item.id = r + 1;
        item.title = QStringLiteral("Moment %1").arg(r);
        items.append(item);
    }
    QList<Cue> stack;
    stack.reserve(cues);
    for (int c = 0; c < cues; ++c) {
        Cue cue;
        // The cue texts equal the row titles, so an empty lineup can only come from giving up on
        // the size and not from a lack of matches.
        cue.values = {QString::number(c), QStringLiteral("Moment %1").arg(c)};
        stack.append(cue);
    }
    QMap<int, qint64> lineup;
    // Has to exist before matching starts, because the last check wants the matcher to have
    // printed something when it gave up.
    StdoutCapture skipped;
    QBENCHMARK
    {
        lineup = matchCuesToRows(stack, items);
    }
    QVERIFY(lineup.isEmpty());
    QVERIFY(!skipped.finish().isEmpty());
}

void BenchShowViewContent::cacheWriteAndRead()
{
    QTemporaryDir dir;
    const QUuid stack = QUuid::createUuid();
    std::optional<CDDDocument> loaded;
    // Each pass saves before it loads under the same stack id, so the figure covers both, and the
    // load finds the file just written.
    QBENCHMARK
    {
        saveCDDCache(m_document, stack, dir.path());
        loaded = loadCDDCache(stack, dir.path());
    }
    QVERIFY(loaded);
    QCOMPARE(*loaded, m_document);
}

QTEST_GUILESS_MAIN(BenchShowViewContent)
#include "bench_ShowViewContent.moc"
