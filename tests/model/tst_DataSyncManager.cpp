/*
 * Exercises a DataSyncManager hub through its setters, signals, version counters and printed
 * lines. Each test builds its own hub, fills it through the setters, attaches its signal spies and
 * then makes the call under test. Some calls act at once, while playlist edits by index, playlist
 * activation and the auto-save post wait until runMainQueue delivers them, so those tests look at
 * the state both before and after that step. The default NotificationCenter is shared by the
 * tests: a test that triggers an auto-save drains the queue before it ends, or the post would
 * reach an observer set up later.
 */
#include "StdoutCapture.h"
#include "model/DataSyncManager.h"
#include "platform/NotificationCenter.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Without an id argument each call makes a new random one, so two cues with the same values are
// still different cues. Pass the id explicitly when a test needs to find the cue again or to
// repeat it in another stack.
Cue cue(const QList<QString> &values, const QUuid &id = QUuid::createUuid())
{
    Cue c;
    c.id = id;
    c.values = values;
    return c;
}

// The stack's other members keep their defaults. An empty cue list is fine and is what the index
// tests use.
CueStack stack(const QString &name, const QList<Cue> &cues)
{
    CueStack s;
    s.name = name;
    s.cues = cues;
    return s;
}

// A missing label stays an empty optional, which is different from a label holding an empty text.
PlaylistEntry entry(const QString &time, const std::optional<QString> &label = {})
{
    PlaylistEntry e;
    e.timeString = time;
    e.label = label;
    return e;
}

// Delivers the events posted so far without entering an event loop, so a test decides exactly when
// the hub's deferred work runs. It needs the application object that the main macro at the end
// creates.
void runMainQueue()
{
    QCoreApplication::sendPostedEvents();
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot with a partner ending in _data
// runs once for each row that the partner adds.
class TestDataSyncManager : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newHubState();
    void settersSignalOnlyOnChange();
    void updateCueValue_data();
    void updateCueValue();
    void canonicallyEqualTextIsStored();
    void autoSaveIsPostedOnTheNextTurn();
    void highlightRulesCountAsContentChange();
    void syncWebClientStackIndex_data();
    void syncWebClientStackIndex();
    void updatePlaylistEntry_data();
    void updatePlaylistEntry();
    void setCurrentPlaylistIndex_data();
    void setCurrentPlaylistIndex();
    void activatePlaylist_data();
    void activatePlaylist();
    void queuedCallsRunInOrderOnTheStateOfTheirTurn();
};

// Pins the starting state other tests build on: one playlist entry, current index 0, playlist
// active. A changed default here also changes what those tests start from.
void TestDataSyncManager::newHubState()
{
    DataSyncManager hub;
    QVERIFY(hub.cueStacks().isEmpty());
    QCOMPARE(hub.selectedCueStackIndex(), 0);
    QCOMPARE(hub.activeCueIndex(), -1);
    QCOMPARE(hub.selectedCueIndex(), -1);
    QVERIFY(hub.highlightColors().isEmpty());
    const CountdownPlaylist &playlist = hub.countdownPlaylist();
    QCOMPARE(playlist.entries.size(), 1);
    QCOMPARE(playlist.entries.at(0).timeString, QStringLiteral("10:00:00"));
    QCOMPARE(playlist.entries.at(0).label, std::optional<QString>(QStringLiteral("Keynote Start")));
    QVERIFY(!playlist.entries.at(0).id.isNull());
    QCOMPARE(playlist.currentIndex, std::optional<qint64>(0));
    QVERIFY(playlist.isActive);
    QVERIFY(!playlist.loopPlaylist);
    QCOMPARE(hub.dataVersion(), quint64(0));
    QCOMPARE(hub.showVersion(), quint64(0));
    // The largest quint64 value, so it cannot equal the starting data version 0. Together with the
    // absent JSON below, a new hub holds nothing that looks current for version 0.
    QCOMPARE(hub.lastWebClientJSONVersion(), ~quint64(0));
    QVERIFY(!hub.lastWebClientJSON());
    QCOMPARE(hub.webClientCueStackIndex(), 0);
    // The starting time lies more than a thousand years back. Later tests rely on this when they
    // take a year after 2000 as proof that the time was stamped.
    QVERIFY(hub.lastWebChangeTime() < QDateTime::currentDateTimeUtc().addYears(-1000));

    // Two hubs get different playlist entry ids.
    DataSyncManager other;
    QVERIFY(other.countdownPlaylist().entries.at(0).id != playlist.entries.at(0).id);
}

