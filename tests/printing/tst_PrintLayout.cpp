/*
 * Checks how stacks of cues are turned into printed pages, with a fake measurer whose text sizes
 * follow from simple arithmetic, so expected positions can be worked out by hand. The tests go
 * from the parts to the whole: header metrics, column widths, row heights and pagination are
 * called on their own, then buildPrintLayout runs them together. Small builders make the cues,
 * stacks and expected items, and the table-driven tests compare whole pages as nested lists. The
 * last group reads the fake's call counters to check how much measuring a build does, alone and
 * with a cache kept between builds. Tests share no state: each one makes its own measurer and
 * options.
 */
#include "FakePrintMeasurer.h"
#include "printing/PrintLayoutComputation.h"
#include "printing/PrintMeasurementCache.h"

#include <QPageLayout>
#include <QPageSize>
#include <QtTest>

// Lets a test table carry rows of cell texts as a column, since addColumn and QFETCH pass their
// values through Qt's meta-type system.
Q_DECLARE_METATYPE(QList<QStringList>)

namespace QTest {
// Gives QCOMPARE a readable form of an item, so a failed page comparison shows which stack, cue
// and position differ. Qt Test frees the returned text with delete[], which is why it must come
// from qstrdup and not point into a temporary.
template<> char *toString(const PrintItem &item)
{
    // Indexed by the numeric value of the item's kind with no range check, so the texts must stay
    // in the order of the enumerators, and a new kind needs a text here.
    static const char *kinds[] = {"title", "columnHeader", "row"};
    return qstrdup(QStringLiteral("%1(stack %2 cue %3 continued %4 y %5 h %6 lines %7-%8)")
                       .arg(QLatin1String(kinds[int(item.kind)]))
                       .arg(item.stack)
                       .arg(item.cue)
                       .arg(item.continued)
                       .arg(item.y)
                       .arg(item.height)
                       .arg(item.firstLine)
                       .arg(item.endLine)
                       .toUtf8()
                       .constData());
}
} // namespace QTest

namespace {

// Builds one cue per row of cell texts. The timers are matched by position and may be fewer than
// the rows.
QList<Cue> cuesOf(const QList<QStringList> &rows, const QStringList &timers = {})
{
    QList<Cue> cues;
    for (int i = 0; i < rows.size(); ++i) {
        Cue cue;
        cue.values = rows.at(i);
        // value() gives an empty string past the end of the list, so a test that doesn't care
        // about timers can leave them out.
        cue.timerValue = timers.value(i);
        cues.append(cue);
    }
    return cues;
}

// Makes a stack with one column and short one-line cues. The timer setting and the description
// column keep their defaults, and the expected widths in buildsWholeLayout count on the timer
// column being on.
PrintStack stackWithRows(int rows, const QString &name = QStringLiteral("Stack"))
{
    PrintStack stack;
    stack.name = name;
    stack.columns = {QStringLiteral("Description")};
    for (int i = 0; i < rows; ++i) {
        Cue cue;
        cue.values = {QStringLiteral("cue %1").arg(i)};
        stack.cues.append(cue);
    }
    return stack;
}

using Items = QList<PrintItem>;
using Pages = QList<Items>;

// Reduces the pages to their items, in the nested-list form in which the expected pages are
// written.
QList<Items> itemsOf(const QList<PrintPage> &pages)
{
    QList<Items> result;
    for (const PrintPage &page : pages)
        result.append(page.items);
    return result;
}

// The continued flag comes last here but second in PrintItem::title. A bool and a double convert
// to each other silently, so swapping them would still compile and give a wrong position.
PrintItem title(int s, double y, bool continued = false)
{
    return PrintItem::title(s, continued, y);
}
PrintItem header(int s, double y)
{
    return PrintItem::columnHeader(s, y);
}
// Expects a whole, unsplit row. Parts of a tall cue are written with PrintItem::rowPart, which
// also takes the first line and the line after the last.
PrintItem row(int s, int k, double y, double h)
{
    return PrintItem::row(s, k, y, h);
}

// Letter paper in points with half-inch margins, which leaves 612 − 72 = 540 across and 792 − 72 =
// 720 down for content.
PrintPageGeometry letter()
{
    return {QSizeF(612, 792), QMarginsF(36, 36, 36, 36)};
}

} // namespace

// Qt Test finds the private slots by name and runs each as a test. A slot whose name ends in _data
// runs first and fills the table for the test of the same name, so the two must be renamed
// together.
class TestPrintLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void freshOptions();
    void rowMetrics();
    void columnWidths_data();
    void columnWidths();
    void widthsFillTheAvailableWidth();
    void rowHeights();
    void paginates_data();
    void paginates();
    void pageBodyNeverBelowForty();
    void splitsCuesTallerThanAPage_data();
    void splitsCuesTallerThanAPage();
    void buildsWholeLayout();
    void layoutEquality();
    void noStacks();
    void measuresEachCellOnce();
    void keptMeasurementsBetweenBuilds_data();
    void keptMeasurementsBetweenBuilds();
    void geometryFromPageLayout();
};

