/*
 * Lists the import modes in a fixed order and gives each one a text name that matches its
 * enumerator.
 */
#include "exchange/CSVImportMode.h"

namespace CSVImportModes {

const QList<CSVImportMode> &allCases()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<CSVImportMode> modes
        = {CSVImportMode::importOneStack, CSVImportMode::addStacks, CSVImportMode::replaceAll,
           CSVImportMode::mergeIntoSelected};
    return modes;
}

QString rawValue(CSVImportMode mode)
{
    switch (mode) {
    case CSVImportMode::importOneStack:
        return QStringLiteral("importOneStack");
    case CSVImportMode::addStacks:
        return QStringLiteral("addStacks");
    case CSVImportMode::replaceAll:
        return QStringLiteral("replaceAll");
    case CSVImportMode::mergeIntoSelected:
        return QStringLiteral("mergeIntoSelected");
    }
    return {};
}

} // namespace CSVImportModes