// Gives each of five setters a value the hub already holds and one it does not. Only the second
// kind may signal, once on the setter's own signal and once on the general one.
void TestDataSyncManager::settersSignalOnlyOnChange()
{
    DataSyncManager hub;
    QSignalSpy stacks(&hub, &DataSyncManager::cueStacksChanged);
    QSignalSpy stackIndex(&hub, &DataSyncManager::selectedCueStackIndexChanged);
    QSignalSpy active(&hub, &DataSyncManager::activeCueIndexChanged);
    QSignalSpy selected(&hub, &DataSyncManager::selectedCueIndexChanged);
    QSignalSpy playlist(&hub, &DataSyncManager::countdownPlaylistChanged);
    QSignalSpy any(&hub, &DataSyncManager::changed);

    // Built once and passed twice, because building it again would give the cue a new random id
    // and the second list would no longer be the same.
    const QList<CueStack> list {stack(QStringLiteral("A"), {cue({QStringLiteral("x")})})};
    hub.setCueStacks(list);
    hub.setCueStacks(list);
    hub.setSelectedCueStackIndex(0);
    // There is one stack, so index 1 points past it. The setter still takes the value and signals;
    // the same goes for active cue 3 and selected cue 2 below, as the stack has a single cue.
    hub.setSelectedCueStackIndex(1);
    hub.setActiveCueIndex(-1);
    hub.setActiveCueIndex(3);
    hub.setSelectedCueIndex(-1);
    hub.setSelectedCueIndex(2);
    hub.setCountdownPlaylist(hub.countdownPlaylist());
    // A copy is edited and handed back, since changes reach the hub, and its listeners, through
    // the setter.
    CountdownPlaylist changed = hub.countdownPlaylist();
    changed.loopPlaylist = true;
    hub.setCountdownPlaylist(changed);

    QCOMPARE(stacks.count(), 1);
    QCOMPARE(stackIndex.count(), 1);
    QCOMPARE(active.count(), 1);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(playlist.count(), 1);
    // One for each of the five setters that saw a real change: stacks, stack index, active cue,
    // selected cue and playlist.
    QCOMPARE(any.count(), 5);
}

// Each row gives a target, a column and a new text, with the return value and the exact lines
// printed. The cue being updated holds the two values '1' and 'old', so columns 0 and 1 are valid.
void TestDataSyncManager::updateCueValue_data()
{
    QTest::addColumn<int>("target"); // 0: the shared id, 1: an id no cue has
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("newValue");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<QStringList>("lines"); // "<ID>" stands for the cue id

    // The new text itself contains %1. If the messages were built by replacing placeholders one
    // after another, a later argument could land inside this text; the expected lines require it
    // to come out unchanged.
    QTest::newRow("changed")
        << 0 << 1 << QStringLiteral("Go %1 now") << true
        << QStringList {
               QStringLiteral("🔍 Updated cue <ID> column 1: 'old' -> 'Go %1 now'"),
               QStringLiteral("💾 Auto-save triggered - data updated in memory"),
               QStringLiteral("🔄 Desktop app notified of cue update: Go %1 now in column 1")};
    // Lowest valid column and an empty new text. The last line therefore has two blanks in a row
    // where the text would stand.
    QTest::newRow("first column")
        << 0 << 0 << QString() << true
        << QStringList {QStringLiteral("🔍 Updated cue <ID> column 0: '1' -> ''"),
                        QStringLiteral("💾 Auto-save triggered - data updated in memory"),
                        QStringLiteral("🔄 Desktop app notified of cue update:  in column 0")};
    // The column is valid here, so the unknown id alone causes the refusal.
    QTest::newRow("unknown cue") << 1 << 0 << QStringLiteral("x") << false
                                 << QStringList {
                                        QStringLiteral("❌ Cue not found for update: <ID>")};
    // Two values mean the last valid column is 1, so 2 is the first one refused.
    QTest::newRow("column equal to value count")
        << 0 << 2 << QStringLiteral("x") << false
        << QStringList {QStringLiteral("❌ Column index 2 out of range for cue <ID>")};
    QTest::newRow("negative column")
        << 0 << -1 << QStringLiteral("x") << false
        << QStringList {QStringLiteral("❌ Column index -1 out of range for cue <ID>")};
}

