/*
 * Lays out, paints and takes input for a scrolling column of rows on one viewport, without a
 * widget per row. setRows stores the names and measures heights, relayout turns the heights into
 * cumulative tops and a scroll range, and hit testing, painting and the rename field's placement
 * all read those tops. Clicks, drags and rename edits only leave as signals: names, selection and
 * the edited position change when the owner calls setRows again.
 */
#include "stacks/CueStackRowList.h"

#include "stacks/CueStackRowListAccessible.h"
#include "stacks/MenuFocusGuard.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

namespace {
constexpr int margin = 1;
constexpr int spacing = 2;
} // namespace

CueStackRowList::CueStackRowList(QWidget *parent) : QAbstractScrollArea(parent)
{
    // A static local is initialized once per process, so the factory is installed once however
    // many lists are created.
    static const bool accessible = [] {
        QAccessible::installFactory(&CueStackRowListAccessible::factory);
        return true;
    }();
    Q_UNUSED(accessible);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::ClickFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QAbstractScrollArea { background: transparent; }"));
    // The rows draw over the sidebar's own colour.
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(20);
    relayout();
}

int CueStackRowList::rowWidth() const
{
    return std::max(0, viewport()->width() - 2 * margin);
}

void CueStackRowList::measure(int position)
{
    Row &row = m_rows[position];
    // Remembers the weight the height was measured for, which setRows compares later. m_selected
    // and m_reordering must already hold their new values when this runs.
    row.measuredSelected = position == m_selected;
    row.nameHeight = CueStackRow::nameHeight(
        row.name, CueStackRow::nameFont(font(), row.measuredSelected), rowWidth(), m_reordering);
}

void CueStackRowList::setRows(const QStringList &names, int selected, std::optional<int> editing,
                              bool reordering)
{
    // Compared before the members are overwritten below. Both the mode and the width change where
    // every name wraps, so either one makes all heights stale.
    const bool remeasureAll = reordering != m_reordering || m_measuredWidth != rowWidth();
    m_reordering = reordering;
    m_selected = selected;
    m_measuredWidth = rowWidth();
    const int count = int(names.size());
    if (m_rows.size() > count)
        m_rows.resize(count);
    // A height of 0 marks the new row as unmeasured, so the loop below measures it even though its
    // name already matches.
    while (m_rows.size() < count)
        m_rows.append(Row {names.at(m_rows.size()), 0, false});
    for (int i = 0; i < count; ++i) {
        Row &row = m_rows[i];
        // Moving the selection from row 2 to row 5 measures just those two again, because the
        // heavier weight can wrap differently.
        if (remeasureAll || row.nameHeight == 0 || row.name != names.at(i)
            || row.measuredSelected != (i == selected)) {
            row.name = names.at(i);
            measure(i);
        }
    }
    // An edited position outside the rows counts as no rename, which keeps the
    // m_rows.at(*m_editing) calls below within range.
    if (editing && (*editing < 0 || *editing >= count))
        editing.reset();
    if (editing != m_editing) {
        closeField();
        m_editing = editing;
        if (m_editing)
            openField(*m_editing);
    }
    // setText moves the cursor to the end and drops the selection, so it is called only when the
    // name really differs from what was typed.
    if (m_field && m_field->text() != m_rows.at(*m_editing).name)
        m_field->setText(m_rows.at(*m_editing).name);
    relayout();
    viewport()->update();
}

void CueStackRowList::setColors(const QColor &fontColor, const QColor &backgroundColor)
{
    if (m_fontColor == fontColor && m_backgroundColor == backgroundColor)
        return;
    m_fontColor = fontColor;
    m_backgroundColor = backgroundColor;
    viewport()->update();
}

// Rebuilds m_tops, which holds one entry more than there are rows. Two rows with content 16 are
// each 16 + 14 = 30 high: the tops are 1 and 33, and the end is 33 + 30 + 1 = 64. It must run
// after any change to a row height, the field or the viewport size.
void CueStackRowList::relayout()
{
    const int count = int(m_rows.size());
    m_tops.resize(count + 1);
    int y = margin;
    for (int i = 0; i < count; ++i) {
        int content = m_rows.at(i).nameHeight;
        // The field can be taller than the name, so the row being renamed grows to hold it.
        if (m_field && m_editing == i)
            content = std::max(content, m_field->sizeHint().height());
        m_tops[i] = y;
        y += CueStackRow::rowHeight(content) + spacing;
    }
    // The end of the last row, then the margin.
    const int end = (count > 0 ? y - spacing : y) + margin;
    m_tops[count] = end;
    const int area = viewport()->height();
    verticalScrollBar()->setPageStep(area);
    // Shrinking the range can clamp the scroll value, which rowRect subtracts, so the field is
    // placed only afterwards.
    verticalScrollBar()->setRange(0, std::max(0, end - area));
    placeField();
}

