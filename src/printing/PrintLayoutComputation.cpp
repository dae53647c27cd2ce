/*
 * Turns cue stacks, options and a page geometry into a finished layout in three steps: column
 * widths, row heights for those widths, then pages filled from the top. buildPrintLayout takes the
 * first two steps stack by stack and paginates once all stacks are measured, because each step
 * needs the result of the one before. The steps share one measurement cache, which each finds
 * again through Measurements. PageBands gives the builder and the paginator the same vertical
 * limits, so both judge by the same room whether a cue must be split.
 */
#include "printing/PrintLayoutComputation.h"

#include "printing/PrintFontMeasurer.h"
#include "printing/PrintMeasurementCache.h"
#include "stacks/JumpGroups.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The two floors keep the column width and the page body positive on tiny paper or beside a wide
// timer column. The shares and the threshold are fractions of the width left after the timer.
constexpr double minimumAvailableWidth = 40;
constexpr double minimumPageBody = 40;
constexpr double headerWordCap = 22;
constexpr double minimumWidthShare = 0.18;
constexpr double descriptionShare = 0.4;
constexpr double squeezeThreshold = 0.75;
constexpr double descriptionFloor = 0.25;
constexpr double titleGap = 8;
constexpr double continuedTitleGap = 6;
constexpr double bandGap = 10;

// Cells and words repeat across cues and builds: each distinct one is measured once, through
// the caller's cache when it gives one.
class Measurements
{
public:
    // A measurer that is already a cache is used directly, so what is measured here stays
    // available to the caller's next step. Any other measurer is wrapped in a local cache that
    // lasts only as long as this object.
    explicit Measurements(const PrintTextMeasurer &measurer)
        : m_cache(dynamic_cast<const PrintMeasurementCache *>(&measurer))
    {
        if (!m_cache)
            m_cache = &m_local.emplace(measurer);
    }

    const PrintMeasurementCache &operator*() const { return *m_cache; }
    const PrintMeasurementCache *operator->() const { return m_cache; }

private:
    std::optional<PrintMeasurementCache> m_local;
    const PrintMeasurementCache *m_cache = nullptr;
};

// A height of 12.3 counts as 13, so a block built from it is never shorter than its text.
double lineOf(const PrintTextMeasurer &measurer, PrintFont font, double fontSize)
{
    return std::ceil(measurer.lineHeight(font, fontSize));
}

} // namespace

PrintRowMetrics printRowMetrics(const PrintTextMeasurer &measurer, double fontSize)
{
    const double line = lineOf(measurer, PrintFont::columnTitle, fontSize);
    // The row holds one title line, an inset above and below it, and 2 points more.
    return {2 * printRowInset(fontSize) + line + 2, line};
}

double measurePrintHeaderText(const PrintTextMeasurer &measurer, const QString &text,
                              double fontSize)
{
    // Rounding up and adding a point leaves slack around the title: 54.2 becomes 56.
    return std::ceil(measurer.textWidth(PrintFont::columnTitle, fontSize, text)) + 1;
}

