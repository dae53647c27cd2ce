#pragma once

#include "model/HighlightColorSetting.h"

#include <QDateTime>
#include <QList>
#include <QString>

class UserDefaults;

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

    // The last printed choices from the store over the screen's highlight rules, printed now.
    static PrintOptions loadSaved(const UserDefaults &defaults,
                                  const QList<HighlightColorSetting> &screenRules,
                                  const QString &documentName);

    bool operator==(const PrintOptions &other) const = default;
};
