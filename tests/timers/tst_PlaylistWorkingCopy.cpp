/*
 * Checks the editing copy of a countdown playlist: loading once, adding, deleting, moving and
 * sorting entries, the summary text, and the playlist handed over on save. Helpers build a
 * playlist from short strings such as "09:00:00|Doors" and turn the copy's state back into plain
 * lists and numbers, so that data rows can state expected results as simple values. A test loads
 * through loadOnAppear, edits, then reads playlist(), summaryText() or savedPlaylist(). Signal
 * spies are attached after loading, so they count the edits alone. The clock is an argument of
 * addTime, which keeps results independent of when the tests run.
 */
#include "timers/PlaylistWorkingCopy.h"

#include "timers/engine/TimeOfDayText.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Stands for "no current index" in the int columns of the data tables. It must differ from any
// index a row uses, and -1 is taken: the rows for negative indexes pass it as a real value.
constexpr int none = -99;

// Translates only the sentinel to nullopt. Other numbers, including -1 or one past the end, go
// through unchecked so that tests can load invalid indexes.
std::optional<qint64> index(int i)
{
    return i == none ? std::nullopt : std::optional<qint64>(i);
}

// Entries "time|label" ("time" alone for no label).
CountdownPlaylist playlist(const QStringList &entries, int current = none, bool loop = false)
{
    CountdownPlaylist p;
    // Drops whatever a default-constructed playlist may hold, so the result has the listed entries
    // and nothing else.
    p.entries.clear();
    for (const QString &entryText : entries) {
        PlaylistEntry e;
        // The first bar splits time from label. "09:00:00|" gives a label that is set but empty,
        // while "09:00:00" leaves the label unset; the summary and save tests depend on that
        // difference.
        const qsizetype bar = entryText.indexOf(u'|');
        e.timeString = bar < 0 ? entryText : entryText.left(bar);
        if (bar >= 0)
            e.label = entryText.mid(bar + 1);
        p.entries.append(e);
    }
    p.currentIndex = index(current);
    p.loopPlaylist = loop;
    // Starts inactive so that saved() can show that saving is what switches the playlist on.
    p.isActive = false;
    return p;
}

QStringList times(const PlaylistWorkingCopy &copy)
{
    QStringList out;
    for (const PlaylistEntry &e : copy.playlist().entries)
        out << e.timeString;
    return out;
}

QStringList labels(const QList<PlaylistEntry> &entries)
{
    QStringList out;
    for (const PlaylistEntry &e : entries)
        out << e.label.value_or(QStringLiteral("<none>"));
    return out;
}

// Reverses index(): an unset current index comes back as the sentinel, and a set one is returned
// even if it points outside the list.
int current(const PlaylistWorkingCopy &copy)
{
    return copy.playlist().currentIndex ? int(*copy.playlist().currentIndex) : none;
}

// The date is fixed, so only the time of day varies between rows.
QDateTime today(int h, int m, int s = 0)
{
    return QDateTime(QDate(2026, 6, 12), QTime(h, m, s), Qt::LocalTime);
}

} // namespace

// Qt Test runs the private slots in declaration order. A slot ending in _data fills the table for
// the slot of the same name, which then runs once per row with a fresh copy.
class TestPlaylistWorkingCopy : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startsAsTheDefaultAndLoadsOnce();
    void loadingGivesEntriesACurrentOne();
    void addTime_data();
    void addTime();
    void addTimeMakesTheFirstCurrent();
    void deleteEntry_data();
    void deleteEntry();
    void moveKeepsTheCurrentEntry_data();
    void moveKeepsTheCurrentEntry();
    void sortByTime();
    void summary_data();
    void summary();
    void saved_data();
    void saved();
    void savingNothing();
    void editsSignalOnlyOnChange();
};

void TestPlaylistWorkingCopy::startsAsTheDefaultAndLoadsOnce()
{
    PlaylistWorkingCopy copy;
    QVERIFY(!copy.hasLoaded());
    QCOMPARE(times(copy), QStringList {"10:00:00"});
    QCOMPARE(copy.playlist().entries.first().label, QStringLiteral("Keynote Start"));

    copy.loadOnAppear(playlist({"09:00:00|Doors"}, 0));
    QVERIFY(copy.hasLoaded());
    // The new time is 09:30:00 because it follows the last entry, 09:00:00, by half an hour; the
    // 08:00 clock has no say once there is a readable entry.
    copy.addTime(today(8, 0));
    // A second appearance while presented keeps the edits.
    copy.loadOnAppear(playlist({"11:00:00"}, 0));
    QCOMPARE(times(copy), (QStringList {"09:00:00", "09:30:00"}));
}