// Runs one update and checks everything it may touch: return value, output, stacks, signal, data
// version, change time and the deferred auto-save. A refused update has to leave all of these as
// they were.
void TestDataSyncManager::updateCueValue()
{
    QFETCH(int, target);
    QFETCH(int, column);
    QFETCH(QString, newValue);
    QFETCH(bool, expected);
    QFETCH(QStringList, lines);

    // The same cue id in two stacks: only the first stack's cue may change.
    const QUuid shared = QUuid::createUuid();
    // The target is the second cue of the first stack, behind a cue with another id, so the search
    // has to go past a cue that does not match. This list stays untouched as the reference for the
    // comparison below.
    const QList<CueStack> before {
        stack(QStringLiteral("One"),
              {cue({QStringLiteral("0"), QStringLiteral("x")}),
               cue({QStringLiteral("1"), QStringLiteral("old")}, shared)}),
        stack(QStringLiteral("Two"), {cue({QStringLiteral("1"), QStringLiteral("old")}, shared)})};
    const QUuid id = target == 0 ? shared : QUuid::createUuid();

    DataSyncManager hub;
    hub.setCueStacks(before);
    // Attached after the stacks are set, so the signal from that setup is not counted.
    QSignalSpy stacksChanged(&hub, &DataSyncManager::cueStacksChanged);
    int autoSaves = 0;
    QObject context;
    NotificationCenter::defaultCenter().observe(QStringLiteral("autoSaveRequested"), &context,
                                                [&](const Notification &) { ++autoSaves; });

    // The capture spans just the one call and is finished before the first check, which keeps
    // other output out of the compared lines.
    StdoutCapture capture;
    const bool result = hub.updateCueValue(id, column, newValue);
    const QStringList printed = capture.finish();

    QCOMPARE(result, expected);
    // QUuid writes its hexadecimal digits in lower case, while the hub prints ids in upper case
    // and without braces.
    const QString idText = id.toString(QUuid::WithoutBraces).toUpper();
    QStringList expectedLines;
    for (const QString &line : lines)
        expectedLines << QString(line).replace(QStringLiteral("<ID>"), idText);
    QCOMPARE(printed, expectedLines);

    // The column is used as an index only for accepted rows; with -1 or 2 it would be outside the
    // cue's two values.
    QList<CueStack> after = before;
    if (expected)
        after[0].cues[1].values[column] = newValue;
    QCOMPARE(hub.cueStacks(), after);
    // The second stack holds a cue with the same id, so an update that went on after its first
    // match would show up here.
    QCOMPARE(hub.cueStacks().at(1), before.at(1));
    QCOMPARE(stacksChanged.count(), expected ? 1 : 0);
    // Setting the stacks during setup did not raise the version, so an accepted update takes it
    // from 0 to 1 and a refused one leaves 0.
    QCOMPARE(hub.dataVersion(), quint64(expected ? 1 : 0));
    QCOMPARE(hub.lastWebChangeTime().isValid() && hub.lastWebChangeTime().date().year() > 2000,
             expected);

    QCOMPARE(autoSaves, 0); // posted on the next turn, not during the call
    runMainQueue();
    QCOMPARE(autoSaves, expected ? 1 : 0);
}

