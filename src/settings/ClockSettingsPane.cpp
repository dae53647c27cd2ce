/*
 * Builds a pane with a size slider and two colour wells bound to three fields of the settings. An
 * edit copies the manager's current settings, changes one field and stores the whole copy.
 * settingsChanged runs showSettings, which writes the stored values into the controls, so a change
 * made outside the pane shows here too. The manager is held by reference and must outlive the
 * pane.
 */
#include "settings/ClockSettingsPane.h"

#include "model/SettingsManager.h"
#include "settings/ColorWell.h"
#include "settings/PointSizeSlider.h"
#include "settings/SettingsSection.h"

#include <QSlider>
#include <QVBoxLayout>

ClockSettingsPane::ClockSettingsPane(SettingsManager &settingsManager, ColorChooser &chooser,
                                     QWidget *parent)
    : QWidget(parent), m_settingsManager(settingsManager)
{
    setMinimumHeight(300);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);

    auto *clocks = new SettingsSection(
        QStringLiteral("Clocks"),
        QStringLiteral(
            "Larger clocks are easier to read from across the room; the cue list gets less space."),
        this);
    m_clockSize = new PointSizeSlider(40, 120, 2);
    m_clockSize->setObjectName(QStringLiteral("clockSizeSlider"));
    m_clockSize->slider()->setAccessibleName(QStringLiteral("Clock size"));
    clocks->addRow(QStringLiteral("Clock size"), m_clockSize);

    m_timeOfDay = new ColorWell(chooser, QStringLiteral("Time of day"));
    m_timeOfDay->setObjectName(QStringLiteral("timeOfDayWell"));
    clocks->addRow(QStringLiteral("Time of day"), m_timeOfDay);
    m_countdown = new ColorWell(chooser, QStringLiteral("Countdowns"));
    m_countdown->setObjectName(QStringLiteral("countdownWell"));
    clocks->addRow(QStringLiteral("Countdowns"), m_countdown);
    layout->addWidget(clocks);
    // The stretch takes the spare height, so the section stays at the top.
    layout->addStretch(1);

    connect(m_clockSize, &PointSizeSlider::valueEdited, this, [this](double points) {
        // The copy is taken when the edit happens, not when the pane is built; an older copy would
        // undo changes made to other fields in between.
        Settings settings = m_settingsManager.settings();
        settings.clockFontSize = points;
        m_settingsManager.setSettings(settings);
    });
    connect(m_timeOfDay, &ColorWell::colorPicked, this, [this](const QColor &color) {
        Settings settings = m_settingsManager.settings();
        settings.dateTimeColor = color;
        m_settingsManager.setSettings(settings);
    });
    connect(m_countdown, &ColorWell::colorPicked, this, [this](const QColor &color) {
        Settings settings = m_settingsManager.settings();
        settings.countdownColor = color;
        m_settingsManager.setSettings(settings);
    });
    connect(&m_settingsManager, &SettingsManager::settingsChanged, this,
            &ClockSettingsPane::showSettings);
    // Fills the controls for the first time, since settingsChanged only tells of later changes.
    showSettings();
}

void ClockSettingsPane::showSettings()
{
    const Settings &settings = m_settingsManager.settings();
    m_clockSize->setValue(settings.clockFontSize);
    // The wells take a colour without emitting colorPicked, so this doesn't run the handlers that
    // store settings.
    m_timeOfDay->setColor(settings.dateTimeColor);
    m_countdown->setColor(settings.countdownColor);
}
