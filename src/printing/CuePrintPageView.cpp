/*
 * Shows one page of a layout and lends the same drawing to other painters: the setters store what
 * changed and schedule a repaint, and paintEvent hands the widget's whole rectangle to the static
 * drawPage.
 */
#include "printing/CuePrintPageView.h"

#include "printing/PrintPageDrawing.h"

#include <QPainter>

CuePrintPageView::CuePrintPageView(QWidget *parent) : QWidget(parent) { }

void CuePrintPageView::setPrintLayout(const PrintLayout &layout)
{
    if (m_layout && *m_layout == layout)
        return;
    m_layout = layout;
    update();
}

void CuePrintPageView::setPageIndex(int index)
{
    if (m_pageIndex == index)
        return;
    m_pageIndex = index;
    update();
}

void CuePrintPageView::drawPage(QPainter &painter, const QRectF &target, const PrintLayout &layout,
                                int pageIndex)
{
    const PrintPageGeometry &g = layout.geometry;
    // Paper without an area would divide by zero in the scale below.
    if (g.paper.width() <= 0 || g.paper.height() <= 0)
        return;
    painter.save();
    painter.fillRect(target, Qt::white);
    // Moving comes before scaling, so the target's corner keeps its own units. From the scale on,
    // everything is in paper units: paper 600 wide on a target 300 wide draws at 0.5.
    painter.translate(target.topLeft());
    painter.scale(target.width() / g.paper.width(), target.height() / g.paper.height());
    painter.setClipRect(
        QRectF(g.margins.left(), g.margins.top(), g.contentWidth(), g.contentHeight()),
        Qt::IntersectClip);
    drawPrintPage(painter, pageIndex, layout, g.margins.left(), g.margins.top());
    painter.restore();
}

void CuePrintPageView::paintEvent(QPaintEvent *)
{
    if (!m_layout)
        return;
    QPainter painter(this);
    drawPage(painter, QRectF(rect()), *m_layout, m_pageIndex);
}
