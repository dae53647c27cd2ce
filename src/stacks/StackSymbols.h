#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QString>

class QPainter;

// The few system symbols the cue views draw ("chevron.left", "chevron.right", "chevron.up",
// "chevron.down", "plus", "line.3.horizontal", "plus.circle.fill", "trash", ...), painted by
// our own code so they show the same on every desktop and headless.
void paintSymbol(QPainter &painter, const QString &name, const QRectF &rect, const QColor &color,
                 qreal lineWidth = 1.6);

// An icon of the symbol, with a grey 30 % form for the disabled state.
QIcon symbolIcon(const QString &name, const QColor &color, int size = 12);
