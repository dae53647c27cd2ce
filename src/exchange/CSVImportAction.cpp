/*
 * Turns a mode into the matching request, passing the stack name on for importing one stack and
 * merging and dropping it for the whole-file modes.
 */
#include "exchange/CSVImportAction.h"

CSVImportAction CSVImportAction::forMode(CSVImportMode mode, const QString &stackName)
{
    switch (mode) {
    case CSVImportMode::importOneStack:
        return {ImportOneStack {stackName}};
    case CSVImportMode::addStacks:
        return {AddStacks {}};
    case CSVImportMode::replaceAll:
        return {ReplaceAll {}};
    case CSVImportMode::mergeIntoSelected:
        return {MergeIntoSelected {stackName}};
    }
    return {AddStacks {}};
}
