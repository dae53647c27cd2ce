#pragma once

#include "printing/PrintFont.h"

#include <QList>
#include <QString>

// How the print layout measures text, in points, for a font of the sheet at a text size. The
// application measures with the real fonts (PrintFontMeasurer); tests give sizes of their own.
class PrintTextMeasurer
{
public:
    virtual ~PrintTextMeasurer() = default;

    // Ascender minus descender: the height of one line without leading.
    virtual double lineHeight(PrintFont font, double fontSize) const = 0;
    virtual double leading(PrintFont font, double fontSize) const = 0;
    // The width of the text on one line.
    virtual double textWidth(PrintFont font, double fontSize, const QString &text) const = 0;
    // The height of the text word-wrapped, left aligned, within width, each line with leading.
    virtual double wrappedTextHeight(PrintFont font, double fontSize, const QString &text,
                                     double width) const = 0;
    // The height of each line of the text wrapped so; together they make wrappedTextHeight.
    virtual QList<double> wrappedLineHeights(PrintFont font, double fontSize, const QString &text,
                                             double width) const = 0;
};
