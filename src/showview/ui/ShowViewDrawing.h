#pragma once

#include "platform/WrappedText.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QString>

class QLabel;
class QPainter;
class QWidget;

// Drawing helpers shared by the painted rows of the Show View's lists. Sizes are in points,
// which Qt draws as device-independent pixels.
namespace ShowViewDrawing {

// The system font at a size and weight, with an optional letter spacing in points.
QFont font(double size, QFont::Weight weight = QFont::Normal, double letterSpacing = 0);

// Wrapped plain text, measured and drawn as the cue stack sidebar draws its names.
using WrappedText::drawText;
using WrappedText::textHeight;

// Width of a text on one line.
double textWidth(const QFont &font, const QString &text);

// A system symbol recoloured to one colour, twice the side in pixels; null for an unknown one.
QPixmap symbolPixmap(const QString &symbol, const QColor &color, int side);
// A system symbol, recoloured, filling the square.
void drawSymbol(QPainter &painter, const QString &symbol, const QRectF &square,
                const QColor &color);

// A picture scaled to fill the rectangle (its aspect ratio is the caller's), clipped to a
// rounded rectangle, and outlined when lineWidth is above 0.
void drawPicture(QPainter &painter, const QImage &picture, const QRectF &rect, double radius,
                 const QColor &outline, double lineWidth);

// Sets the colour of a widget's text, its button text and its field text.
void setTextColor(QWidget *widget, const QColor &color);

// A label showing the text as plain text, in the font and colour.
QLabel *plainLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent);

// A 1-point rule along the bottom edge of a row.
void drawBottomRule(QPainter &painter, const QRectF &rowRect, const QColor &color);

// Gives a widget and its children the dark window's colours for the platform's own controls
// (buttons, check boxes, scroll bars), whatever the desktop's theme.
void applyDarkPalette(QWidget *widget);
// The dark colours for a menu or popup of the Show View: a window of its own, which takes no
// colours from the window it opens over.
void applyDarkMenuPalette(QWidget *menu);

// The height a picture of the size takes at the width, aspect ratio kept; 0 for no size.
double fittedHeight(const QSize &pictureSize, double width);

} // namespace ShowViewDrawing
