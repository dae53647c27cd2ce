/*
 * Paints a scrolling list of stacks and marks the chosen one. The constructor turns each stack
 * into an entry of ready-made texts; measure() then gives the entries their heights and fills the
 * tops() table that places the rows. Clicks and activate() end in chooseEntry(), which only emits
 * entryChosen: the mark moves when setChosenName() is called. paintEntry() has to step down by the
 * same gaps that measure() added up, so the two must change together.
 */
#include "exchange/CSVStackList.h"

#include "exchange/CSVSheetStyle.h"
#include "exchange/CSVStackListAccessible.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <qdrawutil.h>

using namespace CSVSheetStyle;

namespace {

constexpr int paddingX = 12;
constexpr int paddingY = 10;
constexpr int symbolSide = 16;
constexpr int symbolTop = 2;
constexpr int symbolGap = 10;
constexpr int lineGap = 4;
// A sunken rule between two entries.
constexpr int dividerHeight = 3;
constexpr int columnLines = 2;

const QString chosenSymbol = QStringLiteral("checkmark.circle.fill");
const QString otherSymbol = QStringLiteral("circle");

// Height of the column names wrapped to the width, held between one line and columnLines lines
// plus 2 pixels. With a height and line spacing of 14, text that wraps to five lines, 70 pixels,
// is cut to 14 * 2 + 2 = 30.
int columnsHeight(const QString &columns, const QFontMetrics &metrics, int width)
{
    const int oneLine = metrics.height();
    if (metrics.horizontalAdvance(columns) <= width)
        return oneLine;
    const int wrapped
        = metrics.boundingRect(QRect(0, 0, width, INT_MAX / 2), Qt::TextWordWrap, columns).height();
    return std::clamp(wrapped, oneLine, metrics.lineSpacing() * columnLines + 2);
}

} // namespace

CSVStackList::CSVStackList(const QList<CueStack> &stacks, QWidget *parent) : PaintedRowList(parent)
{
    setFrameShape(QFrame::NoFrame);
    static const bool accessible = [] {
        QAccessible::installFactory(&CSVStackListAccessible::factory);
        return true;
    }();
    Q_UNUSED(accessible);
    setFocusPolicy(Qt::TabFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the bar always shown, the viewport width does not depend on the height of the entries.
    // Otherwise measure() could make the bar appear and so outdate the width it had just measured
    // with.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::PointingHandCursor);
    m_entries.reserve(stacks.size());
    for (const CueStack &stack : stacks) {
        QStringList names;
        names.reserve(stack.columns.size());
        for (const Column &column : stack.columns)
            names.append(column.name);
        m_entries.append(
            Entry {stack.name, stack.cues.size(), names.join(QStringLiteral(", ")), 0});
    }
    measure();
}

QString CSVStackList::entryName(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).name : QString();
}

QString CSVStackList::cueCountText(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return {};
    const qsizetype count = m_entries.at(index).cueCount;
    return QString::number(count) + QStringLiteral(" cue") + (count == 1 ? "" : "s");
}

QString CSVStackList::columnsText(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).columns : QString();
}

bool CSVStackList::isChosen(int index) const
{
    // The choice is kept as a name, not a position, so the entries are expected to have distinct
    // names.
    return index >= 0 && index < m_entries.size() && m_entries.at(index).name == m_chosenName;
}

QString CSVStackList::symbolName(int index) const
{
    return isChosen(index) ? chosenSymbol : otherSymbol;
}

void CSVStackList::chooseEntry(int index)
{
    if (index >= 0 && index < m_entries.size())
        Q_EMIT entryChosen(m_entries.at(index).name);
}

void CSVStackList::setChosenName(const QString &name)
{
    if (m_chosenName == name)
        return;
    m_chosenName = name;
    // The entries' weights and symbols change; their heights do not.
    viewport()->update();
}

int CSVStackList::textWidth() const
{
    // What the side paddings, the symbol and its gap leave of the viewport: 300 - 24 - 16 - 10 =
    // 250. The floor of 1 keeps the width positive while the viewport is narrower than these.
    return std::max(1, viewport()->width() - 2 * paddingX - symbolSide - symbolGap);
}

void CSVStackList::measure()
{
    m_measuredWidth = viewport()->width();
    const int nameHeight = QFontMetrics(textFont(this, TextStyle::body)).height();
    const QFontMetrics caption(textFont(this, TextStyle::caption));
    const int width = textWidth();
    const int count = int(m_entries.size());
    QList<int> &top = tops();
    // One slot more than there are entries, the last holding the total height. Two entries of 53
    // pixels give 0, 56 and 109, since a divider follows every entry but the last.
    top.resize(count + 1);
    int y = 0;
    for (int i = 0; i < count; ++i) {
        Entry &entry = m_entries[i];
        // With a name line of 16 and a caption line of 13 this is 10 + 16 + 4 + 13 + 10 = 53; a
        // one-line columns text adds 4 + 13 = 17.
        entry.height = paddingY + nameHeight + lineGap + caption.height() + paddingY;
        if (!entry.columns.isEmpty())
            entry.height += lineGap + columnsHeight(entry.columns, caption, width);
        top[i] = y;
        y += entry.height + (i + 1 < count ? dividerHeight : 0);
    }
    top[count] = y;
    updateScrollRange();
}

