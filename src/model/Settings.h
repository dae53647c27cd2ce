#pragma once

#include "model/HighlightColorSetting.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <optional>

// The application-wide display preferences.
struct Settings
{
    double fontSize = 14.0; // points, cue table text
    QColor fontColor = QColor(255, 255, 255);
    QColor backgroundColor = standardDarkGray();
    QColor countdownColor = standardRed();
    QColor dateTimeColor = standardGreen();
    QColor tableBackgroundColor = standardDarkGray();
    double clockFontSize = 80.0; // points
    bool stopAtZero = true;
    // Offered to new documents.
    QList<HighlightColorSetting> highlightColors = HighlightColorSetting::defaultRules();

    static constexpr double minimumLoadedClockFontSize = 70.0;
    static constexpr double maximumLoadedClockFontSize = 90.0;

    static QColor standardDarkGray() { return QColor(85, 85, 85); }
    static QColor standardRed() { return QColor(255, 59, 48); }
    static QColor standardGreen() { return QColor(52, 199, 89); }

    bool operator==(const Settings &other) const;

    // Compact JSON with the nine keys.
    QByteArray toJson() const;
    // Every key required with its JSON type; anything else gives nothing.
    static std::optional<Settings> fromJson(const QByteArray &bytes);
};
