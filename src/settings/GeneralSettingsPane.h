#pragma once

#include <QWidget>

class PointSizeSlider;
class QCheckBox;
class SettingsManager;

// The General tab: the cue table's text size and whether the countdown stops at zero. Each
// change is stored at once; a change made elsewhere shows here at once.
class GeneralSettingsPane : public QWidget
{
    Q_OBJECT
public:
    explicit GeneralSettingsPane(SettingsManager &settingsManager, QWidget *parent = nullptr);

    PointSizeSlider *fontSizeSlider() const { return m_fontSize; }
    QCheckBox *stopAtZeroToggle() const { return m_stopAtZero; }

private:
    void showSettings();

    SettingsManager &m_settingsManager;
    PointSizeSlider *m_fontSize = nullptr;
    QCheckBox *m_stopAtZero = nullptr;
};
