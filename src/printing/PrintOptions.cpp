/*
 * Compares every option, print time included, so two sets with the same choices still differ when
 * they were made at different moments.
 */
#include "printing/PrintOptions.h"

bool PrintOptions::operator==(const PrintOptions &other) const
{
    return fontSize == other.fontSize && showColumnHeaders == other.showColumnHeaders
        && useHighlightColors == other.useHighlightColors
        && highlightColors == other.highlightColors && showPageNumbers == other.showPageNumbers
        && showDocumentInfo == other.showDocumentInfo && newPagePerStack == other.newPagePerStack
        && documentName == other.documentName && printedAt == other.printedAt;
}
