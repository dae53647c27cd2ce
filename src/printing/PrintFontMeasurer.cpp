#include "printing/PrintFontMeasurer.h"

#include <QPaintDevice>
#include <QTextLayout>

namespace {

// A device of 72 dots per inch that only answers metrics: fonts on it measure in points.
class PointDevice : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmWidth:
        case PdmHeight:
            return 1000;
        case PdmWidthMM:
        case PdmHeightMM:
            // Matches the 1000 dots above: 1000 / 72 * 25.4 = 352.8 mm, rounded.
            return 353;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }
};

} // namespace

PrintFontMeasurer::PrintFontMeasurer() : m_device(std::make_unique<PointDevice>()) { }

// Defined here, where QPaintDevice is complete: the header only declares it, and the unique_ptr
// must delete it.
PrintFontMeasurer::~PrintFontMeasurer() = default;

const PrintFontMeasurer &PrintFontMeasurer::standard()
{
    static const PrintFontMeasurer measurer;
    return measurer;
}

const PrintFontMeasurer::Entry &PrintFontMeasurer::entry(PrintFont font, double fontSize) const
{
    const QPair<int, double> key(int(font), fontSize);
    auto found = m_entries.constFind(key);
    if (found != m_entries.constEnd())
        return **found;
    const QFont qfont = printFont(font, fontSize, m_device.get());
    // Entries are held by pointer, so a reference already returned stays valid when the hash grows
    // and moves its contents.
    auto made = std::make_shared<Entry>(Entry {qfont, QFontMetricsF(qfont, m_device.get())});
    m_entries.insert(key, made);
    return *made;
}

double PrintFontMeasurer::lineHeight(PrintFont font, double fontSize) const
{
    const QFontMetricsF &metrics = entry(font, fontSize).metrics;
    // Leading is left out here and given by leading(); the wrapped heights below include it.
    return metrics.ascent() + metrics.descent();
}

double PrintFontMeasurer::leading(PrintFont font, double fontSize) const
{
    return std::max(entry(font, fontSize).metrics.leading(), 0.0);
}

double PrintFontMeasurer::textWidth(PrintFont font, double fontSize, const QString &text) const
{
    const QFontMetricsF &metrics = entry(font, fontSize).metrics;
    // Column titles are measured grapheme by grapheme with their spacing, other fonts as one run.
    return font == PrintFont::columnTitle ? printKernedWidth(metrics, text)
                                          : metrics.horizontalAdvance(text);
}

double PrintFontMeasurer::wrappedTextHeight(PrintFont font, double fontSize, const QString &text,
                                            double width) const
{
    double height = 0;
    for (double line : wrappedLineHeights(font, fontSize, text, width))
        height += line;
    return height;
}

QList<double> PrintFontMeasurer::wrappedLineHeights(PrintFont font, double fontSize,
                                                    const QString &text, double width) const
{
    const Entry &e = entry(font, fontSize);
    QTextLayout layout(printLayoutText(text), e.font, m_device.get());
    QTextOption option(Qt::AlignLeft);
    // A word wider than the given width breaks inside instead of running over.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<double> lines;
    double y = 0;
    layout.beginLayout();
    for (QTextLine textLine = layout.createLine(); textLine.isValid();
         textLine = layout.createLine()) {
        // The order matters: leading has to be included before the height is read, and
        // setLineWidth fills the line, which decides where the next one starts.
        textLine.setLeadingIncluded(true);
        textLine.setLineWidth(width);
        textLine.setPosition(QPointF(0, y));
        y += textLine.height();
        lines.append(textLine.height());
    }
    layout.endLayout();
    return lines;
}
