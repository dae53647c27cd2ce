/*
 * Shows print pages in a vertically scrolling viewport. A new layout or a resize recomputes the
 * scroll range, and painting takes page positions from pageRect and subtracts the scroll offset.
 * Range, page rectangles and the choice of the first painted page all build on entryHeight and the
 * constants below, so a change to the spacing has to reach all three.
 */
#include "printing/PrintPreviewPane.h"

#include "platform/SymbolIcon.h"
#include "printing/CuePrintPageView.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <cmath>

namespace {

constexpr double inset = 24;
constexpr double pageSpacing = 18;
constexpr double labelGap = 6;

} // namespace

PrintPreviewPane::PrintPreviewPane(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setSingleStep(24);
}

void PrintPreviewPane::setPrintLayout(const std::optional<PrintLayout> &layout,
                                      bool hasChosenStacks)
{
    m_layout = layout;
    m_hasChosenStacks = hasChosenStacks;
    updateScrollRange();
    viewport()->update();
}

// True only with a layout present, which updateScrollRange and paintEvent rely on before they
// dereference m_layout.
bool PrintPreviewPane::showsPages() const
{
    return m_layout && m_hasChosenStacks;
}

double PrintPreviewPane::pageWidth(double w, double h, double pw, double ph)
{
    const double a = w - 48;
    // Fits the page height first, then bounds the width. For a 648 × 800 pane and 612 × 792 paper,
    // a is 600 and f about 564, which stands. At height 400 f would be 255 and is raised to 372,
    // so the page is taller than the pane and scrolls.
    double f = ph > 0 ? (h - 70) * pw / ph : a;
    if (!(f > 0.62 * a))
        f = 0.62 * a;
    f = std::min(f, a);
    // The floor of 200 is applied last and wins even in a pane narrower than that.
    return std::max(f, 200.0);
}

double PrintPreviewPane::currentPageWidth() const
{
    if (!m_layout)
        return 0;
    // The whole pane, scroll bar included, as the pane is measured before it scrolls.
    return pageWidth(width(), height(), m_layout->geometry.paper.width(),
                     m_layout->geometry.paper.height());
}

double PrintPreviewPane::labelHeight() const
{
    QFont caption = font();
    // paintEvent builds its caption font by the same formula; the two must agree or the label
    // outgrows its room. A font sized in pixels reports -1 here and ends up at 8.
    caption.setPointSizeF(std::max(caption.pointSizeF() - 1, 8.0));
    return std::ceil(QFontMetricsF(caption).height());
}

// Needs a layout to be set. The height covers the page, the gap and its label, but not the spacing
// to the next page.
double PrintPreviewPane::entryHeight() const
{
    const PrintPageGeometry &g = m_layout->geometry;
    const double w = currentPageWidth();
    return w * g.paper.height() / std::max(g.paper.width(), 1.0) + labelGap + labelHeight();
}

QRectF PrintPreviewPane::pageRect(int pageIndex) const
{
    if (!m_layout)
        return {};
    const PrintPageGeometry &g = m_layout->geometry;
    const double w = currentPageWidth();
    const double h = w * g.paper.height() / std::max(g.paper.width(), 1.0);
    const double top = inset + pageIndex * (entryHeight() + pageSpacing);
    return QRectF((viewport()->width() - w) / 2, top, w, h);
}

void PrintPreviewPane::updateScrollRange()
{
    QScrollBar *bar = verticalScrollBar();
    if (!showsPages()) {
        bar->setRange(0, 0);
        return;
    }
    const int pages = int(m_layout->pages.size());
    // Spacing lies only between pages: three entries of 500 give 48 + 1500 + 36 = 1584, so a
    // viewport 600 high scrolls up to 984.
    const double total = 2 * inset + pages * entryHeight() + std::max(pages - 1, 0) * pageSpacing;
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, int(std::ceil(total)) - viewport()->height()));
}

void PrintPreviewPane::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void PrintPreviewPane::scrollContentsBy(int, int)
{
    // Painting reads the scroll bar's value itself, so a full repaint is all that scrolling needs.
    viewport()->update();
}

void PrintPreviewPane::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    // The under-page background of the desktop's palette.
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Mid).lighter(125));
    // Cleared before the placeholder can return, so the list is empty when no page is shown.
    m_lastPainted.clear();
    if (!showsPages()) {
        paintPlaceholder(painter);
        return;
    }
    const PrintLayout &layout = *m_layout;
    const int pages = int(layout.pages.size());
    const double offset = verticalScrollBar()->value();
    const double entry = entryHeight() + pageSpacing;
    // Skips the entries above the viewport: at offset 1100 with an entry of 518, (1100 - 24) / 518
    // rounds down to 2. Near the top the quotient is negative, hence the max.
    const int first = std::max(0, int(std::floor((offset - inset) / entry)));
    const double bottom = offset + viewport()->height();
    QFont caption = font();
    caption.setPointSizeF(std::max(caption.pointSizeF() - 1, 8.0));
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = first; i < pages; ++i) {
        const QRectF page = pageRect(i).translated(0, -offset);
        if (page.top() > viewport()->height() || page.top() + offset > bottom)
            break;
        // A soft shadow, 18% black, a little below the page.
        for (int ring = 4; ring >= 1; --ring) {
            // Four nested shapes of a quarter of the opacity each overlap, so the shadow fades
            // outward; the page is painted over them afterwards.
            QPainterPath path;
            path.addRoundedRect(page.adjusted(-ring, -ring + 1, ring, ring + 1), ring, ring);
            painter.fillPath(path, QColor(0, 0, 0, int(0.18 * 255 / 4)));
        }
        CuePrintPageView::drawPage(painter, page, layout, i);
        painter.setFont(caption);
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(
            QRectF(page.left() - 50, page.bottom() + labelGap, page.width() + 100, labelHeight()),
            Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages));
        m_lastPainted.append(i);
    }
}

void PrintPreviewPane::paintPlaceholder(QPainter &painter)
{
    const QString text = QStringLiteral("Choose a cue stack to print.");
    const QFontMetrics metrics(font());
    // Evaluated left to right in integers this is 45; grouping 4 / 3 first would leave 34.
    const int iconSize = 34 * 4 / 3;
    const int total = iconSize + 10 + metrics.height();
    const QRect area = viewport()->rect();
    const int top = area.center().y() - total / 2;
    const QIcon icon = SymbolIcon::icon(QStringLiteral("doc.text.magnifyingglass"));
    icon.paint(&painter, QRect(area.center().x() - iconSize / 2, top, iconSize, iconSize),
               Qt::AlignCenter, QIcon::Disabled);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(QRect(area.left(), top + iconSize + 10, area.width(), metrics.height()),
                     Qt::AlignHCenter | Qt::AlignTop, text);
}