// Covers text that differs in code points but not in meaning: the composed form has four
// characters, the decomposed one five, with U+0301 following a plain e.
void TestDataSyncManager::canonicallyEqualTextIsStored()
{
    // The same word with its accent written as a separate mark: equal as a text, other code
    // points. The hub keeps what it was given, without announcing a change.
    const QString composed = QStringLiteral("Caf\u00e9");
    const QString decomposed = QStringLiteral("Cafe\u0301");
    const Cue original = cue({composed});
    DataSyncManager hub;
    hub.setCueStacks({stack(QStringLiteral("One"), {original})});
    QSignalSpy stacksChanged(&hub, &DataSyncManager::cueStacksChanged);

    StdoutCapture capture;
    // The call reports success because the cue and column exist, even though no change signal
    // follows.
    QVERIFY(hub.updateCueValue(original.id, 0, decomposed));
    capture.finish();
    runMainQueue(); // the auto-save post
    // QString equality compares code units, so this passes only if the decomposed text really
    // replaced the composed one.
    QCOMPARE(hub.cueStacks().at(0).cues.at(0).values.at(0), decomposed);
    QCOMPARE(stacksChanged.count(), 0);

    // The same rule for playlist labels. Only the stored text is checked here, not whether a
    // signal was sent.
    CountdownPlaylist playlist = hub.countdownPlaylist();
    playlist.entries[0].label = QStringLiteral("Keynote Start \u00e9");
    hub.setCountdownPlaylist(playlist);
    playlist.entries[0].label = QStringLiteral("Keynote Start e\u0301");
    hub.setCountdownPlaylist(playlist);
    QCOMPARE(*hub.countdownPlaylist().entries.at(0).label, *playlist.entries.at(0).label);
}

// Records the order of two events, the return from requestAutoSave and the arrival of the
// notification, and destroys the hub between them.
void TestDataSyncManager::autoSaveIsPostedOnTheNextTurn()
{
    QStringList order;
    QObject context;
    NotificationCenter::defaultCenter().observe(QStringLiteral("autoSaveRequested"), &context,
                                                [&](const Notification &n) {
                                                    // The notification carries no sender and no data. A
                                                    // failing check here returns from the lambda only,
                                                    // so "posted" would then be missing from the order
                                                    // list as well.
                                                    QVERIFY(!n.object.isValid());
                                                    QVERIFY(n.userInfo.isEmpty());
                                                    order << QStringLiteral("posted");
                                                });
    StdoutCapture capture;
    {
        // The post does not depend on the hub still being there.
        DataSyncManager hub;
        hub.requestAutoSave();
        order << QStringLiteral("returned");
    }
    runMainQueue();
    QCOMPARE(capture.finish(),
             QStringList {QStringLiteral("💾 Auto-save triggered - data updated in memory")});
    // The outer parentheses are needed because the comma inside the braces would otherwise be read
    // as separating macro arguments.
    QCOMPARE(order, (QStringList {QStringLiteral("returned"), QStringLiteral("posted")}));
}

// Setting the rules works differently from the plain setters: the signal follows a real change,
// but the data version goes up on each call. Two calls with the same rules give one signal and
// version 2.
void TestDataSyncManager::highlightRulesCountAsContentChange()
{
    DataSyncManager hub;
    QSignalSpy spy(&hub, &DataSyncManager::highlightColorsChanged);
    const QList<HighlightColorSetting> rules = HighlightColorSetting::defaultRules();
    hub.setHighlightColors(rules);
    QCOMPARE(hub.highlightColors(), rules);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(hub.dataVersion(), quint64(1));
    QVERIFY(hub.lastLANBroadcastTime().date().year() > 2000);
    hub.setHighlightColors(rules);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(hub.dataVersion(), quint64(2));
}

// The web client index is the selected index limited to the existing stacks. With 3 stacks, 7
// becomes 2 and -1 becomes 0. With no stacks the result is 0, where limiting to count minus one
// alone would give -1.
void TestDataSyncManager::syncWebClientStackIndex_data()
{
    QTest::addColumn<int>("stacks");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("expected");
    QTest::newRow("beyond the last") << 3 << 7 << 2;
    QTest::newRow("inside") << 3 << 1 << 1;
    QTest::newRow("no stacks") << 0 << 4 << 0;
    QTest::newRow("negative") << 3 << -1 << 0;
}

void TestDataSyncManager::syncWebClientStackIndex()
{
    QFETCH(int, stacks);
    QFETCH(int, selected);
    QFETCH(int, expected);
    DataSyncManager hub;
    QList<CueStack> list;
    for (int i = 0; i < stacks; ++i)
        list << stack(QString::number(i), {});
    // Stacks and selection are both set before the sync, which works from the two of them and
    // takes effect at once, with no queue to run.
    hub.setCueStacks(list);
    hub.setSelectedCueStackIndex(selected);
    hub.syncWebClientStackIndex();
    QCOMPARE(hub.webClientCueStackIndex(), expected);
    // The selection keeps its unlimited value, 7 or -1 included; only the web client's index is
    // corrected.
    QCOMPARE(hub.selectedCueStackIndex(), selected);
}