// Covers three cases of the current index on load: unset with entries becomes 0, unset with no
// entries stays unset, and an index outside the list is kept as it is. The last is why
// validCurrentIndex() exists beside the raw index: 4 in a list of one reads as nullopt there.
void TestPlaylistWorkingCopy::loadingGivesEntriesACurrentOne()
{
    PlaylistWorkingCopy withEntries;
    withEntries.loadOnAppear(playlist({"09:00:00", "10:00:00"}));
    QCOMPARE(current(withEntries), 0);

    PlaylistWorkingCopy empty;
    empty.loadOnAppear(playlist({}));
    QCOMPARE(current(empty), none);
    QVERIFY(empty.playlist().entries.isEmpty());

    PlaylistWorkingCopy outside;
    outside.loadOnAppear(playlist({"09:00:00"}, 4));
    QCOMPARE(current(outside), 4);
    QCOMPARE(outside.validCurrentIndex(), std::nullopt);
}

void TestPlaylistWorkingCopy::addTime_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("added");

    QTest::newRow("empty at 10:15") << QStringList {} << today(10, 15) << "10:30:00";
    QTest::newRow("empty at 10:29:59") << QStringList {} << today(10, 29, 59) << "10:30:00";
    // The next half hour is strictly later than the clock: 10:29:59 gives 10:30:00, but exactly
    // 10:30 moves a whole step on to 11:00:00.
    QTest::newRow("empty at 10:30") << QStringList {} << today(10, 30) << "11:00:00";
    // Only a time of day is stored, so the half hour after 23:45 wraps to 00:00:00 with no trace
    // of the next day.
    QTest::newRow("empty at 23:45") << QStringList {} << today(23, 45) << "00:00:00";
    QTest::newRow("empty at midnight") << QStringList {} << today(0, 0) << "00:30:00";
    QTest::newRow("after the last entry") << QStringList {"10:30:00"} << today(3, 0) << "11:00:00";
    // Half an hour is added to the entry at the end of the list, 09:10:20, although 12:00:00 is
    // later. The sum is not rounded, so the 20 seconds survive.
    QTest::newRow("last in list order, not in clock order")
        << QStringList {"12:00:00", "09:10:20"} << today(3, 0) << "09:40:20";
    QTest::newRow("past midnight") << QStringList {"23:45:00"} << today(3, 0) << "00:15:00";
    // 25:00:00 is no time of day, so the rule for an empty list applies and 14:10 rounds up to
    // 14:30:00. The readable 09:00:00 before it is not used, or the result would be 09:30:00.
    QTest::newRow("unreadable last time uses the clock")
        << QStringList {"09:00:00", "25:00:00"} << today(14, 10) << "14:30:00";
}

void TestPlaylistWorkingCopy::addTime()
{
    QFETCH(QStringList, before);
    QFETCH(QDateTime, now);
    QFETCH(QString, added);

    PlaylistWorkingCopy copy;
    copy.loadOnAppear(playlist(before));
    // Created after the load so that exactly one signal is expected, whatever loading itself
    // emits.
    QSignalSpy entries(&copy, &PlaylistWorkingCopy::entriesChanged);
    copy.addTime(now);
    QCOMPARE(entries.count(), 1);
    QCOMPARE(times(copy), before + QStringList {added});
    const PlaylistEntry &entry = copy.playlist().entries.constLast();
    QCOMPARE(entry.label, std::nullopt);
    // Compares the new entry's id with those before it; the bound leaves out the last entry, which
    // is the new one. On a list that began empty the loop does not run.
    for (qsizetype i = 0; i + 1 < copy.playlist().entries.size(); ++i)
        QVERIFY(copy.playlist().entries.at(i).id != entry.id);
}

void TestPlaylistWorkingCopy::addTimeMakesTheFirstCurrent()
{
    PlaylistWorkingCopy copy;
    copy.loadOnAppear(playlist({}));
    copy.addTime(today(10, 15));
    QCOMPARE(current(copy), 0);
    // The clock is the same as for the first add, yet the result is 11:00:00, since the list now
    // has a last entry to count from. The current index stays on the first entry.
    copy.addTime(today(10, 15));
    QCOMPARE(times(copy), (QStringList {"10:30:00", "11:00:00"}));
    QCOMPARE(current(copy), 0);

    PlaylistWorkingCopy later;
    later.loadOnAppear(playlist({"09:00:00", "10:00:00"}, 1));
    later.addTime(today(10, 15));
    QCOMPARE(current(later), 1);
}

