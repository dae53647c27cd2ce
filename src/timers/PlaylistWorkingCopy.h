#pragma once

#include "model/CountdownPlaylist.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

// The playlist editor's private copy of the document's countdown playlist. Every edit of the
// editor lands here; nothing reaches the document or the timer engine until the editor saves
// savedPlaylist(). Keeps the current index on the same entry through moves and sorting.
class PlaylistWorkingCopy : public QObject
{
    Q_OBJECT
public:
    // Starts as the default playlist until loadOnAppear takes the document's.
    explicit PlaylistWorkingCopy(QObject *parent = nullptr);

    const CountdownPlaylist &playlist() const { return m_playlist; }
    bool hasLoaded() const { return m_hasLoaded; }
    // The current index when it names an entry.
    std::optional<int> validCurrentIndex() const;

    // Takes the document's playlist the first time only; entries without a current index get
    // the first one.
    void loadOnAppear(const CountdownPlaylist &documentPlaylist);

    // Appends half an hour after the last entry's time, or the next half hour after now when
    // there is no readable last time.
    void addTime(const QDateTime &now);
    void makeCurrent(int index);
    void moveEntry(int index, int step);
    // A list move of the entries at the source offsets to the destination offset, which counts
    // positions before the move.
    void moveEntries(const QList<int> &sources, int destination);
    void deleteEntry(int index);
    void sortByTime();

    void setEntryTime(int index, const QString &timeString);
    // Stores the label as typed, the empty text included; saving cleans it.
    void setEntryLabel(int index, const QString &label);
    void setLoopPlaylist(bool loop);

    bool isInClockOrder() const;
    QString summaryText() const;

    // What saving writes: labels trimmed of spaces and tabs (empty ones dropped), an index
    // outside the list as 0, always active. None when there are no entries.
    std::optional<CountdownPlaylist> savedPlaylist() const;

Q_SIGNALS:
    // The entries were added, removed, reordered or replaced.
    void entriesChanged();
    // One entry's time or label changed in place.
    void entryEdited(int index);
    void currentIndexChanged();
    void loopPlaylistChanged();

private:
    void setCurrentIndex(std::optional<qint64> index);
    std::optional<QUuid> currentEntryId() const;
    void findCurrentAgain(const std::optional<QUuid> &id);

    CountdownPlaylist m_playlist;
    bool m_hasLoaded = false;
};
