#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QString>

class QPainter;

// The few system symbols the timer bar and the playlist editor show ("gearshape",
// "plus.circle.fill", "exclamationmark.triangle.fill", "ellipsis.circle"), drawn as tintable
// shapes so they follow the settings' colours on any desktop. Private to the timers library.
namespace TimerSymbols {

// Draws the symbol centred in rect; an unknown name draws nothing.
void paint(QPainter &painter, const QRectF &rect, const QString &symbol, const QColor &color);

// The symbol as an icon for buttons and labels.
QIcon icon(const QString &symbol, const QColor &color);

} // namespace TimerSymbols
