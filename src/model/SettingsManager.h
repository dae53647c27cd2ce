#pragma once

#include "model/KeyboardShortcutsManager.h"
#include "model/Settings.h"

#include <QObject>

class UserDefaults;

// The process-wide store of the display preferences, kept under "AppSettings". It owns the
// keyboard shortcut table, which it creates before loading the settings.
class SettingsManager : public QObject
{
    Q_OBJECT
public:
    explicit SettingsManager(UserDefaults &defaults, QObject *parent = nullptr);
    ~SettingsManager() override;

    const Settings &settings() const { return m_settings; }
    // Stores the whole record at once; an equal value is neither written nor signalled.
    void setSettings(const Settings &settings);

    // Writes the current settings under "AppSettings".
    void save();

    KeyboardShortcutsManager &shortcutsManager() { return m_shortcutsManager; }
    const KeyboardShortcutsManager &shortcutsManager() const { return m_shortcutsManager; }

Q_SIGNALS:
    void settingsChanged();

private:
    UserDefaults &m_defaults;
    KeyboardShortcutsManager m_shortcutsManager;
    Settings m_settings;
};