void TestPrintLayout::freshOptions()
{
    // Taken before the options are made, so that the print time can be checked to lie between two
    // readings of the clock rather than against an exact value.
    const QDateTime before = QDateTime::currentDateTime();
    const PrintOptions options;
    QCOMPARE(options.fontSize, 11.0);
    QVERIFY(options.showColumnHeaders && options.useHighlightColors && options.showPageNumbers
            && options.showDocumentInfo && options.newPagePerStack);
    QVERIFY(options.highlightColors.isEmpty());
    QVERIFY(options.documentName.isEmpty());
    QVERIFY(options.printedAt >= before && options.printedAt <= QDateTime::currentDateTime());
}

void TestPrintLayout::rowMetrics()
{
    // Column-title font at 10 pt is 8 pt: a 9.6 line rounds up to 10; inset 3.5 each side.
    const FakePrintMeasurer fake;
    const PrintRowMetrics metrics = printRowMetrics(fake, 10);
    // The line height is that of the header row, from the smaller title font. The header row then
    // comes to 7 + 10 + 2 = 19, the figure the pagination tests add for each header.
    QCOMPARE(metrics.line, 10.0);
    QCOMPARE(metrics.headerRowHeight, 2 * 3.5 + 10 + 2);
    // Small sizes keep a 7-point title font and a 3-point inset.
    QCOMPARE(printRowMetrics(fake, 6).headerRowHeight, 2 * 3.0 + std::ceil(8.4) + 2);
    // Titles measure rounded up, plus one.
    QCOMPARE(measurePrintHeaderText(fake, QStringLiteral("TIMER"), 10), 21.0);
}