// The playlist in the test has two entries, so 2 is the first index past the end. A missing label
// is printed as "No label".
void TestDataSyncManager::updatePlaylistEntry_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("hasLabel");
    QTest::addColumn<QString>("line");
    QTest::newRow("with label") << 1 << true
                                << QStringLiteral(
                                       "✅ Updated playlist entry at index 1: 11:30:00 - Lunch");
    QTest::newRow("label removed")
        << 0 << false << QStringLiteral("✅ Updated playlist entry at index 0: 11:30:00 - No label");
    QTest::newRow("negative") << -1 << true
                              << QStringLiteral(
                                     "❌ Cannot update playlist entry: index out of range");
    QTest::newRow("entry count") << 2 << true
                                 << QStringLiteral(
                                        "❌ Cannot update playlist entry: index out of range");
}

// The edit is queued, so the playlist must be unchanged right after the call and updated, or
// refused with a printed line, once the queue has run.
void TestDataSyncManager::updatePlaylistEntry()
{
    QFETCH(int, index);
    QFETCH(bool, hasLabel);
    QFETCH(QString, line);
    DataSyncManager hub;
    CountdownPlaylist playlist;
    playlist.entries = {entry(QStringLiteral("09:00:00"), QStringLiteral("Doors")),
                        entry(QStringLiteral("10:00:00"), QStringLiteral("Keynote"))};
    hub.setCountdownPlaylist(playlist);
    QSignalSpy spy(&hub, &DataSyncManager::countdownPlaylistChanged);

    StdoutCapture capture;
    const std::optional<QString> label
        = hasLabel ? std::optional<QString>(QStringLiteral("Lunch")) : std::nullopt;
    hub.updatePlaylistEntry(index, QStringLiteral("11:30:00"), label);
    QCOMPARE(hub.countdownPlaylist(), playlist); // nothing yet
    runMainQueue();
    QCOMPARE(capture.finish(), QStringList {line});

    // Only the time and label of the addressed entry differ; its id and the other entry must stay
    // the same.
    CountdownPlaylist expected = playlist;
    if (index >= 0 && index < 2) {
        expected.entries[index].timeString = QStringLiteral("11:30:00");
        expected.entries[index].label = label;
    }
    QCOMPARE(hub.countdownPlaylist(), expected);
    QCOMPARE(spy.count(), index >= 0 && index < 2 ? 2 : 0); // time, then label
}

// The test starts from current index 1, so a refused row expects 1 again. Only refusals print a
// line.
void TestDataSyncManager::setCurrentPlaylistIndex_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<std::optional<int>>("index");
    QTest::addColumn<std::optional<qint64>>("expected");
    QTest::addColumn<QStringList>("lines");
    const QStringList refused {
        QStringLiteral("❌ Cannot set current playlist index: index out of range")};
    QTest::newRow("absent clears")
        << 3 << std::optional<int>() << std::optional<qint64>() << QStringList();
    // Clearing has to work without any range check, as no index would be in range of an empty
    // playlist.
    QTest::newRow("absent clears an empty playlist")
        << 0 << std::optional<int>() << std::optional<qint64>() << QStringList();
    QTest::newRow("last entry") << 3 << std::optional<int>(2) << std::optional<qint64>(2)
                                << QStringList();
    QTest::newRow("entry count") << 3 << std::optional<int>(3) << std::optional<qint64>(1)
                                 << refused;
    QTest::newRow("negative") << 3 << std::optional<int>(-1) << std::optional<qint64>(1) << refused;
}

