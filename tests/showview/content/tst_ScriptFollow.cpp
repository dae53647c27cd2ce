/*
 * Checks how script rows are matched to the cues of a show: text is split into normalised words,
 * cues are aligned to rows, bracketed words in a cue pin it to a row, and a demo gets its starting
 * row and its lead-in cues. The checks go from the plain text helpers up to alignment, start and
 * plan, so a failure in an early one can explain later ones. Small builders in the unnamed
 * namespace make fresh rows, scripts, cues and items for each check, so no state is shared between
 * the tests. Where many inputs go through one call, a data function fills a table and its partner
 * runs once per table row.
 */
#include "showview/content/ScriptFollow.h"
#include "showview/content/ScriptText.h"

#include <QtTest>

using ScriptFollow::IndexedCue;
using ScriptFollow::Plan;
using Positions = QList<qsizetype>;
using CueRows = QMap<int, qint64>;

// Qt Test finds the private slots through the meta-object and runs them in declaration order. A
// slot whose name ends in _data is not run as a test; it fills the table for the slot of the same
// name without that ending, so the two must be renamed together.
class TestScriptFollow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void textHelpers();
    void normalizedWord_data();
    void normalizedWord();
    void longestRunRow_data();
    void longestRunRow();
    void anchorWhenWords_data();
    void anchorWhenWords();
    void alignRowsGivesRowIDs();
    void editedRowsAreSeenAtOnce();
    void alignRowsStartsAtFirstRow();
    void resolveStartOfASharedDocument();
    void plan_data();
    void plan();
};

namespace {

// Sets only id, talk and screen. Tests that need written, original or picture set them on the
// returned copy.
ScriptRow row(qint64 id, const QStringList &talk, const QString &screen = QString())
{
    ScriptRow made;
    made.id = id;
    made.talk = talk;
    made.screen = screen;
    return made;
}

// Leaves firstRow, startTitle and startItem at their defaults, so a test that is about a stored
// start has to set it after this call.
DemoScript scriptOf(const QList<ScriptRow> &rows, const QString &demo = QString())
{
    DemoScript script;
    script.title = QStringLiteral("Demo script");
    script.demo = demo;
    script.rows = rows;
    return script;
}

Cue cue(const QString &text)
{
    Cue made;
    made.values = {text};
    return made;
}

// Numbers the cues upwards from firstIndex. With 7 and three texts the cues get the indexes 7, 8
// and 9, which shows whether results are keyed by the index in the stack or by the place in the
// list.
QList<IndexedCue> indexed(const QStringList &texts, int firstIndex = 0)
{
    QList<IndexedCue> cues;
    for (const QString &text : texts)
        cues.append({firstIndex++, cue(text)});
    return cues;
}

// Prepares rows in the form longestRunRow takes them, already split and normalised. The when text
// is passed raw, so longestRunRow has to normalise that side itself.
QList<QStringList> wordsOf(const QStringList &sentences)
{
    QList<QStringList> rows;
    for (const QString &sentence : sentences)
        rows.append(normalizedWords(splitWords(sentence)));
    return rows;
}

// Five spoken rows with ids 10, 20, ... (positions 0 to 4).
DemoScript settingsScript()
{
    return scriptOf({row(10, {QStringLiteral("Welcome everyone to the keynote this morning")}),
                     row(20, {QStringLiteral("Let us open the settings page now")}),
                     row(30, {QStringLiteral("Then we click the big green button together")}),
                     row(40, {QStringLiteral("Finally we close the window and wrap up")}),
                     row(50, {QStringLiteral("Thanks for watching the whole show today")})});
}

// Leaves detail, listenFor and speaker empty; the plan test relies on that to see how empty parts
// are joined.
CDDItem item(qint64 id, const QString &title, const QString &slideText = QString(),
             CDDItem::Kind kind = CDDItem::Kind::slide)
{
    CDDItem made;
    made.id = id;
    made.kind = kind;
    made.title = title;
    made.slideText = slideText;
    return made;
}

} // namespace

