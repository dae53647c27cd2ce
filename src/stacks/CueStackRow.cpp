/*
 * Measures and paints one sidebar row. The height calculation and the painting use the same text
 * width, name font and line limit, so the height a list reserves through nameHeight and rowHeight
 * is the height paint needs. paint works from the whole row rectangle, derives the content
 * rectangle from it and leaves out the name while a rename field covers it. No measure is cached
 * here, so a caller that wants to avoid repeated text layout has to keep the heights.
 */
#include "stacks/CueStackRow.h"

#include "platform/WrappedText.h"
#include "stacks/StackSymbols.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

constexpr int marginLeft = 10;
constexpr int marginRight = 10 + 4;
constexpr int marginY = 7;
constexpr int gripSide = 14;
constexpr int spacing = 8;
constexpr int maximumLines = 2;

// Reorder mode moves the text from 10 to 10 + 14 + 8 = 32, clear of the grip.
int textLeft(bool reordering)
{
    return marginLeft + (reordering ? gripSide + spacing : 0);
}

int textWidth(int rowWidth, bool reordering)
{
    // Never below 1, so a very narrow row still gives the layout a positive width. A 200 wide row
    // leaves 200 - 10 - 14 = 176, or 154 in reorder mode.
    return std::max(1, rowWidth - textLeft(reordering) - marginRight);
}

} // namespace

QString CueStackRow::toolTip()
{
    return QStringLiteral("Double-click to rename");
}

QFont CueStackRow::nameFont(const QFont &base, bool selected)
{
    QFont font = base;
    font.setWeight(selected ? QFont::DemiBold : QFont::Normal);
    return font;
}

int CueStackRow::nameHeight(const QString &name, const QFont &font, int rowWidth, bool reordering)
{
    const QFontMetrics metrics(font);
    const int width = textWidth(rowWidth, reordering);
    // Most names fit on one line: no need to lay them out. Measured unrounded, as the layout
    // that draws them measures them.
    if (!name.contains(QLatin1Char('\n')) && QFontMetricsF(font).horizontalAdvance(name) <= width)
        return metrics.height();
    // Rounded up, since paint clips to this height and a fraction lost here would cut the last
    // line.
    return int(std::ceil(WrappedText::textHeight(font, name, width, maximumLines)));
}

QStringList CueStackRow::shownLines(const QFont &base, int rowWidth) const
{
    return WrappedText::shownLines(nameFont(base, m_look.selected), m_name,
                                   textWidth(rowWidth, m_look.reordering), maximumLines);
}

int CueStackRow::rowHeight(int contentHeight)
{
    return contentHeight + 2 * marginY;
}

QRect CueStackRow::contentRect(const QRect &rowRect, int contentHeight, bool reordering)
{
    const int left = rowRect.left() + textLeft(reordering);
    const int top = rowRect.top() + (rowRect.height() - contentHeight) / 2;
    // QRect::right() is one less than the true edge, hence the + 1. A 200 wide row at 0 gives 200
    // - 14 - 10 = 176, matching textWidth.
    return {left, top, std::max(0, rowRect.right() + 1 - marginRight - left), contentHeight};
}

void CueStackRow::paint(QPainter &painter, const QRect &rowRect, const QFont &base) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_look.selected) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rowRect), 6, 6);
        // The inner save confines the rounded clip to the background and bar.
        painter.save();
        painter.setClipPath(shape);
        QColor background = m_look.backgroundColor;
        background.setAlphaF(0.95f);
        painter.fillRect(rowRect, background);
        QColor bar = m_look.fontColor;
        bar.setAlphaF(0.85f);
        painter.fillRect(QRect(rowRect.left(), rowRect.top(), 3, rowRect.height()), bar);
        painter.restore();
    }
    if (m_look.reordering) {
        const QRectF grip(rowRect.left() + marginLeft,
                          rowRect.top() + (rowRect.height() - gripSide) / 2.0, gripSide, gripSide);
        paintSymbol(painter, QStringLiteral("line.3.horizontal"), grip, Qt::gray);
    }
    if (m_look.editing) {
        // Balances the outer save, which this early return would otherwise leave open.
        painter.restore();
        return;
    }
    const QFont font = nameFont(base, m_look.selected);
    const int height = nameHeight(m_name, font, rowRect.width(), m_look.reordering);
    const QRect text = contentRect(rowRect, height, m_look.reordering);
    // Intersecting keeps any clip the painter already had, such as the exposed area.
    painter.setClipRect(text, Qt::IntersectClip);
    // Broken into lines as nameHeight measured them; plain text, never read as markup.
    WrappedText::drawText(painter, QRectF(text), font, m_look.fontColor, m_name, maximumLines);
    painter.restore();
}
