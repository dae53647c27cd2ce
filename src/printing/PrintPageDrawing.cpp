/*
 * Paints an already paginated cue sheet with a QPainter. drawPrintPage draws the head band and
 * page number, then walks the page's items in order and passes column headers and cue rows on to
 * drawPrintStackHeading and drawPrintCueRow. Positions come from the layout, shifted by the
 * content origin; font metrics are taken from the painter's device, so a cut or a wrap depends on
 * the device drawn to. The colour and date functions at the end touch no painter and can be used
 * alone.
 */
#include "printing/PrintPageDrawing.h"

#include "printing/PrintFont.h"
#include "printing/PrintFontMeasurer.h"
#include "printing/PrintLayoutComputation.h"
#include "stacks/JumpGroups.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <cmath>

namespace {

QColor grey(double white)
{
    return QColor::fromRgbF(float(white), float(white), float(white), 1.0f);
}

const QColor &ink()
{
    static const QColor color = grey(0.08);
    return color;
}

const QColor &labelGrey()
{
    static const QColor color = grey(0.42);
    return color;
}

const QColor &ruleGrey()
{
    static const QColor color = grey(0.25);
    return color;
}

const QColor &gridGrey()
{
    static const QColor color = grey(0.82);
    return color;
}

// Passing the painter's device ties the font to the device that the QFontMetricsF objects below
// also measure for.
QFont fontFor(const QPainter &painter, PrintFont font, double fontSize)
{
    return printFont(font, fontSize, painter.device());
}

// drawText gets a single baseline, so separators left in by printLayoutText are turned into spaces
// here.
QString oneLine(const QString &text)
{
    QString result = printLayoutText(text);
    result.replace(QChar::LineSeparator, QLatin1Char(' '));
    return result;
}

// One line of text in the box from (x, y), its last visible part cut with an ellipsis.
void drawTruncating(QPainter &painter, const QFont &font, const QColor &color, const QString &text,
                    double x, double y, double width)
{
    // Callers subtract insets or other text from a width, so it can reach zero or less; nothing is
    // drawn then.
    if (width <= 0)
        return;
    const QFontMetricsF metrics(font, painter.device());
    painter.setFont(font);
    painter.setPen(color);
    // QPainter places text by its baseline, so the ascent is added to turn the top edge y into
    // one.
    painter.drawText(QPointF(x, y + metrics.ascent()),
                     metrics.elidedText(oneLine(text), Qt::ElideRight, width));
}

// Column titles, character by character with the kern after each, cut with an ellipsis to
// the width.
void drawKerned(QPainter &painter, const QFont &font, const QString &text, double x, double y,
                double width)
{
    const QFontMetricsF metrics(font, painter.device());
    const QStringList pieces = printGraphemes(oneLine(text));
    const QString ellipsis(QChar(0x2026));
    int shown = int(pieces.size());
    // The cut is worked out only when the whole title is too wide. With width 50, an ellipsis of 8
    // and five pieces advancing 12 each, room is 42: three pieces (36) are shown, and the fourth
    // would reach 48.
    if (printKernedWidth(metrics, pieces.join(QString())) > width) {
        const double room = width - printKernedWidth(metrics, ellipsis);
        double used = 0;
        shown = 0;
        while (shown < pieces.size()) {
            const double next = metrics.horizontalAdvance(pieces.at(shown)) + printColumnTitleKern;
            // In a column narrower than the ellipsis room is negative, so the loop stops at once
            // with no piece shown.
            if (used + next > room)
                break;
            used += next;
            ++shown;
        }
    }
    painter.setFont(font);
    painter.setPen(labelGrey());
    const double baseline = y + metrics.ascent();
    double at = x;
    for (int i = 0; i < shown; ++i) {
        // Drawing and fitting must advance by the same amount, glyph plus kern, or the ellipsis
        // would end up beyond the width reserved for it.
        painter.drawText(QPointF(at, baseline), pieces.at(i));
        at += metrics.horizontalAdvance(pieces.at(i)) + printColumnTitleKern;
    }
    // shown falls short of the count only after a cut, so this is where the ellipsis goes; a
    // column without width gets none.
    if (shown < pieces.size() && width > 0)
        painter.drawText(QPointF(at, baseline), ellipsis);
}

// A single line whose right edge is at right and whose top is at y.
void drawRightAligned(QPainter &painter, const QFont &font, const QColor &color,
                      const QString &text, double right, double y)
{
    const QFontMetricsF metrics(font, painter.device());
    painter.setFont(font);
    painter.setPen(color);
    // Rounding the width up moves the text left by less than one unit, so its advance cannot pass
    // the right edge.
    const double width = std::ceil(metrics.horizontalAdvance(text));
    painter.drawText(QPointF(right - width, y + metrics.ascent()), text);
}

// Word-wrapped, left aligned, each line with its leading, as the layout measured it.
class WrappedText
{
public:
    // Breaks the text into lines once; draw then picks a range of them, so line numbers stay the
    // same for the parts of a row that runs over pages, given the same text, font and width.
    WrappedText(const QPainter &painter, const QFont &font, const QString &text, double width)
        : m_layout(printLayoutText(text), font, painter.device())
    {
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_layout.setTextOption(option);
        double lineY = 0;
        m_layout.beginLayout();
        // createLine returns an invalid line once the text is used up, which ends the loop.
        for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
            // Leading has to be switched on before height() is read below, or the lines would be
            // stacked without it.
            line.setLeadingIncluded(true);
            line.setLineWidth(width);
            line.setPosition(QPointF(0, lineY));
            lineY += line.height();
        }
        m_layout.endLayout();
    }