void TestScriptFollow::textHelpers()
{
    // A no-break space separates words like a tab or a newline. The parentheses around the
    // expected list are needed because the preprocessor would otherwise split the macro arguments
    // at the commas inside the braces.
    QCOMPARE(splitWords(QStringLiteral("  one\ttwo\n three\u00A0four ")),
             (QStringList {"one", "two", "three", "four"}));
    // An open bracket runs to the end; empty brackets are dropped; inner text is trimmed.
    QCOMPARE(bracketedWords(QStringLiteral("Go [ next slide ] now [] [\t] [Open the")),
             (QStringList {"next slide", "Open the"}));
    QVERIFY(bracketedWords(QStringLiteral("no brackets")).isEmpty());

    // Four talk entries for the four cases: a complete bracketed direction, plain speech, an
    // opening bracket that is never closed, and an empty entry. Only the first is left out of the
    // spoken words; the unclosed one is still spoken, bracket included.
    ScriptRow spoken = row(1,
                           {QStringLiteral("[Walk to the podium]"), QStringLiteral("Hello, World"),
                            QStringLiteral(" [not a direction"), QStringLiteral("")});
    spoken.screen = QStringLiteral("Screen words");
    spoken.written = QStringLiteral("Written");
    QCOMPARE(spoken.spokenWords(), (QStringList {"Hello,", "World", "[not", "a", "direction"}));
    // Unlike the spoken words, the full text keeps directions. Parts are joined by one space
    // without trimming or skipping: the leading space of the third entry gives two spaces before
    // its bracket, and the empty fourth entry gives two before Written.
    QCOMPARE(spoken.fullText(),
             QStringLiteral("Screen words [Walk to the podium] Hello, World  [not a direction  "
                            "Written"));

    // A cue's text is its values in order followed by the timer value, with brackets kept so that
    // the pinning words can still be found in it.
    Cue timed = cue(QStringLiteral("Intro"));
    timed.values.append(QStringLiteral("[go on]"));
    timed.timerValue = QStringLiteral("0:30");
    QCOMPARE(ScriptFollow::cueText(timed), QStringLiteral("Intro [go on] 0:30"));

    ScriptRow retyped = row(1, {QStringLiteral("New Words")});
    // Without an original the document text comes from the talk. Once original is set it replaces
    // the talk entirely, so a retyped row can still be recognised as the same line of the
    // document. Both come out normalised to lower case.
    QCOMPARE(ScriptFollow::documentText(retyped), QStringLiteral("new words"));
    retyped.original = QStringList {QStringLiteral("Old"), QStringLiteral("Words")};
    QCOMPARE(ScriptFollow::documentText(retyped), QStringLiteral("old words"));
}

void TestScriptFollow::normalizedWord_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("normalized");
    QTest::newRow("punctuation") << QStringLiteral("don't!") << QStringLiteral("dont");
    QTest::newRow("digits") << QStringLiteral("1,000.") << QStringLiteral("1000");
    QTest::newRow("accented letters") << QStringLiteral("café") << QStringLiteral("café");
    // The combining mark is not a letter by itself, yet dropping it would change the word, so it
    // has to survive normalisation.
    QTest::newRow("combining mark")
        << QStringLiteral("nai\u0308ve") << QStringLiteral("nai\u0308ve");
    // This letter takes two UTF-16 code units. A check of single QChars would see two surrogates,
    // neither of them a letter, and lose it.
    QTest::newRow("letters beyond the first plane")
        << QStringLiteral("\U0001D400x") << QStringLiteral("\U0001D400x");
    // A word made up of symbols alone becomes empty, which is what lets such words be left out of
    // a run.
    QTest::newRow("emoji and dashes") << QStringLiteral("\U0001F600\u2014") << QString();
}

