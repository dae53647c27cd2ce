/*
 * Checks how the cues matching one highlight rule are gathered into numbered jump groups, and how
 * those groups are named, titled and looked up. Whole stacks go through buildJumpGroups(), while
 * smaller tables pin down single steps such as stripping a description, taking its first word or
 * finding the description column. A _data slot supplies the rows, and the slot of the same name
 * fetches one row, calls a free function and compares the result. The tests share only constant
 * columns and the helper group(), so they can run in any order.
 */
#include "StackFixtures.h"
#include "stacks/JumpGroups.h"

#include <QtTest>

// QTest stores table cells by their meta type, so types used in addColumn() and QFETCH must be
// known to Qt's meta type system.
Q_DECLARE_METATYPE(QList<CueJumpGroup>)
Q_DECLARE_METATYPE(std::optional<int>)

namespace QTest {
// Lets a failed QCOMPARE print both groups, for example #2 [4,5] name 'Excel' title 'Excel' cue
// '6'. QTest frees the text with delete[], so it must be a qstrdup() copy; the temporary byte
// array is gone after the statement. The texts go into one arg() call, so a percent sign followed
// by a digit in a name is not taken for a placeholder.
template<> char *toString(const CueJumpGroup &g)
{
    QStringList indices;
    for (int i : g.cueIndices)
        indices << QString::number(i);
    return qstrdup(QStringLiteral("#%1 [%2] name '%3' title '%4' cue '%5'")
                       .arg(g.number)
                       .arg(indices.join(QLatin1Char(',')), g.name, g.title, g.cueNumber)
                       .toUtf8()
                       .constData());
}
} // namespace QTest

namespace {
// Fills the struct by position. Name, title and cue number are all strings, so exchanging two of
// them still compiles and shows only as failing rows.
CueJumpGroup group(int number, QList<int> indices, const QString &name, const QString &title,
                   const QString &cueNumber)
{
    return CueJumpGroup {number, indices, name, title, cueNumber};
}

// Puts the cue number in column 0, the description in column 1 and the video title in column 2;
// the rows below keep to this order.
const QStringList standardColumns {QStringLiteral("#"), QStringLiteral("Description"),
                                   QStringLiteral("Video")};
} // namespace

class TestJumpGroups : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void buildsGroups_data();
    void buildsGroups();
    void namesFromDescriptions_data();
    void namesFromDescriptions();
    void firstWordTitles_data();
    void firstWordTitles();
    void findsDescriptionColumn_data();
    void findsDescriptionColumn();
    void previousUnstruckCue_data();
    void previousUnstruckCue();
    void splitsOnWhitespace_data();
    void splitsOnWhitespace();
    void matchesOnlyValues();
    void displayNamesAndLookup_data();
    void displayNamesAndLookup();
};

