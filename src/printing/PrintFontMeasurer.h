#pragma once

#include "printing/PrintTextMeasurer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <memory>

class QPaintDevice;

// Measures with the sheet's real fonts on a 72-dpi device, so one unit is one point on screen,
// on paper and headless alike. Main thread only.
class PrintFontMeasurer : public PrintTextMeasurer
{
public:
    PrintFontMeasurer();
    ~PrintFontMeasurer() override;

    static const PrintFontMeasurer &standard();

    double lineHeight(PrintFont font, double fontSize) const override;
    double leading(PrintFont font, double fontSize) const override;
    double textWidth(PrintFont font, double fontSize, const QString &text) const override;
    double wrappedTextHeight(PrintFont font, double fontSize, const QString &text,
                             double width) const override;
    QList<double> wrappedLineHeights(PrintFont font, double fontSize, const QString &text,
                                     double width) const override;

private:
    struct Entry
    {
        QFont font;
        QFontMetricsF metrics;
    };
    const Entry &entry(PrintFont font, double fontSize) const;

    std::unique_ptr<QPaintDevice> m_device;
    mutable QHash<QPair<int, double>, std::shared_ptr<Entry>> m_entries;
};