void TestScriptFollow::normalizedWord()
{
    QFETCH(QString, word);
    QFETCH(QString, normalized);
    // The leading :: is required: inside this class the plain name means the test slot, which
    // hides the free function.
    QCOMPARE(::normalizedWord(word), normalized);
}

void TestScriptFollow::longestRunRow_data()
{
    QTest::addColumn<QString>("when");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("expected"); // -1 for none

    const QStringList rows {QStringLiteral("Let us open the settings page now"),
                            QStringLiteral("Then we click the big green button together"),
                            QStringLiteral("open the"),
                            QStringLiteral("Finally we close the window and wrap up")};
    // Both words stand next to each other in row 0, but a text of two words is too short to pin
    // whatever it matches.
    QTest::newRow("two words never pin") << QStringLiteral("settings page") << rows << -1;
    // A text of exactly three words pins when all three stand in a row in this order. Row 2, "open
    // the", is too short to compete with row 0.
    QTest::newRow("three words in order pin") << QStringLiteral("open the settings") << rows << 0;
    QTest::newRow("three words out of order do not")
        << QStringLiteral("open settings page") << rows << -1;
    QTest::newRow("four consecutive words of a longer text")
        << QStringLiteral("then click the big green button") << rows << 1;
    // The best run is "we click the" in row 1, three words out of four. Once the text has more
    // than three words, a run of four is needed, so there is no match.
    QTest::newRow("three consecutive words of a longer text are not enough")
        << QStringLiteral("we click the window") << rows << -1;
    QTest::newRow("case and punctuation do not count")
        << QStringLiteral("CLOSE the Window, and!") << rows << 3;
    // The dashes vanish and leave "open the", two words, which is below the minimum even though
    // row 2 consists of exactly these words.
    QTest::newRow("words that normalise to nothing do not count")
        << QStringLiteral("open \u2014 the --") << rows << -1;
    QTest::newRow("rows of fewer than three words are no candidates")
        << QStringLiteral("open the door") << QStringList {QStringLiteral("open the")} << -1;
    // Both rows contain "open the big door", a run of four. A tie for the longest run gives no row
    // rather than the first one, since the text does not tell them apart.
    QTest::newRow("two rows with the longest run")
        << QStringLiteral("open the big door quickly")
        << QStringList {QStringLiteral("now open the big door"),
                        QStringLiteral("please open the big door")}
        << -1;
    // Row 0 shares four words and row 1 all five, so the tie rule does not apply and the longer
    // run decides.
    QTest::newRow("a longer run in a later row wins")
        << QStringLiteral("please open the big door")
        << QStringList {QStringLiteral("now open the big door"),
                        QStringLiteral("please open the big door")}
        << 1;
}

void TestScriptFollow::longestRunRow()
{
    QFETCH(QString, when);
    QFETCH(QStringList, rows);
    QFETCH(int, expected);
    const std::optional<qsizetype> found = ScriptFollow::longestRunRow(when, wordsOf(rows));
    // Position 0 is a valid result, so the optional is tested for having a value, not for being
    // non-zero, before it is turned into the -1 of the table.
    QCOMPARE(found ? int(*found) : -1, expected);
}

