#include "exchange/CSVStackList.h"

#include "exchange/CSVSheetStyle.h"
#include "exchange/CSVStackListAccessible.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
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

CSVStackList::CSVStackList(const QList<CueStack> &stacks, QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    static const bool accessible = [] {
        QAccessible::installFactory(&CSVStackListAccessible::factory);
        return true;
    }();
    Q_UNUSED(accessible);
    setFocusPolicy(Qt::TabFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
    return std::max(1, viewport()->width() - 2 * paddingX - symbolSide - symbolGap);
}

void CSVStackList::measure()
{
    m_measuredWidth = viewport()->width();
    const int nameHeight = QFontMetrics(textFont(this, TextStyle::body)).height();
    const QFontMetrics caption(textFont(this, TextStyle::caption));
    const int width = textWidth();
    const int count = int(m_entries.size());
    m_tops.resize(count + 1);
    int y = 0;
    for (int i = 0; i < count; ++i) {
        Entry &entry = m_entries[i];
        entry.height = paddingY + nameHeight + lineGap + caption.height() + paddingY;
        if (!entry.columns.isEmpty())
            entry.height += lineGap + columnsHeight(entry.columns, caption, width);
        m_tops[i] = y;
        y += entry.height + (i + 1 < count ? dividerHeight : 0);
    }
    m_tops[count] = y;
    updateScrollRange();
}

void CSVStackList::updateScrollRange()
{
    const int area = viewport()->height();
    verticalScrollBar()->setPageStep(area);
    verticalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, m_tops.constLast() - area));
}

QPixmap CSVStackList::symbolPixmap(const QString &name, const QColor &color) const
{
    const QString key = name + QLatin1Char(' ') + color.name(QColor::HexArgb);
    auto found = m_symbols.constFind(key);
    if (found == m_symbols.constEnd())
        found = m_symbols.insert(key, symbol(name, color, symbolSide));
    return *found;
}

QRect CSVStackList::entryRect(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return {};
    return {0, m_tops.at(index) - verticalScrollBar()->value(), viewport()->width(),
            m_entries.at(index).height};
}

int CSVStackList::entryAt(const QPoint &point) const
{
    const int count = int(m_entries.size());
    if (count == 0)
        return -1;
    const int y = point.y() + verticalScrollBar()->value();
    const auto after = std::upper_bound(m_tops.cbegin(), m_tops.cbegin() + count, y);
    const int index = int(after - m_tops.cbegin()) - 1;
    return index >= 0 && entryRect(index).contains(point) ? index : -1;
}

void CSVStackList::setCurrent(int index)
{
    if (m_current == index)
        return;
    m_current = index;
    ensureVisible(index);
    viewport()->update();
    if (hasFocus() && index >= 0) {
        QAccessibleEvent moved(this, QAccessible::Focus);
        moved.setChild(index);
        QAccessible::updateAccessibility(&moved);
    }
}

void CSVStackList::ensureVisible(int index)
{
    const QRect rect = entryRect(index);
    if (rect.isNull())
        return;
    QScrollBar *bar = verticalScrollBar();
    if (rect.top() < 0)
        bar->setValue(bar->value() + rect.top());
    else if (rect.bottom() >= viewport()->height())
        bar->setValue(bar->value() + rect.bottom() + 1 - viewport()->height());
}

void CSVStackList::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    const int count = int(m_entries.size());
    const int scroll = verticalScrollBar()->value();
    const auto first
        = std::upper_bound(m_tops.cbegin(), m_tops.cbegin() + count, exposed.top() + scroll);
    for (int i = std::max(0, int(first - m_tops.cbegin()) - 1); i < count; ++i) {
        const QRect rect = entryRect(i);
        if (rect.top() > exposed.bottom())
            break;
        paintEntry(painter, i, rect);
        if (i + 1 < count) {
            const int y = rect.bottom() + 1 + dividerHeight / 2;
            qDrawShadeLine(&painter, rect.left(), y, rect.right(), y, palette(), true, 1, 0);
        }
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
    if (hasFocus() && index == m_current) {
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
        const QRect lines(left, y, width, rect.bottom() + 1 - paddingY - y);
        painter.setClipRect(lines, Qt::IntersectClip);
        painter.drawText(lines, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, entry.columns);
    }
    painter.restore();
}

void CSVStackList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    m_pressed = entryAt(event->position().toPoint());
}

void CSVStackList::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    const int pressed = m_pressed;
    m_pressed = -1;
    // A click chooses the entry it started and ended on, as a button's does.
    if (pressed >= 0 && entryAt(event->position().toPoint()) == pressed)
        chooseEntry(pressed);
}

void CSVStackList::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        if (!event->isAutoRepeat())
            chooseEntry(m_current);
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

void CSVStackList::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    const int count = int(m_entries.size());
    if (event->reason() == Qt::TabFocusReason)
        setCurrent(count > 0 ? 0 : -1);
    else if (event->reason() == Qt::BacktabFocusReason)
        setCurrent(count - 1);
    else if (m_current < 0 && count > 0)
        setCurrent(0);
    viewport()->update();
}

void CSVStackList::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

bool CSVStackList::focusNextPrevChild(bool next)
{
    // The entries take the keyboard one by one before it moves on past the list.
    if (hasFocus()) {
        const int target = m_current + (next ? 1 : -1);
        if (target >= 0 && target < m_entries.size()) {
            setCurrent(target);
            return true;
        }
    }
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void CSVStackList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (m_measuredWidth != viewport()->width())
        measure();
    else
        updateScrollRange();
}

void CSVStackList::scrollContentsBy(int, int)
{
    viewport()->update();
}

void CSVStackList::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        measure();
}
