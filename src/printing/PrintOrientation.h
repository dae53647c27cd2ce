#pragma once

#include <QList>
#include <QPageLayout>
#include <QString>
#include <optional>

// The paper orientation chosen for a cue sheet.
enum class PrintOrientation { portrait, landscape };

// "Portrait" or "Landscape": the identifier and the word the print sheet shows.
QString printOrientationRawValue(PrintOrientation orientation);
// The case whose raw value equals the text exactly.
std::optional<PrintOrientation> printOrientationFromRawValue(const QString &text);
QList<PrintOrientation> allPrintOrientations();

QPageLayout::Orientation pageOrientation(PrintOrientation orientation);
// Anything but landscape reads as portrait.
PrintOrientation printOrientationFromPage(QPageLayout::Orientation orientation);
