/*
 * Paints rows of a tick and some lines of text, and measures a row's height only when the row is
 * about to be seen. Texts and ticks are not stored but fetched through callbacks, so the owner
 * must report changes; a toggle is likewise only signalled. A height of 0 in `m_heights` means not
 * measured yet, and `m_estimate` stands in for it. Row positions in `tops()` follow from these
 * heights, and when rows above the visible ones turn out taller, the scroll moves along so that
 * the picture stays still.
 */
#include "editing/PaintedCheckList.h"

#include "editing/PaintedCheckListAccessible.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <climits>
#include <qdrawutil.h>

namespace {

// Measuring, painting and hit testing each add up these distances on their own, so all three must
// use them in the same way.
constexpr int paddingX = 12;
constexpr int paddingY = 8;
constexpr int tickGap = 8;
constexpr int lineGap = 3;
// A sunken rule between two rows.
constexpr int dividerHeight = 3;
// Taller than any sheet: a longer list asks for no more room.
constexpr int tallestHint = 4096;

// A line break would put text on a second line where only one has room; \r\n becomes a single
// space.
QString oneLine(QString text)
{
    static const QRegularExpression lineBreak(
        QStringLiteral("\r\n|[\n\r\u000B\u000C\u0085\u2028\u2029]"));
    return text.replace(lineBreak, QStringLiteral(" "));
}

// Multiplies the alpha, so a colour that is already translucent gets fainter still: 0.5 becomes
// 0.275.
QColor dimmed(QColor color)
{
    color.setAlphaF(color.alphaF() * 0.55);
    return color;
}

} // namespace