void TestScriptFollow::anchorWhenWords_data()
{
    QTest::addColumn<QStringList>("cueTexts");
    QTest::addColumn<Positions>("positions");
    QTest::addColumn<Positions>("expected");

    // The five bracketed words stand in row 2, so the aligned position 0 gives way to 2. Text
    // outside the brackets plays no part in the pin.
    QTest::newRow("a pin overrides the alignment")
        << QStringList {QStringLiteral("Lights [click the big green button]")} << Positions {0}
        << Positions {2};
    // B is pinned to 3. A was aligned to 4 and is lowered to 3, C was aligned to 1 and is raised
    // to 3, so the positions never run backwards around a pin.
    QTest::newRow("unpinned cues are kept between the pins")
        << QStringList {QStringLiteral("A"), QStringLiteral("B [we close the window]"),
                        QStringLiteral("C")}
        << Positions {4, 0, 1} << Positions {3, 3, 3};
    // The first cue pins to 3 and the second would pin to 1. The earlier cue wins: the second
    // counts as unpinned and is raised from 0 to 3, as is the third.
    QTest::newRow("a pin behind an earlier one is ignored")
        << QStringList {QStringLiteral("[close the window and]"),
                        QStringLiteral("[open the settings page]"), QStringLiteral("x")}
        << Positions {0, 0, 0} << Positions {3, 3, 3};
    // The pin at 4 is only an upper limit for the cues before it. A keeps 1, and B is raised from
    // 0 to 1 to stay level with A, not moved on to 4.
    QTest::newRow("unpinned cues before the first pin stay put up to it")
        << QStringList {QStringLiteral("A"), QStringLiteral("B"),
                        QStringLiteral("[thanks for watching the whole]")}
        << Positions {1, 0, 0} << Positions {1, 1, 4};
    QTest::newRow("a second bracket is asked when the first finds nothing")
        << QStringList {QStringLiteral("[foo bar baz] then [open the settings]")} << Positions {4}
        << Positions {1};
    QTest::newRow("two words do not pin")
        << QStringList {QStringLiteral("[settings page]")} << Positions {0} << Positions {0};
    // The ordering rule is applied only when at least one pin was found; here 3 followed by 1
    // comes back untouched.
    QTest::newRow("no pin leaves the positions as they are, even backwards")
        << QStringList {QStringLiteral("A"), QStringLiteral("B")} << Positions {3, 1}
        << Positions {3, 1};
    // One cue with two positions: the lists cannot be paired, so the input is returned as it is,
    // although the bracket alone would pin to row 1.
    QTest::newRow("positions that do not fit the cues")
        << QStringList {QStringLiteral("[open the settings]")} << Positions {0, 1}
        << Positions {0, 1};
    // Pins at 1 and 3. The first cue goes from 4 to 1, x is raised from 0 to 1, the third goes
    // from 0 to 3 and y is raised from 2 to 3.
    QTest::newRow("pins with the plain alignment disagreeing and going backwards")
        << QStringList {QStringLiteral("[open the settings]"), QStringLiteral("x"),
                        QStringLiteral("[close the window and]"), QStringLiteral("y")}
        << Positions {4, 0, 0, 2} << Positions {1, 1, 3, 3};
}

void TestScriptFollow::anchorWhenWords()
{
    QFETCH(QStringList, cueTexts);
    QFETCH(Positions, positions);
    QFETCH(Positions, expected);
    QCOMPARE(ScriptFollow::anchorWhenWords(positions, indexed(cueTexts), settingsScript()),
             expected);
    // Without rows nothing is corrected.
    QCOMPARE(ScriptFollow::anchorWhenWords(positions, indexed(cueTexts), scriptOf({})), positions);
}

void TestScriptFollow::alignRowsGivesRowIDs()
{
    const DemoScript script = settingsScript();
    QVERIFY(ScriptFollow::alignRows(indexed({QStringLiteral("x")}), scriptOf({})).isEmpty());
    // Cues 7 to 9 of the stack; the extra text of cue 8 carries it to the keynote row... and the
    // pinned [when] words of cue 9 put it on the close row.
    const QList<IndexedCue> cues = indexed({QStringLiteral("Settings"), QStringLiteral("Go"),
                                            QStringLiteral("Button [we close the window]")},
                                           7);
    // The result maps cue index to row id, not to row position. Cue 8, "Go", shares no word with a
    // row and stays with cue 7 on row 20; cue 9 is pinned to position 3, which has the id 40.
    QCOMPARE(ScriptFollow::alignRows(cues, script), (CueRows {{7, 20}, {8, 20}, {9, 40}}));
    // The third argument adds text to single cues, keyed by stack index. "green button" occurs in
    // row 30, so cue 8 moves there, still between its neighbours on 20 and 40.
    QCOMPARE(ScriptFollow::alignRows(cues, script, {{8, QStringLiteral("green button")}}),
             (CueRows {{7, 20}, {8, 30}, {9, 40}}));
}

