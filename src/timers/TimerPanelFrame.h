#pragma once

#include <QWidget>

class SettingsManager;

// The frame the timer bar's panels share: a rounded backing in the settings' background colour
// at 20%, with the panel's items in a column.
class TimerPanelFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TimerPanelFrame(SettingsManager &settingsManager, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SettingsManager &m_settings;
};
