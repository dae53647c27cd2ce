/*
 * Converts orientations to and from stored text and Qt's page layout values. Reading text back
 * compares it with the text written for each listed orientation, so the two directions cannot
 * drift apart.
 */
#include "printing/PrintOrientation.h"

QString printOrientationRawValue(PrintOrientation orientation)
{
    return orientation == PrintOrientation::landscape ? QStringLiteral("Landscape")
                                                      : QStringLiteral("Portrait");
}

std::optional<PrintOrientation> printOrientationFromRawValue(const QString &text)
{
    // The match is exact: "Landscape" is found, while "landscape" or an empty string gives no
    // value.
    for (PrintOrientation orientation : allPrintOrientations()) {
        if (printOrientationRawValue(orientation) == text)
            return orientation;
    }
    return std::nullopt;
}

QList<PrintOrientation> allPrintOrientations()
{
    // An orientation left out here could not be read back from its text.
    return {PrintOrientation::portrait, PrintOrientation::landscape};
}

QPageLayout::Orientation pageOrientation(PrintOrientation orientation)
{
    return orientation == PrintOrientation::landscape ? QPageLayout::Landscape
                                                      : QPageLayout::Portrait;
}

PrintOrientation printOrientationFromPage(QPageLayout::Orientation orientation)
{
    return orientation == QPageLayout::Landscape ? PrintOrientation::landscape
                                                 : PrintOrientation::portrait;
}
