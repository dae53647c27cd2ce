/*
 * Checks printed cue sheets in two ways: by painting a page into an image and counting pixels of
 * given colours, and by writing a whole layout to a PDF and searching the text extracted from it.
 * A test typically builds stacks and a PrintConfiguration, turns them into a PrintLayout for a
 * page geometry, and hands that layout to the drawing code, so layout and drawing are exercised
 * together. The tests keep no state between them; the default locale, which is process-wide, is
 * put back by the test that changes it. The PDF checks depend on pdftotext being installed.
 */
#include "PdfPages.h"
#include "StackFixtures.h"
#include "model/ShowFileCodec.h"
#include "printing/PrintConfiguration.h"
#include "printing/PrintFontMeasurer.h"
#include "printing/PrintLayoutComputation.h"
#include "printing/PrintMeasurementCache.h"
#include "printing/PrintPageDrawing.h"

#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Sizes are in points, 72 to the inch: 8.5 by 11 inches with half-inch margins, which leaves 540
// by 720 points for content.
const PrintPageGeometry letter {QSizeF(612, 792), QMarginsF(36, 36, 36, 36)};

HighlightColorSetting rule(const QString &keyword, const QColor &color)
{
    HighlightColorSetting setting;
    setting.keyword = keyword;
    setting.color = color;
    return setting;
}

// Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted, green
// counting most. White gives 1 and black 0; extended-range channels above 1 give more than 1,
// which the twelve-step case relies on.
double luminance(const QColor &color)
{
    const auto linear = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF())
        + 0.0722 * linear(color.blueF());
}

// WCAG contrast ratio with white as the lighter colour, hence the fixed 1.05 (1 + 0.05) on top.
// Black gives 21 and white 1; a ratio of 3 is reached once the luminance falls to 0.30.
double contrastOnWhite(const QColor &color)
{
    return 1.05 / (luminance(color) + 0.05);
}

// The page drawn on white at the given pixels per point.
QImage renderPage(const PrintLayout &layout, int page, double scale)
{
    // The page size comes from the layout's own geometry, so a landscape layout gives a landscape
    // image. Letter at scale 3 becomes 1836 by 2376 pixels.
    const PrintPageGeometry &g = layout.geometry;
    QImage image(QSize(int(g.paper.width() * scale), int(g.paper.height() * scale)),
                 QImage::Format_ARGB32);
    // Makes the image's resolution agree with the scale: 72 points to the inch and 0.0254 metres
    // to the inch, so scale 3 means 216 dots per inch. It is set before the painter opens on the
    // image.
    image.setDotsPerMeterX(int(72 * scale / 0.0254));
    image.setDotsPerMeterY(int(72 * scale / 0.0254));
    // A new QImage holds undefined pixels, so without this fill the colour counts would read
    // leftovers.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    // The content origin is the top left corner inside the margins. rowRect adds the same margins
    // to an item's position, so the two must change together or the pixel checks look in the wrong
    // place.
    drawPrintPage(painter, page, layout, g.margins.left(), g.margins.top());
    return image;
}

// Pixels within the rectangle (in points) that are close to the colour.
int pixelsNear(const QImage &image, const QRectF &points, double scale, const QColor &color)
{
    int count = 0;
    // Converts points to pixels and clips to the image, so pixelColor is never asked for a
    // position outside it. An empty rectangle leaves bottom above top and the count stays 0.
    const QRect pixels = QRectF(points.topLeft() * scale, points.size() * scale)
                             .toRect()
                             .intersected(image.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Allows 6 steps of 255 on each channel for rounding. Blended edge pixels mostly fall
            // outside this, so the count reflects solid strokes rather than the whole outline of
            // the text.
            if (std::abs(c.red() - color.red()) <= 6 && std::abs(c.green() - color.green()) <= 6
                && std::abs(c.blue() - color.blue()) <= 6)
                ++count;
        }
    }
    return count;
}