void TestScriptFollow::editedRowsAreSeenAtOnce()
{
    // The words of rows planned before are kept; a retyped row must still count at once.
    DemoScript script = settingsScript();
    const QList<IndexedCue> cues = indexed({QStringLiteral("[we close the window]")});
    QCOMPARE(ScriptFollow::anchorWhenWords({0}, cues, script), Positions {3});
    // The pinned words move from position 3 to position 1 while the row ids stay the same. Words
    // remembered by row id alone would still give 3 here.
    script.rows[3].talk = {QStringLiteral("Finally we wrap up")};
    script.rows[1].talk = {QStringLiteral("Now we close the window here")};
    QCOMPARE(ScriptFollow::anchorWhenWords({0}, cues, script), Positions {1});
    // The unedited script, with the same ids once more, has to give 3 again, so the edited words
    // must not be kept in place of the old ones either.
    QCOMPARE(ScriptFollow::anchorWhenWords({0}, cues, settingsScript()), Positions {3});
}

void TestScriptFollow::alignRowsStartsAtFirstRow()
{
    QList<ScriptRow> rows;
    // Ids are 100 plus the position, so an expected id shows directly which position was chosen:
    // 105 is position 5.
    for (int i = 0; i < 8; ++i)
        rows.append(row(100 + i, {QStringLiteral("Row number %1 words").arg(i)}));
    rows[1].talk = {QStringLiteral("Dashboard overview")};
    DemoScript script = scriptOf(rows);
    const QList<IndexedCue> cues = indexed({QStringLiteral("Dashboard overview")});
    QCOMPARE(ScriptFollow::alignRows(cues, script), (CueRows {{0, 101}}));
    // The matching row, position 1, now lies before the start. None of the remaining rows 5 to 7
    // shares a word with the cue, so it falls on the first permitted one.
    script.firstRow = 5;
    QCOMPARE(ScriptFollow::alignRows(cues, script), (CueRows {{0, 105}}));
    // A pin before the start is raised to it as well.
    script.rows[2].talk = {QStringLiteral("we close the window now")};
    QCOMPARE(ScriptFollow::alignRows(indexed({QStringLiteral("[we close the window]")}), script),
             (CueRows {{0, 105}}));
    // A first row past the end counts as the last row.
    script.firstRow = 40;
    // There are eight rows, so 40 is limited to position 7, whose id is 107.
    QCOMPARE(ScriptFollow::alignRows(cues, script), (CueRows {{0, 107}}));
}

