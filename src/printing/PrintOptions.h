#pragma once

#include "model/HighlightColorSetting.h"

#include <QDateTime>
#include <QList>
#include <QString>

// What goes on a printed cue sheet besides the cues, and at what text size.
struct PrintOptions
{
    // The cue text's size in points; every other size on the page derives from it.
    double fontSize = 11;
    bool showColumnHeaders = true;
    bool useHighlightColors = true;
    // The rules used on paper, in rule order; their colours may differ from the screen's.
    QList<HighlightColorSetting> highlightColors;
    bool showPageNumbers = true;
    // The document name and the print time at the head of each page.
    bool showDocumentInfo = true;
    bool newPagePerStack = true;
    QString documentName;
    QDateTime printedAt = QDateTime::currentDateTime();

    bool operator==(const PrintOptions &other) const;
};