void TestJumpGroups::buildsGroups_data()
{
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QList<int>>("struck");
    QTest::addColumn<QStringList>("keywords");
    QTest::addColumn<int>("rule");
    QTest::addColumn<QList<CueJumpGroup>>("expected");

    const QStringList demo {QStringLiteral("demo")};
    QTest::newRow("no cues") << standardColumns << QList<QStringList> {} << QList<int> {} << demo
                             << 0 << QList<CueJumpGroup> {};
    QTest::newRow("rule index past the rules")
        << standardColumns << QList<QStringList> {{"1", "Demo one", ""}} << QList<int> {} << demo
        << 1 << QList<CueJumpGroup> {};
    // The description contains the keyword, so an ordinary rule would group this cue. It is the
    // keyword itself that rules the grouping out, whatever its case.
    QTest::newRow("timer rule never groups")
        << standardColumns << QList<QStringList> {{"1", "Timer start", ""}} << QList<int> {}
        << QStringList {QStringLiteral("Timer")} << 0 << QList<CueJumpGroup> {};
    QTest::newRow("countdown timer rule never groups")
        << standardColumns << QList<QStringList> {{"1", "countdown timer", ""}} << QList<int> {}
        << QStringList {QStringLiteral("countdown timer")} << 0 << QList<CueJumpGroup> {};
    QTest::newRow("empty keyword matches nothing")
        << standardColumns << QList<QStringList> {{"1", "anything", ""}} << QList<int> {}
        << QStringList {QString()} << 0 << QList<CueJumpGroup> {};
    // Cue 3 matches nothing and ends the first run, so cues 4 and 5 form group 2. Cue 4 has no
    // number, and the 6 of cue 5 in the same group is taken before the 4 of the earlier plain cue.
    QTest::newRow("two runs split by a plain cue")
        << standardColumns
        << QList<QStringList> {{"1", "Demo: Word Copilot 10:15", ""},
                               {"", "demo cont", ""},
                               {"", "demo end", ""},
                               {"4", "Walk-in", ""},
                               {"", "DEMO Excel", ""},
                               {"6", "demo more", ""}}
        << QList<int> {} << demo << 0
        << QList<CueJumpGroup> {group(1, {0, 1, 2}, "Word Copilot", "Word", "1"),
                                group(2, {4, 5}, "Excel", "Excel", "6")};
    // Cues 0 and 1 would be the first group, but both are struck. Numbers are given only to groups
    // that stay, so cue 3 gets 1 and not 2.
    QTest::newRow("all-struck run dropped without a gap")
        << standardColumns
        << QList<QStringList> {{"1", "demo A", ""},
                               {"2", "demo B", ""},
                               {"3", "Talk", ""},
                               {"4", "demo C", ""}}
        << QList<int> {0, 1} << demo << 0 << QList<CueJumpGroup> {group(1, {3}, "C", "C", "4")};
    // One live cue is enough to keep a run, and the struck cue stays among its indices.
    QTest::newRow("struck and live cue form one group")
        << standardColumns << QList<QStringList> {{"", "demo Teams", ""}, {"2", "demo Teams", ""}}
        << QList<int> {0} << demo << 0
        << QList<CueJumpGroup> {group(1, {0, 1}, "Teams", "Teams", "2")};
    // The groups are built for rule 1, demo. Cue 1 contains both keywords and goes to rule 0, so
    // it breaks the demo run into cue 0 and cue 2.
    QTest::newRow("earlier rule takes the cue and splits the later rule's run")
        << standardColumns
        << QList<QStringList> {{"1", "demo one", ""},
                               {"2", "demo video", ""},
                               {"3", "demo two", ""}}
        << QList<int> {} << QStringList {QStringLiteral("video"), QStringLiteral("demo")} << 1
        << QList<CueJumpGroup> {group(1, {0}, "one", "one", "1"), group(2, {2}, "two", "two", "3")};
    // The second group has no number of its own. The search goes back past cue 2, which has none
    // either, to the 7 of cue 1. Nothing comes before the first group, so its number stays empty.
    QTest::newRow("cue number from the nearest earlier cue, else empty")
        << standardColumns
        << QList<QStringList> {{"", "demo first", ""},
                               {"7", "Talk", ""},
                               {"", "Talk", ""},
                               {"", "demo second", ""}}
        << QList<int> {} << demo << 0
        << QList<CueJumpGroup> {group(1, {0}, "first", "first", ""),
                                group(2, {3}, "second", "second", "7")};
    QTest::newRow("bracketed note and keyword taken off the name")
        << standardColumns << QList<QStringList> {{"12", "DEMO: Word Copilot [backup]", ""}}
        << QList<int> {} << demo << 0
        << QList<CueJumpGroup> {group(1, {0}, "Word Copilot", "Word", "12")};
    // The first cue's "0" is no title, so the next cue of the group supplies it, with the clock
    // time cut off. The name still comes from the description of the first cue.
    QTest::newRow("video title from the video column, skipping 0 and clock times")
        << standardColumns
        << QList<QStringList> {{"1", "Play video", "0"}, {"", "video", "VT Opening film 9:00 am"}}
        << QList<int> {} << QStringList {QStringLiteral("video")} << 0
        << QList<CueJumpGroup> {group(1, {0, 1}, "Play video", "VT Opening film", "1")};
    // With no video column the title is taken from the description: the words after VT, up to the
    // ampersand. The name keeps the whole text, because the keyword stands at its end and not at
    // its start.
    QTest::newRow("video title from a VT mention without a video column")
        << QStringList {QStringLiteral("#"), QStringLiteral("Description")}
        << QList<QStringList> {{"3", "Play VT Sizzle reel & walk-in videos"}} << QList<int> {}
        << QStringList {QStringLiteral("Videos")} << 0
        << QList<CueJumpGroup> {
               group(1, {0}, "Play VT Sizzle reel & walk-in videos", "Sizzle reel", "3")};
}

