#pragma once

#include <QColor>
#include <QString>

// The one colour codec of every persisted colour: hex text of 3, 6 or 8 digits.
QColor colorFromHex(const QString &text);
// Six upper-case hex digits, or eight with opacity last when not opaque. No "#".
QString hexStringFromColor(const QColor &color);
