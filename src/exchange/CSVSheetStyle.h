#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

class QLabel;
class QWidget;

// The look the two CSV sheets share: the platform's text styles as sizes relative to the body
// text, its secondary and accent colours, and symbols drawn in one colour.
namespace CSVSheetStyle {

enum class TextStyle { title2, headline, body, callout, subheadline, caption };

QFont textFont(const QWidget *widget, TextStyle style, QFont::Weight weight = QFont::Normal);
// The text colour dimmed, for secondary texts.
QColor secondary(const QWidget *widget, double opacity = 0.55);
QColor accent(const QWidget *widget);
QColor orange();
// A colour with its opacity multiplied.
QColor faded(QColor color, double opacity);

// A label that shows its text as plain text, never as rich text.
QLabel *plainLabel(const QString &text, QWidget *parent, TextStyle style = TextStyle::body,
                   QFont::Weight weight = QFont::Normal);
void setLabelColor(QLabel *label, const QColor &color);

// The symbol, side points square, in the colour (twice the pixels for dense screens).
QPixmap symbol(const QString &name, const QColor &color, int side);

} // namespace CSVSheetStyle