void TestPlaylistWorkingCopy::deleteEntry_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("currentBefore");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("currentAfter");
    QTest::addColumn<QString>("currentLabelAfter");

    // Entries are labelled A, B, C, ...
    QTest::newRow("current in the middle: the next one") << 3 << 1 << 1 << 1 << "C";
    // With C removed, index 2 would lie past the end, so it drops to 1, the new last entry.
    QTest::newRow("current last: the new last") << 3 << 2 << 2 << 1 << "B";
    QTest::newRow("only entry: none") << 1 << 0 << 0 << none << "";
    // Removing A shifts C from 2 to 1, and the index must drop with it to stay on the same entry.
    QTest::newRow("before the current: same entry") << 3 << 2 << 0 << 1 << "C";
    QTest::newRow("after the current: unchanged") << 3 << 0 << 2 << 0 << "A";
    // Index 3 equals the count, the first value outside a list of three, so it tests the upper
    // bound exactly.
    QTest::newRow("outside the list: nothing") << 3 << 1 << 3 << 1 << "B";
    QTest::newRow("negative: nothing") << 3 << 1 << -1 << 1 << "B";
}

void TestPlaylistWorkingCopy::deleteEntry()
{
    QFETCH(int, count);
    QFETCH(int, currentBefore);
    QFETCH(int, removed);
    QFETCH(int, currentAfter);
    QFETCH(QString, currentLabelAfter);

    QStringList specs;
    // For a count of 3 this gives "01:00:00|A", "02:00:00|B" and "03:00:00|C". The leading zero is
    // fixed text, so counts above 9 would give malformed hours.
    for (int i = 0; i < count; ++i)
        specs << QStringLiteral("0%1:00:00|%2").arg(i + 1).arg(QChar(u'A' + i));
    PlaylistWorkingCopy copy;
    copy.loadOnAppear(playlist(specs, currentBefore));
    copy.deleteEntry(removed);
    const bool removes = removed >= 0 && removed < count;
    QCOMPARE(copy.playlist().entries.size(), removes ? count - 1 : count);
    QCOMPARE(current(copy), currentAfter);
    // With no current entry there is no label to look up, and the sentinel must not be used as a
    // list index.
    if (currentAfter != none)
        QCOMPARE(copy.playlist().entries.at(currentAfter).label, currentLabelAfter);
}

void TestPlaylistWorkingCopy::moveKeepsTheCurrentEntry_data()
{
    QTest::addColumn<int>("currentBefore");
    // Two forms are understood: "1 -1" moves the entry at 1 up by one place, and "drag 2,3 -> 0"
    // moves several entries to a destination.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("currentAfter");

    QTest::newRow("current up") << 1 << "1 -1" << QStringList {"B", "A", "C", "D"} << 0;
    QTest::newRow("current down") << 1 << "1 +1" << QStringList {"A", "C", "B", "D"} << 2;
    QTest::newRow("other past the current") << 1 << "0 +1" << QStringList {"B", "A", "C", "D"} << 0;
    QTest::newRow("first up: nothing") << 1 << "0 -1" << QStringList {"A", "B", "C", "D"} << 1;
    QTest::newRow("last down: nothing") << 1 << "3 +1" << QStringList {"A", "B", "C", "D"} << 1;
    // The destination of a drag is a gap counted in the list before the move. Gap 4 is after the
    // last of four entries, so B ends at index 3.
    QTest::newRow("drag current to the end")
        << 1 << "drag 1 -> 4" << QStringList {"A", "C", "D", "B"} << 3;
    QTest::newRow("drag two to the front")
        << 0 << "drag 2,3 -> 0" << QStringList {"C", "D", "A", "B"} << 2;
    // Gap 3 lies directly after entry 2, so the entry is put back where it was.
    QTest::newRow("drag onto itself")
        << 2 << "drag 2 -> 3" << QStringList {"A", "B", "C", "D"} << 2;
    // An index of 7 names no entry to follow, so the move must neither adjust it nor pull it into
    // range.
    QTest::newRow("index outside the list is left alone")
        << 7 << "1 -1" << QStringList {"B", "A", "C", "D"} << 7;
}