// Each row gives the inputs of one width computation and the widths expected. The names passed to
// addColumn must match those in QFETCH and QTEST, and the values must be streamed in the order of
// the columns. In the cases where the description takes the rest, it can be checked by
// subtraction: 500 − 19 = 481.
void TestPrintLayout::columnWidths_data()
{
    // At text size 10 the fake makes a cue character 5 wide and a title character 4.
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QStringList>("timers");
    QTest::addColumn<bool>("showsTimer");
    QTest::addColumn<int>("description");
    QTest::addColumn<double>("available");
    QTest::addColumn<QList<double>>("widths");
    QTest::addColumn<double>("timerWidth");

    const QString d = QStringLiteral("Description");
    QTest::newRow("ample room: the description column takes the surplus")
        << QStringList {QStringLiteral("#"), d}
        << QList<QStringList> {{QStringLiteral("1"), QStringLiteral("Hello")}} << QStringList()
        << false << 1 << 500.0 << QList<double> {19, 481} << 0.0;
    // The timer text has 8 characters of 5, so 40 plus 12 of padding is 52. Of the 448 left, the
    // number column takes 19 and the description 429.
    QTest::newRow("timer column comes off the available width first")
        << QStringList {QStringLiteral("#"), d}
        << QList<QStringList> {{QStringLiteral("1"), QStringLiteral("Hello")}}
        << QStringList {QStringLiteral("00:05:00")} << true << 1 << 500.0 << QList<double> {19, 429}
        << 52.0;
    // The text alone is 11 × 5 = 55 wide, more than the 50 available, yet the only column can take
    // no more than there is.
    QTest::newRow("single column gets everything even when squeezed")
        << QStringList {QStringLiteral("Notes")}
        << QList<QStringList> {{QStringLiteral("Hello world")}} << QStringList() << false << 0
        << 50.0 << QList<double> {50} << 0.0;
    QTest::newRow("others natural, description keeps the rest")
        << QStringList {QStringLiteral("#"), d}
        << QList<QStringList> {{QStringLiteral("1"), QStringLiteral("word ").repeated(30)}}
        << QStringList() << false << 1 << 300.0 << QList<double> {19, 281} << 0.0;
    // The word of 34 characters is 170 wide, more than the whole 150 available. The two widths
    // still have to add up to 150: 59 + 91.
    QTest::newRow("long word capped at 18%, others share in proportion")
        << QStringList {d, QStringLiteral("Code")}
        << QList<QStringList> {{QStringLiteral("Hi"), QStringLiteral("x").repeated(34)}}
        << QStringList() << false << 0 << 150.0 << QList<double> {59, 91} << 0.0;
    // The five other columns take 36 + 4 × 39 = 192, and the description gets the remaining 108.
    // The title of 20 characters would need 81 by itself, but the cap on its share keeps that
    // column at 36.
    QTest::newRow("others at minimum; a long title adds at most 22 to its minimum")
        << QStringList {d,
                        QStringLiteral("Stage Manager Column"),
                        QStringLiteral("A"),
                        QStringLiteral("B"),
                        QStringLiteral("C"),
                        QStringLiteral("E")}
        << QList<QStringList> {{QStringLiteral("word ").repeated(20), QStringLiteral("ok"),
                                QStringLiteral("aaaaa bbbb"), QStringLiteral("aaaaa bbbb"),
                                QStringLiteral("aaaaa bbbb"), QStringLiteral("aaaaa bbbb")}}
        << QStringList() << false << 0 << 300.0 << QList<double> {108, 36, 39, 39, 39, 39} << 0.0;
    // A quarter of 200 is 50, and the remaining 150 is split evenly among five equal columns. Each
    // gets 30, which is less than the 42 that a word of six characters and its padding would need.
    QTest::newRow("squeezed: description keeps a quarter")
        << QStringList {QStringLiteral("D"), QStringLiteral("A"), QStringLiteral("B"),
                        QStringLiteral("C"), QStringLiteral("E"), QStringLiteral("F")}
        << QList<QStringList> {{QStringLiteral("a b"), QStringLiteral("aaaaaa bbbbbb"),
                                QStringLiteral("aaaaaa bbbbbb"), QStringLiteral("aaaaaa bbbbbb"),
                                QStringLiteral("aaaaaa bbbbbb"), QStringLiteral("aaaaaa bbbbbb")}}
        << QStringList() << false << 0 << 200.0 << QList<double> {50, 30, 30, 30, 30, 30} << 0.0;
    // Six equal columns share 200, which is 33.33 each and 33 after flooring. The sum is 198, so
    // the loss from flooring isn't handed to another column.
    QTest::newRow("minimums exceed: scaled in proportion, floored to 0.5")
        << QStringList {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                        QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F")}
        << QList<QStringList> {QStringList(6, QStringLiteral("x").repeated(20))} << QStringList()
        << false << 0 << 200.0 << QList<double> {33, 33, 33, 33, 33, 33} << 0.0;
    // The title is 20 × 4 + 1 = 81 wide against 10 for the text \"ok\", so here the title sets the
    // width of 95. The description index is 0, which gives the surplus to the first column: 400 −
    // 95 = 305.
    QTest::newRow("a title gives its full width to the natural width")
        << QStringList {QStringLiteral("#"), QStringLiteral("Stage Manager Column")}
        << QList<QStringList> {{QStringLiteral("1"), QStringLiteral("ok")}} << QStringList()
        << false << 0 << 400.0 << QList<double> {305, 95} << 0.0;
    // Index 7 is past the two columns and counts as the last one, so the second column gets 300 −
    // 19 = 281.
    QTest::newRow("description index clamped into range")
        << QStringList {QStringLiteral("#"), QStringLiteral("Text")}
        << QList<QStringList> {{QStringLiteral("1"), QStringLiteral("Hello")}} << QStringList()
        << false << 7 << 300.0 << QList<double> {19, 281} << 0.0;
    // With no timer values to measure, the heading alone sets the timer width: 21 + 12 = 33.
    QTest::newRow("no columns, timer only")
        << QStringList() << QList<QStringList>() << QStringList() << true << 0 << 300.0
        << QList<double>() << 33.0;
    // The first cue has one value for two columns and the second has none. Missing values must
    // count as empty cells and not be read past the end of the list.
    QTest::newRow("cues without a value in a column")
        << QStringList {QStringLiteral("#"), d} << QList<QStringList> {{QStringLiteral("1")}, {}}
        << QStringList() << false << 1 << 100.0 << QList<double> {19, 81} << 0.0;
}

void TestPrintLayout::columnWidths()
{
    QFETCH(QStringList, columns);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QStringList, timers);
    QFETCH(bool, showsTimer);
    QFETCH(int, description);
    QFETCH(double, available);
    const FakePrintMeasurer fake;
    // The 10 is the text size and the 6 the padding on each side of a cell, which makes the 12 per
    // column in the expected widths.
    const PrintColumnWidths result = printColumnWidths(fake, columns, cuesOf(rows, timers),
                                                       showsTimer, description, 10, 6, available);
    QTEST(result.widths, "widths");
    QTEST(result.timerWidth, "timerWidth");
}

// Checks the rules that hold whatever the room: widths are multiples of half a point, never pass
// the available width in total, and leave only the rounding loss unused. The four widths run from
// squeezed to ample.
void TestPrintLayout::widthsFillTheAvailableWidth()
{
    const FakePrintMeasurer fake;
    const QList<Cue> cues = cuesOf(
        {{QStringLiteral("12"), QStringLiteral("A long description"), QStringLiteral("Cam 2")}});
    for (double available : {120.0, 200.0, 333.0, 800.0}) {
        const PrintColumnWidths result = printColumnWidths(
            fake, {QStringLiteral("#"), QStringLiteral("Description"), QStringLiteral("Video")},
            cues, false, 1, 10, 6, available);
        double total = 0;
        for (double width : result.widths) {
            QCOMPARE(std::floor(2 * width) / 2, width);
            total += width;
        }
        // Each width is floored to half a point, so at most 1.5 points go missing in all.
        QVERIFY2(total <= available && total > available - 1.5,
                 qPrintable(QString::number(available)));
    }
}

