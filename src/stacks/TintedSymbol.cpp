#include "stacks/TintedSymbol.h"

#include "platform/SymbolIcon.h"
#include "stacks/StackSymbols.h"

#include <QPainter>
#include <QPixmap>

QIcon tintedSymbolIcon(const QString &symbol, const QColor &color, int side)
{
    const QIcon source = SymbolIcon::icon(symbol);
    // Twice the size, so it stays sharp on high-density screens.
    QPixmap pixmap;
    if (source.isNull()) {
        // A few symbols are drawn by the cue views themselves.
        pixmap = QPixmap(side * 2, side * 2);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        paintSymbol(painter, symbol, QRectF(pixmap.rect()).adjusted(2, 2, -2, -2), color, 3.2);
        painter.end();
        return QIcon(pixmap);
    }
    pixmap = source.pixmap(side * 2, side * 2);
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    painter.end();
    return QIcon(pixmap);
}