// Finds the first row item with this cue index on the page and gives its area in page points,
// across the full content width. The index alone is compared, not the stack, so it suits layouts
// of a single stack. Without such a row the result is empty and pixelsNear counts 0 in it, so a
// check for zero pixels means something only beside one that finds ink in the same row.
QRectF rowRect(const PrintLayout &layout, int page, int cue)
{
    for (const PrintItem &item : layout.pages.at(page).items) {
        if (item.kind == PrintItem::Kind::row && item.cue == cue)
            return QRectF(layout.geometry.margins.left(), layout.geometry.margins.top() + item.y,
                          layout.geometry.contentWidth(), item.height);
    }
    return {};
}

} // namespace

// Qt Test runs the private slots in the order declared here; a slot ending in _data only supplies
// rows to the slot it is named after. A new test must be declared in this section to run at all.
class TestPrintPageDrawing : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void highlightColor_data();
    void highlightColor();
    void highlightForCue();
    void drawsRowColours();
    void pageOutsideLayoutDrawsNothing();
    void bandsOffDrawOnlyItems();
    void pdfHoldsThePage();
    void twoStackPdf();
    void sampleShowPrints();
    void printTimeWithoutSeconds_data();
    void printTimeWithoutSeconds();
    void keptMeasurementsGiveTheSamePages();
};

// A steps value of 0 does not mean that no darkening happens; it means that the result must reach
// 3:1, however many passes that takes. White, for example, needs five: 0.88 to the fourth is about
// 0.60, a contrast near 2.9, and the fifth pass gives 0.53 and about 3.6. A value above 0 states
// the exact number of passes and expects the result to stay below 3:1.
void TestPrintPageDrawing::highlightColor_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("steps");
    QTest::newRow("pure yellow darkens") << QColor(255, 255, 0) << 0;
    QTest::newRow("pure green darkens") << QColor(0, 255, 0) << 0;
    QTest::newRow("white darkens") << QColor(255, 255, 255) << 0;
    QTest::newRow("black stays") << QColor(0, 0, 0) << 0;
    QTest::newRow("dark blue stays") << QColor(0, 0, 139) << 0;
    // Already at about 3.5:1 on white, so this bright colour must come through unchanged.
    QTest::newRow("standard red") << QColor(255, 59, 48) << 0;
    // Brighter than sRGB white (extended range): still short of 3:1 after the 12 steps.
    QTest::newRow("stops after twelve steps") << QColor::fromRgbF(20, 20, 20) << 12;
}

void TestPrintPageDrawing::highlightColor()
{
    QFETCH(QColor, color);
    QFETCH(int, steps);
    const QColor paper = printHighlightColor(color);
    // The expected colour: 12% darker per pass while under 3:1, at most 12 passes.
    QColor expected = color.toExtendedRgb();
    // Counted apart from the loop index so that it outlives the loop; it tells a stop at the limit
    // from a stop at 3:1.
    int taken = 0;
    for (int i = 0; i < 12 && contrastOnWhite(expected) < 3; ++i, ++taken) {
        expected = QColor::fromRgbF(expected.redF() * 0.88, expected.greenF() * 0.88,
                                    expected.blueF() * 0.88);
    }
    // For the channel value 20, twelve passes leave 20 × 0.216, about 4.3, which is still brighter
    // than white. This proves that the limit ends the darkening, not the contrast.
    if (steps > 0) {
        QCOMPARE(taken, steps);
        QVERIFY(contrastOnWhite(paper) < 3);
    } else {
        QVERIFY(contrastOnWhite(paper) >= 3);
    }
    // Compared as fractions, because one 8-bit step is about 0.004 and would hide a small
    // difference in the factor or in the number of passes.
    QVERIFY(std::abs(paper.redF() - expected.redF()) < 1e-4);
    QVERIFY(std::abs(paper.greenF() - expected.greenF()) < 1e-4);
    QVERIFY(std::abs(paper.blueF() - expected.blueF()) < 1e-4);
    // A colour that has enough contrast from the start must keep its exact 8-bit value, with no
    // drift from the conversion to extended range.
    if (contrastOnWhite(color.toExtendedRgb()) >= 3)
        QCOMPARE(paper.rgb(), color.rgb());
}