// A row is as high as its tallest cell: the number of lines times 12, plus 7 for the insets. The
// four cues cover a wrapped text, empty texts, a missing value and explicit line breaks.
void TestPrintLayout::rowHeights()
{
    // Cue font 10: a line is 12, the row inset 3.5 on each side.
    const FakePrintMeasurer fake;
    PrintStack stack;
    stack.columns = {QStringLiteral("#"), QStringLiteral("Description")};
    stack.cues = cuesOf({{QStringLiteral("1"), QStringLiteral("aaaa bbbb cccc")},
                         {QStringLiteral(""), QStringLiteral("")},
                         {QStringLiteral("3")},
                         {QStringLiteral("4"), QStringLiteral("one\ntwo\nthree")}});
    // The second column's text box is 50 − 12 = 38 wide: "aaaa bbbb" (45) does not fit.
    const QList<double> heights = printRowHeights(fake, stack, {20, 50}, 10);
    // The first text breaks into three lines because no two of its words fit side by side. Empty
    // and missing texts still count as one line, so those rows are 19 high and not just 7.
    QCOMPARE(heights, (QList<double> {3 * 12 + 7, 12 + 7, 12 + 7, 3 * 12 + 7}));
    // Without printed columns every row is the padding alone.
    stack.columns.clear();
    // The parentheses build a list of four sevens, one for each cue. Braces would make a list
    // holding 4 and 7.
    QCOMPARE(printRowHeights(fake, stack, {}, 10), QList<double>(4, 7));
}

// Each table row gives the row heights of every stack and the items expected on each page.
// Positions are measured from the top margin, so the limit is 300 − 72 − 19 = 209. On a first page
// the title stands at 19, the header at 19 + 26 = 45 and the first row at 45 + 19 = 64. On a
// continued page the header is at 37 and the first row at 56.
void TestPrintLayout::paginates_data()
{
    // Text size 10 on paper 300 high with 36-point margins: bands 9 + 10 each, so rows run from
    // 19 down to 209. Titles take 18 + 8, continued titles 12 + 6, header rows 19.
    QTest::addColumn<QList<QList<double>>>("heights");
    QTest::addColumn<bool>("newPagePerStack");
    QTest::addColumn<bool>("headers");
    QTest::addColumn<bool>("bands");
    QTest::addColumn<Pages>("pages");

    QTest::newRow("one stack fits") << QList<QList<double>> {{20, 20, 20}} << true << true << true
                                    << Pages {{title(0, 19), header(0, 45), row(0, 0, 64, 20),
                                               row(0, 1, 84, 20), row(0, 2, 104, 20)}};
    QTest::newRow("a new page per stack")
        << QList<QList<double>> {{20}, {20}} << true << true << true
        << Pages {{title(0, 19), header(0, 45), row(0, 0, 64, 20)},
                  {title(1, 19), header(1, 45), row(1, 0, 64, 20)}};
    // The first stack ends at 84 and the next title stands at 100, so the gap between stacks is
    // 16.
    QTest::newRow("stacks run on with a gap")
        << QList<QList<double>> {{20}, {20}} << false << true << true
        << Pages {{title(0, 19), header(0, 45), row(0, 0, 64, 20), title(1, 100), header(1, 126),
                   row(1, 0, 145, 20)}};
    // The first stack ends at 164. Gap, title, header and first row would bring the second to 164
    // + 16 + 26 + 19 + 50 = 275, past 209, so its title moves along with the row instead of being
    // left alone at the foot of the page.
    QTest::newRow("a stack that would not fit its first row starts a page")
        << QList<QList<double>> {{100}, {50}} << false << true << true
        << Pages {{title(0, 19), header(0, 45), row(0, 0, 64, 100)},
                  {title(1, 19), header(1, 45), row(1, 0, 64, 50)}};
    // Two rows end at 164 and a third would reach 214, past 209. The new page starts with the
    // shorter continued title, so its first row is at 56 and not 64.
    QTest::newRow("overflow repeats the title and header")
        << QList<QList<double>> {{50, 50, 50, 50}} << true << true << true
        << Pages {{title(0, 19), header(0, 45), row(0, 0, 64, 50), row(0, 1, 114, 50)},
                  {title(0, 19, true), header(0, 37), row(0, 2, 56, 50), row(0, 3, 106, 50)}};
    // Without a header the first row moves up to 45, and the second ends at 205, still within 209.
    // On the continued page the row follows the title directly, at 37.
    QTest::newRow("overflow without headers")
        << QList<QList<double>> {{80, 80, 80}} << true << false << true
        << Pages {{title(0, 19), row(0, 0, 45, 80), row(0, 1, 125, 80)},
                  {title(0, 19, true), row(0, 2, 37, 80)}};
    // The row doesn't fit under the first title, so it moves to a fresh page, where it is placed
    // although it runs to 556. Accepting it there is what ends the search for room, since no later
    // page would offer more. The next row then needs a page of its own.
    QTest::newRow("a row taller than a page is placed anyway")
        << QList<QList<double>> {{500, 20}} << true << true << true
        << Pages {{title(0, 19), header(0, 45)},
                  {title(0, 19, true), header(0, 37), row(0, 0, 56, 500)},
                  {title(0, 19, true), header(0, 37), row(0, 1, 56, 20)}};
    // 64 + 145 is exactly 209. The limit itself is still allowed, and a new page is started only
    // when another row needs it.
    QTest::newRow("a row ending on the limit stays and leaves no empty page")
        << QList<QList<double>> {{145}} << true << true << true
        << Pages {{title(0, 19), header(0, 45), row(0, 0, 64, 145)}};
    QTest::newRow("without bands the page starts at the top")
        << QList<QList<double>> {{20}} << true << true << false
        << Pages {{title(0, 0), header(0, 26), row(0, 0, 45, 20)}};
    // The second stack's title, header and first row fit below the first stack only without
    // the gap between stacks (136 + 26 + 19 + 20 = 201); with it (217) they start a page.
    QTest::newRow("the gap between stacks counts in the first-row check")
        << QList<QList<double>> {{72}, {20}} << false << true << true
        << Pages {{title(0, 19), header(0, 45), row(0, 0, 64, 72)},
                  {title(1, 19), header(1, 45), row(1, 0, 64, 20)}};
    // The empty stack prints its title and header and ends at 64, so the next title stands at 80
    // after the usual gap of 16.
    QTest::newRow("a stack without cues still prints its title")
        << QList<QList<double>> {{}, {20}} << false << true << true
        << Pages {{title(0, 19), header(0, 45), title(1, 80), header(1, 106), row(1, 0, 125, 20)}};
}

