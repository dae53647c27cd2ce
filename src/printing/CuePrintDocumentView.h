#pragma once

#include "printing/PrintLayout.h"

#include <QRectF>
#include <QSizeF>
#include <functional>

class QPageLayout;
class QPainter;

// The document a print job prints: every page of a layout one below the other, one page height
// each. It lays itself out again when the print dialog reports other paper or margins.
class CuePrintDocumentView
{
public:
    using Rebuild = std::function<PrintLayout(const PrintLayout &, const PrintPageGeometry &)>;

    CuePrintDocumentView(PrintLayout layout, Rebuild rebuild);

    const PrintLayout &layout() const { return m_layout; }
    // As wide as the content area, as tall as all pages (at least one).
    QSizeF frameSize() const;

    // Puts the margins (each at least 36 points) into the page layout, rebuilds the layout when
    // its paper or margins differ, and gives the number of pages.
    int knowsPageRange(QPageLayout &pageLayout);
    // Page number from 1.
    QRectF rectForPage(int pageNumber) const;
    // Every page that meets the rectangle, each clipped to itself.
    void draw(QPainter &painter, const QRectF &rect) const;

private:
    PrintLayout m_layout;
    Rebuild m_rebuild;
};
