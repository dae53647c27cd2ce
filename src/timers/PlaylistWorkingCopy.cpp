/*
 * Holds one playlist value and turns each edit into a change of that value followed by a signal.
 * An edit that is out of range or alters nothing returns early and emits nothing. Moves and
 * sorting share one pattern: remember the current entry's id, replace the list, emit
 * entriesChanged, then look the id up again. The list signal therefore comes before the index is
 * settled, and a listener that reads the index at that moment can still see the old one.
 * savedPlaylist builds a cleaned copy and leaves the working copy as it is.
 */
#include "timers/PlaylistWorkingCopy.h"

#include "timers/engine/PlaylistClockOrder.h"
#include "timers/engine/TimeOfDayText.h"

#include <QSet>
#include <algorithm>

namespace {

constexpr qint64 secondsPerDay = 86400;

// The white space without line breaks: tab and every space separator (no-break, thin, ideographic
// and the other Unicode spaces as well as the ASCII one).
bool isSpaceOrTab(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString trimmedOfSpacesAndTabs(const QString &text)
{
    // Two cursors close in from both ends, so " \tA B " gives "A B" with its inner space kept.
    // Blank text makes them meet and yields an empty string. A line break stops the trimming.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isSpaceOrTab(text[start]))
        ++start;
    while (end > start && isSpaceOrTab(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

} // namespace

PlaylistWorkingCopy::PlaylistWorkingCopy(QObject *parent)
    : QObject(parent), m_playlist(CountdownPlaylist::defaultPlaylist())
{ }

std::optional<int> PlaylistWorkingCopy::validCurrentIndex() const
{
    // The range check runs on the 64-bit value before the cast, so an index of 4294967296 counts
    // as outside the list instead of narrowing to 0.
    const std::optional<qint64> index = m_playlist.currentIndex;
    if (index && *index >= 0 && *index < m_playlist.entries.size())
        return int(*index);
    return std::nullopt;
}

void PlaylistWorkingCopy::loadOnAppear(const CountdownPlaylist &documentPlaylist)
{
    // Later calls stop here, which keeps edits made since the first load. The flag is set before
    // the signals, so a listener that calls back in does not load again.
    if (m_hasLoaded)
        return;
    m_hasLoaded = true;
    m_playlist = documentPlaylist;
    // Only a missing index is filled in; one that points outside the list is kept as loaded.
    if (!m_playlist.entries.isEmpty() && !m_playlist.currentIndex)
        m_playlist.currentIndex = 0;
    Q_EMIT entriesChanged();
    Q_EMIT currentIndexChanged();
    Q_EMIT loopPlaylistChanged();
}

// GCC 12 reports the absent label of the new entry as used uninitialised when the entry is
// destroyed, a known false alarm about std::optional.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
void PlaylistWorkingCopy::addTime(const QDateTime &now)
{
    qint64 seconds = 0;
    std::optional<int> last;
    if (!m_playlist.entries.isEmpty())
        last = secondsFromTimeString(m_playlist.entries.constLast().timeString);
    // The modulo carries the time past midnight: a last entry at 23:45 is 85500 seconds, and 85500
    // + 1800 wraps to 900, which is 00:15.
    if (last) {
        seconds = (*last + 1800) % secondsPerDay;
    } else {
        const QTime clock = now.toLocalTime().time();
        const int minuteOfDay = clock.hour() * 60 + clock.minute();
        // Rounds up to a strictly later half hour: at 14:30, minute 870 gives (29 + 1) * 30 = 900,
        // which is 15:00. At 23:40 the product is 1440, and the modulo turns it into midnight.
        seconds = qint64(((minuteOfDay / 30 + 1) * 30) % 1440) * 60;
    }

    PlaylistEntry entry;
    entry.timeString = timeStringFromSeconds(seconds);
    m_playlist.entries.append(entry);
    Q_EMIT entriesChanged();
    // With no index yet, the first entry becomes current, which is the new one only if the list
    // was empty before.
    if (!m_playlist.currentIndex)
        setCurrentIndex(0);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

void PlaylistWorkingCopy::makeCurrent(int index)
{
    if (index < 0 || index >= m_playlist.entries.size())
        return;
    setCurrentIndex(index);
}

void PlaylistWorkingCopy::moveEntry(int index, int step)
{
    const int target = index + step;
    if (index < 0 || index >= m_playlist.entries.size() || target < 0
        || target >= m_playlist.entries.size()) {
        return;
    }
    // moveEntries counts its destination before the entry is taken out, so a downward move must
    // aim one past the target. In A, B, C, moving A by 1 has target 1 and needs destination 2 to
    // give B, A, C; destination 1 would leave the list unchanged.
    moveEntries({index}, step > 0 ? target + 1 : target);
}

void PlaylistWorkingCopy::moveEntries(const QList<int> &sources, int destination)
{
    const qsizetype count = m_playlist.entries.size();
    QList<int> offsets;
    // The set drops repeated offsets, and those outside the list are skipped rather than failing
    // the whole move.
    for (int s : QSet<int>(sources.begin(), sources.end())) {
        if (s >= 0 && s < count)
            offsets.append(s);
    }
    if (offsets.isEmpty())
        return;
    std::sort(offsets.begin(), offsets.end());
    destination = int(std::clamp<qsizetype>(destination, 0, count));

    // Taken before the list changes, because afterwards the same index may name another entry.
    const std::optional<QUuid> current = currentEntryId();
    QList<PlaylistEntry> moved;
    QList<PlaylistEntry> rest;
    int before = 0; // moved entries that stood ahead of the destination
    for (qsizetype i = 0; i < count; ++i) {
        // Walking in list order keeps the moved entries in their existing relative order, whatever
        // order the sources came in.
        if (offsets.contains(int(i))) {
            moved.append(m_playlist.entries.at(i));
            if (i < destination)
                ++before;
        } else {
            rest.append(m_playlist.entries.at(i));
        }
    }
    // Translates the destination into a position among the entries that stay. In A, B, C, D with
    // sources 0 and 2 and destination 3, both moved entries stood ahead, so A and C go in at 3 - 2
    // = 1 and the result is B, A, C, D.
    const qsizetype insertAt = destination - before;
    QList<PlaylistEntry> result = rest.mid(0, insertAt);
    result += moved;
    result += rest.mid(insertAt);
    if (result == m_playlist.entries)
        return;
    m_playlist.entries = result;
    Q_EMIT entriesChanged();
    findCurrentAgain(current);
}

void PlaylistWorkingCopy::deleteEntry(int index)
{
    if (index < 0 || index >= m_playlist.entries.size())
        return;
    m_playlist.entries.removeAt(index);
    Q_EMIT entriesChanged();
    if (!m_playlist.currentIndex)
        return;
    // This index still counts positions from before the removal. Deleting ahead of it shifts it
    // down by one, and deleting behind it leaves it alone. Deleting the current entry keeps the
    // number, which now names the following entry, so only entriesChanged is emitted; at the end
    // of the list it steps back, as from 2 to 1 when the last of three goes.
    const qint64 current = *m_playlist.currentIndex;
    if (m_playlist.entries.isEmpty())
        setCurrentIndex(std::nullopt);
    else if (index < current)
        setCurrentIndex(current - 1);
    else if (index == current)
        setCurrentIndex(std::min<qint64>(index, m_playlist.entries.size() - 1));
}

void PlaylistWorkingCopy::sortByTime()
{
    const std::optional<QUuid> current = currentEntryId();
    // Sorting a copy allows the comparison below, so an already sorted list emits nothing.
    QList<PlaylistEntry> sorted = m_playlist.entries;
    sortPlaylistEntriesByTime(sorted);
    if (sorted == m_playlist.entries)
        return;
    m_playlist.entries = sorted;
    Q_EMIT entriesChanged();
    findCurrentAgain(current);
}

void PlaylistWorkingCopy::setEntryTime(int index, const QString &timeString)
{
    if (index < 0 || index >= m_playlist.entries.size()
        || m_playlist.entries.at(index).timeString == timeString) {
        return;
    }
    // The text is stored as given, without being parsed here; addTime falls back to the clock when
    // it cannot read the last one.
    m_playlist.entries[index].timeString = timeString;
    Q_EMIT entryEdited(index);
}

void PlaylistWorkingCopy::setEntryLabel(int index, const QString &label)
{
    // A missing label and an empty one compare as different, so setting empty text on an entry
    // without a label stores it and emits entryEdited.
    if (index < 0 || index >= m_playlist.entries.size()
        || m_playlist.entries.at(index).label == label) {
        return;
    }
    m_playlist.entries[index].label = label;
    Q_EMIT entryEdited(index);
}

void PlaylistWorkingCopy::setLoopPlaylist(bool loop)
{
    if (m_playlist.loopPlaylist == loop)
        return;
    m_playlist.loopPlaylist = loop;
    Q_EMIT loopPlaylistChanged();
}

bool PlaylistWorkingCopy::isInClockOrder() const
{
    // The leading :: picks the free function; without it the name would find this member, which
    // takes no argument.
    return ::isInClockOrder(m_playlist.entries);
}

QString PlaylistWorkingCopy::summaryText() const
{
    const qsizetype count = m_playlist.entries.size();
    if (count == 0)
        return QStringLiteral("Add at least one time to save.");
    QString text = QString::number(count) + QStringLiteral(" time");
    if (count != 1)
        text += u's';
    // An index outside the list adds no "current" part. Otherwise the text reads like "3 times ·
    // current: Break", with the localized time in place of a missing or empty label.
    if (const std::optional<int> index = validCurrentIndex()) {
        const PlaylistEntry &entry = m_playlist.entries.at(*index);
        text += QStringLiteral(" · current: ");
        if (entry.label && !entry.label->isEmpty())
            text += *entry.label;
        else
            text += localizedTimeText(entry.timeString);
    }
    return text;
}

std::optional<CountdownPlaylist> PlaylistWorkingCopy::savedPlaylist() const
{
    if (m_playlist.entries.isEmpty())
        return std::nullopt;
    CountdownPlaylist saved;
    saved.entries = m_playlist.entries;
    for (PlaylistEntry &entry : saved.entries) {
        // Cleaning happens on the copy, so the label being typed in the editor keeps its spaces.
        if (entry.label) {
            const QString label = trimmedOfSpacesAndTabs(*entry.label);
            entry.label = label.isEmpty() ? std::nullopt : std::optional<QString>(label);
        }
    }
    // No index stays no index. One that is outside the list, such as 7 with three entries, is
    // written as 0.
    if (m_playlist.currentIndex)
        saved.currentIndex = validCurrentIndex() ? *m_playlist.currentIndex : 0;
    saved.isActive = true;
    saved.loopPlaylist = m_playlist.loopPlaylist;
    return saved;
}

// After loading, every index change passes through here, so currentIndexChanged is emitted only
// when the number really differs.
void PlaylistWorkingCopy::setCurrentIndex(std::optional<qint64> index)
{
    if (m_playlist.currentIndex == index)
        return;
    m_playlist.currentIndex = index;
    Q_EMIT currentIndexChanged();
}

std::optional<QUuid> PlaylistWorkingCopy::currentEntryId() const
{
    if (const std::optional<int> index = validCurrentIndex())
        return m_playlist.entries.at(*index).id;
    return std::nullopt;
}

void PlaylistWorkingCopy::findCurrentAgain(const std::optional<QUuid> &id)
{
    if (!id)
        return; // an index outside the list stays as it came from the document
    // The first entry with the id wins if it occurs more than once; if it is gone, no entry is
    // current.
    const auto it = std::find_if(m_playlist.entries.cbegin(), m_playlist.entries.cend(),
                                 [&](const PlaylistEntry &e) { return e.id == *id; });
    if (it == m_playlist.entries.cend())
        setCurrentIndex(std::nullopt);
    else
        setCurrentIndex(it - m_playlist.entries.cbegin());
}