PrintColumnWidths printColumnWidths(const PrintTextMeasurer &textMeasurer,
                                    const QStringList &columns, const QList<Cue> &cues,
                                    bool showsTimer, int descriptionColumn, double fontSize,
                                    double cellInset, double available)
{
    const Measurements measurer(textMeasurer);
    PrintColumnWidths result;
    if (showsTimer) {
        double largest = 0;
        for (const Cue &cue : cues) {
            largest = std::max(
                largest,
                std::ceil(measurer->textWidth(PrintFont::timer, fontSize, cue.timerValue)));
        }
        // The heading sets a floor, so the timer column stays readable when its values are short
        // or there are no cues. Only this width gets the inset on both sides; the plain text
        // widths above do not include it.
        result.timerWidth
            = std::max(measurePrintHeaderText(*measurer, QStringLiteral("TIMER"), fontSize),
                       largest)
            + 2 * cellInset;
    }
    const int count = int(columns.size());
    // Without columns only the timer width is returned. The code below relies on at least one
    // column, both for clamping the description index and for dividing by the minimum total.
    if (count == 0)
        return result;

    const double avail = std::max(available - result.timerWidth, minimumAvailableWidth);
    QList<double> natural(count), minimum(count);
    for (int i = 0; i < count; ++i) {
        const double header = measurePrintHeaderText(*measurer, columns.at(i).toUpper(), fontSize);
        double nat = header;
        // A long title adds at most 22 points to the minimum, so the widest word in the cells
        // usually decides how far a column may shrink.
        double min = std::min(header, headerWordCap);
        for (const Cue &cue : cues) {
            // A cue may carry fewer values than there are columns; the missing ones have no say in
            // the width.
            if (i >= cue.values.size())
                continue;
            const QString &value = cue.values.at(i);
            if (value.isEmpty())
                continue;
            nat = std::max(nat, std::ceil(measurer->textWidth(PrintFont::cue, fontSize, value)));
            min = std::max(min, measurer->widestWord(PrintFont::cue, fontSize, value));
        }
        nat += 2 * cellInset + 2;
        // No minimum exceeds 18% of the width. At 500 points the cap is 90, so up to five columns
        // fit at their minimum, while six at the cap would need 540 and end in the last branch
        // below.
        min = std::min(min + 2 * cellInset + 2, minimumWidthShare * avail);
        // Natural is never below minimum, so the interpolation further down never shrinks a column
        // under its minimum.
        natural[i] = std::max(nat, min);
        minimum[i] = min;
    }

    // An index out of range falls back to the first or last column, so some column always absorbs
    // the leftover width.
    const int d = std::clamp(descriptionColumn, 0, count - 1);
    double naturalTotal = 0, minimumTotal = 0;
    for (int i = 0; i < count; ++i) {
        naturalTotal += natural.at(i);
        minimumTotal += minimum.at(i);
    }

    QList<double> widths(count);
    // Everything fits at its natural width and the description takes the surplus: with naturals of
    // 60 and 200 in 500 points, the description being the second, the widths are 60 and 440.
    if (avail >= naturalTotal) {
        widths = natural;
        widths[d] += avail - naturalTotal;
    } else if (avail >= minimumTotal) {
        // The description is promised up to 40% of the width, but no more than it naturally needs
        // and no less than its minimum. With 500 points and a natural width of 900 it reserves
        // 200, leaving 300 for the others.
        const double reserve
            = std::max(minimum.at(d), std::min(descriptionShare * avail, natural.at(d)));
        const double rest = avail - reserve;
        double otherNatural = 0, otherMinimum = 0;
        for (int i = 0; i < count; ++i) {
            if (i == d)
                continue;
            otherNatural += natural.at(i);
            otherMinimum += minimum.at(i);
        }
        if (count == 1) {
            widths[d] = avail;
        } else if (rest >= otherNatural) {
            // The others get their natural width and the description takes what is left, which is
            // at least its reserve. The loop fills the description's entry too, and the next line
            // overwrites it.
            for (int i = 0; i < count; ++i)
                widths[i] = natural.at(i);
            widths[d] = avail - otherNatural;
        } else if (rest >= otherMinimum) {
            // The others move from minimum towards natural by the same fraction. With totals of
            // 200 and 400 and a rest of 300, each lands halfway. Holding the divisor at 1 or more
            // avoids dividing by a tiny difference.
            const double spread = std::max(otherNatural - otherMinimum, 1.0);
            for (int i = 0; i < count; ++i) {
                widths[i] = minimum.at(i)
                    + (natural.at(i) - minimum.at(i)) * (rest - otherMinimum) / spread;
            }
            widths[d] = reserve;
        } else if (otherMinimum <= squeezeThreshold * avail) {
            // The reserve cannot be kept, but the others' minimums leave the description at least
            // a quarter. In 500 points, minimums of 340 leave it 160.
            for (int i = 0; i < count; ++i)
                widths[i] = minimum.at(i);
            widths[d] = avail - otherMinimum;
        } else {
            // The others' minimums alone would crowd out the description, so it takes a quarter
            // and they shrink in proportion. In 500 points, five others at 80 total 400; the
            // description gets 125 and each of them 375 / 5 = 75.
            widths[d] = std::max(minimum.at(d), descriptionFloor * avail);
            const double remaining = std::max(avail - widths.at(d), 0.0);
            for (int i = 0; i < count; ++i) {
                if (i == d)
                    continue;
                widths[i] = otherMinimum > 1 ? minimum.at(i) * remaining / otherMinimum
                                             : minimum.at(i) * remaining;
            }
        }
    } else {
        // Even the minimums do not fit, so every column shrinks by the same factor: seven at 90 in
        // 500 points become about 71.4 each.
        for (int i = 0; i < count; ++i)
            widths[i] = minimum.at(i) * avail / minimumTotal;
    }
    // Rounding down to half points, so 71.4 becomes 71, keeps the sum from growing past the width
    // shared out above. The small remainder stays unused.
    for (double &width : widths)
        width = std::floor(2 * width) / 2;
    result.widths = widths;
    return result;
}