void TestScriptFollow::resolveStartOfASharedDocument()
{
    // One document with the parts of two demos, added once for each.
    const QList<ScriptRow> rows {
        row(1, {QStringLiteral("Welcome to the alpha part of this demo")}),
        row(2, {QStringLiteral("Here we open the alpha dashboard panel")}),
        row(3, {QStringLiteral("Alpha reports are exported from here")}),
        row(5, {QStringLiteral("Now the beta editor opens for writing")}),
        row(6, {QStringLiteral("Beta publishing sends the draft out")}),
    };
    // Both scripts hold the same rows with the same ids; only the demo name tells them apart.
    // Alpha's cues share words with positions 0 to 2 and beta's with 3 and 4.
    DemoScript alpha = scriptOf(rows, QStringLiteral("Alpha"));
    DemoScript beta = scriptOf(rows, QStringLiteral("beta"));
    CueStack stack;
    for (const QString &text :
         {QStringLiteral("Alpha welcome"), QStringLiteral("Dashboard panel"),
          QStringLiteral("Reports exported"), QStringLiteral("Editor writing"),
          QStringLiteral("Publishing draft")})
        stack.cues.append(cue(text));
    CueJumpGroup alphaGroup;
    alphaGroup.number = 1;
    alphaGroup.title = QStringLiteral("Alpha");
    alphaGroup.cueIndices = {0, 1, 2};
    CueJumpGroup betaGroup;
    betaGroup.number = 2;
    betaGroup.title = QStringLiteral("Beta");
    betaGroup.cueIndices = {3, 4};
    const QList<CueJumpGroup> groups {alphaGroup, betaGroup};
    const QList<DemoScript> scripts {alpha, beta};

    const DemoScript resolved = ScriptFollow::resolveStart(beta, betaGroup, scripts, groups, stack);
    // firstRow is a position, not an id: position 3 is the row with id 5, because the ids skip 4.
    QCOMPARE(resolved.firstRow, 3);
    // Beta's cues then never align into alpha's part.
    QCOMPARE(ScriptFollow::alignRows({{3, stack.cues.at(3)}, {4, cue("Alpha welcome")}}, resolved),
             (CueRows {{3, 5}, {4, 5}}));

    // The earlier demo keeps its start; a stored start is kept as it is.
    QCOMPARE(ScriptFollow::resolveStart(alpha, alphaGroup, scripts, groups, stack), alpha);
    DemoScript stored = beta;
    // Position 1 lies inside alpha's part, and the computed start would be 3. The stored value
    // still wins.
    stored.firstRow = 1;
    QCOMPARE(ScriptFollow::resolveStart(stored, betaGroup, scripts, groups, stack), stored);

    // Two shared long rows are not enough to call it the same document...
    DemoScript otherAlpha = alpha;
    for (qsizetype i = 2; i < otherAlpha.rows.size(); ++i)
        otherAlpha.rows[i].talk = {QStringLiteral("Different words in row %1").arg(i)};
    // Rows 0 and 1 are still identical while rows 2 to 4 differ, so the scripts count as separate
    // documents and beta gets no start.
    QVERIFY(
        !ScriptFollow::resolveStart(beta, betaGroup, {otherAlpha, beta}, groups, stack).firstRow);
    // ...but rows are compared by the document's lines, whatever the operator retyped.
    for (qsizetype i = 2; i < otherAlpha.rows.size(); ++i)
        otherAlpha.rows[i].original = alpha.rows.at(i).talk;
    // The talk still differs in rows 2 to 4, but original now holds the shared lines and is
    // compared instead, so the start at 3 is found again.
    QCOMPARE(
        ScriptFollow::resolveStart(beta, betaGroup, {otherAlpha, beta}, groups, stack).firstRow, 3);
    // A demo name that names no group is passed over.
    DemoScript lost = alpha;
    // Alpha's start and cues can only be placed through its group. Without a matching group title
    // the shared rows alone are no help, and beta gets no start.
    lost.demo = QStringLiteral("Gamma");
    QVERIFY(!ScriptFollow::resolveStart(beta, betaGroup, {lost, beta}, groups, stack).firstRow);
}

