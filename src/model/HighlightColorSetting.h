#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QUuid>

// A highlight rule: cues whose text contains the keyword (any case) are drawn in the colour.
struct HighlightColorSetting
{
    QUuid id = QUuid::createUuid();
    QString keyword;
    QColor color;

    bool operator==(const HighlightColorSetting &other) const;

    // "video" in the standard blue, then "demo" in the standard red, each with a new id.
    static QList<HighlightColorSetting> defaultRules();
};
