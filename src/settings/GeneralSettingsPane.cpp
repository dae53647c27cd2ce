/*
 * Builds a pane with a text size slider and a checkbox bound to two fields of the settings. An
 * edit changes one field in a fresh copy of the manager's settings and stores the copy.
 * showSettings goes the other way, at the end of construction and on settingsChanged. The manager
 * is held by reference and must outlive the pane.
 */
#include "settings/GeneralSettingsPane.h"

#include "model/SettingsManager.h"
#include "settings/PointSizeSlider.h"
#include "settings/SettingsSection.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

GeneralSettingsPane::GeneralSettingsPane(SettingsManager &settingsManager, QWidget *parent)
    : QWidget(parent), m_settingsManager(settingsManager)
{
    setMinimumHeight(300);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(18);

    auto *cueSheet
        = new SettingsSection(QStringLiteral("Cue Sheet"),
                              QStringLiteral("Sets the size of text in the cue table."), this);
    m_fontSize = new PointSizeSlider(10, 24, 1);
    m_fontSize->setObjectName(QStringLiteral("fontSizeSlider"));
    m_fontSize->slider()->setAccessibleName(QStringLiteral("Cue text size"));
    cueSheet->addRow(QStringLiteral("Cue text size"), m_fontSize);
    layout->addWidget(cueSheet);

    auto *countdown = new SettingsSection(
        QStringLiteral("Countdown"),
        QStringLiteral("When off, the countdown keeps running past zero."), this);
    m_stopAtZero = new QCheckBox(QStringLiteral("Stop countdown at zero"));
    m_stopAtZero->setObjectName(QStringLiteral("stopAtZeroToggle"));
    countdown->addRow(m_stopAtZero);
    layout->addWidget(countdown);
    layout->addStretch(1);

    connect(m_fontSize, &PointSizeSlider::valueEdited, this, [this](double points) {
        // Starting from the current settings keeps the fields this pane doesn't show as they are.
        Settings settings = m_settingsManager.settings();
        settings.fontSize = points;
        m_settingsManager.setSettings(settings);
    });
    // toggled fires for changes made in code as well as by the user, which is why showSettings
    // blocks it.
    connect(m_stopAtZero, &QCheckBox::toggled, this, [this](bool on) {
        Settings settings = m_settingsManager.settings();
        settings.stopAtZero = on;
        m_settingsManager.setSettings(settings);
    });
    connect(&m_settingsManager, &SettingsManager::settingsChanged, this,
            &GeneralSettingsPane::showSettings);
    showSettings();
}

void GeneralSettingsPane::showSettings()
{
    const Settings &settings = m_settingsManager.settings();
    m_fontSize->setValue(settings.fontSize);
    // Without the blocker, setChecked would emit toggled and store settings again while they are
    // only being shown. It holds until the function returns, so it covers the next line.
    const QSignalBlocker blocker(m_stopAtZero);
    m_stopAtZero->setChecked(settings.stopAtZero);
}
