/*
 * Checks that playlist entries are recognised as being in clock order and are sorted by time of
 * day. Each row writes its entries as short strings, which entries() turns into PlaylistEntry
 * values for the function under test, and labels() reduces the sorted list to something easy to
 * compare. The two functions treat an unreadable time differently: the order check passes over it,
 * while the sort ranks it as midnight.
 */
#include "timers/engine/PlaylistClockOrder.h"

#include <QtTest>

namespace {

// Entries from "time/label" pairs.
QList<PlaylistEntry> entries(const QStringList &items)
{
    QList<PlaylistEntry> result;
    for (const QString &item : items) {
        PlaylistEntry entry;
        entry.timeString = item.section(u'/', 0, 0);
        entry.label = item.section(u'/', 1, 1);
        result.append(entry);
    }
    return result;
}

QStringList labels(const QList<PlaylistEntry> &list)
{
    QStringList result;
    for (const PlaylistEntry &entry : list)
        result << entry.label.value_or(QString());
    return result;
}

} // namespace

class TestPlaylistClockOrder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void isInClockOrder_data();
    void isInClockOrder();
    void sortPlaylistEntriesByTime_data();
    void sortPlaylistEntriesByTime();
};

void TestPlaylistClockOrder::isInClockOrder_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("inOrder");

    QTest::newRow("empty") << QStringList {} << true;
    QTest::newRow("one") << QStringList {"10:00:00/A"} << true;
    QTest::newRow("equal neighbours")
        << QStringList {"09:00:00/A", "09:00:00/B", "10:00:00/C"} << true;
    QTest::newRow("backwards") << QStringList {"10:00:00/A", "09:00:00/B"} << false;
    // Counting the unreadable entry as midnight would give 10:00, 00:00, 11:00 and so false. It is
    // passed over instead, and 10:00 is compared with 11:00.
    QTest::newRow("only the unreadable is out of order")
        << QStringList {"10:00:00/A", "bad/B", "11:00:00/C"} << true;
    QTest::newRow("unreadable between, later one back")
        << QStringList {"10:00:00/A", "bad/B", "09:00:00/C"} << false;
    QTest::newRow("out-of-range is unreadable") << QStringList {"10:00:00/A", "25:00:00/B"} << true;
}

void TestPlaylistClockOrder::isInClockOrder()
{
    QFETCH(QStringList, items);
    QFETCH(bool, inOrder);
    QCOMPARE(::isInClockOrder(entries(items)), inOrder);
}

void TestPlaylistClockOrder::sortPlaylistEntriesByTime_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("sortedLabels");

    QTest::newRow("stable, unreadable first")
        << QStringList {"10:00:00/A", "09:00:00/B", "10:00:00/C", "bad/D"}
        << QStringList {"D", "B", "A", "C"};
    // Both "bad" and the two-part "10:00" rank as 0 seconds, level with A, so these three keep
    // their input order A, B, D ahead of C at one second.
    QTest::newRow("unreadable stays with midnight in its order")
        << QStringList {"00:00:00/A", "bad/B", "00:00:01/C", "10:00/D"}
        << QStringList {"A", "B", "D", "C"};
    QTest::newRow("already sorted")
        << QStringList {"08:00:00/A", "09:00:00/B"} << QStringList {"A", "B"};
    QTest::newRow("empty") << QStringList {} << QStringList {};
}

void TestPlaylistClockOrder::sortPlaylistEntriesByTime()
{
    QFETCH(QStringList, items);
    QFETCH(QStringList, sortedLabels);
    QList<PlaylistEntry> list = entries(items);
    // The sort works in place, so the entries are checked against this copy afterwards.
    const QList<PlaylistEntry> before = list;
    ::sortPlaylistEntriesByTime(list);
    QCOMPARE(labels(list), sortedLabels);
    // Entries keep their ids and texts; only their order changes.
    for (const PlaylistEntry &entry : list) {
        QVERIFY(std::any_of(before.begin(), before.end(), [&](const PlaylistEntry &b) {
            return b.id == entry.id && b.timeString == entry.timeString;
        }));
    }
}

// The class is declared in a .cpp file, so its moc output has to be included below for Q_OBJECT to
// link.
QTEST_GUILESS_MAIN(TestPlaylistClockOrder)
#include "tst_PlaylistClockOrder.moc"