std::optional<CueStackRow> CueStackRowList::row(int position) const
{
    if (position < 0 || position >= m_rows.size())
        return std::nullopt;
    CueStackRow::Look look;
    look.fontColor = m_fontColor;
    look.backgroundColor = m_backgroundColor;
    look.selected = position == m_selected;
    look.reordering = m_reordering;
    // The name is held back only while a field exists to cover it; m_editing alone is not enough.
    look.editing = m_field && m_editing == position;
    return CueStackRow(m_rows.at(position).name, look);
}

QRect CueStackRowList::rowRect(int position) const
{
    if (position < 0 || position >= m_rows.size())
        return {};
    // The next top includes the spacing and the closing entry includes the margin, so each is
    // taken off. With tops 1, 33 and end 64, the bottoms are 31 and 63, and both rows are 30 high.
    const int bottom = position + 1 < m_rows.size() ? m_tops.at(position + 1) - spacing
                                                    : m_tops.at(position + 1) - margin;
    const int top = m_tops.at(position);
    return {margin, top - verticalScrollBar()->value(), rowWidth(), bottom - top};
}

int CueStackRowList::rowAt(const QPoint &point) const
{
    const int count = int(m_rows.size());
    if (count == 0 || point.x() < margin || point.x() >= margin + rowWidth())
        return -1;
    const int y = point.y() + verticalScrollBar()->value();
    // Finds the first top beyond y; the row before it is the only candidate. With tops 1 and 33, y
    // = 32 picks row 0, but that row ends at 30, so the rectangle test below turns the gap into
    // -1.
    const auto after = std::upper_bound(m_tops.cbegin(), m_tops.cbegin() + count, y);
    const int position = int(after - m_tops.cbegin()) - 1;
    if (position < 0 || !rowRect(position).contains(point))
        return -1;
    return position;
}

// Binary search that ignores x. Among three rows, a point above the first middle gives 0 and one
// below the last middle gives 3. The offset counts the rows as they currently stand, including one
// being dragged.
int CueStackRowList::dropOffset(const QPoint &point) const
{
    const int count = int(m_rows.size());
    int low = 0;
    int high = count;
    // The rows' middles grow with their position: the first one below the point.
    while (low < high) {
        const int middle = (low + high) / 2;
        const QRect rect = rowRect(middle);
        if (point.y() < rect.center().y())
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

void CueStackRowList::setDropOffset(std::optional<int> offset)
{
    if (m_dropOffset == offset)
        return;
    m_dropOffset = offset;
    viewport()->update();
}

void CueStackRowList::openField(int position)
{
    // As a child of the viewport, the field is clipped by it and shares the coordinates rowRect
    // returns.
    auto *field = new QLineEdit(viewport());
    field->setPlaceholderText(QStringLiteral("Cue Stack Name"));
    field->setText(m_rows.at(position).name);
    field->installEventFilter(this);
    new MenuFocusGuard(field);
    // textEdited is emitted for user input but not for setText, so names written by setRows do not
    // come back as edits.
    connect(field, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_editing)
            Q_EMIT renameEdited(*m_editing, text);
    });
    // Return can trigger both signals, and losing focus triggers the second alone, so a receiver
    // must accept renameEnded more than once for one rename.
    connect(field, &QLineEdit::returnPressed, this, &CueStackRowList::renameEnded);
    connect(field, &QLineEdit::editingFinished, this, &CueStackRowList::renameEnded);
    // Stored before relayout, which reads m_field to make room in the row and to place it.
    m_field = field;
    relayout();
    field->show();
    ensureVisible(position);
    // Focus and selection wait for the field to be on screen.
    QTimer::singleShot(0, field, [field] {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    });
}

void CueStackRowList::closeField()
{
    if (!m_field)
        return;
    // The field may be the sender of the signal that ended the rename.
    QLineEdit *field = m_field;
    // Cleared before hide, because hiding a focused field can emit editingFinished; a receiver
    // then already finds no open field.
    m_field = nullptr;
    field->removeEventFilter(this);
    field->hide();
    field->deleteLater();
}

void CueStackRowList::placeField()
{
    if (!m_field || !m_editing)
        return;
    const QRect rect = rowRect(*m_editing);
    m_field->setGeometry(
        CueStackRow::contentRect(rect, m_field->sizeHint().height(), m_reordering));
}