    int lineCount() const { return m_layout.lineCount(); }

    // The lines [first, end) with the top of the first at y; lines that start below
    // y + height are left out.
    void draw(QPainter &painter, const QColor &color, double x, double y, int first, int end,
              double height) const
    {
        // A negative end means through the last line; a larger one is capped, so a cell with fewer
        // lines than its row draws what it has.
        end = end < 0 ? lineCount() : std::min(end, lineCount());
        if (first >= end)
            return;
        const double top = m_layout.lineAt(first).y();
        painter.setPen(color);
        for (int i = first; i < end; ++i) {
            const QTextLine line = m_layout.lineAt(i);
            // Only the start of a line is tested: one that begins inside the height is drawn
            // whole, even if its foot reaches past it.
            if (line.y() - top >= height)
                break;
            line.draw(&painter, QPointF(x, y - top));
        }
    }

private:
    QTextLayout m_layout;
};

void drawLine(QPainter &painter, const QColor &color, double width, double x0, double x1, double y)
{
    QPen pen(color);
    pen.setWidthF(width);
    // A flat cap ends the line exactly at x0 and x1; Qt's default square cap would extend it by
    // half the pen width on both sides.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(QPointF(x0, y), QPointF(x1, y));
}

} // namespace

void drawPrintPage(QPainter &painter, int pageIndex, const PrintLayout &layout, double ox,
                   double oy)
{
    if (pageIndex < 0 || pageIndex >= layout.pages.size())
        return;
    const PrintOptions &options = layout.options;
    const double fontSize = options.fontSize;
    const double contentWidth = layout.geometry.contentWidth();
    const double contentHeight = layout.geometry.contentHeight();
    // Pen, font and hint changes are undone by restore() at the end. A return added between the
    // two would leave the painter's state stack unbalanced.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const QFont band = fontFor(painter, PrintFont::band, fontSize);
    if (options.showDocumentInfo) {
        // The name is cut at 60% of the width, for example 324 of 540, which leaves the rest to
        // the right-aligned print time; that one is not cut.
        drawTruncating(painter, band, labelGrey(), options.documentName, ox, oy,
                       0.6 * contentWidth);
        drawRightAligned(painter, band, labelGrey(),
                         QStringLiteral("Printed ") + formatPrintDate(options.printedAt),
                         ox + contentWidth, oy);
    }
    if (options.showPageNumbers) {
        const QString text
            = QStringLiteral("Page %1 of %2").arg(pageIndex + 1).arg(layout.pages.size());
        const QFontMetricsF metrics(band, painter.device());
        painter.setFont(band);
        painter.setPen(labelGrey());
        // The line sits on the bottom edge of the content area, inside it and not in the margin.
        const double top = oy + contentHeight - std::ceil(metrics.height());
        painter.drawText(QPointF(ox + (contentWidth - metrics.horizontalAdvance(text)) / 2,
                                 top + metrics.ascent()),
                         text);
    }

    for (const PrintItem &item : layout.pages.at(pageIndex).items) {
        switch (item.kind) {
        case PrintItem::Kind::title: {
            const PrintStack &stack = layout.stacks.at(item.stack);
            const PrintFont font
                = item.continued ? PrintFont::repeatedTitle : PrintFont::stackTitle;
            const QFont titleFont = fontFor(painter, font, fontSize);
            double width = contentWidth;
            const QString name = QString(stack.name).replace(QLatin1Char('\n'), QLatin1Char(' '));
            if (!item.continued) {
                drawTruncating(painter, titleFont, ink(), name, ox, oy + item.y, width);
                break;
            }
            const QString mark = QStringLiteral("  continued");
            const QFont markFont = fontFor(painter, PrintFont::cue, fontSize);
            const QFontMetricsF titleMetrics(titleFont, painter.device());
            const QFontMetricsF markMetrics(markFont, painter.device());
            const double markWidth = markMetrics.horizontalAdvance(mark);
            // The title gives way to the mark: with a width of 540 and a mark of 60 it is cut at
            // 480, so the mark stays readable. max keeps the room from going negative in a very
            // narrow content area.
            const QString shown = titleMetrics.elidedText(oneLine(name), Qt::ElideRight,
                                                          std::max(width - markWidth, 0.0));
            drawTruncating(painter, titleFont, ink(), shown, ox, oy + item.y, width);
            // drawTruncating adds the mark's own ascent, so the top is chosen to make both
            // baselines meet. With ascents of 14 and 10 the mark's top lies 4 lower than the
            // title's.
            drawTruncating(painter, markFont, labelGrey(), mark,
                           ox + titleMetrics.horizontalAdvance(shown),
                           oy + item.y + titleMetrics.ascent() - markMetrics.ascent(),
                           width - titleMetrics.horizontalAdvance(shown));
            break;
        }
        case PrintItem::Kind::columnHeader:
            drawPrintStackHeading(painter, item.stack, layout, ox, oy + item.y);
            break;
        case PrintItem::Kind::row:
            drawPrintCueRow(painter, item.stack, item.cue, layout, ox, oy + item.y, item.height,
                            item.firstLine, item.endLine);
            break;
        }
    }
    painter.restore();
}