QPixmap CSVStackList::symbolPixmap(const QString &name, const QColor &color) const
{
    // The color, alpha included, is part of the key, so a changed accent or palette leads to a new
    // pixmap instead of the old one.
    const QString key = name + QLatin1Char(' ') + color.name(QColor::HexArgb);
    auto found = m_symbols.constFind(key);
    if (found == m_symbols.constEnd())
        found = m_symbols.insert(key, symbol(name, color, symbolSide));
    return *found;
}

void CSVStackList::paintRow(QPainter &painter, int index, const QRect &rect) const
{
    paintEntry(painter, index, rect);
    if (index + 1 < m_entries.size()) {
        // rect.bottom() is the entry's last pixel row, so + 1 is the first row of the gap that
        // measure() left, and dividerHeight / 2, which is 1, reaches its middle.
        const int y = rect.bottom() + 1 + dividerHeight / 2;
        qDrawShadeLine(&painter, rect.left(), y, rect.right(), y, palette(), true, 1, 0);
    }
}

void CSVStackList::paintEntry(QPainter &painter, int index, const QRect &rect) const
{
    const Entry &entry = m_entries.at(index);
    const bool chosen = entry.name == m_chosenName;
    const QColor accentColor = accent(this);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    if (chosen)
        painter.fillRect(box, faded(accentColor, 0.08));
    if (hasFocus() && index == currentRow()) {
        painter.setPen(QPen(accentColor, 2));
        painter.drawRect(box);
    }
    painter.drawPixmap(
        QPoint(rect.left() + paddingX, rect.top() + paddingY + symbolTop),
        symbolPixmap(chosen ? chosenSymbol : otherSymbol, chosen ? accentColor : secondary(this)));

    const int left = rect.left() + paddingX + symbolSide + symbolGap;
    const int width = textWidth();
    int y = rect.top() + paddingY;
    // Plain text throughout: a name from the file is never read as markup.
    const QFont nameFont
        = textFont(this, TextStyle::body, chosen ? QFont::DemiBold : QFont::Normal);
    const QFontMetrics nameMetrics(nameFont);
    painter.setFont(nameFont);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(left, y, width, nameMetrics.height()), Qt::AlignLeft | Qt::AlignTop,
                     nameMetrics.elidedText(entry.name, Qt::ElideRight, width));
    y += nameMetrics.height() + lineGap;

    const QFont captionFont = textFont(this, TextStyle::caption);
    const QFontMetrics caption(captionFont);
    painter.setFont(captionFont);
    painter.setPen(secondary(this));
    painter.drawText(QRect(left, y, width, caption.height()), Qt::AlignLeft | Qt::AlignTop,
                     cueCountText(index));
    y += caption.height() + lineGap;
    if (!entry.columns.isEmpty()) {
        // The rectangle ends where the bottom padding begins. Text wrapped onto further lines is
        // clipped to it, or it would run on into the next entry.
        const QRect lines(left, y, width, rect.bottom() + 1 - paddingY - y);
        painter.setClipRect(lines, Qt::IntersectClip);
        painter.drawText(lines, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, entry.columns);
    }
    painter.restore();
}

void CSVStackList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return PaintedRowList::mousePressEvent(event);
    m_pressed = entryAt(event->position().toPoint());
}

void CSVStackList::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return PaintedRowList::mouseReleaseEvent(event);
    // Cleared before the choice is made, so that one press serves one release and a slot run by
    // chooseEntry() finds no press pending.
    const int pressed = m_pressed;
    m_pressed = -1;
    // A click chooses the entry it started and ended on, as a button's does.
    if (pressed >= 0 && entryAt(event->position().toPoint()) == pressed)
        chooseEntry(pressed);
}

void CSVStackList::resizeEvent(QResizeEvent *event)
{
    PaintedRowList::resizeEvent(event);
    // Only a new width rewraps the columns; with the same width the heights still hold and just
    // the scroll range has to follow the viewport's height.
    if (m_measuredWidth != viewport()->width())
        measure();
    else
        updateScrollRange();
}

void CSVStackList::changeEvent(QEvent *event)
{
    PaintedRowList::changeEvent(event);
    // Either can change the font metrics, and with them the heights, without a change of width
    // that resizeEvent() would notice.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        measure();
}
