/*
 * Checks how the saved-data records compare with == and !=: each check builds a value, copies or
 * rebuilds it, alters one side and compares. Texts are expected to match when they are canonically
 * equivalent Unicode and dates when they name the same instant, while ids, absent optional fields
 * and small numeric changes must still count as differences. The stack cases are table driven,
 * with one slot supplying edits and expected results and its partner applying each edit to a copy
 * of a common sample. Nothing mutable is shared between the slots, so their order does not matter.
 */
#include "model/SavedData.h"

#include <QtTest>
#include <functional>

namespace {

// Two spellings of one word: here é is the single code unit U+00E9, giving 4 units; below it is e
// followed by the combining accent U+0301, giving 5.
const QString precomposed = QStringLiteral("Caf\u00E9");
const QString decomposed = QStringLiteral("Cafe\u0301");

// Callers build one sample and copy it, so both sides start with the same ids. It needs at least
// one column, one cue and one value, because the edits index element 0 of each.
CueStack sampleStack()
{
    CueStack stack;
    stack.name = QStringLiteral("Main");
    Column column;
    column.name = QStringLiteral("Description");
    column.width = 300;
    stack.columns = {column};
    Cue cue;
    cue.values = {precomposed};
    cue.timerValue = QStringLiteral("1:00");
    stack.cues = {cue};
    return stack;
}

} // namespace

class TestRecordEquality : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void canonicallyEquivalentTextsAreEqual();
    void stackDifferences_data();
    void stackDifferences();
    void playlistDifferences();
    void rulesCompareIdKeywordAndColour();
    void datesCompareByInstant();
};

void TestRecordEquality::canonicallyEquivalentTextsAreEqual()
{
    QVERIFY(precomposed != decomposed); // plainly different code units
    CueStack a = sampleStack();
    CueStack b = a;
    b.cues[0].values[0] = decomposed;
    QCOMPARE(a, b);

    b.columns[0].name = QStringLiteral("Descripti\u00F3n");
    QVERIFY(a != b); // ó is no spelling of o

    PlaylistEntry entry;
    entry.timeString = QStringLiteral("10:00:00");
    entry.label = precomposed;
    PlaylistEntry other = entry;
    other.label = decomposed;
    QCOMPARE(entry, other);

    SourcePlan plan;
    // Key and inner texts are spelled the opposite way round in samePlan, so equality has to hold
    // for the map keys and for what they lead to.
    plan.cues.insert(precomposed, SourcePlan::PlanCue {{{precomposed, decomposed}}, QString(), {}});
    SourcePlan samePlan;
    samePlan.cues.insert(decomposed,
                         SourcePlan::PlanCue {{{decomposed, precomposed}}, QString(), {}});
    // Copied so that this field cannot decide the comparison.
    samePlan.updated = plan.updated;
    QCOMPARE(plan, samePlan);
    samePlan.cues.first().struck = false;
    QVERIFY(plan != samePlan); // absent is not false

    LinkedDriveDocument linked;
    linked.seenFingerprints.insert(precomposed, QStringLiteral("x"));
    LinkedDriveDocument sameLinked = linked;
    // Assigning a whole new map leaves a single entry, as in linked; an insert could add a second
    // key beside the precomposed one.
    sameLinked.seenFingerprints = {{decomposed, QStringLiteral("x")}};
    sameLinked.tabs = {};
    QCOMPARE(linked, sameLinked);
}