void TestScriptFollow::plan_data()
{
    QTest::addColumn<DemoScript>("script");
    // In this test the map goes from cue index to the id of a CDDItem, not to the id of a script
    // row as in the alignRows results.
    QTest::addColumn<CueRows>("cueRows");
    QTest::addColumn<int>("lowerBound");
    QTest::addColumn<QList<int>>("cues");
    // Number of cues put in front of the demo's own cues. The cues column holds both, so {1, 2, 3,
    // 4} with a lead-in of 2 means that cues 1 and 2 lead in to 3 and 4.
    QTest::addColumn<int>("leadIn");
    // Indexes of the lead-in cues that get a context text. A lead-in cue without an item is in the
    // plan but not here, as cue 2 in the first row.
    QTest::addColumn<QList<int>>("contextCues");

    // Row 10 talks about the vision item (id 3), rows 11 and 12 are the demo's own.
    const ScriptRow leadRow = row(10,
                                  {QStringLiteral("Let me talk about our product vision and "
                                                  "the roadmap")});
    const ScriptRow searchRow = row(11, {QStringLiteral("Now search for shoes")});
    const ScriptRow cartRow = row(12, {QStringLiteral("Add the shoes to the cart")});
    const DemoScript script = scriptOf({leadRow, searchRow, cartRow});
    const CueRows rows {{0, 2}, {1, 3}, {3, 4}, {4, 4}, {5, 5}};

    // Row 10 shares "product", "vision" and "roadmap" with item 3. Cue 1 is the first on that item
    // and the demo begins at cue 3, so cues 1 and 2 become the lead-in.
    QTest::newRow("lead-in from the first cue of the talked-about item")
        << script << rows << 0 << QList<int> {1, 2, 3, 4} << 2 << QList<int> {1};
    // Cue 1 has no item in this map and cue 2 is the first on item 3, so the lead-in begins at 2
    // although cue 1 is also in front of the demo.
    QTest::newRow("a cue without a row never starts the lead-in")
        << script << CueRows {{0, 2}, {2, 3}, {3, 4}, {4, 4}} << 0 << QList<int> {2, 3, 4} << 1
        << QList<int> {2};
    // Cues 0 and 1 are both on item 3. The bound of 1 rules out cue 0, which would otherwise have
    // started the lead-in.
    QTest::newRow("the lower bound keeps an earlier demo out")
        << script << CueRows {{0, 3}, {1, 3}, {3, 4}, {4, 4}} << 1 << QList<int> {1, 2, 3, 4} << 2
        << QList<int> {1};
    QTest::newRow("a lower bound at the demo: no lead-in")
        << script << rows << 3 << QList<int> {3, 4} << 0 << QList<int> {};
    QTest::newRow("the first demo cue has no row: no lead-in")
        << script << CueRows {{0, 2}, {1, 3}, {4, 4}} << 0 << QList<int> {3, 4} << 0
        << QList<int> {};
    QTest::newRow("no cue rows at all")
        << script << CueRows {} << 0 << QList<int> {3, 4} << 0 << QList<int> {};
    QTest::newRow("the demo starts at the first row: no lead-in")
        << scriptOf({searchRow, cartRow}) << rows << 0 << QList<int> {3, 4} << 0 << QList<int> {};
    DemoScript titled = scriptOf({searchRow, cartRow});
    titled.startTitle = QStringLiteral("Vision");
    // Items 2 and 3 both have the title Vision. The later one, item 3, is taken, so the lead-in
    // starts at cue 1. The script has no row before the demo, so the title alone brings this
    // about.
    QTest::newRow("a stored start title: the later of two items")
        << titled << rows << 0 << QList<int> {1, 2, 3, 4} << 2 << QList<int> {1};
    // The stored id settles which of the two equal titles is meant. Item 2 belongs to cue 0, so
    // the lead-in grows to cues 0, 1 and 2.
    titled.startItem = 2;
    QTest::newRow("a stored start title and item")
        << titled << rows << 0 << QList<int> {0, 1, 2, 3, 4} << 3 << QList<int> {0, 1};
    // The table rows above hold their own copies of titled, so changing it here does not affect
    // them. startItem is still 2, which shows that the id does not count when the title names no
    // item.
    titled.startTitle = QStringLiteral("Nothing like it");
    QTest::newRow("a start title naming no item falls back to the rows")
        << titled << rows << 0 << QList<int> {3, 4} << 0 << QList<int> {};

    // Only the first three rows before the demo are tried.
    const ScriptRow chat = row(20, {QStringLiteral("Some small talk first")});
    // This row has no talk, but its picture makes it one that is tried. Its only word in common
    // with the item is "vision", so it uses up a try without matching.
    const ScriptRow picture = [] {
        ScriptRow made = row(21, {});
        made.picture = QStringLiteral("row-21.png");
        made.screen = QStringLiteral("Vision slide");
        return made;
    }();
    const ScriptRow empty = row(22, {});
    // If the three empty rows counted, the lead row would be the fifth. They are skipped, so it is
    // the second row tried, after chat.
    QTest::newRow("rows without talk or picture are not tried")
        << scriptOf({chat, empty, empty, empty, leadRow, searchRow, cartRow}) << rows << 0
        << QList<int> {1, 2, 3, 4} << 2 << QList<int> {1};
    // Two chat rows and the picture row use up the three tries, so the matching lead row in fourth
    // place is not reached.
    QTest::newRow("a fourth row is not tried")
        << scriptOf({chat, chat, picture, leadRow, searchRow, cartRow}) << rows << 0
        << QList<int> {3, 4} << 0 << QList<int> {};
    DemoScript started = scriptOf({chat, chat, chat, leadRow, searchRow, cartRow});
    // Counting from position 3 makes the lead row the first one tried. Counting from 0, the three
    // chat rows would have used up the tries.
    started.firstRow = 3;
    QTest::newRow("the rows are tried from the script's first row")
        << started << rows << 0 << QList<int> {1, 2, 3, 4} << 2 << QList<int> {1};
    QTest::newRow("one shared word is no match")
        << scriptOf({row(30, {QStringLiteral("Our vision is simple")}), searchRow, cartRow}) << rows
        << 0 << QList<int> {3, 4} << 0 << QList<int> {};
}