PaintedCheckList::PaintedCheckList(const QList<Line> &lines, TextOf textOf, CheckedOf checkedOf,
                                   QWidget *parent)
    : PaintedRowList(parent),
      m_lines(lines),
      m_textOf(std::move(textOf)),
      m_checkedOf(std::move(checkedOf))
{
    // A function-local static runs its initialiser once, so the factory is installed with the
    // first list and not again with later ones.
    static const bool accessible = [] {
        QAccessible::installFactory(&PaintedCheckListAccessible::factory);
        return true;
    }();
    Q_UNUSED(accessible);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // With this policy the size hint follows `viewportSizeHint`, and the Maximum policy below
    // keeps the list from growing past its rows. Given less height, it scrolls.
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

void PaintedCheckList::setRowCount(int count)
{
    {
        // Back to the top before the new rows are placed: nothing is measured on the way.
        const QScopedValueRollback<bool> guard(m_measuring, true);
        // A negative count is taken as 0. There is one more top than rows, the last being the end
        // of the content: 3 rows have 4 tops. The guard must end with this block, since
        // `forgetHeights` below has to measure.
        m_heights = QList<int>(std::max(0, count), 0);
        tops() = QList<int>(m_heights.size() + 1, 0);
        verticalScrollBar()->setValue(0);
    }
    m_measuredCount = 0;
    // The current and the pressed row were numbers into the old rows and mean nothing for the new
    // ones.
    setCurrent(-1);
    m_pressed = -1;
    forgetHeights();
}

// Wrapped texts decide the row heights, so new texts make the measured heights worthless.
void PaintedCheckList::textsChanged()
{
    forgetHeights();
}

// A tick takes the same room on or off, so a repaint is enough.
void PaintedCheckList::checksChanged()
{
    viewport()->update();
}

// The dividers lie between the rows and shift all that follow, so the positions have to be worked
// out again.
void PaintedCheckList::setDividers(bool shown)
{
    if (m_dividers == shown)
        return;
    m_dividers = shown;
    forgetHeights();
}

QString PaintedCheckList::text(int row, int line) const
{
    if (row < 0 || row >= rowCount() || line < 0 || line >= lineCount())
        return {};
    return m_textOf(row, line);
}

// The text as drawn: whole for a line that wraps, otherwise flattened and cut with an ellipsis to
// the current width. `text` gives the uncut form.
QString PaintedCheckList::shownText(int row, int line) const
{
    const QString full = text(row, line);
    if (full.isEmpty() || m_lines.at(line).wraps)
        return full;
    return QFontMetrics(lineFont(line)).elidedText(oneLine(full), Qt::ElideRight, textWidth());
}

bool PaintedCheckList::isChecked(int row) const
{
    return row >= 0 && row < rowCount() && m_checkedOf(row);
}

// The tick itself changes only if the receiver of the signal stores it. The accessibility event
// goes out afterwards, so that a directly connected owner already has the new state when it is
// asked for.
void PaintedCheckList::toggle(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    Q_EMIT toggled(row, !isChecked(row));
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    event.setChild(row);
    QAccessible::updateAccessibility(&event);
}

// Built from the widget's font on each call, so it follows font changes: at 13 points a scale of
// 10/13 gives 10.
QFont PaintedCheckList::lineFont(int line) const
{
    const Line &style = m_lines.at(line);
    QFont font = this->font();
    font.setPointSizeF(font.pointSizeF() * style.scale);
    font.setWeight(style.weight);
    font.setStrikeOut(style.struck);
    return font;
}

int PaintedCheckList::textLeft() const
{
    return paddingX + style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + tickGap;
}

// With an indicator 16 wide the text starts at 12 + 16 + 8 = 36, and a viewport of 600 leaves 600
// - 36 - 12 = 552. The lower bound keeps the width positive in a very narrow viewport.
int PaintedCheckList::textWidth() const
{
    return std::max(1, viewport()->width() - textLeft() - paddingX);
}

// Starts the layout over. The estimate takes each line as unwrapped, which makes it the least
// height a row can have: font heights of 13, 16 and 16 give 51 with two gaps, and 67 with the
// padding. `retop` has to come before `measureShown`, which finds the visible rows by their tops.
void PaintedCheckList::forgetHeights()
{
    m_heights.fill(0);
    m_measuredWidth = viewport()->width();
    int lines = 0;
    for (int i = 0; i < lineCount(); ++i)
        lines += QFontMetrics(lineFont(i)).height() + (i > 0 ? lineGap : 0);
    const int tick = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    m_estimate = 2 * paddingY + std::max(lines, tick);
    retop(0);
    measureShown();
    viewport()->update();
}

// Wrapping must use the width, font and flags that `paintRow` uses, or the text would not fit its
// row. The rectangle is all but unlimited in height so that it cannot cut the text short, and an
// empty text still takes one line. If one 16-pixel line wraps to two, a row of 67 becomes 83.
int PaintedCheckList::measure(int row) const
{
    const int width = textWidth();
    int lines = 0;
    for (int i = 0; i < lineCount(); ++i) {
        const QFontMetrics metrics(lineFont(i));
        int height = metrics.height();
        if (m_lines.at(i).wraps) {
            const QString full = m_textOf(row, i);
            height = std::max(height,
                              metrics
                                  .boundingRect(QRect(0, 0, width, INT_MAX / 2),
                                                Qt::AlignLeft | Qt::TextWordWrap, full)
                                  .height());
        }
        lines += height + (i > 0 ? lineGap : 0);
    }
    return std::max(m_estimate, 2 * paddingY + lines);
}

int PaintedCheckList::rowHeight(int row) const
{
    return m_heights.at(row) > 0 ? m_heights.at(row) : m_estimate;
}

// Recomputes the tops after `from`; those up to it must be right already. Heights 67, 83 and 67
// give tops 0, 67, 150, 217, or 0, 70, 156, 223 with dividers, as none follows the last row. The
// layout is told only when the capped hint changes, not on every measurement.
void PaintedCheckList::retop(int from)
{
    const int count = rowCount();
    QList<int> &top = tops();
    if (from == 0)
        top[0] = 0;
    for (int i = from; i < count; ++i)
        top[i + 1] = top.at(i) + rowHeight(i) + (m_dividers && i + 1 < count ? dividerHeight : 0);
    updateScrollRange();
    const int hinted = std::min(top.constLast(), tallestHint);
    if (hinted != m_hintedHeight) {
        m_hintedHeight = hinted;
        updateGeometry();
    }
}

QSize PaintedCheckList::viewportSizeHint() const
{
    return {textLeft() + paddingX + 200, m_hintedHeight};
}

// Measures the unmeasured rows from `first` down to `bottom` and keeps the anchor row still on
// screen. Suppose the scroll is 140, row 2 at 134 is unmeasured and row 3 at 201 is the anchor. If
// row 2 grows from 67 to 83, row 3 moves to 217 and the scroll to 156, so row 3 stays 61 pixels
// below the top edge.
void PaintedCheckList::measureFrom(int first, int bottom)
{
    const int count = rowCount();
    QScrollBar *bar = verticalScrollBar();
    const int scroll = bar->value();
    // What stays in place: the first row shown that was measured before, else the rows from
    // the scroll down; rows measured above it push the scroll instead of the rows on screen.
    int anchor = -1;
    for (int i = first; i < count && tops().at(i) < bottom && anchor < 0; ++i) {
        if (m_heights.at(i) > 0)
            anchor = i;
    }
    int changedFrom = -1;
    int grownAbove = 0;
    int y = first < count ? tops().at(first) : 0;
    // Growth above the anchor moves the scroll down by as much, and the lower edge with it;
    // without adding it here, the last rows to come into view would stay unmeasured.
    for (int i = first; i < count && y < bottom + grownAbove; ++i) {
        if (m_heights.at(i) == 0) {
            m_heights[i] = measure(i);
            ++m_measuredCount;
            if (changedFrom < 0)
                changedFrom = i;
            if (anchor >= 0 ? i < anchor : y < scroll)
                grownAbove += m_heights.at(i) - m_estimate;
        }
        y += m_heights.at(i) + (m_dividers && i + 1 < count ? dividerHeight : 0);
    }
    if (changedFrom < 0)
        return;
    // The scroll range has to grow first, because a scroll bar clamps `setValue` to its range.
    retop(changedFrom);
    if (grownAbove != 0)
        bar->setValue(scroll + grownAbove);
    viewport()->update();
}

void PaintedCheckList::measureShown()
{
    // Measuring moves the scroll, which lands here again.
    if (m_measuring || rowCount() == 0)
        return;
    const QScopedValueRollback<bool> guard(m_measuring, true);
    const int scroll = verticalScrollBar()->value();
    // A viewport that has no height yet counts as one pixel, so at least the first row is
    // measured.
    measureFrom(rowAtContent(scroll), scroll + std::max(1, viewport()->height()));
}

// Measures one row on demand. Its own top stays, since `retop` starts from it; only the rows below
// move.
void PaintedCheckList::prepareRow(int row)
{
    if (m_heights.at(row) > 0)
        return;
    // Measured before it is placed, with what it pushes down.
    m_heights[row] = measure(row);
    ++m_measuredCount;
    retop(row);
}

QRect PaintedCheckList::tickRect(int row) const
{
    const QRect rect = rowRect(row);
    if (rect.isNull())
        return {};
    const int width = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    const int height = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    // Level with the first line of text.
    const int firstLine = lineCount() > 0 ? QFontMetrics(lineFont(0)).height() : height;
    // The tick is centred on the first line's height: a line of 20 and a tick of 16 put it 2
    // pixels below the padding.
    return {rect.left() + paddingX, rect.top() + paddingY + (firstLine - height) / 2, width,
            height};
}

// The tick answers with a margin of 4 pixels around it. The walk over the lines follows the steps
// of `paintRow`, and it stops at the first line that wraps, whose real height the font alone does
// not tell. If the first line wraps, only the tick toggles.
bool PaintedCheckList::inToggleArea(int row, const QPoint &point) const
{
    if (tickRect(row).adjusted(-4, -4, 4, 4).contains(point))
        return true;
    // A label line answers where its text is drawn, as a check box's label does.
    int y = rowRect(row).top() + paddingY;
    for (int i = 0; i < lineCount(); ++i) {
        const QFontMetrics metrics(lineFont(i));
        const int height = metrics.height();
        if (m_lines.at(i).wraps)
            break; // a label is one line, and leads the row
        if (m_lines.at(i).label) {
            const QRect drawn(textLeft(), y, metrics.horizontalAdvance(shownText(row, i)), height);
            if (drawn.contains(point))
                return true;
        }
        y += height + lineGap;
    }
    return false;
}

// Copies the full texts, not the shortened ones, one below the other. Without a current row the
// clipboard keeps what it has.
void PaintedCheckList::copyCurrent() const
{
    if (currentRow() < 0)
        return;
    QStringList texts;
    for (int i = 0; i < lineCount(); ++i)
        texts.append(text(currentRow(), i));
    QGuiApplication::clipboard()->setText(texts.join(u'\n'));
}

// Measuring comes first, so that the rows are placed by their real heights before any is drawn.
void PaintedCheckList::paintEvent(QPaintEvent *event)
{
    measureShown();
    PaintedRowList::paintEvent(event);
}

void PaintedCheckList::paintRow(QPainter &painter, int row, const QRect &rect) const
{
    painter.save();
    if (hasFocus() && row == currentRow()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(QRectF(rect).adjusted(1, 1, -1, -1));
    }
    QStyleOptionButton tick;
    tick.initFrom(this);
    tick.rect = tickRect(row);
    // `initFrom` copies the list's own focus state; the focus is shown by the frame around the
    // current row, not on every tick.
    tick.state &= ~QStyle::State_HasFocus;
    tick.state |= isChecked(row) ? QStyle::State_On : QStyle::State_Off;
    if (row == m_pressed)
        tick.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &tick, &painter, this);

    const int left = rect.left() + textLeft();
    const int width = textWidth();
    const QColor text = palette().color(QPalette::WindowText);
    int y = rect.top() + paddingY;
    // Plain text throughout: a name or a cell is never read as markup.
    for (int i = 0; i < lineCount(); ++i) {
        const Line &style = m_lines.at(i);
        const QFont font = lineFont(i);
        const QFontMetrics metrics(font);
        painter.setFont(font);
        painter.setPen(style.secondary ? dimmed(text) : text);
        // The area reaches down to the row's end, so a wrapped text has all the room that was
        // measured for it. QRect's `bottom()` is the last pixel inside, hence the + 1.
        const QRect area(left, y, width, std::max(metrics.height(), rect.bottom() + 1 - y));
        int height = metrics.height();
        if (style.wraps) {
            QRect drawn;
            painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                             m_textOf(row, i), &drawn);
            // The next line starts below what was really drawn, as in `measure`.
            height = std::max(height, drawn.height());
        } else {
            painter.drawText(area, Qt::AlignLeft | Qt::AlignTop, shownText(row, i));
        }
        y += height + lineGap;
    }
    if (m_dividers && row + 1 < rowCount()) {
        // The middle of the divider's three pixels: a row from 0 to 66 has its divider at 67 to 69
        // and the rule at 68.
        const int rule = rect.bottom() + 1 + dividerHeight / 2;
        qDrawShadeLine(&painter, rect.left() + paddingX, rule, rect.right() - paddingX, rule,
                       palette(), true, 1, 0);
    }
    painter.restore();
}