// Sets an index, confirms that nothing moves during the call, then runs the queue and compares the
// result.
void TestDataSyncManager::setCurrentPlaylistIndex()
{
    QFETCH(int, entries);
    QFETCH(std::optional<int>, index);
    QFETCH(std::optional<qint64>, expected);
    QFETCH(QStringList, lines);
    DataSyncManager hub;
    CountdownPlaylist playlist;
    for (int i = 0; i < entries; ++i)
        playlist.entries << entry(QStringLiteral("1%1:00:00").arg(i));
    // Set even when there are no entries, so that the clearing row has something to clear. The
    // playlist setter accepts it without a range check.
    playlist.currentIndex = 1;
    hub.setCountdownPlaylist(playlist);

    StdoutCapture capture;
    hub.setCurrentPlaylistIndex(index);
    QCOMPARE(hub.countdownPlaylist().currentIndex, std::optional<qint64>(1));
    runMainQueue();
    QCOMPARE(capture.finish(), lines);
    QCOMPARE(hub.countdownPlaylist().currentIndex, expected);
}

// Activation keeps an existing index and otherwise starts at 0. An empty playlist gets no index,
// since 0 would point at nothing.
void TestDataSyncManager::activatePlaylist_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<std::optional<qint64>>("current");
    QTest::addColumn<std::optional<qint64>>("expected");
    QTest::newRow("keeps its index") << 3 << std::optional<qint64>(2) << std::optional<qint64>(2);
    QTest::newRow("starts at the first entry")
        << 3 << std::optional<qint64>() << std::optional<qint64>(0);
    QTest::newRow("empty playlist") << 0 << std::optional<qint64>() << std::optional<qint64>();
}

void TestDataSyncManager::activatePlaylist()
{
    QFETCH(int, entries);
    QFETCH(std::optional<qint64>, current);
    QFETCH(std::optional<qint64>, expected);
    DataSyncManager hub;
    CountdownPlaylist playlist;
    for (int i = 0; i < entries; ++i)
        playlist.entries << entry(QStringLiteral("1%1:00:00").arg(i));
    playlist.currentIndex = current;
    // A new hub's playlist is already active, so it is switched off first to make the activation
    // visible.
    playlist.isActive = false;
    hub.setCountdownPlaylist(playlist);

    hub.activatePlaylist();
    QVERIFY(!hub.countdownPlaylist().isActive);
    runMainQueue();
    QVERIFY(hub.countdownPlaylist().isActive);
    QCOMPARE(hub.countdownPlaylist().currentIndex, expected);
    // Activation may touch the active flag and the index, but not the entries.
    QCOMPARE(hub.countdownPlaylist().entries, playlist.entries);
}

// Queues several calls before running any of them, to show that each works on the state its
// predecessors left rather than on the state at the time of the call.
void TestDataSyncManager::queuedCallsRunInOrderOnTheStateOfTheirTurn()
{
    DataSyncManager hub;
    StdoutCapture capture;
    // Clearing, then activating: the activation finds no index and starts at 0.
    hub.setCurrentPlaylistIndex(std::nullopt);
    hub.activatePlaylist();
    // Entry 1 does not exist yet when the call is made, but does when it runs.
    hub.updatePlaylistEntry(1, QStringLiteral("12:00:00"), QStringLiteral("Close"));
    // Nothing queued has run yet, so this copy still has one entry and current index 0. Setting it
    // back with a second entry acts at once, ahead of the three waiting calls.
    CountdownPlaylist two = hub.countdownPlaylist();
    two.entries << entry(QStringLiteral("11:00:00"));
    hub.setCountdownPlaylist(two);
    runMainQueue();
    // A single success line shows that the range check for index 1 happened when the call ran.
    // During the call itself there was one entry and the index would have been refused.
    QCOMPARE(capture.finish(),
             QStringList {QStringLiteral("✅ Updated playlist entry at index 1: 12:00:00 - Close")});
    QCOMPARE(hub.countdownPlaylist().currentIndex, std::optional<qint64>(0));
    QCOMPARE(hub.countdownPlaylist().entries.at(1).timeString, QStringLiteral("12:00:00"));

    // The other order ends with no current index.
    hub.activatePlaylist();
    // The activation finds index 0 from above and keeps it, then the clearing removes it.
    hub.setCurrentPlaylistIndex(std::nullopt);
    runMainQueue();
    QCOMPARE(hub.countdownPlaylist().currentIndex, std::optional<qint64>());
}

// Creates a QCoreApplication without a GUI, which is enough for posted events. The moc include
// below is needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestDataSyncManager)
#include "tst_DataSyncManager.moc"
