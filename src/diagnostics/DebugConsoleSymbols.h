#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QPainter;
class QRectF;

// The console's symbols ("info.circle.fill", "trash", ...) drawn as tintable vector shapes, so
// they show in any colour and on any desktop without an icon theme. Private to the console.
namespace DebugConsoleSymbols {

// Fills the symbol into rect in color; an unknown name draws a filled circle.
void paint(QPainter *painter, const QRectF &rect, const QString &symbol, const QColor &color);
QPixmap pixmap(const QString &symbol, const QColor &color, int size, qreal devicePixelRatio = 1);
QIcon icon(const QString &symbol, const QColor &color, int size);

} // namespace DebugConsoleSymbols
