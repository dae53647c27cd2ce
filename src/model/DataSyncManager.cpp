/*
 * Holds the document's state and turns writes into signals. A setter compares the new value with
 * the stored one, stores it, then emits the property's own signal followed by changed(), so a
 * directly connected listener already reads the new state. Cell edits go through setCueStacks and
 * then stamp the time, ask for a save and raise the version. Playlist edits are queued on the main
 * queue and work on a copy of the playlist taken when they run, not when they were called.
 */
#include "model/DataSyncManager.h"

#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"

#include <QTimeZone>
#include <algorithm>
#include <cstdio>

namespace {

// The diagnostics console reads these lines back from standard output.
void printLine(const QString &line)
{
    // The byte count is passed on, so a null character inside a cell's text does not cut the line
    // short. The flush matters when standard output is a pipe, where lines would otherwise wait in
    // the buffer.
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// The first day of year 1 in UTC: a valid time earlier than any current stamp, so "not yet
// happened" can be compared without a null check.
QDateTime distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
}

} // namespace

DataSyncManager::DataSyncManager(QObject *parent)
    : QObject(parent),
      m_countdownPlaylist(CountdownPlaylist::defaultPlaylist()),
      m_lastWebChangeTime(distantPast()),
      m_lastLANBroadcastTime(distantPast())
{ }

DataSyncManager::~DataSyncManager() = default;

void DataSyncManager::setCueStacks(const QList<CueStack> &stacks)
{
    // Texts compare canonically, so an "equal" list may still hold other code points: it is
    // stored all the same, only not announced.
    const bool same = m_cueStacks == stacks;
    m_cueStacks = stacks;
    if (same)
        return;
    Q_EMIT cueStacksChanged();
    Q_EMIT changed();
}

void DataSyncManager::setCueStacks(const QList<CueStack> &stacks, int selectedCueStackIndex)
{
    // Both comparisons come before either member is written. When both differ, changed() goes out
    // twice: once after cueStacksChanged and once after selectedCueStackIndexChanged.
    const bool stacksChange = m_cueStacks != stacks;
    const bool indexChange = m_selectedCueStackIndex != selectedCueStackIndex;
    if (stacksChange)
        m_cueStacks = stacks;
    m_selectedCueStackIndex = selectedCueStackIndex;
    if (stacksChange) {
        Q_EMIT cueStacksChanged();
        Q_EMIT changed();
    }
    if (indexChange) {
        Q_EMIT selectedCueStackIndexChanged();
        Q_EMIT changed();
    }
}

void DataSyncManager::setSelectedCueStackIndex(int index)
{
    // The early return also ends the loop that arises when a view writes back the index it has
    // just been told about.
    if (m_selectedCueStackIndex == index)
        return;
    m_selectedCueStackIndex = index;
    Q_EMIT selectedCueStackIndexChanged();
    Q_EMIT changed();
}

void DataSyncManager::setActiveCueIndex(int index)
{
    if (m_activeCueIndex == index)
        return;
    m_activeCueIndex = index;
    Q_EMIT activeCueIndexChanged();
    Q_EMIT changed();
}

void DataSyncManager::setSelectedCueIndex(int index)
{
    if (m_selectedCueIndex == index)
        return;
    m_selectedCueIndex = index;
    Q_EMIT selectedCueIndexChanged();
    Q_EMIT changed();
}

void DataSyncManager::setHighlightColors(const QList<HighlightColorSetting> &rules)
{
    if (m_highlightColors != rules) {
        m_highlightColors = rules;
        Q_EMIT highlightColorsChanged();
        Q_EMIT changed();
    }
    // Outside the test on purpose of the count: assigning equal rules emits nothing but still
    // raises the data version.
    noteContentChange();
}

void DataSyncManager::setCountdownPlaylist(const CountdownPlaylist &playlist)
{
    // Compared before the store, since afterwards the two would be equal. An equal playlist is
    // stored too, without signals.
    const bool same = m_countdownPlaylist == playlist;
    m_countdownPlaylist = playlist;
    if (same)
        return;
    Q_EMIT countdownPlaylistChanged();
    Q_EMIT changed();
}

// Emits no signal, so whoever depends on the version has to read it.
void DataSyncManager::noteContentChange()
{
    ++m_dataVersion;
    m_lastLANBroadcastTime = QDateTime::currentDateTimeUtc();
}