void TestJumpGroups::buildsGroups()
{
    QFETCH(QStringList, columns);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QList<int>, struck);
    QFETCH(QStringList, keywords);
    QFETCH(int, rule);
    QFETCH(QList<CueJumpGroup>, expected);

    const QList<CueJumpGroup> groups
        = buildJumpGroups(makeStack(columns, rows, struck), makeRules(keywords), rule);
    // QCOMPARE leaves the function when the sizes differ, so the loop cannot read past the end of
    // the shorter list.
    QCOMPARE(groups.size(), expected.size());
    for (int i = 0; i < groups.size(); ++i)
        QCOMPARE(groups.at(i), expected.at(i));
}

void TestJumpGroups::namesFromDescriptions_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("expected");

    QTest::newRow("clock time at the end") << "Demo: Word Copilot 10:15" << 1 << "demo"
                                           << "Word Copilot";
    // Both clock times go, the first with its am and the second with seconds and PM. The dashes
    // around the keyword and the one after the second time go too, which leaves "Intro close".
    QTest::newRow("every clock time with marker and dash")
        << "10:00am - Demo - Intro 2:30:15 PM — close" << 1 << "demo"
        << "Intro close";
    QTest::newRow("keyword only at the start") << "Copilot demo" << 1 << "demo"
                                               << "Copilot demo";
    // The hash right after the keyword is dropped, but the colon behind the 3 stays, since it no
    // longer follows the keyword directly.
    QTest::newRow("hash after keyword") << "Demo #3: Teams" << 1 << "demo"
                                        << "3: Teams";
    QTest::newRow("line breaks and runs of blanks") << "\n  demo:\tPower \t BI \n"
                                                    << 1 << "demo"
                                                    << "Power BI";
    // The cue has two values, so column 5 does not exist; the result is an empty name.
    QTest::newRow("column past the values") << "Demo: Word" << 5 << "demo"
                                            << "";
    QTest::newRow("note only at the very end") << "Demo [a] Word" << 1 << "demo"
                                               << "[a] Word";
}

void TestJumpGroups::namesFromDescriptions()
{
    QFETCH(QString, description);
    QFETCH(int, column);
    QFETCH(QString, keyword);
    QFETCH(QString, expected);
    Cue cue;
    // The description is put in column 1, which is the column the rows ask for except in the one
    // that goes past the values.
    cue.values = {QStringLiteral("1"), description};
    QCOMPARE(groupNameFromDescription(cue, column, keyword), expected);
}

void TestJumpGroups::firstWordTitles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two words") << "Word Copilot"
                               << "Word";
    // Punctuation around the first word is taken off, at its end here and on both sides in the
    // quoted row below.
    QTest::newRow("number with colon") << "2: Intro"
                                       << "2";
    QTest::newRow("quoted word") << "\u201cTeams\u201d call"
                                 << "Teams";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("only blanks") << " \t "
                                 << "";
}

void TestJumpGroups::firstWordTitles()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(firstWordTitle(name), expected);
}

void TestJumpGroups::findsDescriptionColumn_data()
{
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<int>("expected");
    QTest::newRow("long description") << QStringList {"#", "Long Description"} << 1;
    // Without a heading that contains "description" in any case, the second column is used if
    // there is one. That is also why "Descr" in column 2 still gives 1.
    QTest::newRow("no description, two columns") << QStringList {"#", "Notes"} << 1;
    QTest::newRow("single column") << QStringList {"Cue"} << 0;
    // The result is 0 even for an empty list, so a caller cannot take it as proof that the column
    // exists.
    QTest::newRow("no columns") << QStringList {} << 0;
    QTest::newRow("upper case") << QStringList {"#", "Notes", "DESCRIPTION"} << 2;
    QTest::newRow("abbreviation not found") << QStringList {"#", "Notes", "Descr"} << 1;
}