void TestPlaylistWorkingCopy::moveKeepsTheCurrentEntry()
{
    QFETCH(int, currentBefore);
    QFETCH(QString, how);
    QFETCH(QStringList, order);
    QFETCH(int, currentAfter);

    PlaylistWorkingCopy copy;
    copy.loadOnAppear(
        playlist({"01:00:00|A", "02:00:00|B", "03:00:00|C", "04:00:00|D"}, currentBefore));
    const QStringList words = how.split(u' ');
    // Splitting "drag 2,3 -> 0" at spaces gives four words with the arrow as the third, hence the
    // destination at position 3. In the short form toInt() accepts the plus sign of "+1".
    if (words.first() == u"drag") {
        QList<int> sources;
        for (const QString &s : words.at(1).split(u','))
            sources << s.toInt();
        copy.moveEntries(sources, words.at(3).toInt());
    } else {
        copy.moveEntry(words.at(0).toInt(), words.at(1).toInt());
    }
    QCOMPARE(labels(copy.playlist().entries), order);
    QCOMPARE(current(copy), currentAfter);
}

void TestPlaylistWorkingCopy::sortByTime()
{
    PlaylistWorkingCopy copy;
    // Two entries share 10:00:00 to show that the sort is stable: Doors stays before Show. The
    // current entry, Show, is at 2 both before and after.
    copy.loadOnAppear(playlist({"10:00:00|Doors", "09:00:00|Walk-in", "10:00:00|Show"}, 2));
    QVERIFY(!copy.isInClockOrder());
    QSignalSpy entries(&copy, &PlaylistWorkingCopy::entriesChanged);
    copy.sortByTime();
    QCOMPARE(labels(copy.playlist().entries), (QStringList {"Walk-in", "Doors", "Show"}));
    QVERIFY(copy.isInClockOrder());
    QCOMPARE(current(copy), 2);
    QCOMPARE(entries.count(), 1);
    copy.sortByTime();
    QCOMPARE(entries.count(), 1); // already in order: nothing to announce

    PlaylistWorkingCopy unreadable;
    // A time that cannot be read sorts ahead of the readable ones. A moves from 0 to 2, and the
    // current index follows it.
    unreadable.loadOnAppear(playlist({"10:00:00|A", "junk|B", "09:00:00|C"}, 0));
    unreadable.sortByTime();
    QCOMPARE(labels(unreadable.playlist().entries), (QStringList {"B", "C", "A"}));
    QCOMPARE(current(unreadable), 2);
}

void TestPlaylistWorkingCopy::summary_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("currentIndex");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << QStringList {} << none << "Add at least one time to save.";
    QTest::newRow("three, current labelled")
        << QStringList {"09:00:00|Walk-in", "10:00:00|Doors", "11:00:00|Show"} << 1
        << "3 times · current: Doors";
    QTest::newRow("label kept untrimmed")
        << QStringList {"09:00:00| Doors "} << 0 << "1 time · current:  Doors ";
    // A percent sign marks a time that summary() replaces with its localized text, since the exact
    // wording can differ between locales. An empty label counts as missing here, just like an
    // unset one.
    QTest::newRow("empty label shows the time")
        << QStringList {"09:00:00|", "10:00:00"} << 0 << "2 times · current: %09:00:00";
    QTest::newRow("no label shows the time")
        << QStringList {"13:30:00"} << 0 << "1 time · current: %13:30:00";
    QTest::newRow("index outside: no current part")
        << QStringList {"09:00:00|A", "10:00:00|B"} << 5 << "2 times";
}

void TestPlaylistWorkingCopy::summary()
{
    QFETCH(QStringList, entries);
    QFETCH(int, currentIndex);
    QFETCH(QString, expected);

    PlaylistWorkingCopy copy;
    copy.loadOnAppear(playlist(entries, currentIndex));
    // Everything after the percent sign is taken as the time, so in a row it has to be the last
    // part of the expected text.
    const qsizetype percent = expected.indexOf(u'%');
    if (percent >= 0)
        expected = expected.left(percent) + localizedTimeText(expected.mid(percent + 1));
    QCOMPARE(copy.summaryText(), expected);
}