QList<double> printRowHeights(const PrintTextMeasurer &textMeasurer, const PrintStack &stack,
                              const QList<double> &widths, double fontSize)
{
    const Measurements measurer(textMeasurer);
    const double pad2 = 2 * printRowInset(fontSize);
    // An empty cell counts as one line, so a row whose cells are all empty keeps the height of a
    // line of text.
    const double emptyLine = std::ceil(measurer->lineHeight(PrintFont::cue, fontSize)
                                       + measurer->leading(PrintFont::cue, fontSize));
    QList<double> heights;
    heights.reserve(stack.cues.size());
    for (const Cue &cue : stack.cues) {
        double tallest = 0;
        for (int i = 0; i < widths.size(); ++i) {
            // A value the cue lacks reads as an empty string and is treated like an empty cell.
            const QString text = cue.values.value(i);
            const double h = text.isEmpty()
                ? emptyLine
                : std::ceil(measurer->wrappedTextHeight(PrintFont::cue, fontSize, text,
                                                        std::max(widths.at(i) - 12, 1.0)));
            tallest = std::max(tallest, h);
        }
        // The tallest cell sets the row's height, with the inset added above and below. Without
        // columns only the insets remain.
        heights.append(std::ceil(tallest + pad2));
    }
    return heights;
}

int printNumberColumn(const PrintStack &stack)
{
    const int count = int(stack.columns.size());
    if (count < 2)
        return -1;
    // The index is clamped as in printColumnWidths, so both agree on which column is the
    // description. With three columns, an index of 2 gives column 0 as the number column, while 0
    // or −1 gives none.
    return std::clamp(stack.descriptionColumn, 0, count - 1) == 0 ? -1 : 0;
}

QString printContinuedNumber(const QString &number)
{
    QString text = printLayoutText(number);
    text.replace(QChar::LineSeparator, QLatin1Char(' '));
    // Trimming drops the leading space when the number is empty, leaving just "(cont.)".
    return (text + QStringLiteral(" (cont.)")).trimmed();
}

namespace {

// The vertical plan of every page.
struct PageBands
{
    PageBands(const PrintTextMeasurer &measurer, const PrintOptions &options, double fontSize,
              double paperHeight, double topMargin, double bottomMargin)
    {
        const double smallLine = lineOf(measurer, PrintFont::band, fontSize);
        headBand = options.showDocumentInfo ? smallLine + bandGap : 0;
        const double footBand = options.showPageNumbers ? smallLine + bandGap : 0;
        // With 842 points of paper, margins of 36 and bands of 22 at head and foot, the body is
        // 842 − 72 − 44 = 726 and the limit 22 + 726 = 748. The top margin is not part of the
        // limit, since y starts below it.
        body = std::max(paperHeight - topMargin - bottomMargin - headBand - footBand,
                        minimumPageBody);
        limit = headBand + body;
        header
            = options.showColumnHeaders ? printRowMetrics(measurer, fontSize).headerRowHeight : 0;
        titleBlock = lineOf(measurer, PrintFont::stackTitle, fontSize) + titleGap;
        continuedBlock = lineOf(measurer, PrintFont::repeatedTitle, fontSize) + continuedTitleGap;
        // This matches the space under the repeated title and header that continuePage places. A
        // row taller than this cannot be helped by moving it whole to the next page.
        continuedRoom = limit - (headBand + continuedBlock + header);
    }

    double headBand = 0;
    double body = 0;
    double limit = 0; // no row ends below it
    double header = 0;
    double titleBlock = 0;
    double continuedBlock = 0;
    double continuedRoom = 0; // the room for rows on a page a stack runs onto
};

// The lines of one cue's cells as wrapped in their columns, for a cue split over pages.
struct RowLines
{
    QList<QList<double>> tops; // per cell, the top of each line and, last, the bottom
    int count = 0; // the most lines of any cell
    int numberColumn = -1;
    double continuedNumber = 0; // the height of the repeated number and " (cont.)"

