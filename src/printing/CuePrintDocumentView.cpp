/*
 * Presents a print layout as one tall strip, each page taking one content height. knowsPageRange()
 * may replace the layout, so sizes and page rectangles obtained earlier may no longer hold after
 * it. Callers count pages from 1, draw() from 0.
 */
#include "printing/CuePrintDocumentView.h"

#include "printing/PrintPageDrawing.h"

#include <QPageLayout>
#include <QPainter>
#include <cmath>

CuePrintDocumentView::CuePrintDocumentView(PrintLayout layout, Rebuild rebuild)
    : m_layout(std::move(layout)), m_rebuild(std::move(rebuild))
{ }

QSizeF CuePrintDocumentView::frameSize() const
{
    const PrintPageGeometry &g = m_layout.geometry;
    return QSizeF(g.contentWidth(), std::max(int(m_layout.pages.size()), 1) * g.contentHeight());
}

int CuePrintDocumentView::knowsPageRange(QPageLayout &pageLayout)
{
    const PrintPageGeometry geometry = PrintPageGeometry::fromPageLayout(pageLayout);
    // The units go first because the margins are in points: 36 set under millimetres would mean 36
    // mm.
    pageLayout.setUnits(QPageLayout::Point);
    pageLayout.setMargins(geometry.margins);
    if (!(geometry == m_layout.geometry) && m_rebuild)
        m_layout = m_rebuild(m_layout, geometry);
    return int(m_layout.pages.size());
}

QRectF CuePrintDocumentView::rectForPage(int pageNumber) const
{
    const PrintPageGeometry &g = m_layout.geometry;
    return QRectF(0, (pageNumber - 1) * g.contentHeight(), g.contentWidth(), g.contentHeight());
}

void CuePrintDocumentView::draw(QPainter &painter, const QRectF &rect) const
{
    const double pageHeight = m_layout.geometry.contentHeight();
    if (pageHeight <= 0)
        return;
    const int first = std::max(0, int(std::floor(rect.top() / pageHeight)));
    // The 0.01 keeps a rectangle ending on a page edge from reaching the next page: with height
    // 700, page 1 ends at 700 and floor(699.99 / 700) is 0, not 1.
    const int last = std::min(int(m_layout.pages.size()) - 1,
                              int(std::floor((rect.bottom() - 0.01) / pageHeight)));
    for (int i = first; i <= last; ++i) {
        painter.save();
        painter.setClipRect(QRectF(0, i * pageHeight, m_layout.geometry.contentWidth(), pageHeight),
                            Qt::IntersectClip);
        drawPrintPage(painter, i, m_layout, 0, i * pageHeight);
        painter.restore();
    }
}
