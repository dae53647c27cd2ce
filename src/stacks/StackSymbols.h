#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

// The few system symbols the cue views draw inside their own painting ("chevron.left",
// "chevron.right", "plus", "line.3.horizontal", "plus.circle.fill", "trash", ...), in the colour
// the view asks for; menus use the platform's symbol icons instead.
void paintSymbol(QPainter &painter, const QString &name, const QRectF &rect, const QColor &color,
                 qreal lineWidth = 1.6);