    // The height of lines [first, end) of every cell, the repeated number included after the
    // first part.
    double span(int first, int end) const
    {
        double tallest = 0;
        for (int c = 0; c < tops.size(); ++c) {
            const QList<double> &t = tops.at(c);
            const int n = int(t.size()) - 1;
            // The repeated number appears only once the number's own lines are used up; a number
            // that still has lines left continues with those instead.
            if (c == numberColumn && first > 0 && n <= first) {
                tallest = std::max(tallest, continuedNumber);
                continue;
            }
            tallest = std::max(tallest, t.at(std::min(end, n)) - t.at(std::min(first, n)));
        }
        return tallest;
    }
};

RowLines rowLines(const PrintTextMeasurer &measurer, const PrintStack &stack, int cue,
                  const QList<double> &widths, double fontSize)
{
    RowLines lines;
    lines.numberColumn = printNumberColumn(stack);
    const Cue &c = stack.cues.at(cue);
    for (int i = 0; i < widths.size(); ++i) {
        const QString text = c.values.value(i);
        const double box = std::max(widths.at(i) - 2 * printCellInset, 1.0);
        // The leading 0 gives even an empty cell one entry, so span can index it and counts zero
        // lines.
        QList<double> tops {0};
        if (!text.isEmpty()) {
            for (double h : measurer.wrappedLineHeights(PrintFont::cue, fontSize, text, box))
                tops.append(tops.last() + h);
        }
        lines.count = std::max(lines.count, int(tops.size()) - 1);
        if (i == lines.numberColumn) {
            lines.continuedNumber = measurer.wrappedTextHeight(PrintFont::cue, fontSize,
                                                               printContinuedNumber(text), box);
        }
        lines.tops.append(tops);
    }
    return lines;
}

} // namespace

QList<PrintPage> paginatePrintRows(const PrintTextMeasurer &measurer,
                                   const QList<PrintStack> &stacks,
                                   const QList<QList<double>> &rowHeights,
                                   const QList<QList<double>> &widths, const PrintOptions &options,
                                   double fontSize, double paperHeight, double topMargin,
                                   double bottomMargin)
{
    const PageBands bands(measurer, options, fontSize, paperHeight, topMargin, bottomMargin);
    const double headBand = bands.headBand;
    const double body = bands.body;
    const double limit = bands.limit;
    const double header = bands.header;
    const double titleBlock = bands.titleBlock;
    const double continuedBlock = bands.continuedBlock;
    const double continuedRoom = bands.continuedRoom;
    const double pad2 = 2 * printRowInset(fontSize);

    // There is a page from the start, so even a sheet without stacks has one to draw.
    QList<PrintPage> pages(1);
    if (stacks.isEmpty())
        return pages;
    double y = headBand;
    for (int s = 0; s < stacks.size(); ++s) {
        const QList<double> heights = rowHeights.value(s);
        // A cue without a computed height is not placed, and missing heights for a stack leave it
        // with its title alone.
        const int cueCount = std::min(int(stacks.at(s).cues.size()), int(heights.size()));
        const double firstRow = cueCount > 0 ? heights.at(0) : 0;
        // Opens a page for the rest of the current stack and leaves y at its first free row. It
        // captures s and y by reference, so callers must read y again afterwards.
        const auto continuePage = [&] {
            pages.append(PrintPage());
            pages.last().items.append(PrintItem::title(s, true, headBand));
            y = headBand + continuedBlock;
            if (header > 0) {
                pages.last().items.append(PrintItem::columnHeader(s, y));
                y += header;
            }
        };
        // The first stack starts on the empty first page, with neither a gap nor a page break
        // before it, even when each stack gets a new page.
        if (!pages.last().items.isEmpty()) {
            // The gap counts: a title never stands at the foot of a page without its first cue.
            const double gap = 1.6 * fontSize;
            // At font size 11 the gap is 17.6. From y = 600, a title of 28, a header of 20 and a
            // first cue of 90 reach 755.6; with a limit of 748 the stack moves to a new page. A
            // first cue taller than a page counts only as the room below the title.
            if (options.newPagePerStack
                || y + gap + titleBlock + header + std::min(body - titleBlock - header, firstRow)
                    > limit) {
                pages.append(PrintPage());
                y = headBand;
            } else {
                y += gap;
            }
        }
        pages.last().items.append(PrintItem::title(s, false, y));
        y += titleBlock;
        if (header > 0) {
            pages.last().items.append(PrintItem::columnHeader(s, y));
            y += header;
        }
        for (int k = 0; k < cueCount; ++k) {
            const double h = heights.at(k);
            if (y + h <= limit) {
                pages.last().items.append(PrintItem::row(s, k, y, h));
                y += h;
                continue;
            }
            // Lines are measured only for a row too tall for a continued page. Any other row
            // leaves the count at 0 and moves on whole.
            const RowLines lines = h > continuedRoom
                ? rowLines(measurer, stacks.at(s), k, widths.value(s), fontSize)
                : RowLines();
            if (lines.count < 2) {
                // It fits a fresh page, or no line break can help it.
                continuePage();
                pages.last().items.append(PrintItem::row(s, k, y, h));
                y += h;
                continue;
            }
            // Taller than a page: it runs on over as many pages as it needs, split between
            // lines, never past the foot of a page.
            int first = 0;
            bool freshPage = false;
            while (first < lines.count) {
                // Takes as many lines as fit, testing one more each time. With 40 points left,
                // insets totalling 8 and lines of 14, two lines need 36 and fit, while three need
                // 50 and do not.
                int end = first;
                while (end < lines.count
                       && y + std::ceil(pad2 + lines.span(first, end + 1)) <= limit)
                    ++end;
                if (end == first) {
                    // A fresh page is tried once before a line is forced. The flag stops the loop
                    // from opening pages forever when a single line is taller than the room.
                    if (!freshPage) {
                        continuePage();
                        freshPage = true;
                        continue;
                    }
                    // Not one line fits even a fresh page: it goes on regardless.
                    end = first + 1;
                }
                const double partHeight = std::ceil(pad2 + lines.span(first, end));
                // The last part stores −1 as its end, so it runs to the final line of the cells.
                pages.last().items.append(
                    PrintItem::rowPart(s, k, y, partHeight, first, end == lines.count ? -1 : end));
                y += partHeight;
                first = end;
                // A new page is opened only while lines remain, so the next cue can follow
                // directly below the last part.
                if (first < lines.count) {
                    continuePage();
                    freshPage = true;
                }
            }
        }
    }
    if (pages.size() >= 2 && pages.last().items.isEmpty())
        pages.removeLast();
    return pages;
}

