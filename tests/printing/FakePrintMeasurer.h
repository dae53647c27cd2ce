#pragma once

#include "printing/PrintTextMeasurer.h"

#include <QStringList>
#include <cmath>

// Sizes that do not depend on installed fonts: every character is half the font's point size
// wide, a line is 1.2 point sizes high with no leading, and wrapping breaks at spaces only.
// It counts its calls so tests can see how often text is measured.
class FakePrintMeasurer : public PrintTextMeasurer
{
public:
    double lineHeight(PrintFont font, double fontSize) const override
    {
        return 1.2 * printFontPointSize(font, fontSize);
    }
    double leading(PrintFont, double) const override { return 0; }
    double textWidth(PrintFont font, double fontSize, const QString &text) const override
    {
        ++widthCalls;
        return charWidth(font, fontSize) * text.size();
    }
    double wrappedTextHeight(PrintFont font, double fontSize, const QString &text,
                             double width) const override
    {
        ++wrapCalls;
        return lineCount(font, fontSize, text, width) * lineHeight(font, fontSize);
    }
    QList<double> wrappedLineHeights(PrintFont font, double fontSize, const QString &text,
                                     double width) const override
    {
        ++wrapCalls;
        return QList<double>(lineCount(font, fontSize, text, width), lineHeight(font, fontSize));
    }

    static double charWidth(PrintFont font, double fontSize)
    {
        return 0.5 * printFontPointSize(font, fontSize);
    }

    mutable int widthCalls = 0;
    mutable int wrapCalls = 0;

private:
    int lineCount(PrintFont font, double fontSize, const QString &text, double width) const
    {
        const double perChar = charWidth(font, fontSize);
        int lines = 0;
        for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
            ++lines;
            double used = 0;
            for (const QString &word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const double w = perChar * word.size();
                const double needed = used > 0 ? used + perChar + w : w;
                if (used > 0 && needed > width) {
                    ++lines;
                    used = w;
                } else {
                    used = needed;
                }
            }
        }
        return lines;
    }
};