void TestPlaylistWorkingCopy::saved_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("currentIndex");
    QTest::addColumn<QStringList>("savedLabels");
    QTest::addColumn<int>("savedCurrent");

    QTest::newRow("labels trimmed of spaces and tabs")
        << QStringList {"09:00:00|  Doors \t", "10:00:00|\tShow"} << 1
        << QStringList {"Doors", "Show"} << 1;
    QTest::newRow("blank labels become none")
        << QStringList {"09:00:00|   ", "10:00:00|", "11:00:00"} << 0
        << QStringList {"<none>", "<none>", "<none>"} << 0;
    // The newline must survive, which rules out QString::trimmed(), as that removes line breaks
    // too.
    QTest::newRow("line breaks are not trimmed")
        << QStringList {"09:00:00|Doors\n"} << 0 << QStringList {"Doors\n"} << 0;
    QTest::newRow("Unicode spaces trimmed")
        << QStringList {QString::fromUtf8("09:00:00|\u00A0Doors\u2009\u3000")} << 0
        << QStringList {"Doors"} << 0;
    QTest::newRow("label of Unicode spaces only becomes none")
        << QStringList {QString::fromUtf8("09:00:00|\u00A0\u202F\u2003\t ")} << 0
        << QStringList {"<none>"} << 0;
    QTest::newRow("spaces inside are kept")
        << QStringList {QString::fromUtf8("09:00:00|Walk\u00A0in")} << 0
        << QStringList {QString::fromUtf8("Walk\u00A0in")} << 0;
    // Saving corrects what loading leaves alone: an index outside the list, too high or negative,
    // becomes 0.
    QTest::newRow("index outside becomes 0")
        << QStringList {"09:00:00|A", "10:00:00|B"} << 9 << QStringList {"A", "B"} << 0;
    QTest::newRow("negative index becomes 0")
        << QStringList {"09:00:00|A"} << -1 << QStringList {"A"} << 0;
}

void TestPlaylistWorkingCopy::saved()
{
    QFETCH(QStringList, entries);
    QFETCH(int, currentIndex);
    QFETCH(QStringList, savedLabels);
    QFETCH(int, savedCurrent);

    PlaylistWorkingCopy copy;
    // Loaded with looping on and the playlist inactive, so the checks below show that saving keeps
    // the first and changes the second.
    copy.loadOnAppear(playlist(entries, currentIndex, true));
    const std::optional<CountdownPlaylist> saved = copy.savedPlaylist();
    // QVERIFY returns from the test on failure, so saved is not dereferenced when it is empty.
    QVERIFY(saved);
    QCOMPARE(labels(saved->entries), savedLabels);
    QCOMPARE(saved->currentIndex, index(savedCurrent));
    QVERIFY(saved->isActive);
    QVERIFY(saved->loopPlaylist);
    // Saving cleans labels only; ids and time strings must come out the same, entry by entry.
    for (qsizetype i = 0; i < saved->entries.size(); ++i) {
        QCOMPARE(saved->entries.at(i).id, copy.playlist().entries.at(i).id);
        QCOMPARE(saved->entries.at(i).timeString, copy.playlist().entries.at(i).timeString);
    }
}

void TestPlaylistWorkingCopy::savingNothing()
{
    PlaylistWorkingCopy copy;
    copy.loadOnAppear(playlist({}));
    QCOMPARE(copy.savedPlaylist(), std::nullopt);

    // A list emptied by deletion has to behave like one loaded empty: nothing to save, and the
    // same hint as summary.
    PlaylistWorkingCopy emptied;
    emptied.loadOnAppear(playlist({"09:00:00"}));
    emptied.deleteEntry(0);
    QCOMPARE(emptied.savedPlaylist(), std::nullopt);
    QCOMPARE(emptied.summaryText(), QStringLiteral("Add at least one time to save."));
}

void TestPlaylistWorkingCopy::editsSignalOnlyOnChange()
{
    PlaylistWorkingCopy copy;
    copy.loadOnAppear(playlist({"09:00:00|Doors"}, 0));
    QSignalSpy edited(&copy, &PlaylistWorkingCopy::entryEdited);
    QSignalSpy loop(&copy, &PlaylistWorkingCopy::loopPlaylistChanged);
    QSignalSpy currentSpy(&copy, &PlaylistWorkingCopy::currentIndexChanged);

    copy.setEntryLabel(0, QStringLiteral("Doors"));
    copy.setEntryTime(0, QStringLiteral("09:00:00"));
    copy.setLoopPlaylist(false);
    copy.makeCurrent(0);
    // Counts cannot be negative, so a sum of zero proves that none of the three signals was sent
    // by setting values already in place.
    QCOMPARE(edited.count() + loop.count() + currentSpy.count(), 0);

    copy.setEntryLabel(0, QString());
    QCOMPARE(copy.playlist().entries.first().label, QString()); // empty, not none, until saved
    copy.setEntryTime(0, QStringLiteral("09:01:00"));
    copy.setLoopPlaylist(true);
    // One signal came from clearing the label and one from the new time.
    QCOMPARE(edited.count(), 2);
    QCOMPARE(loop.count(), 1);
    // The list has one entry, so index 5 must be ignored without a signal.
    copy.setEntryLabel(5, QStringLiteral("x"));
    QCOMPARE(edited.count(), 2);
}

// Creates a QCoreApplication only, so these tests need no display. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPlaylistWorkingCopy)
#include "tst_PlaylistWorkingCopy.moc"
