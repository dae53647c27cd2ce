#pragma once

#include "model/CountdownPlaylist.h"
#include "timers/DatePatternFormatter.h"

#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <optional>

class AuthoritativeTimerServer;
class ClockDigits;
class DataSyncManager;
class PlaylistMiniCard;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class SettingsManager;
class TimerButton;
class TimerPanelFrame;
class TimerPanelHeader;
class ToolButton;

// The timer bar across the top of the main window: the time of day, the countdown and the
// countdown to a time of day, each in a panel, and the Settings button. It keeps no time of its
// own; it shows what the engine publishes and turns every button and edit into a command for
// it. Of the document it writes only the current playlist entry and that entry's time, through
// the hub. Each display repaints on its own when its value changes, the clock once a second.
class TopSectionView : public QWidget
{
    Q_OBJECT
public:
    TopSectionView(AuthoritativeTimerServer &timerServer, DataSyncManager &dataSyncManager,
                   SettingsManager &settingsManager, QWidget *parent = nullptr);
    ~TopSectionView() override;

    // Clock size + 70, plus 26 while the playlist has entries; all three panels are this tall.
    int panelHeight() const;
    QString targetTimeString() const { return m_targetTimeString; }
    bool isEditingCountdown() const { return m_isEditingCountdown; }
    QString editableCountdownTime() const;
    bool isEditingCountdownToTime() const { return m_isEditingCountdownToTime; }
    // Next is offered while there is an entry to go on to.
    bool canAdvancePlaylist() const;
    std::optional<QString> currentEntryLabel() const;

    void sendTimerCommand(const QString &action, std::optional<qint64> adjustment = std::nullopt);
    // The current entry's time, else the engine's target; left alone while it is being edited.
    void refreshTargetTime();
    void beginCountdownEdit();
    void commitCountdownEdit();
    void beginTargetEdit();
    // Refuses a time the engine cannot read and keeps the editor open.
    void commitTargetTime();
    void selectPlaylistEntry(int position);

Q_SIGNALS:
    // The Playlist button: the main window presents the playlist editor.
    void playlistEditorRequested();
    // The Settings button, on every press: the main window opens the settings window.
    void settingsToggled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct CurrentEntry
    {
        int index;
        PlaylistEntry entry;
    };
    std::optional<CurrentEntry> currentEntry() const;

    QWidget *buildTimeOfDayPanel();
    QWidget *buildCountdownPanel();
    QWidget *buildCountdownToTimePanel();
    QWidget *buildToolColumn();
    TimerButton *addButton(QHBoxLayout *row, const QString &title, const QString &shortcutID);

    void showTimeOfDay();
    void showCountdown();
    void showCountUp();
    void showTargetHeader();
    void showPlaylist();
    void applySettings();
    void handleResetCountdown(const QVariant &object);

    AuthoritativeTimerServer &m_timerServer;
    DataSyncManager &m_hub;
    SettingsManager &m_settings;
    DatePatternFormatter m_dateFormatter;
    DatePatternFormatter m_timeFormatter;
    DatePatternFormatter m_amPmFormatter;

    QString m_targetTimeString = QStringLiteral("10:00:00");
    bool m_isEditingCountdownToTime = false;
    bool m_isEditingCountdown = false;
    QTimer m_refreshTimer;

    QList<TimerPanelFrame *> m_panels;
    TimerPanelHeader *m_timeOfDayHeader = nullptr;
    ClockDigits *m_timeOfDayDigits = nullptr;
    ClockDigits *m_countdownDigits = nullptr;
    QLineEdit *m_countdownField = nullptr;
    TimerButton *m_countdownStart = nullptr;
    TimerPanelHeader *m_targetHeader = nullptr;
    ClockDigits *m_countUpDigits = nullptr;
    QWidget *m_targetEditor = nullptr;
    QLineEdit *m_targetField = nullptr;
    QLabel *m_editingCaption = nullptr;
    TimerButton *m_countUpPause = nullptr;
    TimerButton *m_next = nullptr;
    QScrollArea *m_strip = nullptr;
    QHBoxLayout *m_cardRow = nullptr;
    QList<PlaylistMiniCard *> m_cards;
    CountdownPlaylist m_shownPlaylist;
};