PrintLayout buildPrintLayout(const QList<PrintStack> &stacks, const PrintOptions &options,
                             const PrintPageGeometry &geometry,
                             const PrintTextMeasurer &textMeasurer)
{
    // One cache serves all stacks and steps, so the second width pass and the pagination reuse
    // earlier measurements.
    const Measurements measurements(textMeasurer);
    const PrintMeasurementCache &measurer = *measurements;
    PrintLayout layout;
    layout.stacks = stacks;
    layout.options = options;
    layout.geometry = geometry;
    const double contentWidth = geometry.contentWidth();
    // The room for a continued page is needed before pagination. It comes from the same inputs
    // that paginatePrintRows is given below, so the two agree.
    const PageBands bands(measurer, options, options.fontSize, geometry.paper.height(),
                          geometry.margins.top(), geometry.margins.bottom());
    for (const PrintStack &stack : stacks) {
        PrintColumnWidths columns = printColumnWidths(
            measurer, stack.columns, stack.cues, stack.showsTimer, stack.descriptionColumn,
            options.fontSize, printCellInset, contentWidth);
        QList<double> heights = printRowHeights(measurer, stack, columns.widths, options.fontSize);
        // A cue taller than a page repeats its number with " (cont.)" on every page it runs
        // onto: the number column is made wide enough to show that mark unbroken.
        const int number = printNumberColumn(stack);
        QList<Cue> marked;
        for (int k = 0; number >= 0 && k < heights.size(); ++k) {
            if (heights.at(k) > bands.continuedRoom) {
                Cue mark;
                // One value is enough, because a number column is always column 0. The width pass
                // skips the columns for which this cue has no value.
                mark.values = {printContinuedNumber(stack.cues.at(k).values.value(number))};
                marked.append(mark);
            }
        }
        if (!marked.isEmpty()) {
            // The marks join the cues only for measuring widths and never enter the layout's
            // stacks. Changed widths wrap the text differently, so the heights must be computed
            // again.
            columns = printColumnWidths(measurer, stack.columns, stack.cues + marked,
                                        stack.showsTimer, stack.descriptionColumn, options.fontSize,
                                        printCellInset, contentWidth);
            heights = printRowHeights(measurer, stack, columns.widths, options.fontSize);
        }
        // Appended in stack order, since pagination looks up widths and heights by the stack's
        // index.
        layout.widths.append(columns.widths);
        layout.timerWidths.append(columns.timerWidth);
        layout.rowHeights.append(heights);
    }
    layout.pages = paginatePrintRows(measurer, stacks, layout.rowHeights, layout.widths, options,
                                     options.fontSize, geometry.paper.height(),
                                     geometry.margins.top(), geometry.margins.bottom());
    return layout;
}

PrintLayout buildPrintLayout(const QList<PrintStack> &stacks, const PrintOptions &options,
                             const PrintPageGeometry &geometry)
{
    return buildPrintLayout(stacks, options, geometry, PrintFontMeasurer::standard());
}
