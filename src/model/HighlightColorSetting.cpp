#include "model/HighlightColorSetting.h"

bool HighlightColorSetting::operator==(const HighlightColorSetting &other) const
{
    // A rule's keyword is matched as typed, so it compares exactly, not canonically.
    return id == other.id && keyword == other.keyword && color == other.color;
}

QList<HighlightColorSetting> HighlightColorSetting::defaultRules()
{
    // The desktop's standard system blue and red.
    HighlightColorSetting video;
    video.keyword = QStringLiteral("video");
    video.color = QColor::fromRgb(0, 122, 255);
    HighlightColorSetting demo;
    demo.keyword = QStringLiteral("demo");
    demo.color = QColor::fromRgb(255, 59, 48);
    return {video, demo};
}