void TestPrintLayout::paginates()
{
    QFETCH(QList<QList<double>>, heights);
    QFETCH(bool, newPagePerStack);
    QFETCH(bool, headers);
    QFETCH(bool, bands);
    QList<PrintStack> stacks;
    // Pagination reads the heights by stack and cue, so each stack needs as many cues as it has
    // heights.
    for (const QList<double> &h : heights)
        stacks.append(stackWithRows(int(h.size())));
    PrintOptions options;
    options.newPagePerStack = newPagePerStack;
    options.showColumnHeaders = headers;
    options.showDocumentInfo = bands;
    options.showPageNumbers = bands;
    const FakePrintMeasurer fake;
    // The positions follow from the text size of 10 passed here; options.fontSize keeps its
    // default of 11. The last three arguments are the paper height and the margins above and
    // below.
    QTEST(itemsOf(paginatePrintRows(fake, stacks, heights, {}, options, 10, 300, 36, 36)), "pages");
}

void TestPrintLayout::pageBodyNeverBelowForty()
{
    // 100 − 72 − 38 leaves −10 for rows; it counts as 40, so rows of 30 go one per page.
    const FakePrintMeasurer fake;
    PrintOptions options;
    options.showColumnHeaders = false;
    const QList<PrintPage> pages
        = paginatePrintRows(fake, {stackWithRows(3)}, {{30, 30, 30}}, {}, options, 10, 100, 36, 36);
    // The limit is 19 + 40 = 59. The first row would end at 45 + 30 = 75, so the first page keeps
    // only the title. Under a continued title a row ends at 67, also past the limit, but it is
    // placed because it is the first on its page.
    QCOMPARE(itemsOf(pages),
             (Pages {{title(0, 19)},
                     {title(0, 19, true), row(0, 0, 37, 30)},
                     {title(0, 19, true), row(0, 1, 37, 30)},
                     {title(0, 19, true), row(0, 2, 37, 30)}}));
}

void TestPrintLayout::splitsCuesTallerThanAPage_data()
{
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<double>("paperHeight");
    QTest::addColumn<bool>("headers");
    QTest::addColumn<int>("pages");
    // The tall cue puts 9 lines on the first page, below the short cue. The other 111 go 12 to a
    // page, which takes 10 more pages and makes 11.
    QTest::newRow("number and description")
        << QStringList {QStringLiteral("#"), QStringLiteral("Description")} << 300.0 << true << 11;
    QTest::newRow("description alone")
        << QStringList {QStringLiteral("Description")} << 300.0 << true << 11;
    // Not one line fits below the repeated title and headings: one line a page, and an end.
    QTest::newRow("paper too short for a line")
        << QStringList {QStringLiteral("#"), QStringLiteral("Description")} << 60.0 << true << 123;
}

