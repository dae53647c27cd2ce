/*
 * Provides the scrolling surface for the cue rows and keeps the header strip in step with it. It
 * holds no row data: painting, pointer events, scrolling and resizing are passed on to
 * CueStackDetailView, which works out the rows from the scroll bar values. The table in turn sets
 * the header height and the scroll ranges from its relayout, so a resize here ends in calls back
 * into this class.
 */
#include "stacks/CueRowList.h"

#include "stacks/CueHeaderRow.h"
#include "stacks/CueStackDetailView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

CueRowList::CueRowList(CueStackDetailView &table) : QAbstractScrollArea(&table), m_table(table)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::ClickFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The clip is a child of the scroll area, not of the viewport, so it can sit in the margin
    // above the rows. It cuts off the parts of the wider header row that are scrolled out
    // sideways.
    m_headerClip = new QWidget(this);
    m_header = new CueHeaderRow(m_headerClip);
    // Where the two bars meet, the panel shows through.
    setCornerWidget(new QWidget(this));
    setScrollBarColor(Qt::white);
}

void CueRowList::setScrollBarColor(const QColor &color)
{
    if (m_scrollBarColor == color)
        return;
    m_scrollBarColor = color;
    // The colour's own alpha scales the handle's: an opaque colour gives 0.35 at rest and 0.60
    // under the pointer.
    const auto rgba = [&color](double alpha) {
        return QStringLiteral("rgba(%1, %2, %3, %4)")
            .arg(color.red())
            .arg(color.green())
            .arg(color.blue())
            .arg(alpha * color.alphaF(), 0, 'f', 2);
    };
    const QString sheet
        = QStringLiteral(
              "QScrollBar { background: transparent; border: none; margin: 0px; }"
              "QScrollBar:horizontal { height: 10px; }"
              "QScrollBar:vertical { width: 10px; }"
              "QScrollBar::handle { background: %1; border-radius: 3px; margin: 2px; }"
              "QScrollBar::handle:horizontal { min-width: 28px; }"
              "QScrollBar::handle:vertical { min-height: 28px; }"
              "QScrollBar::handle:hover, QScrollBar::handle:pressed { background: %2; }"
              "QScrollBar::add-line, QScrollBar::sub-line { border: none; background: none; "
              "width: 0px; height: 0px; }"
              "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
              .arg(rgba(0.35), rgba(0.6));
    horizontalScrollBar()->setStyleSheet(sheet);
    verticalScrollBar()->setStyleSheet(sheet);
}

void CueRowList::setHeaderHeight(int height)
{
    if (m_headerHeight == height)
        return;
    // Stored before the margins change, because that can resize the viewport and lead through
    // resizeEvent and relayout back into this method, where the equal height then returns at once.
    m_headerHeight = height;
    setViewportMargins(0, height, 0, 0);
    placeHeader();
}

void CueRowList::placeHeader()
{
    const QRect area = viewport()->geometry();
    m_headerClip->setGeometry(area.left(), area.top() - m_headerHeight, area.width(),
                              m_headerHeight);
    m_header->move(-horizontalScrollBar()->value(), 0);
}

void CueRowList::updateScrollRanges(int contentHeight, int contentWidth)
{
    const QSize area = viewport()->size();
    verticalScrollBar()->setPageStep(area.height());
    // Content 1000 high in a viewport of 400 gives the range 0 to 600. A smaller range can also
    // clamp the current value, which arrives in scrollContentsBy like any other scroll.
    verticalScrollBar()->setRange(0, std::max(0, contentHeight - area.height()));
    horizontalScrollBar()->setPageStep(area.width());
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth - area.width()));
}

void CueRowList::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    m_table.paintRows(painter, event->rect());
}

void CueRowList::mousePressEvent(QMouseEvent *event)
{
    m_table.listPressed(event);
}

void CueRowList::mouseMoveEvent(QMouseEvent *event)
{
    m_table.listMoved(event);
}

void CueRowList::mouseReleaseEvent(QMouseEvent *event)
{
    m_table.listReleased(event);
}

void CueRowList::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_table.listDoubleClicked(event);
}

void CueRowList::contextMenuEvent(QContextMenuEvent *event)
{
    m_table.listContextMenu(event);
}

void CueRowList::scrollContentsBy(int, int)
{
    // No pixels are shifted here: rows are painted relative to the scroll bar values, so the whole
    // viewport is repainted. The header moves first, and the table then adjusts its drag frames
    // and open editor.
    placeHeader();
    viewport()->update();
    m_table.listScrolled();
}

void CueRowList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    placeHeader();
    m_table.relayout();
}

bool CueRowList::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave)
        m_table.listLeft();
    return QAbstractScrollArea::viewportEvent(event);
}
