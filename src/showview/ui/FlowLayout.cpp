/*
 * Wraps items into lines from left to right. A single routine, arrange, works out positions and
 * total size for a given width without touching the items; the size queries and setGeometry build
 * on it, so the height promised for a width matches what is later laid out.
 */
#include "showview/ui/FlowLayout.h"

#include <QWidget>
#include <algorithm>

FlowLayout::FlowLayout(QWidget *parent, int spacing, int lineSpacing)
    : QLayout(parent), m_spacing(spacing), m_lineSpacing(lineSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // The layout owns its items. The loop ends when takeAt returns null for an empty list.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

QSize FlowLayout::measure(QLayoutItem *item, int maxWidth)
{
    QSize size = item->sizeHint();
    // An item of 300 x 20 on a line of 200 becomes 200 wide; its height is asked again if it
    // depends on the width, otherwise it stays 20.
    if (maxWidth >= 0 && size.width() > maxWidth) {
        const int height
            = item->hasHeightForWidth() ? item->heightForWidth(maxWidth) : size.height();
        size = QSize(maxWidth, height);
    }
    return size;
}

// With spacings of 5, a limit of 100 and items 40, 30 and 50 wide, each 20 high, the first two go
// to x 0 and 45. The third would end at 80 + 50 = 130, so it starts a line at y 25, and the size
// is 75 x 45.
FlowLayout::Arrangement FlowLayout::arrange(int maxWidth) const
{
    Arrangement result;
    int x = 0;
    int y = 0;
    int lineHeight = 0;
    int widest = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty()) {
            // An empty item takes no room but still gets a position, so positions and items share
            // their indices.
            result.positions.append(QPoint(x, y));
            continue;
        }
        const QSize size = measure(item, maxWidth);
        // Strict tests: an item that ends exactly at the line's end stays on the line, and the
        // first item of a line is never moved, however wide.
        if (maxWidth >= 0 && x > 0 && x + size.width() > maxWidth) {
            y += lineHeight + m_lineSpacing;
            lineHeight = 0;
            x = 0;
        }
        result.positions.append(QPoint(x, y));
        lineHeight = std::max(lineHeight, size.height());
        x += size.width() + m_spacing;
        // Leaves out the gap added after the line's last item.
        widest = std::max(widest, x - m_spacing);
    }
    result.size = QSize(widest, y + lineHeight);
    return result;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int FlowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    // value gives null for an index out of range, which is how Qt's layout code finds the end.
    return m_items.value(index);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    // The caller now owns the item.
    return m_items.takeAt(index);
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    // Clamped at 0 because arrange reads a negative width as no limit.
    return arrange(std::max(width - margins.left() - margins.right(), 0)).size.height()
        + margins.top() + margins.bottom();
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    // Wrapping can go down to one item per line, so the widest and the tallest minimum are enough.
    for (QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const
{
    const QMargins margins = contentsMargins();
    // The ideal size has everything on one line.
    return arrange(-1).size
        + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    const Arrangement arrangement = arrange(area.width());
    for (int i = 0; i < m_items.size(); ++i) {
        QLayoutItem *item = m_items.at(i);
        if (item->isEmpty())
            continue;
        // Measured against the same width as in arrange, so sizes and positions agree.
        const QSize size = measure(item, area.width());
        item->setGeometry(QRect(area.topLeft() + arrangement.positions.at(i), size));
    }
}