// Checks the splitting of a cue too tall for a page, first by rules that hold for every table row
// and then, for the first one, item by item.
void TestPrintLayout::splitsCuesTallerThanAPage()
{
    QFETCH(QStringList, columns);
    QFETCH(double, paperHeight);
    QFETCH(bool, headers);
    QFETCH(int, pages);
    // Text size 10 on paper 300 high: rows run from 19 down to 209, a line is 12, a row's
    // padding 7. The cue of 120 lines is 1447 high, the room under a repeated title 153.
    QStringList lines;
    for (int i = 1; i <= 120; ++i)
        lines.append(QStringLiteral("line %1").arg(i));
    const bool number = columns.size() > 1;
    // Drops the number when there is only one column, so that the tall text lands in the
    // description column in both shapes of the table.
    const auto cells = [&](const QString &n, const QString &text) {
        return number ? QStringList {n, text} : QStringList {text};
    };
    PrintStack stack;
    stack.columns = columns;
    stack.descriptionColumn = number ? 1 : 0;
    stack.cues = cuesOf({cells(QStringLiteral("1"), QStringLiteral("short")),
                         cells(QStringLiteral("2"), lines.join(QLatin1Char('\n'))),
                         cells(QStringLiteral("3"), QStringLiteral("after"))});
    PrintOptions options;
    options.fontSize = 10;
    options.showColumnHeaders = headers;
    const FakePrintMeasurer fake;
    const PrintPageGeometry paper {QSizeF(300, paperHeight), QMarginsF(36, 36, 36, 36)};
    const PrintLayout layout = buildPrintLayout({stack}, options, paper, fake);
    QCOMPARE(layout.pages.size(), pages);
    // The lowest point a row may reach, from the same minimum body of 40 as in pagination: 190 +
    // 19 = 209 for the tall paper.
    const double limit = std::max(paperHeight - 72 - 38, 40.0) + 19;
    // Every line of the tall cue once, in order, in parts that never pass the page's body.
    int next = 0;
    for (int p = 0; p < layout.pages.size(); ++p) {
        for (const PrintItem &item : layout.pages.at(p).items) {
            if (item.kind != PrintItem::Kind::row)
                continue;
            // On the short paper even a single line passes the limit, since one line has to be
            // placed on each page for the split to come to an end.
            if (paperHeight >= 300)
                QVERIFY2(item.y + item.height <= limit, qPrintable(QString::number(p)));
            if (item.cue != 1) {
                QVERIFY(item.isWholeRow());
                continue;
            }
            // Each part must begin where the previous one stopped, so a lost, repeated or
            // reordered line fails here. The end line is exclusive, and a negative one means the
            // part runs to the end of the cue. A part must hold at least one line.
            QCOMPARE(item.firstLine, next);
            QVERIFY(item.endLine < 0 || item.endLine > item.firstLine);
            next = item.endLine < 0 ? 120 : item.endLine;
            // A part after the first opens a page, under the repeated title and headings.
            if (item.firstLine > 0)
                QCOMPARE(item.y, 19.0 + 18 + (headers ? 19 : 0));
        }
    }
    // Catches a split that stops early: the checks in the loop would pass even if the last parts
    // were missing.
    QCOMPARE(next, 120);
    if (number && paperHeight >= 300) {
        // It starts where it stands, under the first cue; its number column is widened to
        // hold "2 (cont.)" on one line.
        QCOMPARE(layout.widths.first(), (QList<double> {59, 136}));
        // The short cue ends at 83, which leaves 126 above the limit. Less 7 of padding that holds
        // 9 lines of 12, so the part is 9 × 12 + 7 = 115 high.
        QCOMPARE(layout.pages.first().items,
                 (Items {title(0, 19), header(0, 45), row(0, 0, 64, 19),
                         PrintItem::rowPart(0, 1, 83, 115, 0, 9)}));
        QCOMPARE(
            layout.pages.at(1).items,
            (Items {title(0, 19, true), header(0, 37), PrintItem::rowPart(0, 1, 56, 151, 9, 21)}));
        // Nine full pages after the first bring the count to 9 + 9 × 12 = 117, so three lines are
        // left: 3 × 12 + 7 = 43. The next cue follows on the same page at 56 + 43 = 99.
        QCOMPARE(layout.pages.last().items,
                 (Items {title(0, 19, true), header(0, 37),
                         PrintItem::rowPart(0, 1, 56, 43, 117, -1), row(0, 2, 99, 19)}));
    }
}