void TestPrintPageDrawing::highlightForCue()
{
    // Both VIDEO and demo match the cue below. Its first value matches the later rule, so a search
    // that went by values before rules would return dark red instead of blue.
    const QList<HighlightColorSetting> rules {rule(QString(), Qt::black),
                                              rule(QStringLiteral("VIDEO"), Qt::blue),
                                              rule(QStringLiteral("demo"), Qt::darkRed)};
    Cue cue;
    cue.values = {QStringLiteral("Demo"), QStringLiteral("roll video")};
    cue.timerValue = QStringLiteral("demo");
    // The first matching rule in rule order wins, in any letter case; empty keywords never.
    QCOMPARE(printHighlightColorForCue(cue, rules), std::optional<QColor>(QColor(Qt::blue)));
    // timerValue still holds "demo" from above, so a result here could only come from searching
    // the timer.
    cue.values = {QStringLiteral("lights")};
    // The timer text is not searched.
    QCOMPARE(printHighlightColorForCue(cue, rules), std::nullopt);
    cue.values = {QStringLiteral("yellow thing")};
    const QList<HighlightColorSetting> yellow {rule(QStringLiteral("yellow"), Qt::yellow)};
    // The rule's colour is darkened for paper before it is returned. Comparing rgb() leaves out
    // the colour spec, which QColor's own equality takes into account.
    QCOMPARE(printHighlightColorForCue(cue, yellow)->rgb(),
             printHighlightColor(QColor(Qt::yellow)).rgb());
}

void TestPrintPageDrawing::drawsRowColours()
{
    // All three rows start with wide capitals so that there are enough solid pixels to count. The
    // last argument strikes through the cue at index 1, which carries the same keyword as cue 0.
    const CueStack stack = makeStack({QStringLiteral("#"), QStringLiteral("Description")},
                                     {{QStringLiteral("1"), QStringLiteral("MMMMMMMM yellow")},
                                      {QStringLiteral("2"), QStringLiteral("MMMMMMMM yellow")},
                                      {QStringLiteral("3"), QStringLiteral("MMMMMMMM plain")}},
                                     {1});
    PrintConfiguration configuration;
    configuration.stackIDs = {stack.id};
    configuration.options.fontSize = 14;
    configuration.options.highlightColors = {rule(QStringLiteral("yellow"), QColor(255, 255, 0))};
    const PrintLayout layout = rebuildPrintLayout({stack}, configuration, letter);
    const double scale = 3;
    const QImage image = renderPage(layout, 0, scale);
    // Yellow needs four passes to reach 3:1, so the colour sought is about (153, 153, 0). Pure
    // yellow on the page would not be counted.
    const QColor darkYellow = printHighlightColor(QColor(255, 255, 0)).toRgb();
    const QColor labelGrey = QColor::fromRgbF(0.42f, 0.42f, 0.42f);
    const QColor ink = QColor::fromRgbF(0.08f, 0.08f, 0.08f);
    // The highlighted cue in darkened yellow, the struck-through one in grey though it
    // matches, the plain one in ink.
    QVERIFY(pixelsNear(image, rowRect(layout, 0, 0), scale, darkYellow) > 50);
    // The zero counts for cues 1 and 2 each stand beside a count above 50 in the same row, which
    // shows that the row was found and drawn.
    QCOMPARE(pixelsNear(image, rowRect(layout, 0, 1), scale, darkYellow), 0);
    QVERIFY(pixelsNear(image, rowRect(layout, 0, 1), scale, labelGrey) > 50);
    QVERIFY(pixelsNear(image, rowRect(layout, 0, 2), scale, ink) > 50);
    QCOMPARE(pixelsNear(image, rowRect(layout, 0, 2), scale, darkYellow), 0);
    // The strike-through line crosses the whole text: a long grey run on one pixel row.
    const QRectF struck = rowRect(layout, 0, 1);
    int longestRun = 0;
    for (int y = int(struck.top() * scale); y < int(struck.bottom() * scale); ++y) {
        int run = 0;
        for (int x = int(struck.left() * scale); x < int(struck.right() * scale); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Only red is compared, with room for blended pixels: 87 to 127 around the grey's 107.
            // White (255), ink (20) and the dark yellow (153) all fall outside and start the run
            // again.
            run = std::abs(c.red() - labelGrey.red()) <= 20 ? run + 1 : 0;
            longestRun = std::max(longestRun, run);
        }
    }
    // 40 points are 120 pixels at this scale. A single glyph at font size 14 is much narrower, so
    // only a line drawn across several letters gives such a run.
    QVERIFY2(longestRun > 40 * scale, qPrintable(QString::number(longestRun)));

    // Colours off: the matching cue prints in ink.
    configuration.options.useHighlightColors = false;
    const PrintLayout plain = rebuildPrintLayout({stack}, configuration, letter);
    QCOMPARE(pixelsNear(renderPage(plain, 0, scale), rowRect(plain, 0, 0), scale, darkYellow), 0);
}

