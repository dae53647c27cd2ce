#include "editing/PaintedCheckList.h"

#include "editing/PaintedCheckListAccessible.h"

#include <QClipboard>
#include <QFocusEvent>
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

constexpr int paddingX = 12;
constexpr int paddingY = 8;
constexpr int tickGap = 8;
constexpr int lineGap = 3;
// A sunken rule between two rows.
constexpr int dividerHeight = 3;
// Taller than any sheet: a longer list asks for no more room.
constexpr int tallestHint = 4096;

QString oneLine(QString text)
{
    static const QRegularExpression lineBreak(
        QStringLiteral("\r\n|[\n\r\u000B\u000C\u0085\u2028\u2029]"));
    return text.replace(lineBreak, QStringLiteral(" "));
}

QColor dimmed(QColor color)
{
    color.setAlphaF(color.alphaF() * 0.55);
    return color;
}

} // namespace

PaintedCheckList::PaintedCheckList(const QList<Line> &lines, TextOf textOf, CheckedOf checkedOf,
                                   QWidget *parent)
    : QAbstractScrollArea(parent),
      m_lines(lines),
      m_textOf(std::move(textOf)),
      m_checkedOf(std::move(checkedOf))
{
    static const bool accessible = [] {
        QAccessible::installFactory(&PaintedCheckListAccessible::factory);
        return true;
    }();
    Q_UNUSED(accessible);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    m_tops = {0};
}

void PaintedCheckList::setRowCount(int count)
{
    {
        // Back to the top before the new rows are placed: nothing is measured on the way.
        const QScopedValueRollback<bool> guard(m_measuring, true);
        m_heights = QList<int>(std::max(0, count), 0);
        m_tops = QList<int>(m_heights.size() + 1, 0);
        verticalScrollBar()->setValue(0);
    }
    m_measuredCount = 0;
    m_current = -1;
    m_pressed = -1;
    forgetHeights();
}

void PaintedCheckList::textsChanged()
{
    forgetHeights();
}

void PaintedCheckList::checksChanged()
{
    viewport()->update();
}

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

int PaintedCheckList::textWidth() const
{
    return std::max(1, viewport()->width() - textLeft() - paddingX);
}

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

void PaintedCheckList::retop(int from)
{
    const int count = rowCount();
    m_tops.resize(count + 1);
    if (from == 0)
        m_tops[0] = 0;
    for (int i = from; i < count; ++i) {
        const int height = m_heights.at(i) > 0 ? m_heights.at(i) : m_estimate;
        m_tops[i + 1] = m_tops.at(i) + height + (m_dividers && i + 1 < count ? dividerHeight : 0);
    }
    updateScrollRange();
}

void PaintedCheckList::updateScrollRange()
{
    const int area = viewport()->height();
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(area);
    bar->setSingleStep(20);
    bar->setRange(0, std::max(0, m_tops.constLast() - area));
    const int hinted = std::min(m_tops.constLast(), tallestHint);
    if (hinted != m_hintedHeight) {
        m_hintedHeight = hinted;
        updateGeometry();
    }
}

QSize PaintedCheckList::viewportSizeHint() const
{
    return {textLeft() + paddingX + 200, m_hintedHeight};
}

void PaintedCheckList::measureFrom(int first, int bottom)
{
    const int count = rowCount();
    QScrollBar *bar = verticalScrollBar();
    const int scroll = bar->value();
    // What stays in place: the first row shown that was measured before, else the rows from
    // the scroll down; rows measured above it push the scroll instead of the rows on screen.
    int anchor = -1;
    for (int i = first; i < count && m_tops.at(i) < bottom && anchor < 0; ++i) {
        if (m_heights.at(i) > 0)
            anchor = i;
    }
    int changedFrom = -1;
    int grownAbove = 0;
    int y = first < count ? m_tops.at(first) : 0;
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
    measureFrom(firstShownRow(), verticalScrollBar()->value() + std::max(1, viewport()->height()));
}

int PaintedCheckList::firstShownRow() const
{
    const int scroll = verticalScrollBar()->value();
    const auto after = std::upper_bound(m_tops.cbegin(), m_tops.cbegin() + rowCount(), scroll);
    return std::max(0, int(after - m_tops.cbegin()) - 1);
}

QRect PaintedCheckList::rowRect(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const int height = m_heights.at(row) > 0 ? m_heights.at(row) : m_estimate;
    return {0, m_tops.at(row) - verticalScrollBar()->value(), viewport()->width(), height};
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
    return {rect.left() + paddingX, rect.top() + paddingY + (firstLine - height) / 2, width,
            height};
}