// A press anywhere on a row makes it current, but only one in the toggle area is remembered, which
// also draws the tick sunken until the release.
void PaintedCheckList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return PaintedRowList::mousePressEvent(event);
    const QPoint point = event->position().toPoint();
    const int row = rowAt(point);
    if (row < 0)
        return;
    setCurrent(row);
    m_pressed = inToggleArea(row, point) ? row : -1;
    viewport()->update();
}

void PaintedCheckList::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return PaintedRowList::mouseReleaseEvent(event);
    // Cleared before anything else, so the tick no longer looks pressed wherever the button is
    // released, and no old row number is left behind when the toggle's receiver changes the rows.
    const int pressed = m_pressed;
    m_pressed = -1;
    viewport()->update();
    // A click toggles the row it started and ended on, as a check box's does.
    const QPoint point = event->position().toPoint();
    if (pressed >= 0 && rowAt(point) == pressed && inToggleArea(pressed, point))
        toggle(pressed);
}

void PaintedCheckList::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy))
        copyCurrent();
    else
        PaintedRowList::keyPressEvent(event);
}

void PaintedCheckList::resizeEvent(QResizeEvent *event)
{
    PaintedRowList::resizeEvent(event);
    // A new width wraps the texts differently, so all heights are dropped. A new height only
    // brings other rows into view; those already measured keep theirs.
    if (m_measuredWidth != viewport()->width()) {
        forgetHeights();
    } else {
        updateScrollRange();
        measureShown();
    }
}

// Rows about to appear are measured before the base class moves the content. If that corrects the
// scroll bar, this method runs again from within, and `m_measuring` keeps the inner call from
// measuring.
void PaintedCheckList::scrollContentsBy(int dx, int dy)
{
    measureShown();
    PaintedRowList::scrollContentsBy(dx, dy);
}

// Font and style decide the line heights and the indicator's size, and with them the estimate as
// well as every measured height.
void PaintedCheckList::changeEvent(QEvent *event)
{
    PaintedRowList::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        forgetHeights();
}
