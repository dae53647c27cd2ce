#pragma once

#include "printing/PrintLayout.h"
#include "printing/PrintPageDrawing.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRectF>
#include <QStandardPaths>
#include <QString>
#include <QXmlStreamReader>

// Writes every page of the layout to a PDF as a printer would take it: content inside the
// margins, the painter scaled so one unit is one point.
inline bool writeLayoutPdf(const PrintLayout &layout, const QString &path)
{
    QPdfWriter writer(path);
    const PrintPageGeometry &geometry = layout.geometry;
    writer.setPageLayout(QPageLayout(QPageSize(geometry.paper, QPageSize::Point),
                                     QPageLayout::Portrait, geometry.margins, QPageLayout::Point));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const double scale = writer.resolution() / 72.0;
    for (int i = 0; i < layout.pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        painter.save();
        painter.scale(scale, scale);
        painter.setClipRect(QRectF(0, 0, geometry.contentWidth(), geometry.contentHeight()));
        drawPrintPage(painter, i, layout, 0, 0);
        painter.restore();
    }
    return painter.end();
}

// The PDF's text as pdftotext (poppler-utils) reads it, pages separated by form feeds; empty
// when the tool is missing or fails.
inline QString pdfText(const QString &path)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QProcess process;
    process.start(tool, {path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The number of pages pdftotext found: one form feed ends each page.
inline int pdfPageCount(const QString &text)
{
    return int(text.count(QLatin1Char('\f')));
}

// One word pdftotext found on a page, with its box in points from the page's top-left corner.
struct PdfWord
{
    QString text;
    QRectF box;
};

// The words of every page as pdftotext -bbox reads them; empty when the tool is missing or fails.
inline QList<QList<PdfWord>> pdfWords(const QString &path)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QProcess process;
    process.start(tool, {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    QList<QList<PdfWord>> pages;
    QXmlStreamReader xml(process.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            pages.append(QList<PdfWord>());
        } else if (xml.name() == QLatin1String("word") && !pages.isEmpty()) {
            const QXmlStreamAttributes a = xml.attributes();
            const QPointF topLeft(a.value(QLatin1String("xMin")).toDouble(),
                                  a.value(QLatin1String("yMin")).toDouble());
            const QPointF bottomRight(a.value(QLatin1String("xMax")).toDouble(),
                                      a.value(QLatin1String("yMax")).toDouble());
            pages.last().append({xml.readElementText(), QRectF(topLeft, bottomRight)});
        }
    }
    return pages;
}