int PaintedCheckList::rowAt(const QPoint &point) const
{
    const int count = rowCount();
    if (count == 0)
        return -1;
    const int y = point.y() + verticalScrollBar()->value();
    const auto after = std::upper_bound(m_tops.cbegin(), m_tops.cbegin() + count, y);
    const int row = int(after - m_tops.cbegin()) - 1;
    return row >= 0 && rowRect(row).contains(point) ? row : -1;
}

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

void PaintedCheckList::setCurrent(int index)
{
    if (m_current == index)
        return;
    m_current = index;
    viewport()->update();
    if (hasFocus() && index >= 0) {
        QAccessibleEvent moved(this, QAccessible::Focus);
        moved.setChild(index);
        QAccessible::updateAccessibility(&moved);
    }
}

void PaintedCheckList::ensureVisible(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    if (m_heights.at(row) == 0) {
        // Measured before it is placed, with what it pushes down.
        m_heights[row] = measure(row);
        ++m_measuredCount;
        retop(row);
    }
    const QRect rect = rowRect(row);
    QScrollBar *bar = verticalScrollBar();
    if (rect.top() < 0)
        bar->setValue(bar->value() + rect.top());
    else if (rect.bottom() >= viewport()->height())
        bar->setValue(bar->value() + rect.bottom() + 1 - viewport()->height());
    measureShown();
}

void PaintedCheckList::copyCurrent() const
{
    if (m_current < 0)
        return;
    QStringList texts;
    for (int i = 0; i < lineCount(); ++i)
        texts.append(text(m_current, i));
    QGuiApplication::clipboard()->setText(texts.join(u'\n'));
}

void PaintedCheckList::paintEvent(QPaintEvent *event)
{
    measureShown();
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    const int count = rowCount();
    const int scroll = verticalScrollBar()->value();
    const auto first
        = std::upper_bound(m_tops.cbegin(), m_tops.cbegin() + count, exposed.top() + scroll);
    for (int i = std::max(0, int(first - m_tops.cbegin()) - 1); i < count; ++i) {
        const QRect rect = rowRect(i);
        if (rect.top() > exposed.bottom())
            break;
        paintRow(painter, i, rect);
        if (m_dividers && i + 1 < count) {
            const int y = rect.bottom() + 1 + dividerHeight / 2;
            qDrawShadeLine(&painter, rect.left() + paddingX, y, rect.right() - paddingX, y,
                           palette(), true, 1, 0);
        }
    }
}

void PaintedCheckList::paintRow(QPainter &painter, int row, const QRect &rect) const
{
    painter.save();
    if (hasFocus() && row == m_current) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(QRectF(rect).adjusted(1, 1, -1, -1));
    }
    QStyleOptionButton tick;
    tick.initFrom(this);
    tick.rect = tickRect(row);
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
        const QRect area(left, y, width, std::max(metrics.height(), rect.bottom() + 1 - y));
        int height = metrics.height();
        if (style.wraps) {
            QRect drawn;
            painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                             m_textOf(row, i), &drawn);
            height = std::max(height, drawn.height());
        } else {
            painter.drawText(area, Qt::AlignLeft | Qt::AlignTop, shownText(row, i));
        }
        y += height + lineGap;
    }
    painter.restore();
}

void PaintedCheckList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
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
        return QAbstractScrollArea::mouseReleaseEvent(event);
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
    if (event->matches(QKeySequence::Copy)) {
        copyCurrent();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Space:
        if (!event->isAutoRepeat())
            toggle(m_current);
        return;
    case Qt::Key_Up:
    case Qt::Key_Left:
        focusNextPrevChild(false);
        return;
    case Qt::Key_Down:
    case Qt::Key_Right:
        focusNextPrevChild(true);
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void PaintedCheckList::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    const int count = rowCount();
    if (event->reason() == Qt::TabFocusReason) {
        setCurrent(count > 0 ? 0 : -1);
        ensureVisible(m_current);
    } else if (event->reason() == Qt::BacktabFocusReason) {
        setCurrent(count - 1);
        ensureVisible(m_current);
    } else if (m_current < 0 && count > 0 && event->reason() != Qt::MouseFocusReason) {
        // A click chooses its own row.
        setCurrent(firstShownRow());
    }
    viewport()->update();
}

void PaintedCheckList::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

bool PaintedCheckList::focusNextPrevChild(bool next)
{
    // The rows take the keyboard one by one before it moves on past the list.
    if (hasFocus()) {
        const int target = m_current + (next ? 1 : -1);
        if (target >= 0 && target < rowCount()) {
            setCurrent(target);
            ensureVisible(target);
            return true;
        }
    }
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void PaintedCheckList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (m_measuredWidth != viewport()->width()) {
        forgetHeights();
    } else {
        updateScrollRange();
        measureShown();
    }
}

void PaintedCheckList::scrollContentsBy(int, int)
{
    measureShown();
    viewport()->update();
}

void PaintedCheckList::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        forgetHeights();
}