// Scrolls just far enough to leave the margin beside the row. At scroll 40, a row top of -9 gives
// 40 - 9 - 1 = 30, which puts the row at 1. A row taller than the viewport that starts above it is
// aligned by its top.
void CueStackRowList::ensureVisible(int position)
{
    const QRect rect = rowRect(position);
    QScrollBar *bar = verticalScrollBar();
    if (rect.top() < 0)
        bar->setValue(bar->value() + rect.top() - margin);
    else if (rect.bottom() >= viewport()->height())
        bar->setValue(bar->value() + rect.bottom() + 1 + margin - viewport()->height());
}

bool CueStackRowList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Escape keeps what was typed, like Return.
        Q_EMIT renameEnded();
        // Consumes the key before the field handles it.
        return true;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void CueStackRowList::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    const int count = int(m_rows.size());
    const int scroll = verticalScrollBar()->value();
    // The first row that reaches into the exposed area, then on while rows are on screen.
    auto first = std::upper_bound(m_tops.cbegin(), m_tops.cbegin() + count, exposed.top() + scroll);
    // Steps back to the last row starting at or above the exposed top. That row may end before the
    // exposed area, hence the intersects test.
    for (int i = std::max(0, int(first - m_tops.cbegin()) - 1); i < count; ++i) {
        const QRect rect = rowRect(i);
        // Tops grow with position, so every later row is below the exposed area too.
        if (rect.top() > exposed.bottom())
            break;
        if (rect.intersects(exposed))
            row(i)->paint(painter, rect, font());
    }
    if (m_dropOffset) {
        // The line is two pixels high and fills the gap between rows. Unscrolled, with row 1
        // starting at 33, y is 32 and pixels 31 and 32 are painted. An offset at or past the count
        // draws it under the last row.
        int y = 0;
        if (*m_dropOffset < count)
            y = rowRect(*m_dropOffset).top() - 1;
        else if (count > 0)
            y = rowRect(count - 1).bottom() + 1;
        painter.fillRect(QRect(4, y - 1, viewport()->width() - 8, 2), QColor(0x0A, 0x84, 0xFF));
    }
}

void CueStackRowList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    const int position = rowAt(event->position().toPoint());
    if (position < 0)
        return;
    // Kept for a context menu opened from the keyboard, which has no pointer position to go by.
    m_lastPressed = position;
    if (m_reordering) {
        Q_EMIT dragPressed(position, event->globalPosition().toPoint());
        return;
    }
    Q_EMIT clicked(position);
}

void CueStackRowList::mouseMoveEvent(QMouseEvent *event)
{
    // Sent even if the press hit no row, so a receiver must rely on dragPressed to know whether a
    // drag began.
    if (m_reordering && (event->buttons() & Qt::LeftButton))
        Q_EMIT dragMoved(event->globalPosition().toPoint());
}

void CueStackRowList::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_reordering && event->button() == Qt::LeftButton)
        Q_EMIT dragReleased(event->globalPosition().toPoint());
}

// The first press of the pair has already emitted clicked, so doubleClicked follows it and does
// not replace it.
void CueStackRowList::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_reordering)
        return;
    const int position = rowAt(event->position().toPoint());
    if (position >= 0)
        Q_EMIT doubleClicked(position);
}

void CueStackRowList::contextMenuEvent(QContextMenuEvent *event)
{
    // From the keyboard, the menu is the last clicked row's.
    const int position
        = event->reason() == QContextMenuEvent::Keyboard ? m_lastPressed : rowAt(event->pos());
    // m_lastPressed is not updated when rows are removed, so it can exceed the current list and
    // the upper bound is needed.
    if (position >= 0 && position < m_rows.size())
        Q_EMIT contextMenuRequested(position, event->globalPos());
}

// The rows are painted relative to the scroll value, so scrolling needs a repaint; the field is a
// real widget and has to be moved.
void CueStackRowList::scrollContentsBy(int, int)
{
    viewport()->update();
    placeField();
}

void CueStackRowList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Heights depend on the width alone, so a change of viewport height skips the measuring.
    // relayout still runs for the page step and scroll range.
    if (m_measuredWidth != rowWidth()) {
        m_measuredWidth = rowWidth();
        for (int i = 0; i < m_rows.size(); ++i)
            measure(i);
    }
    relayout();
}

void CueStackRowList::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    // A new font can change every height, and setRows would not notice it because it compares
    // names, weight, width and mode.
    if (event->type() == QEvent::FontChange) {
        for (int i = 0; i < m_rows.size(); ++i)
            measure(i);
        relayout();
    }
}

bool CueStackRowList::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int position = rowAt(help->pos());
        if (position < 0) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // Passing the row's rectangle makes Qt hide the tip once the pointer leaves that row.
            QToolTip::showText(help->globalPos(), CueStackRow::toolTip(), viewport(),
                               rowRect(position));
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}
