#pragma once

#include "printing/PrintTextMeasurer.h"

#include <QHash>
#include <QString>

// The measurements of a measurer kept between layouts, keyed by the text, the font and its size
// and, for wrapped text, the width: a layout built again after a change that keeps the fonts
// and the column widths measures nothing, and its pages are those of a layout computed whole.
// The layout measures through one of these always; the print sheet keeps its own for as long
// as it is open. Main thread only.
class PrintMeasurementCache : public PrintTextMeasurer
{
public:
    explicit PrintMeasurementCache(const PrintTextMeasurer &measurer);

    double lineHeight(PrintFont font, double fontSize) const override;
    double leading(PrintFont font, double fontSize) const override;
    double textWidth(PrintFont font, double fontSize, const QString &text) const override;
    double wrappedTextHeight(PrintFont font, double fontSize, const QString &text,
                             double width) const override;
    QList<double> wrappedLineHeights(PrintFont font, double fontSize, const QString &text,
                                     double width) const override;

    // The widest word of the text (split at white space, line breaks included), each word's
    // width rounded up; 0 for a text without words.
    double widestWord(PrintFont font, double fontSize, const QString &text) const;

    // The measurements held, for tests.
    qsizetype size() const;

    struct Key
    {
        QString text;
        double fontSize = 0;
        double width = 0;
        int font = 0;

        bool operator==(const Key &other) const = default;
    };

private:
    // Drops everything when a table grows past a bound, so a long session's edits never pile up.
    void bound() const;

    const PrintTextMeasurer &m_measurer;
    mutable QHash<Key, double> m_widths;
    mutable QHash<Key, double> m_wrapped;
    mutable QHash<Key, double> m_words;
    mutable QHash<Key, QList<double>> m_lines; // only cues taller than a page ask for these
};

size_t qHash(const PrintMeasurementCache::Key &key, size_t seed = 0);
