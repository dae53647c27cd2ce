#pragma once

#include <QWidget>

class SettingsManager;

// The frame the timer bar's panels share: a rounded backing in the settings' background colour
// at 20%, with the panel's items in a column. Its row of timer buttons shows their shortcut
// texts only while the whole row fits with them; else every button shows its title alone.
class TimerPanelFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TimerPanelFrame(SettingsManager &settingsManager, QWidget *parent = nullptr);

    // The space between the timer buttons of the panel's row.
    static constexpr int buttonSpacing = 6;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void fitButtonTexts();

    SettingsManager &m_settings;
};