// Page indexes start at 0, and an index outside the layout must be ignored rather than read from
// the page list. Both sides of the range are tried.
void TestPrintPageDrawing::pageOutsideLayoutDrawsNothing()
{
    const PrintLayout layout = buildPrintLayout({}, PrintOptions(), letter);
    QImage blank(QSize(100, 100), QImage::Format_ARGB32);
    blank.fill(Qt::white);
    // QImage shares its data until one copy is written to, so this copy stays white whatever the
    // painter does to the other.
    const QImage before = blank;
    QPainter painter(&blank);
    drawPrintPage(painter, 1, layout, 0, 0);
    drawPrintPage(painter, -1, layout, 0, 0);
    // The painter must be finished before the image is compared, since it may still hold the image
    // open for drawing.
    painter.end();
    QCOMPARE(blank, before);
}

void TestPrintPageDrawing::bandsOffDrawOnlyItems()
{
    const CueStack stack
        = makeStack({QStringLiteral("Description")}, {{QStringLiteral("Only cue")}});
    PrintConfiguration configuration;
    configuration.stackIDs = {stack.id};
    // A name is set although the band is off, so that its absence from the PDF comes from the flag
    // and not from a missing name.
    configuration.options.documentName = QStringLiteral("Gala Night");
    configuration.options.showDocumentInfo = false;
    configuration.options.showPageNumbers = false;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bands.pdf"));
    QVERIFY(writeLayoutPdf(rebuildPrintLayout({stack}, configuration, letter), path));
    const QString text = pdfText(path);
    // Comes before the negative checks on purpose: if no text could be extracted, they would all
    // pass on an empty string.
    QVERIFY2(text.contains(QStringLiteral("Only cue")), "pdftotext (poppler-utils) is needed");
    QVERIFY(!text.contains(QStringLiteral("Gala Night")));
    QVERIFY(!text.contains(QStringLiteral("Printed")));
    QVERIFY(!text.contains(QStringLiteral("Page 1")));
}