// Checks that the finished layout carries its inputs along with the computed widths, heights and
// pages, one entry per stack. Only the second stack has its timer off, so the two get different
// column widths.
void TestPrintLayout::buildsWholeLayout()
{
    const FakePrintMeasurer fake;
    PrintStack first = stackWithRows(2, QStringLiteral("First"));
    PrintStack second = stackWithRows(1, QStringLiteral("Second"));
    second.showsTimer = false;
    PrintOptions options;
    options.fontSize = 10;
    const PrintLayout layout = buildPrintLayout({first, second}, options, letter(), fake);
    QCOMPARE(layout.stacks, (QList<PrintStack> {first, second}));
    QCOMPARE(layout.options, options);
    QCOMPARE(layout.geometry, letter());
    QCOMPARE(layout.widths.size(), 2);
    // The content width 540 less the timer column (21 + 12) goes to the one column.
    QCOMPARE(layout.timerWidths, (QList<double> {33, 0}));
    QCOMPARE(layout.widths, (QList<QList<double>> {{507}, {540}}));
    QCOMPARE(layout.rowHeights, (QList<QList<double>> {{19, 19}, {19}}));
    // Both stacks would fit on one page. There are two because a new page per stack is the
    // default.
    QCOMPARE(layout.pages.size(), 2);
}

void TestPrintLayout::layoutEquality()
{
    const FakePrintMeasurer fake;
    const PrintOptions options;
    const PrintLayout a = buildPrintLayout({stackWithRows(3)}, options, letter(), fake);
    // Built from the same options object on purpose. Fresh options would carry their own print
    // time, and as the next check shows, one millisecond is enough to make two layouts differ.
    PrintLayout same = buildPrintLayout(a.stacks, options, letter(), fake);
    QVERIFY(same == a);
    PrintOptions later = options;
    later.printedAt = options.printedAt.addMSecs(1);
    QVERIFY(!(buildPrintLayout(a.stacks, later, letter(), fake) == a));
    PrintPageGeometry a4 = letter();
    a4.paper = QSizeF(595, 842);
    QVERIFY(!(buildPrintLayout(a.stacks, options, a4, fake) == a));
}

// Printing nothing still gives one page, without items, so code that takes the first page has one
// to take.
void TestPrintLayout::noStacks()
{
    const FakePrintMeasurer fake;
    const PrintLayout layout = buildPrintLayout({}, PrintOptions(), letter(), fake);
    QCOMPARE(layout.pages.size(), 1);
    QVERIFY(layout.pages.first().items.isEmpty());
    QVERIFY(layout.widths.isEmpty() && layout.timerWidths.isEmpty() && layout.rowHeights.isEmpty());
}

// Uses a plain measurer without a cache, so the low counts must come from buildPrintLayout itself
// not measuring the same text twice within one build.
void TestPrintLayout::measuresEachCellOnce()
{
    FakePrintMeasurer fake;
    PrintStack stack;
    stack.columns = {QStringLiteral("#"), QStringLiteral("Description"), QStringLiteral("Video")};
    const QString wraps = QStringLiteral("Walk in music fades out as the house lights go down to "
                                         "half and the presenter takes the stage from the left");
    for (int i = 0; i < 200; ++i) {
        Cue cue;
        // The long text goes to cues 0, 50, 100 and 150. The video cell is one of five texts on
        // odd cues and empty on even ones, so the distinct texts are 200 + 2 + 5 = 207.
        cue.values
            = {QString::number(i), i % 50 ? QStringLiteral("Walk in music fades out") : wraps,
               i % 2 ? QStringLiteral("VT %1").arg(i % 5) : QString()};
        cue.timerValue = QStringLiteral("0:30");
        stack.cues.append(cue);
    }
    buildPrintLayout({stack}, PrintOptions(), letter(), fake);
    // Only the text too wide for its column is laid out, once for its four cues.
    QCOMPARE(fake.wrapCalls, 1);
    // Each distinct text's width once: 207 cells, the timer, the words not already a cell, the
    // titles and "TIMER".
    const int words = 5 + 17 + 1;
    QVERIFY2(fake.widthCalls <= 207 + 1 + words + 4, qPrintable(QString::number(fake.widthCalls)));
}

// Names a change made between two builds and says whether it may cause new measuring. Options that
// only move or hide items must reuse what is kept; a change to text size or to the room for the
// columns must not.
void TestPrintLayout::keptMeasurementsBetweenBuilds_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("measuresAgain");
    QTest::newRow("nothing") << QString() << false;
    QTest::newRow("a new page per stack") << QStringLiteral("new page") << false;
    QTest::newRow("page numbers and file name") << QStringLiteral("bands") << false;
    QTest::newRow("column headings") << QStringLiteral("headers") << false;
    QTest::newRow("highlight colours") << QStringLiteral("colours") << false;
    QTest::newRow("a stack left out") << QStringLiteral("stacks") << false;
    QTest::newRow("the timer column") << QStringLiteral("timer") << true;
    QTest::newRow("text size") << QStringLiteral("size") << true;
    QTest::newRow("narrower paper") << QStringLiteral("paper") << true;
}

