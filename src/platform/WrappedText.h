#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

// Plain text wrapped at a width, as the painted lists draw it: broken at word boundaries (inside
// a word too long for a line), line feeds kept, and with a line limit, the last line shown ends
// in an ellipsis where the text goes on. Measuring, the lines shown and drawing break the same
// way.
namespace WrappedText {

// Height of a text wrapped at the width; maxLines 0 for as many lines as it needs.
double textHeight(const QFont &font, const QString &text, double width, int maxLines = 0);
// The lines drawn, each as shown.
QStringList shownLines(const QFont &font, const QString &text, double width, int maxLines = 0);
// Draws the text wrapped in the rectangle from its top left.
void drawText(QPainter &painter, const QRectF &rect, const QFont &font, const QColor &color,
              const QString &text, int maxLines = 0);

} // namespace WrappedText