void TestPrintPageDrawing::pdfHoldsThePage()
{
    QStringList timers;
    QList<QStringList> rows;
    // Eighty rows on 720 points of height would leave 9 points each, and these descriptions also
    // wrap, so the stack runs onto a second page. The "Page 2" and "continued" checks depend on
    // that. A single timer value is enough to test the timer column.
    for (int i = 0; i < 80; ++i) {
        rows.append({QString::number(i + 1),
                     QStringLiteral("Cue %1 fades the house lights to half while the walk-in "
                                    "music plays on under the announcement")
                         .arg(i + 1)});
        timers.append(i == 0 ? QStringLiteral("01:30") : QString());
    }
    // The line break in the name is there to show that a title is joined into one line when
    // printed.
    const CueStack stack = makeStack({QStringLiteral("#"), QStringLiteral("Description")}, rows, {},
                                     timers, QStringLiteral("Act\nOne"));
    PrintConfiguration configuration;
    configuration.stackIDs = {stack.id};
    configuration.options.documentName = QStringLiteral("Gala Night");
    configuration.options.printedAt = QDateTime(QDate(2026, 3, 14), QTime(19, 30));
    const PrintLayout layout = rebuildPrintLayout({stack}, configuration, letter);
    QVERIFY(layout.pages.size() >= 2);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    QVERIFY(writeLayoutPdf(layout, path));
    const QString text = pdfText(path);
    QCOMPARE(pdfPageCount(text), layout.pages.size());
    QVERIFY(text.contains(QStringLiteral("Gala Night")));
    QVERIFY(text.contains(QStringLiteral("Printed ")
                          + formatPrintDate(configuration.options.printedAt)));
    QVERIFY(text.contains(QStringLiteral("Page 1 of %1").arg(layout.pages.size())));
    QVERIFY(text.contains(QStringLiteral("Page 2 of %1").arg(layout.pages.size())));
    // The title on one line, the column titles in capitals, the timer heading and value.
    QVERIFY(text.contains(QStringLiteral("Act One")));
    // Spaces are removed before searching, so a column title is found even if the extracted text
    // has gaps between its letters.
    QVERIFY(QString(text).remove(QLatin1Char(' ')).contains(QStringLiteral("DESCRIPTION")));
    QVERIFY(QString(text).remove(QLatin1Char(' ')).contains(QStringLiteral("TIMER")));
    QVERIFY(text.contains(QStringLiteral("01:30")));
    QVERIFY(text.contains(QStringLiteral("continued")));
    // The long description wraps inside its column.
    QVERIFY(text.contains(QStringLiteral("Cue 80 fades")));
    QVERIFY(!text.contains(QStringLiteral("walk-in music plays on under the announcement")));
}

// Two stacks follow each other without a forced page break. Their rows are identical, so only the
// titles can show that both were printed.
void TestPrintPageDrawing::twoStackPdf()
{
    QList<QStringList> rows;
    for (int i = 0; i < 30; ++i)
        rows.append({QString::number(i + 1), QStringLiteral("Standby cue %1").arg(i + 1)});
    const CueStack first = makeStack({QStringLiteral("#"), QStringLiteral("Description")}, rows, {},
                                     {}, QStringLiteral("Opening Sequence"));
    const CueStack second = makeStack({QStringLiteral("#"), QStringLiteral("Description")}, rows,
                                      {}, {}, QStringLiteral("Awards Segment"));
    PrintConfiguration configuration;
    configuration.stackIDs = {first.id, second.id};
    configuration.options.newPagePerStack = false;
    const PrintLayout layout = rebuildPrintLayout({first, second}, configuration, letter);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two.pdf"));
    QVERIFY(writeLayoutPdf(layout, path));
    const QString text = pdfText(path);
    QCOMPARE(pdfPageCount(text), layout.pages.size());
    QVERIFY(text.contains(QStringLiteral("Opening Sequence")));
    QVERIFY(text.contains(QStringLiteral("Awards Segment")));
}