bool DataSyncManager::updateCueValue(const QUuid &cueId, int columnIndex, const QString &newValue)
{
    const QString idText = uuidText(cueId);
    for (qsizetype s = 0; s < m_cueStacks.size(); ++s) {
        const QList<Cue> &cues = m_cueStacks.at(s).cues;
        for (qsizetype c = 0; c < cues.size(); ++c) {
            const Cue &cue = cues.at(c);
            if (cue.id != cueId)
                continue;
            // A bad column ends the search at the first cue with the id; later stacks are not
            // tried. A cue with three values accepts columns 0 to 2.
            if (columnIndex < 0 || columnIndex >= cue.values.size()) {
                printLine(QStringLiteral("❌ Column index ") + QString::number(columnIndex)
                          + QStringLiteral(" out of range for cue ") + idText);
                return false;
            }
            // Copied by value because cue and cues refer into m_cueStacks, which setCueStacks
            // replaces below; the log line needs the old text after that.
            const QString oldValue = cue.values.at(columnIndex);
            QList<CueStack> stacks = m_cueStacks;
            stacks[s].cues[c].values[columnIndex] = newValue;
            setCueStacks(stacks);
            printLine(QStringLiteral("🔍 Updated cue ") + idText + QStringLiteral(" column ")
                      + QString::number(columnIndex) + QStringLiteral(": '") + oldValue
                      + QStringLiteral("' -> '") + newValue + QStringLiteral("'"));
            // Reached even when the new text equals the old one: setCueStacks then stays silent,
            // but the edit is still stamped, saved and counted.
            m_lastWebChangeTime = QDateTime::currentDateTimeUtc();
            requestAutoSave();
            noteContentChange();
            printLine(QStringLiteral("🔄 Desktop app notified of cue update: ") + newValue
                      + QStringLiteral(" in column ") + QString::number(columnIndex));
            return true;
        }
    }
    printLine(QStringLiteral("❌ Cue not found for update: ") + idText);
    return false;
}

void DataSyncManager::updatePlaylistEntry(int index, const QString &timeText,
                                          const std::optional<QString> &label)
{
    MainQueue::async(this, [this, index, timeText, label] {
        // Checked here and not at the call, because the playlist can shrink before this turn runs.
        if (index < 0 || index >= m_countdownPlaylist.entries.size()) {
            printLine(QStringLiteral("❌ Cannot update playlist entry: index out of range"));
            return;
        }
        CountdownPlaylist playlist = m_countdownPlaylist;
        playlist.entries[index].timeString = timeText;
        // The time is stored and announced before the label, so an observer can see the new time
        // beside the old label. If both differ, two rounds of signals go out.
        setCountdownPlaylist(playlist);
        playlist.entries[index].label = label;
        setCountdownPlaylist(playlist);
        printLine(QStringLiteral("✅ Updated playlist entry at index ") + QString::number(index)
                  + QStringLiteral(": ") + timeText + QStringLiteral(" - ")
                  + label.value_or(QStringLiteral("No label")));
    });
}

void DataSyncManager::setCurrentPlaylistIndex(std::optional<int> index)
{
    MainQueue::async(this, [this, index] {
        CountdownPlaylist playlist = m_countdownPlaylist;
        // No index clears the current entry. With three entries 0 to 2 are accepted; anything else
        // leaves the playlist as it was.
        if (!index) {
            playlist.currentIndex.reset();
        } else if (*index >= 0 && *index < playlist.entries.size()) {
            playlist.currentIndex = *index;
        } else {
            printLine(QStringLiteral("❌ Cannot set current playlist index: index out of range"));
            return;
        }
        setCountdownPlaylist(playlist);
    });
}

void DataSyncManager::activatePlaylist()
{
    MainQueue::async(this, [this] {
        CountdownPlaylist playlist = m_countdownPlaylist;
        playlist.isActive = true;
        setCountdownPlaylist(playlist);
        // An existing current entry is kept; only a playlist without one starts at its first
        // entry. An empty playlist becomes active with no current entry.
        if (!playlist.currentIndex && !playlist.entries.isEmpty()) {
            playlist.currentIndex = 0;
            setCountdownPlaylist(playlist);
        }
    });
}

void DataSyncManager::requestAutoSave()
{
    // The post does not need the hub, so it happens even when the hub is gone by then.
    MainQueue::async(
        [] { NotificationCenter::defaultCenter().post(QStringLiteral("autoSaveRequested")); });
    printLine(QStringLiteral("💾 Auto-save triggered - data updated in memory"));
}

void DataSyncManager::syncWebClientStackIndex()
{
    const int count = int(m_cueStacks.size());
    // With three stacks a selection of 5 gives 2 and -1 gives 0. No stacks is handled apart,
    // because std::clamp is undefined when its upper bound (-1 here) lies below its lower one.
    m_webClientCueStackIndex = count == 0 ? 0 : std::clamp(m_selectedCueStackIndex, 0, count - 1);
}