void drawPrintStackHeading(QPainter &painter, int stackIndex, const PrintLayout &layout, double x0,
                           double y)
{
    if (stackIndex < 0 || stackIndex >= layout.stacks.size())
        return;
    const PrintStack &stack = layout.stacks.at(stackIndex);
    // value() gives an empty list when there are no widths for the stack; the column titles are
    // then left out, while the timer title and the rule are still drawn.
    const QList<double> widths = layout.widths.value(stackIndex);
    const double fontSize = layout.options.fontSize;
    const double inset = printRowInset(fontSize);
    const double contentWidth = layout.geometry.contentWidth();
    const QFont font = fontFor(painter, PrintFont::columnTitle, fontSize);
    double x = x0;
    for (int i = 0; i < widths.size(); ++i) {
        drawKerned(painter, font, stack.columns.value(i).toUpper(), x + printCellInset, y + inset,
                   widths.at(i) - 2 * printCellInset);
        x += widths.at(i);
    }
    if (stack.showsTimer) {
        const QString timer = QStringLiteral("TIMER");
        const double width
            = std::ceil(printKernedWidth(QFontMetricsF(font, painter.device()), timer));
        // The extra unit keeps the text well within the width it was measured at, so drawKerned
        // does not cut it.
        drawKerned(painter, font, timer, x0 + contentWidth - printCellInset - width, y + inset,
                   width + 1);
    }
    // This height comes from the print font measurer, not from the painter's metrics, so the rule
    // does not move with the device.
    const double rowHeight
        = printRowMetrics(PrintFontMeasurer::standard(), fontSize).headerRowHeight;
    // The line is centred on its y: 0.75 thick and 0.5 above the row's bottom, it covers 0.875 to
    // 0.125 above that edge and stays inside the row.
    drawLine(painter, ruleGrey(), 0.75, x0, x0 + contentWidth, y + rowHeight - 0.5);
}

