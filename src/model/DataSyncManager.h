#pragma once

#include "model/CountdownPlaylist.h"
#include "model/CueStack.h"
#include "model/HighlightColorSetting.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <optional>

// The live model of the one open show document. Every view and controller reads the document
// here and writes its edits back here. Main thread only.
class DataSyncManager : public QObject
{
    Q_OBJECT
public:
    explicit DataSyncManager(QObject *parent = nullptr);
    ~DataSyncManager() override;

    const QList<CueStack> &cueStacks() const { return m_cueStacks; }
    void setCueStacks(const QList<CueStack> &stacks);
    // Stores both before signalling either, so no observer sees the new list with the old
    // selection (a stack inserted or removed above the selected one).
    void setCueStacks(const QList<CueStack> &stacks, int selectedCueStackIndex);

    int selectedCueStackIndex() const { return m_selectedCueStackIndex; }
    void setSelectedCueStackIndex(int index);

    // The live cue in the selected stack; -1 for none.
    int activeCueIndex() const { return m_activeCueIndex; }
    void setActiveCueIndex(int index);

    // The one selected cue that every view follows; -1 for none.
    int selectedCueIndex() const { return m_selectedCueIndex; }
    void setSelectedCueIndex(int index);

    const QList<HighlightColorSetting> &highlightColors() const { return m_highlightColors; }
    // Assigns the rules and counts it as a content change.
    void setHighlightColors(const QList<HighlightColorSetting> &rules);

    const CountdownPlaylist &countdownPlaylist() const { return m_countdownPlaylist; }
    void setCountdownPlaylist(const CountdownPlaylist &playlist);

    // Replaces one cell of the first cue with that id; false (and a log line) when there is no
    // such cue or column. Never lengthens the cue's values.
    bool updateCueValue(const QUuid &cueId, int columnIndex, const QString &newValue);

    // These three run on the main queue's next turn and see the state of that moment.
    void updatePlaylistEntry(int index, const QString &timeText,
                             const std::optional<QString> &label);
    void setCurrentPlaylistIndex(std::optional<int> index);
    void activatePlaylist();

    // Logs at once, posts "autoSaveRequested" on the next turn.
    void requestAutoSave();

    // Copies the selected stack index, clamped into the stacks, for the web client.
    void syncWebClientStackIndex();

    // Counts a content change made outside the hub's own operations (a strike-through toggle).
    void noteContentChange();

    // Bookkeeping kept for the web and LAN clients.
    quint64 dataVersion() const { return m_dataVersion; }
    quint64 showVersion() const { return m_showVersion; }
    int webClientCueStackIndex() const { return m_webClientCueStackIndex; }
    QDateTime lastWebChangeTime() const { return m_lastWebChangeTime; }
    QDateTime lastLANBroadcastTime() const { return m_lastLANBroadcastTime; }
    const std::optional<QByteArray> &lastWebClientJSON() const { return m_lastWebClientJSON; }
    quint64 lastWebClientJSONVersion() const { return m_lastWebClientJSONVersion; }

Q_SIGNALS:
    void cueStacksChanged();
    void selectedCueStackIndexChanged();
    void activeCueIndexChanged();
    void selectedCueIndexChanged();
    void highlightColorsChanged();
    void countdownPlaylistChanged();
    // Any published property changed; sent after its own signal.
    void changed();

private:
    QList<CueStack> m_cueStacks;
    int m_selectedCueStackIndex = 0;
    int m_activeCueIndex = -1;
    int m_selectedCueIndex = -1;
    QList<HighlightColorSetting> m_highlightColors;
    CountdownPlaylist m_countdownPlaylist;
    QDateTime m_lastWebChangeTime;
    int m_webClientCueStackIndex = 0;
    quint64 m_dataVersion = 0;
    quint64 m_showVersion = 0;
    std::optional<QByteArray> m_lastWebClientJSON;
    quint64 m_lastWebClientJSONVersion = ~quint64(0);
    QDateTime m_lastLANBroadcastTime;
};
