#include "model/SettingsManager.h"

#include "platform/UserDefaults.h"

#include <algorithm>
#include <cmath>

namespace {
const QString settingsKey = QStringLiteral("AppSettings");
}

SettingsManager::SettingsManager(UserDefaults &defaults, QObject *parent)
    : QObject(parent), m_defaults(defaults), m_shortcutsManager(defaults)
{
    // An unreadable value stays stored, ignored, until the next save replaces it.
    if (const auto bytes = m_defaults.dataValue(settingsKey)) {
        if (auto loaded = Settings::fromJson(*bytes)) {
            // Only the loaded size is limited: a size set later is kept as given.
            loaded->clockFontSize
                = std::clamp(loaded->clockFontSize, Settings::minimumLoadedClockFontSize,
                             Settings::maximumLoadedClockFontSize);
            m_settings = *loaded;
        }
    }
}

SettingsManager::~SettingsManager() = default;

void SettingsManager::setSettings(const Settings &settings)
{
    if (m_settings == settings)
        return;
    m_settings = settings;
    save();
    Q_EMIT settingsChanged();
}

void SettingsManager::save()
{
    // JSON has no form for these; a null there would make the whole stored value unreadable,
    // so the previous value stays instead.
    if (!std::isfinite(m_settings.fontSize) || !std::isfinite(m_settings.clockFontSize))
        return;
    m_defaults.setValue(settingsKey, m_settings.toJson());
}