void TestRecordEquality::stackDifferences_data()
{
    // QFETCH must name exactly this column type. A bare lambda has a type of its own, so every row
    // wraps its edit in Change.
    QTest::addColumn<std::function<void(CueStack &)>>("change");
    QTest::addColumn<bool>("equal");

    using Change = std::function<void(CueStack &)>;
    QTest::newRow("unchanged") << Change([](CueStack &) {}) << true;
    QTest::newRow("jump names differ") << Change([](CueStack &s) {
        s.jumpNames = QMap<QString, QString> {{uuidText(s.cues[0].id), QStringLiteral("Opening")}};
    }) << false;
    // The sample leaves this optional field unset, so even an empty list is a change. The jump
    // names, links and source plan rows below apply the same rule.
    QTest::newRow("empty history versus none")
        << Change([](CueStack &s) { s.updateHistory = QList<StackSnapshot>(); }) << false;
    QTest::newRow("empty jump names versus none")
        << Change([](CueStack &s) { s.jumpNames = QMap<QString, QString>(); }) << false;
    QTest::newRow("empty links versus none")
        << Change([](CueStack &s) { s.linkedDocuments = QList<LinkedDriveDocument>(); }) << false;
    // Moving from 300 to 300.5 catches a comparison that works on whole numbers.
    QTest::newRow("width differs")
        << Change([](CueStack &s) { s.columns[0].width = 300.5; }) << false;
    QTest::newRow("struck through")
        << Change([](CueStack &s) { s.cues[0].isStruckThrough = true; }) << false;
    QTest::newRow("cue id differs")
        << Change([](CueStack &s) { s.cues[0].id = QUuid::createUuid(); }) << false;
    // The added value is a null string, so only the list length, 2 against 1, tells the stacks
    // apart.
    QTest::newRow("one more value")
        << Change([](CueStack &s) { s.cues[0].values.append(QString()); }) << false;
    QTest::newRow("timer differs")
        << Change([](CueStack &s) { s.cues[0].timerValue = QStringLiteral("1:01"); }) << false;
    QTest::newRow("empty source plan versus none")
        << Change([](CueStack &s) { s.sourcePlan = SourcePlan(); }) << false;
}

// Compares in both directions, so an operator that treats its two sides differently is caught.
void TestRecordEquality::stackDifferences()
{
    QFETCH(std::function<void(CueStack &)>, change);
    QFETCH(bool, equal);

    const CueStack original = sampleStack();
    CueStack changed = original;
    change(changed);
    QCOMPARE(changed == original, equal);
    QCOMPARE(original == changed, equal);
}

// Resets other from base before each new edit, so that one field at a time is responsible for the
// difference.
void TestRecordEquality::playlistDifferences()
{
    const CountdownPlaylist base = CountdownPlaylist::defaultPlaylist();
    QCOMPARE(base, base);
    CountdownPlaylist other = base;
    other.currentIndex.reset();
    QVERIFY(other != base);
    other = base;
    // An empty label and, below, an absent one must both differ from the default, which therefore
    // needs a first entry whose label has text.
    other.entries[0].label = QString();
    QVERIFY(other != base);
    other = base;
    other.entries[0].label.reset();
    QVERIFY(other != base);
    other = base;
    other.loopPlaylist = true;
    QVERIFY(other != base);
    // Two default playlists are made with their own entry ids.
    QVERIFY(CountdownPlaylist::defaultPlaylist() != base);
}

void TestRecordEquality::rulesCompareIdKeywordAndColour()
{
    HighlightColorSetting rule;
    rule.keyword = QStringLiteral("video");
    rule.color = QColor::fromRgb(0, 122, 255);
    HighlightColorSetting same = rule;
    QCOMPARE(same, rule);
    same.keyword = QStringLiteral("Video");
    QVERIFY(same != rule);
    same = rule;
    // One step in the blue channel, 255 to 254, is enough to make rules differ.
    same.color = QColor::fromRgb(0, 122, 254);
    QVERIFY(same != rule);
    HighlightColorSetting twin;
    twin.keyword = rule.keyword;
    twin.color = rule.color;
    QVERIFY(twin != rule); // same keyword and colour, another rule

    const QList<HighlightColorSetting> defaults = HighlightColorSetting::defaultRules();
    QCOMPARE(defaults.size(), 2);
    QCOMPARE(defaults.at(0).keyword, QStringLiteral("video"));
    QCOMPARE(defaults.at(1).keyword, QStringLiteral("demo"));
    QVERIFY(defaults.at(0).id != defaults.at(1).id);
    // A second call must give the first rule a new id, so the defaults cannot be one fixed list
    // handed out repeatedly.
    QVERIFY(HighlightColorSetting::defaultRules().at(0).id != defaults.at(0).id);
}

void TestRecordEquality::datesCompareByInstant()
{
    StackSnapshot a;
    a.date = QDateTime(QDate(2025, 3, 1), QTime(12, 0), QTimeZone::utc());
    StackSnapshot b = a;
    // 12:00 UTC on this date is 07:00 in New York, five hours behind before daylight saving
    // begins. The clock reading changes but the instant does not.
    b.date = a.date.toTimeZone(QTimeZone("America/New_York"));
    QCOMPARE(a, b);
    b.date = a.date.addMSecs(1);
    QVERIFY(a != b);
}

QTEST_GUILESS_MAIN(TestRecordEquality)
#include "tst_RecordEquality.moc"
