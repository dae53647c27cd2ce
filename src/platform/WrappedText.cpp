/*
 * Wraps plain text with QTextLayout to measure, list or paint it. The three entry points share
 * plainLines() and layOut(), so equal font, width and limit give equal breaks. The two that show
 * text ask isCut() whether the last line laid out leaves text over, and if so replace that line by
 * cutLine().
 */
#include "platform/WrappedText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace WrappedText {

namespace {

QString plainLines(const QString &text)
{
    // QTextLayout breaks at U+2028 and "\n" alike; keep line feeds as typed.
    QString result = text;
    result.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return result;
}

// Lays the text out in lines of the width; with maxLines, the last line kept is where it ends.
double layOut(QTextLayout &layout, double width, int maxLines)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    int count = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // A zero or negative width is laid out as 1, so narrow rectangles still get lines.
        line.setLineWidth(std::max(width, 1.0));
        line.setPosition(QPointF(0, y));
        y += line.height();
        ++count;
        // Stopping here leaves the remaining text without lines, which is how isCut() later
        // recognises the cut.
        if (maxLines > 0 && count >= maxLines)
            break;
    }
    layout.endLayout();
    return y;
}

// The text of a line the limit cut: the rest of the text on one line, elided at the width.
QString cutLine(const QString &shown, const QTextLine &line, const QFont &font, double width)
{
    // Taken from the line's start to the end of the whole text, so the elided line can fill the
    // width with part of a word that wrapping had moved down.
    const QString rest = shown.mid(line.textStart()).replace(QChar::LineSeparator, u' ');
    return QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
}

bool isCut(const QTextLayout &layout, int index)
{
    // With 20 characters and a limit of 2, a second line starting at 8 with length 7 ends at 15,
    // short of 20, so it is cut. Earlier lines never count as cut.
    const QTextLine line = layout.lineAt(index);
    return index == layout.lineCount() - 1
        && line.textStart() + line.textLength() < layout.text().size();
}

} // namespace

double textHeight(const QFont &font, const QString &text, double width, int maxLines)
{
    // An empty text still takes the height of one line.
    if (text.isEmpty())
        return QFontMetricsF(font).height();
    QTextLayout layout(plainLines(text), font);
    return layOut(layout, width, maxLines);
}

QStringList shownLines(const QFont &font, const QString &text, double width, int maxLines)
{
    if (text.isEmpty())
        return {};
    const QString shown = plainLines(text);
    QTextLayout layout(shown, font);
    layOut(layout, width, maxLines);
    QStringList lines;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        if (isCut(layout, i)) {
            lines.append(cutLine(shown, line, font, width));
            continue;
        }
        QString part = shown.mid(line.textStart(), line.textLength());
        // The line's range includes the spaces and the separator it broke at. An empty line in the
        // text is reduced to an empty entry and stays in the list.
        while (!part.isEmpty() && (part.back().isSpace() || part.back() == QChar::LineSeparator))
            part.chop(1);
        lines.append(part);
    }
    return lines;
}

void drawText(QPainter &painter, const QRectF &rect, const QFont &font, const QColor &color,
              const QString &text, int maxLines)
{
    if (text.isEmpty())
        return;
    const QString shown = plainLines(text);
    QTextLayout layout(shown, font);
    layOut(layout, rect.width(), maxLines);
    painter.save();
    painter.setPen(color);
    painter.setFont(font);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        if (!isCut(layout, i)) {
            line.draw(&painter, rect.topLeft());
            continue;
        }
        // line.draw() adds the line's own position to the origin, but drawText() takes a baseline
        // point, so the line's y and ascent are added by hand. The painter's font serves this
        // call; the layout carries its own.
        painter.drawText(QPointF(rect.left(), rect.top() + line.y() + line.ascent()),
                         cutLine(shown, line, font, rect.width()));
    }
    painter.restore();
}

} // namespace WrappedText