void TestJumpGroups::findsDescriptionColumn()
{
    QFETCH(QStringList, columns);
    QFETCH(int, expected);
    QCOMPARE(descriptionColumnIndex(makeStack(columns, {}).columns), expected);
}

void TestJumpGroups::previousUnstruckCue_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("cueCount");
    QTest::addColumn<QList<int>>("struck");
    QTest::addColumn<int>("expected");
    QTest::newRow("first cue") << 0 << 5 << QList<int> {} << 0;
    QTest::newRow("negative") << -1 << 5 << QList<int> {} << -1;
    // Counting back from 4, cue 3 is struck, so the answer is 2. If nothing unstruck comes before,
    // as in the next row, the index is returned unchanged.
    QTest::newRow("skips a struck cue") << 4 << 5 << QList<int> {3} << 2;
    QTest::newRow("all earlier struck") << 4 << 5 << QList<int> {0, 1, 2, 3} << 4;
    // An index past the end starts the search at the last cue. Here that is cue 4, which is
    // struck, so the answer is 3.
    QTest::newRow("past the end") << 10 << 5 << QList<int> {4} << 3;
}

void TestJumpGroups::previousUnstruckCue()
{
    QFETCH(int, index);
    QFETCH(int, cueCount);
    QFETCH(QList<int>, struck);
    QFETCH(int, expected);
    // The text of the cues does not matter here, only how many there are and which of them are
    // struck.
    QList<QStringList> rows(cueCount, QStringList {QStringLiteral("x")});
    QCOMPARE(previousUnstruckCueIndex(index, makeStack({"#"}, rows, struck).cues), expected);
}

void TestJumpGroups::splitsOnWhitespace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxSplits");
    QTest::addColumn<bool>("omitEmpty");
    QTest::addColumn<QStringList>("expected");
    const int unlimited = std::numeric_limits<int>::max();
    QTest::newRow("mixed separators")
        << "  a\tb\n c  " << unlimited << true << QStringList {"a", "b", "c"};
    QTest::newRow("empty text") << "" << unlimited << true << QStringList {};
    QTest::newRow("empty pieces kept")
        << " a  b" << unlimited << false << QStringList {"", "a", "", "b"};
    // Two splits give "a" and "b". The second uses up one of the two blanks after b, and the other
    // stays at the front of the untouched rest.
    QTest::newRow("limit keeps the rest")
        << "a b  c d" << 2 << true << QStringList {"a", "b", " c d"};
    // With no splits allowed the text comes back whole, leading blank included.
    QTest::newRow("no splits") << " a b" << 0 << true << QStringList {" a b"};
    QTest::newRow("unicode spaces")
        << "a\u00a0b\u2003c\u2028d" << unlimited << true << QStringList {"a", "b", "c", "d"};
}

void TestJumpGroups::splitsOnWhitespace()
{
    QFETCH(QString, text);
    QFETCH(int, maxSplits);
    QFETCH(bool, omitEmpty);
    QFETCH(QStringList, expected);
    QCOMPARE(::splitOnWhitespace(text, maxSplits, omitEmpty), expected);
}

void TestJumpGroups::matchesOnlyValues()
{
    Cue cue;
    cue.values = {QStringLiteral("1"), QStringLiteral("Walk-in")};
    cue.timerValue = QStringLiteral("demo");
    // The empty keyword at index 0 is passed over. "WALK" and "walk-in" both match "Walk-in"
    // without regard to case, and the earlier of them wins, hence 1.
    const auto rules = makeRules({QString(), QStringLiteral("WALK"), QStringLiteral("walk-in")});
    QCOMPARE(firstMatchingRuleIndex(cue, rules), std::optional<int>(1));
    // The word "demo" is only in the timer value, which takes no part in matching, so no rule is
    // found.
    QCOMPARE(firstMatchingRuleIndex(cue, makeRules({QStringLiteral("demo")})),
             std::optional<int>());
}

