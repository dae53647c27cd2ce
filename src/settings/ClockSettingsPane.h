#pragma once

#include <QWidget>

class ColorChooser;
class ColorWell;
class PointSizeSlider;
class SettingsManager;

// The Clocks tab: the size of the clock displays and the colours of the time of day and the
// countdowns.
class ClockSettingsPane : public QWidget
{
    Q_OBJECT
public:
    ClockSettingsPane(SettingsManager &settingsManager, ColorChooser &chooser,
                      QWidget *parent = nullptr);

    PointSizeSlider *clockSizeSlider() const { return m_clockSize; }
    ColorWell *timeOfDayWell() const { return m_timeOfDay; }
    ColorWell *countdownWell() const { return m_countdown; }

private:
    void showSettings();

    SettingsManager &m_settingsManager;
    PointSizeSlider *m_clockSize = nullptr;
    ColorWell *m_timeOfDay = nullptr;
    ColorWell *m_countdown = nullptr;
};
