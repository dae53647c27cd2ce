/*
 * Turns the sheet's one text size into the fonts, insets and text pieces used to set it.
 * printFontPointSize picks a size in points and printFont fits it to a device, while the text
 * helpers unify line breaks and split kerned titles into graphemes.
 */
#include "printing/PrintFont.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QTextBoundaryFinder>
#include <algorithm>

double printFontPointSize(PrintFont font, double fontSize)
{
    switch (font) {
    case PrintFont::cue:
    case PrintFont::timer:
    case PrintFont::repeatedTitle:
        return fontSize;
    case PrintFont::columnTitle:
        // Text size 12 gives titles of 10 points; size 8 would give 6 and is held at 7.
        return std::max(fontSize - 2, 7.0);
    case PrintFont::stackTitle:
        return fontSize + 5;
    case PrintFont::band:
        return std::max(fontSize - 3, 7.0);
    }
    return fontSize;
}

double printRowInset(double fontSize)
{
    // Size 12 gives 4.2 points; below about 8.6 the floor of 3 takes over.
    return std::max(0.35 * fontSize, 3.0);
}

QFont printFont(PrintFont font, double fontSize, const QPaintDevice *device)
{
    QFont result = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const bool semibold = font == PrintFont::columnTitle || font == PrintFont::stackTitle
        || font == PrintFont::repeatedTitle;
    result.setWeight(semibold ? QFont::DemiBold : QFont::Normal);
    // Unhinted outlines scale to any resolution with the advances they were measured with.
    result.setHintingPreference(QFont::PreferNoHinting);
    // The system font's digits are of one width already, which the timer column relies on.
    const double dpi = device ? device->logicalDpiY() : 72;
    // On a 600-dpi device, 12 points become 12 * 72 / 600 = 1.44, which is 12 dots tall; the
    // painter's scale then makes each dot a point. At 72 dpi, or without a device, the size is
    // unchanged.
    result.setPointSizeF(std::max(printFontPointSize(font, fontSize), 1.0) * 72.0 / dpi);
    return result;
}

bool printHoldsLineBreak(const QString &text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            return true;
    }
    return false;
}

QString printLayoutText(const QString &text)
{
    QString result = text;
    // CRLF goes first: after the single characters it would have become two breaks.
    result.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    result.replace(QLatin1Char('\n'), QChar::LineSeparator);
    result.replace(QLatin1Char('\r'), QChar::LineSeparator);
    result.replace(QChar::ParagraphSeparator, QChar::LineSeparator);
    return result;
}

QStringList printGraphemes(const QString &text)
{
    QStringList pieces;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // The finder returns -1 past the end, which stops the loop; an empty text gives no pieces.
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        pieces.append(text.mid(start, end - start));
        start = end;
    }
    return pieces;
}

double printKernedWidth(const QFontMetricsF &metrics, const QString &text)
{
    double width = 0;
    // The spacing follows the last character too: "TIMER" gets 5 * 0.4 = 2 points on top of its
    // advances.
    for (const QString &piece : printGraphemes(text))
        width += metrics.horizontalAdvance(piece) + printColumnTitleKern;
    return width;
}