// Builds once through a cache, makes the change, and builds again through the same cache. The
// result must equal a layout computed from scratch, and the fake's counters tell whether any text
// was measured anew.
void TestPrintLayout::keptMeasurementsBetweenBuilds()
{
    QFETCH(QString, change);
    QFETCH(bool, measuresAgain);
    QStringList lines;
    for (int i = 1; i <= 60; ++i)
        lines.append(QStringLiteral("line %1 of the tall cue").arg(i));
    PrintStack first;
    first.name = QStringLiteral("Main");
    first.columns = {QStringLiteral("#"), QStringLiteral("Description"), QStringLiteral("Video")};
    first.descriptionColumn = 1;
    for (int i = 0; i < 40; ++i) {
        first.cues += cuesOf({{QString::number(i),
                               i == 7 ? lines.join(QLatin1Char('\n'))
                                      : QStringLiteral("Standby lights %1 and sound").arg(i),
                               i % 3 ? QString() : QStringLiteral("VT %1").arg(i)}},
                             {QStringLiteral("0:%1").arg(i)});
    }
    const PrintStack second = stackWithRows(12, QStringLiteral("Encore"));
    QList<PrintStack> stacks {first, second};
    PrintOptions options;
    // Turned off at first so that the \"new page\" case really changes something.
    options.newPagePerStack = false;
    PrintPageGeometry paper = letter();

    FakePrintMeasurer kept;
    // The cache passes on to this fake only what it doesn't hold yet, so the counters show what
    // was missing. The comparison layouts use a fresh fake each and leave these counts alone.
    PrintMeasurementCache cache(kept);
    const PrintLayout before = buildPrintLayout(stacks, options, paper, cache);
    QCOMPARE(before, buildPrintLayout(stacks, options, paper, FakePrintMeasurer()));
    // Recorded after the first build, so that only the measuring of the second one shows up as a
    // difference. The \"nothing\" case matches no branch below and builds the same layout twice.
    const int widthCalls = kept.widthCalls;
    const int wrapCalls = kept.wrapCalls;
    if (change == QStringLiteral("new page"))
        options.newPagePerStack = true;
    else if (change == QStringLiteral("bands"))
        options.showPageNumbers = options.showDocumentInfo = false;
    else if (change == QStringLiteral("headers"))
        options.showColumnHeaders = false;
    else if (change == QStringLiteral("colours"))
        options.useHighlightColors = false;
    else if (change == QStringLiteral("stacks"))
        stacks.removeLast();
    else if (change == QStringLiteral("timer"))
        stacks.first().showsTimer = false;
    else if (change == QStringLiteral("size"))
        options.fontSize = 13;
    else if (change == QStringLiteral("paper"))
        paper.paper.setWidth(500);
    const PrintLayout after = buildPrintLayout(stacks, options, paper, cache);
    // The pages of a layout computed whole, however the measurements were come by.
    QCOMPARE(after, buildPrintLayout(stacks, options, paper, FakePrintMeasurer()));
    // Makes sure the stacks are long enough to spread over several pages; with a single page the
    // comparisons would say little about page breaks.
    QVERIFY(before.pages.size() > 2);
    if (!measuresAgain) {
        QCOMPARE(kept.widthCalls, widthCalls);
        QCOMPARE(kept.wrapCalls, wrapCalls);
    } else {
        // The two counts are added because a change may need new widths, new line breaks or both.
        QVERIFY(kept.widthCalls + kept.wrapCalls > widthCalls + wrapCalls);
    }
}

// Left and right margins of 10 and 20 come out as 36, while 50 and 40, already larger, are kept.
// The content is then 792 − 72 = 720 wide and 612 − 90 = 522 high.
void TestPrintLayout::geometryFromPageLayout()
{
    const QPageLayout narrow(QPageSize(QPageSize::Letter), QPageLayout::Landscape,
                             QMarginsF(10, 50, 20, 40), QPageLayout::Point);
    const PrintPageGeometry geometry = PrintPageGeometry::fromPageLayout(narrow);
    QCOMPARE(geometry.paper, QSizeF(792, 612));
    QCOMPARE(geometry.margins, QMarginsF(36, 50, 36, 40));
    QCOMPARE(geometry.contentWidth(), 720.0);
    QCOMPARE(geometry.contentHeight(), 522.0);
}

// Starts a QCoreApplication without any GUI, so the layout code tested here has to work without a
// QGuiApplication. The moc output is included after this because the class with Q_OBJECT is
// declared in a source file.
QTEST_GUILESS_MAIN(TestPrintLayout)
#include "tst_PrintLayout.moc"