void TestPrintPageDrawing::sampleShowPrints()
{
    // The path is built from the source directory given at compile time, so the test reads the
    // show in the source tree and not an installed copy.
    QFile file(QStringLiteral(BREVANT_SOURCE_DIR "/src/document/resources/SampleShow.cuestack"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const auto decoded = ShowFileCodec::decode(file.readAll());
    QVERIFY(decoded.ok());
    const QList<CueStack> stacks = decoded.value().cueStacks;
    QVERIFY(!stacks.isEmpty());
    PrintConfiguration configuration;
    for (const CueStack &stack : stacks)
        configuration.stackIDs.insert(stack.id);
    configuration.options.highlightColors = HighlightColorSetting::defaultRules();
    configuration.options.documentName = QStringLiteral("Sample Show");
    // Both orientations use the same stacks and settings; only the paper is turned, which changes
    // the content area from 540 by 720 points to 720 by 540.
    for (PrintOrientation orientation : allPrintOrientations()) {
        const PrintPageGeometry geometry = orientation == PrintOrientation::portrait
            ? letter
            : PrintPageGeometry {QSizeF(792, 612), letter.margins};
        const PrintLayout layout = rebuildPrintLayout(stacks, configuration, geometry);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sample.pdf"));
        QVERIFY(writeLayoutPdf(layout, path));
        // White space is collapsed here and in the stack names below, so a title broken over two
        // lines still matches. The page count is taken from the text as extracted, because
        // simplified() also turns line breaks and form feeds into spaces.
        const QString text = pdfText(path).simplified();
        QCOMPARE(pdfPageCount(pdfText(path)), layout.pages.size());
        for (const CueStack &stack : stacks)
            QVERIFY2(text.contains(stack.name.simplified()), qPrintable(stack.name));
    }
    // Stacks running on one after the other: every title has its first cue under it.
    configuration.options.newPagePerStack = false;
    const PrintLayout runOn = rebuildPrintLayout(stacks, configuration, letter);
    for (const PrintPage &page : runOn.pages) {
        for (int i = 0; i < page.items.size(); ++i) {
            const PrintItem &item = page.items.at(i);
            // Titles repeated at the top of a later page and stacks without cues are passed over,
            // as neither promises a first cue below it.
            if (item.kind != PrintItem::Kind::title || item.continued
                || runOn.stacks.at(item.stack).cues.isEmpty())
                continue;
            // Searches from the title to the end of its own page. A title left at the foot of a
            // page with its cues starting on the next one finds no row and fails.
            const bool hasRow = std::any_of(
                page.items.begin() + i, page.items.end(), [&](const PrintItem &other) {
                    return other.kind == PrintItem::Kind::row && other.stack == item.stack;
                });
            QVERIFY2(hasRow, qPrintable(runOn.stacks.at(item.stack).name));
        }
    }
}

// The times are fragments looked for with contains(), so the date or a mark such as AM around them
// does not matter. Separator and leading zero vary by locale.
void TestPrintPageDrawing::printTimeWithoutSeconds_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("time");
    // Qt's short time of the C locale carries seconds; no locale's short time does on paper.
    QTest::newRow("C") << QStringLiteral("C") << QStringLiteral("08:07");
    QTest::newRow("en_US") << QStringLiteral("en_US") << QStringLiteral("8:07");
    QTest::newRow("en_GB") << QStringLiteral("en_GB") << QStringLiteral("08:07");
    QTest::newRow("de_DE") << QStringLiteral("de_DE") << QStringLiteral("08:07");
    QTest::newRow("fi_FI") << QStringLiteral("fi_FI") << QStringLiteral("8.07");
    QTest::newRow("ja_JP") << QStringLiteral("ja_JP") << QStringLiteral("8:07");
}

void TestPrintPageDrawing::printTimeWithoutSeconds()
{
    QFETCH(QString, locale);
    QFETCH(QString, time);
    // A QLocale built without arguments copies the current default, so it has to be taken before
    // setDefault. The guard restores it even when a check fails, since a failed QVERIFY returns
    // from the function at once.
    const QLocale previous;
    QLocale::setDefault(QLocale(locale));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(previous); });
    const CueStack stack = makeStack({QStringLiteral("Description")}, {{QStringLiteral("Walk")}});
    PrintConfiguration configuration;
    configuration.stackIDs = {stack.id};
    // The seconds are 58 because that number occurs nowhere else in the date, the time or the
    // printed sheet; finding it can only mean that seconds were shown.
    configuration.options.printedAt = QDateTime(QDate(2026, 12, 19), QTime(8, 7, 58));
    const QString shown = formatPrintDate(configuration.options.printedAt);
    QVERIFY2(shown.contains(time), qPrintable(shown));
    QVERIFY2(!shown.contains(QStringLiteral("58")), qPrintable(shown));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("time.pdf"));
    QVERIFY(writeLayoutPdf(rebuildPrintLayout({stack}, configuration, letter), path));
    const QString text = pdfText(path);
    QVERIFY2(text.contains(QStringLiteral("Printed ")), "pdftotext (poppler-utils) is needed");
    QVERIFY2(text.contains(time), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("58")), qPrintable(text));
}

