#pragma once

#include <QList>
#include <QString>
#include <optional>

// How the import sheet brings a CSV file into the document.
enum class CSVImportMode { importOneStack, addStacks, replaceAll, mergeIntoSelected };

namespace CSVImportModes {

// Every mode, in the order the sheet offers them.
const QList<CSVImportMode> &allCases();
QString rawValue(CSVImportMode mode);

} // namespace CSVImportModes
