#pragma once

#include "model/HighlightColorSetting.h"
#include "printing/PrintConfiguration.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <optional>

class UserDefaults;

// The last print choices, kept across launches under the "Print..." keys. Which stacks were
// chosen is never kept. An unreadable key reads as its default.
namespace PrintSettingsKeys {
inline const QString landscapeOrientation = QStringLiteral("PrintLandscapeOrientation");
inline const QString fontSize = QStringLiteral("PrintFontSize");
inline const QString showHeaders = QStringLiteral("PrintShowHeaders");
inline const QString withColors = QStringLiteral("PrintWithColors");
inline const QString showPageNumbers = QStringLiteral("PrintShowPageNumbers");
inline const QString showDateTime = QStringLiteral("PrintShowDateTime");
inline const QString newPagePerStack = QStringLiteral("PrintNewPagePerStack");
inline const QString hiddenColumns = QStringLiteral("PrintHiddenColumns");
inline const QString hiddenTimers = QStringLiteral("PrintHiddenTimers");
inline const QString highlightColors = QStringLiteral("PrintHighlightColors");
} // namespace PrintSettingsKeys

// Writes every stored field of the configuration.
void savePrintSettings(UserDefaults &defaults, const PrintConfiguration &configuration);

// The flag stored under key when it is a Boolean, else the default.
bool userDefaultsBool(const UserDefaults &defaults, const QString &key, bool defaultValue);

PrintOrientation loadPrintOrientation(const UserDefaults &defaults);
// One rule per screen rule, in order, with the paper colour saved for its keyword (any case).
QList<HighlightColorSetting> loadPrintHighlightColors(const UserDefaults &defaults,
                                                      const QList<HighlightColorSetting> &rules);
QHash<QUuid, QSet<QUuid>> loadPrintHiddenColumns(const UserDefaults &defaults);
QSet<QUuid> loadPrintHiddenTimers(const UserDefaults &defaults);

// A short name for the paper: the common sizes by size, else the print system's name without
// "na-", else its size in points.
QString paperDisplayName(const std::optional<QString> &name, double width, double height);
