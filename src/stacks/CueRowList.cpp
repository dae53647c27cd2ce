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
    m_headerClip = new QWidget(this);
    m_header = new CueHeaderRow(m_headerClip);
}

void CueRowList::setHeaderHeight(int height)
{
    if (m_headerHeight == height)
        return;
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
