/*
 * Paints a purple outline or insertion bar for one row and leaves the painter's settings as they
 * were.
 */
#include "stacks/ProposedChangeMark.h"

#include "stacks/StackSymbols.h"

#include <QPainter>

QColor ProposedChangeMark::purple()
{
    return QColor(175, 82, 222);
}

void ProposedChangeMark::paint(QPainter &painter, const QRectF &rowRect) const
{
    using Kind = ProposedChangeReveal::Kind;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_kind == Kind::change || m_kind == Kind::strike) {
        painter.setPen(QPen(purple(), 3));
        painter.setBrush(Qt::NoBrush);
        // The pen of 3 is centred on its path, so the inset of 1.5 puts its outer edge on the
        // row's edge.
        painter.drawRoundedRect(rowRect.adjusted(1.5, 1.5, -1.5, -1.5), 3.5, 3.5);
    } else {
        const qreal symbol = 13;
        // The plus reaches 4 beyond the row: below a row ending at 100, y is 97.5 and the symbol
        // spans 91 to 104.
        const qreal y = m_kind == Kind::insertBelow ? rowRect.bottom() - symbol / 2 + 4
                                                    : rowRect.top() + symbol / 2 - 4;
        const QRectF plus(rowRect.left(), y - symbol / 2, symbol, symbol);
        paintSymbol(painter, QStringLiteral("plus.circle.fill"), plus, purple(), 2);
        painter.fillRect(QRectF(plus.right() + 4, y - 1.5, rowRect.right() - plus.right() - 4, 3),
                         purple());
    }
    painter.restore();
}