void TestJumpGroups::displayNamesAndLookup_data()
{
    // Groups of cues 0, 1, 2, 3 with the given titles; jump names stored for some cues.
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("jumpNames"); // empty: none stored for that cue
    QTest::addColumn<QStringList>("expectedNames");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<std::optional<int>>("expectedFound"); // group number

    // The two names differ only in case and count as the same, so each gets a suffix with its
    // group number. The wanted text is trimmed before it is compared, which leads to group 2.
    QTest::newRow("same name in two cases gets suffixes, display name lookup")
        << QStringList {"Copilot", "copilot"} << QStringList {"", ""}
        << QStringList {"Copilot (demo 1)", "copilot (demo 2)"} << "  Copilot (demo 2) "
        << std::optional<int>(2);
    // No display name is just "copilot", as both carry a suffix. The search then goes by the plain
    // names without regard to case, and the first group that fits is taken.
    QTest::newRow("jump name lookup when no display name equals")
        << QStringList {"Copilot", "copilot"} << QStringList {"", ""}
        << QStringList {"Copilot (demo 1)", "copilot (demo 2)"} << "copilot"
        << std::optional<int>(1);
    // Names are compared untrimmed here, so the trailing space keeps them apart and no suffix is
    // added. A wanted text of only blanks finds nothing.
    QTest::newRow("trailing space makes another name")
        << QStringList {"Copilot", "Copilot "} << QStringList {"", ""}
        << QStringList {"Copilot", "Copilot "} << "   " << std::optional<int>();
    // The blank custom name takes group 1 out of the list of names, leaving two names for three
    // groups. The group can still be found by its default name, "word".
    QTest::newRow("custom names win, blank ones left out, kept untrimmed")
        << QStringList {"Word", "Excel", "Teams"} << QStringList {"   ", "  Intro", ""}
        << QStringList {"  Intro", "Teams"} << "word" << std::optional<int>(1);
    // A custom name on group 2 clashes with the title of group 1, so both get suffixes. "excel"
    // still leads to group 2, whose default name was replaced.
    QTest::newRow("custom name shared with a title")
        << QStringList {"Word", "Excel"} << QStringList {"", "word"}
        << QStringList {"Word (demo 1)", "word (demo 2)"} << "excel" << std::optional<int>(2);
    QTest::newRow("nothing matches") << QStringList {"Word"} << QStringList {""}
                                     << QStringList {"Word"} << "Excel" << std::optional<int>();
}

void TestJumpGroups::displayNamesAndLookup()
{
    QFETCH(QStringList, titles);
    QFETCH(QStringList, jumpNames);
    QFETCH(QStringList, expectedNames);
    QFETCH(QString, wanted);
    QFETCH(std::optional<int>, expectedFound);

    QList<QStringList> rows(titles.size(), QStringList {QStringLiteral("1")});
    CueStack stack = makeStack({"#"}, rows);
    QList<CueJumpGroup> groups;
    for (int i = 0; i < titles.size(); ++i) {
        // Name and title get the same text, so these rows do not show which of the two the lookup
        // falls back on.
        groups.append(group(i + 1, {i}, titles.at(i), titles.at(i), QString()));
        if (!jumpNames.at(i).isEmpty()) {
            if (!stack.jumpNames)
                stack.jumpNames.emplace();
            // The name goes straight into the map because setJumpName() drops a name made only of
            // spaces, and one row needs such a name stored. The key is the text of the cue's id,
            // so a name belongs to a cue and not to a position.
            stack.jumpNames->insert(uuidText(stack.cues.at(i).id), jumpNames.at(i));
        }
    }
    QCOMPARE(jumpGroupNames(groups, stack), expectedNames);
    const std::optional<CueJumpGroup> found = findJumpGroup(wanted, groups, stack);
    // Only the group number is compared, and it is read only when a group was found.
    QCOMPARE(found ? std::optional<int>(found->number) : std::optional<int>(), expectedFound);
}

// Nothing tested here uses widgets or fonts, so an application object without a GUI is enough and
// no display is needed.
QTEST_GUILESS_MAIN(TestJumpGroups)
#include "tst_JumpGroups.moc"