// A layout made from kept measurements must equal one measured afresh after each change of
// settings. Measurements reused for the wrong font size, width or set of columns would show up as
// a difference.
void TestPrintPageDrawing::keptMeasurementsGiveTheSamePages()
{
    QFile file(QStringLiteral(BREVANT_SOURCE_DIR "/src/document/resources/SampleShow.cuestack"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<CueStack> stacks = ShowFileCodec::decode(file.readAll()).value().cueStacks;
    PrintConfiguration configuration;
    for (const CueStack &stack : stacks)
        configuration.stackIDs.insert(stack.id);
    configuration.options.highlightColors = HighlightColorSetting::defaultRules();
    // One sheet's changes one after the other through the same measurements, each compared
    // with the layout computed whole with the real fonts.
    const PrintFontMeasurer fonts;
    const PrintMeasurementCache kept(fonts);
    const PrintPageGeometry landscape {QSizeF(792, 612), letter.margins};
    // Each change edits the configuration and geometry left by the one before. After the sixth,
    // for instance, the sheet is back on upright letter paper at size 11 without the first stack,
    // but stacks still run on without page breaks. Reordering the list changes what the later
    // steps test.
    const QList<std::function<void(PrintConfiguration &, PrintPageGeometry &)>> changes {
        [](PrintConfiguration &, PrintPageGeometry &) {},
        [](PrintConfiguration &c, PrintPageGeometry &) { c.options.newPagePerStack = false; },
        [](PrintConfiguration &c, PrintPageGeometry &) { c.options.fontSize = 14; },
        [&](PrintConfiguration &, PrintPageGeometry &g) { g = landscape; },
        [&](PrintConfiguration &c, PrintPageGeometry &) { c.hiddenTimers.insert(stacks.at(0).id); },
        [&](PrintConfiguration &c, PrintPageGeometry &g) {
            c.options.fontSize = 11;
            g = letter;
            c.stackIDs.remove(stacks.at(0).id);
        },
        [](PrintConfiguration &c, PrintPageGeometry &) { c.options.showColumnHeaders = false; },
    };
    PrintPageGeometry geometry = letter;
    for (int i = 0; i < changes.size(); ++i) {
        changes.at(i)(configuration, geometry);
        const PrintLayout layout = rebuildPrintLayout(stacks, configuration, geometry, kept);
        // The step number is the failure message, which tells which change in the list broke the
        // match.
        QVERIFY2(layout == rebuildPrintLayout(stacks, configuration, geometry),
                 qPrintable(QString::number(i)));
        // Equal layouts should also draw alike; the first page is compared pixel by pixel at one
        // pixel per point.
        QCOMPARE(renderPage(layout, 0, 1),
                 renderPage(rebuildPrintLayout(stacks, configuration, geometry), 0, 1));
    }
    // Shows that measurements were really collected; with an empty cache the comparisons above
    // would say nothing about reuse.
    QVERIFY(kept.size() > 0);
}

// Measuring fonts and painting text need a GUI application object, which this macro creates when
// Qt Gui or Widgets is linked. The moc include below is needed because the Q_OBJECT class is
// defined in a source file.
QTEST_MAIN(TestPrintPageDrawing)
#include "tst_PrintPageDrawing.moc"