void TestScriptFollow::plan()
{
    QFETCH(DemoScript, script);
    // The type alias is needed here: QMap<int, qint64> written out has a comma, which the macro
    // would take as the end of its first argument.
    QFETCH(CueRows, cueRows);
    QFETCH(int, lowerBound);
    QFETCH(QList<int>, cues);
    QFETCH(int, leadIn);
    QFETCH(QList<int>, contextCues);

    const QList<Cue> stackCues {
        cue(QStringLiteral("Walk-in")),        cue(QStringLiteral("Vision")),
        cue(QStringLiteral("Applause")),       cue(QStringLiteral("Search shoes demo")),
        cue(QStringLiteral("Cart add shoes")), cue(QStringLiteral("Checkout"))};
    // Item 3 has its text fields filled, speaker included, so that the context check below can
    // show which fields are used and in which order.
    CDDItem vision = item(3, QStringLiteral("Vision"), QStringLiteral("Product vision roadmap"));
    vision.detail = QStringLiteral("Sam on stage");
    vision.listenFor = QStringLiteral("next year");
    vision.speaker = QStringLiteral("Sam Lee");
    const QList<CDDItem> items {item(1, QStringLiteral("Opening"), {}, CDDItem::Kind::section),
                                item(2, QStringLiteral("Vision"), QStringLiteral("Welcome")),
                                vision, item(4, QStringLiteral("Search demo")),
                                item(5, QStringLiteral("Checkout demo"))};
    // Indexes out of the stack and out of order are tidied.
    const Plan made
        = ScriptFollow::plan(script, {4, 3, 17}, stackCues, cueRows, items, lowerBound, 40);
    // Index 17 is outside the six cues and is dropped, and 4, 3 is sorted to 3, 4 before lead-in
    // cues are put in front.
    QCOMPARE(made.cues, cues);
    QCOMPARE(made.leadIn, leadIn);
    QCOMPARE(made.context.keys(), contextCues);
    // The text is title, detail, slide text and the words to listen for; the speaker is left out,
    // so "Lee" must not appear. The condition limits the check to table rows where cue 1 is on
    // item 3.
    if (made.context.contains(1) && cueRows.value(1) == 3)
        QCOMPARE(made.context.value(1),
                 QStringLiteral("Vision Sam on stage Product vision roadmap next year"));
    // Reached when cue 0 leads in on item 2, which has no detail and nothing to listen for. Empty
    // parts still get their separator, hence the double space in the middle and the one at the
    // end.
    if (made.context.contains(0))
        QCOMPARE(made.context.value(0), QStringLiteral("Vision  Welcome "));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include that follows is
// required because a Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestScriptFollow)
#include "tst_ScriptFollow.moc"