void drawPrintCueRow(QPainter &painter, int stackIndex, int cueIndex, const PrintLayout &layout,
                     double x0, double y, double h, int firstLine, int endLine)
{
    if (stackIndex < 0 || stackIndex >= layout.stacks.size())
        return;
    const PrintStack &stack = layout.stacks.at(stackIndex);
    if (cueIndex < 0 || cueIndex >= stack.cues.size())
        return;
    const Cue &cue = stack.cues.at(cueIndex);
    const PrintOptions &options = layout.options;
    const QList<double> widths = layout.widths.value(stackIndex);
    const double inset = printRowInset(options.fontSize);
    const double contentWidth = layout.geometry.contentWidth();

    QColor color = ink();
    // Strike-through comes first: such a cue is grey even when a highlight rule matches it.
    if (cue.isStruckThrough)
        color = labelGrey();
    else if (options.useHighlightColors)
        color = printHighlightColorForCue(cue, options.highlightColors).value_or(ink());
    QFont font = fontFor(painter, PrintFont::cue, options.fontSize);
    font.setStrikeOut(cue.isStruckThrough);

    // A part after the first of a cue run on over pages: the number again with " (cont.)",
    // the other cells from the part's first line on.
    const int numberColumn = firstLine > 0 ? printNumberColumn(stack) : -1;
    double x = x0;
    for (int i = 0; i < widths.size(); ++i) {
        const QString text = cue.values.value(i);
        // At least one unit is kept, so a column narrower than its insets still gives the wrapping
        // a positive width.
        const double box = std::max(widths.at(i) - 2 * printCellInset, 1.0);
        const double left = x + printCellInset;
        x += widths.at(i);
        // An empty number cell is let through in a later part, because it still gets its continued
        // form there.
        if (text.isEmpty() && i != numberColumn)
            continue;
        const WrappedText wrapped(painter, font, text, box);
        if (i == numberColumn && wrapped.lineCount() <= firstLine) {
            WrappedText(painter, font, printContinuedNumber(text), box)
                .draw(painter, color, left, y + inset, 0, -1, h);
        } else {
            wrapped.draw(painter, color, left, y + inset, firstLine, endLine, h);
        }
    }
    // The timer belongs to the first part alone, so a cue split over pages shows it once.
    if (firstLine == 0 && stack.showsTimer && !cue.timerValue.isEmpty()) {
        QFont timer = fontFor(painter, PrintFont::timer, options.fontSize);
        timer.setStrikeOut(cue.isStruckThrough);
        drawRightAligned(painter, timer, color, cue.timerValue, x0 + contentWidth - printCellInset,
                         y + inset);
    }
    // Half a unit thick and centred 0.25 above the bottom, the line fills exactly the last half
    // unit of the band.
    drawLine(painter, gridGrey(), 0.5, x0, x0 + contentWidth, y + h - 0.25);
}

// Without a match the result is empty and drawPrintCueRow falls back to ink. A matched colour is
// darkened for paper first.
std::optional<QColor> printHighlightColorForCue(const Cue &cue,
                                                const QList<HighlightColorSetting> &rules)
{
    const std::optional<int> rule = firstMatchingRuleIndex(cue, rules);
    if (!rule)
        return std::nullopt;
    return printHighlightColor(rules.at(*rule).color);
}

QColor printHighlightColor(const QColor &color)
{
    if (!color.isValid())
        return color;
    // Extended sRGB keeps components above 1, which may need all 12 steps.
    QColor c = color.toExtendedRgb();
    // Undoes the sRGB transfer curve, because the luminance weights below apply to linear light.
    const auto linear = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    for (int step = 0; step < 12; ++step) {
        const double luminance
            = 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
        // Once the contrast is reached, the remaining rounds change nothing. White starts at 1:1;
        // after four steps its components are about 0.60 and the contrast 2.85, after the fifth
        // about 0.53 and 3.6, where it stays. Alpha moves toward 1 in the same steps, from 0.5 to
        // 0.56 for instance.
        if (1.05 / (luminance + 0.05) >= 3)
            continue;
        // Blending with opaque black at 12%, opacity included.
        c = QColor::fromRgbF(float(c.redF() * 0.88), float(c.greenF() * 0.88),
                             float(c.blueF() * 0.88), float(c.alphaF() * 0.88 + 0.12));
    }
    // Plain RGB cannot hold components outside 0 to 1, so a colour that still has one stays in the
    // extended form.
    const bool inGamut = c.redF() <= 1 && c.greenF() <= 1 && c.blueF() <= 1 && c.redF() >= 0
        && c.greenF() >= 0 && c.blueF() >= 0;
    return inGamut ? c.toRgb() : c;
}

// Edits the locale's own format patterns instead of fixing one, so the order of day, month and
// year stays the user's.
QString formatPrintDate(const QDateTime &date)
{
    // Qt has no medium date style: the long form without the weekday, its month abbreviated.
    const QLocale locale;
    QString format = locale.dateFormat(QLocale::LongFormat);
    // The first alternative takes a leading weekday with the separators after it, the second a
    // trailing one with those before it. "dddd, MMMM d, yyyy" becomes "MMMM d, yyyy"; the single d
    // survives because four are required.
    static const QRegularExpression weekday(QStringLiteral("d{4}[,.\\s]*|[,.\\s]*d{4}"));
    format.remove(weekday);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    // A short time has no seconds on paper, though Qt's C locale puts them in its short form.
    QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    // The separator before the seconds goes with them, as do fractions: "HH:mm:ss" becomes
    // "HH:mm".
    static const QRegularExpression seconds(QStringLiteral("[:.,]?s{1,2}(?:[.,]z{1,3})?"));
    timeFormat.remove(seconds);
    // Converting before the split keeps date and time consistent: 23:30 UTC in a zone two hours
    // ahead prints as 01:30 on the next day.
    const QDateTime local = date.toLocalTime();
    return locale.toString(local.date(), format.trimmed()) + QStringLiteral(", ")
        + locale.toString(local.time(), timeFormat.trimmed());
}
