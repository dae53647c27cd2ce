/*
 * Checks find and replace over cue stacks in its two steps: findReplaceMatches reads the stacks
 * and proposes one edit per changed cell or timer, and applyFindReplaceEdits later writes chosen
 * edits back. Between the two steps the stacks may change, so an edit names its target by stack
 * ID, cue ID and column and carries the old text it expects to find there. The tests build small
 * stacks in memory, search them, and compare the proposals or the stacks after writing. One
 * further test covers makeRegularExpression, which hands back either an expression or an error.
 */
#include "StackFixtures.h"
#include "editing/FindReplace.h"
#include "platform/RegularExpression.h"

#include <QtTest>

namespace {

// Puts the name first and leaves out the argument these tests do not use. A cue's timer is taken
// from the same position in timers as its row has in rows.
CueStack namedStack(const QString &name, const QStringList &columnNames,
                    const QList<QStringList> &rows, const QStringList &timers = {})
{
    return makeStack(columnNames, rows, {}, timers, name);
}

// The search wants the set of stack IDs it may look in; passing the IDs of the whole list means
// "search everything".
QSet<QUuid> idsOf(const QList<CueStack> &stacks)
{
    QSet<QUuid> ids;
    for (const CueStack &stack : stacks)
        ids.insert(stack.id);
    return ids;
}

// A readable line per proposal: "stack|label|column|old -> new".
QStringList describe(const QList<CueEdit> &edits)
{
    QStringList lines;
    for (const CueEdit &edit : edits) {
        // Each arg() call fills the lowest-numbered markers still left, so the calls must keep
        // this order: the two names take %1 and %2, the column %3, and the texts %4 to %6.
        lines << QStringLiteral("%1|%2|%3:%4|%5 -> %6")
                     .arg(edit.stackName, edit.cueLabel)
                     .arg(edit.column)
                     .arg(edit.columnName, edit.oldText, edit.newText);
    }
    return lines;
}

} // namespace

// Each test builds its own stacks, so no state passes from one to the next. Slots ending in _data
// fill the table for the slot of the same name without that ending.
class TestFindReplace : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void regularExpressionReportsBadPatterns();
    void cellText_data();
    void cellText();
    void emptyFindTextProposesNothing();
    void proposalsFollowDocumentOrder();
    void cueLabels_data();
    void cueLabels();
    void onlyListedStacksAreSearched();
    void inputsAreLeftAlone();
    void apply_data();
    void apply();
    void applySkipsGoneStacksAndCues();
    void applyWritesTheFirstOfEqualIDs();
};

void TestFindReplace::regularExpressionReportsBadPatterns()
{
    // The unclosed bracket makes the pattern invalid. The error must keep the pattern as given and
    // name it in its description, so that a message can show which text failed.
    const auto bad = makeRegularExpression(QStringLiteral("(unclosed"));
    QVERIFY(!bad.ok());
    QCOMPARE(bad.error().pattern, QStringLiteral("(unclosed"));
    QVERIFY(!bad.error().message.isEmpty());
    QVERIFY(bad.error().description().contains(QStringLiteral("(unclosed")));

    // "GO" matches "go" only if the option passed in reaches the expression.
    const auto good
        = makeRegularExpression(QStringLiteral("go"), QRegularExpression::CaseInsensitiveOption);
    QVERIFY(good.ok());
    QVERIFY(good->match(QStringLiteral("GO")).hasMatch());
}

// One row is one search in a single cell: the find and replace texts, the two switches, the cell,
// and the cell's text afterwards. A string literal streamed into a row is stored as a QString, so
// it fits the QString columns.
void TestFindReplace::cellText_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWords");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("expected"); // a null text: no proposal
    // Null, not merely empty: cellText() tells "no proposal" from "the cell becomes empty" by
    // isNull().
    const QString none;
    const QString lx = QStringLiteral("LX");
    const QString q = QStringLiteral("Q");

    // Whole words: letters and numbers of any script join a word, everything else parts it.
    QTest::newRow("word: LX 2") << lx << q << true << true << "LX 2"
                                << "Q 2";
    QTest::newRow("word: LX-2") << lx << q << true << true << "LX-2"
                                << "Q-2";
    QTest::newRow("word: (LX)") << lx << q << true << true << "(LX)"
                                << "(Q)";
    QTest::newRow("word: LX2") << lx << q << true << true << "LX2" << none;
    QTest::newRow("word: ALX") << lx << q << true << true << "ALX" << none;
    // The underscore parts words here, unlike in the \b of regular expressions, where it belongs
    // to the word and "LX_2" would not match.
    QTest::newRow("word: LX_2") << lx << q << true << true << "LX_2"
                                << "Q_2";
    QTest::newRow("word: after line break") << lx << q << true << true << "cue\nLX"
                                            << "cue\nQ";
    // U+0391 is the Greek capital alpha. It looks like a Latin A but lies outside ASCII, so a
    // check of A to Z alone would wrongly let this match through.
    QTest::newRow("word: Greek letter before") << lx << q << true << true << "\u0391LX" << none;
    QTest::newRow("word: Arabic-Indic digit after")
        << lx << q << true << true << "LX\u0663" << none;
    QTest::newRow("word: accented letter after") << lx << q << true << true << "LX\u00E9" << none;
    // The two outer "LX" stand alone and are replaced; the ones inside "LX2" and "ALX" touch a
    // digit or a letter and stay.
    QTest::newRow("word: only some matches") << lx << q << true << true << "LX LX2 ALX LX"
                                             << "Q LX2 ALX Q";
    // The find text may begin and end with characters that are no letters. What counts is what
    // stands next to the match, here a blank on either side.
    QTest::newRow("word: find text with brackets") << "(LX)" << q << true << true << "a (LX) b"
                                                   << "a Q b";
    QTest::newRow("any: LX 2") << lx << q << true << false << "LX 2"
                               << "Q 2";
    QTest::newRow("any: LX-2") << lx << q << true << false << "LX-2"
                               << "Q-2";
    QTest::newRow("any: (LX)") << lx << q << true << false << "(LX)"
                               << "(Q)";
    QTest::newRow("any: LX2") << lx << q << true << false << "LX2"
                              << "Q2";
    QTest::newRow("any: ALX") << lx << q << true << false << "ALX"
                              << "AQ";

    // The find text is plain text, never a pattern.
    QTest::newRow("dot is no wildcard") << "a.b"
                                        << "c" << true << false << "axb" << none;
    QTest::newRow("dot matches a dot") << "a.b"
                                       << "c" << true << false << "a.b"
                                       << "c";
    QTest::newRow("alternation") << "a|b"
                                 << "c" << true << false << "a b" << none;
    QTest::newRow("bracket") << "["
                             << "(" << true << false << "x[y"
                             << "x(y";
    QTest::newRow("backslash") << "\\d"
                               << "n" << true << false << "7 \\d"
                               << "7 n";
    QTest::newRow("anchors") << "^$"
                             << "-" << true << false << "a^$b"
                             << "a-b";
    QTest::newRow("quantifiers") << "?*+"
                                 << "!" << true << false << "x?*+"
                                 << "x!";
    // In a pattern \E ends a stretch quoted with \Q, so a find text holding it would break out of
    // simple quoting and turn the dot into a wildcard.
    QTest::newRow("quoting escape") << "\\E."
                                    << "x" << true << false << "a\\E.b"
                                    << "axb";
    QTest::newRow("spaces are searched") << "  "
                                         << "_" << true << false << "a  b"
                                         << "a_b";

    // The replace text goes in as typed.
    QTest::newRow("group reference") << "go"
                                     << "$1" << true << false << "go"
                                     << "$1";
    // $0 and \0 stand for the whole match in common replace syntaxes; here both must land in the
    // cell unchanged.
    QTest::newRow("whole match reference") << "go"
                                           << "$0\\0" << true << false << "go"
                                           << "$0\\0";
    // A backslash and the letter n, two characters, not a line break.
    QTest::newRow("backslash n") << "go"
                                 << "\\n"
                                 << true << false << "go now"
                                 << "\\n now";
    QTest::newRow("backslash one") << "go"
                                   << "\\1" << true << false << "go"
                                   << "\\1";
    // Both "LX " go, blank included: "LX 2 LX 3" becomes "2 3".
    QTest::newRow("empty replace deletes") << "LX "
                                           << "" << true << false << "LX 2 LX 3"
                                           << "2 3";

    // Case.
    QTest::newRow("case off: Go") << "go"
                                  << "stop" << false << false << "Go"
                                  << "stop";
    QTest::newRow("case off: GO") << "go"
                                  << "stop" << false << false << "GO now"
                                  << "stop now";
    // Ignoring case has to work beyond ASCII: the cell holds the capital forms of the letters
    // searched for.
    QTest::newRow("case off: accented") << "\u00E9t\u00E9"
                                        << "x" << false << false << "\u00C9T\u00C9"
                                        << "x";
    QTest::newRow("case on: Go") << "go"
                                 << "stop" << true << false << "Go" << none;
    QTest::newRow("three matches") << "go"
                                   << "stop" << false << true << "go, Go and GO"
                                   << "stop, stop and stop";

    // No change, no proposal.
    QTest::newRow("same text, case on") << "x"
                                        << "x" << true << false << "x" << none;
    // With case off, "X" matches "x" and is replaced by it. The text differs from before, so this
    // is a change and needs a proposal.
    QTest::newRow("same text re-cased") << "x"
                                        << "x" << false << false << "X"
                                        << "x";
    // The result spells the same letter as e plus a combining accent. Old and new text are
    // different code points but canonically equal, which counts as no change.
    QTest::newRow("canonically equal result") << "\u00E9"
                                              << "e\u0301" << true << false << "caf\u00E9" << none;
}

void TestFindReplace::cellText()
{
    QFETCH(QString, find);
    QFETCH(QString, replace);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWords);
    QFETCH(QString, cell);
    QFETCH(QString, expected);

    // One cue with one column and no timer, so the cell under test is the only place a proposal
    // can come from.
    const QList<CueStack> stacks {
        namedStack(QStringLiteral("Main"), {QStringLiteral("LX")}, {{cell}})};
    const QList<CueEdit> edits
        = findReplaceMatches(find, replace, matchCase, wholeWords, stacks, idsOf(stacks));
    if (expected.isNull()) {
        QCOMPARE(describe(edits), QStringList());
        return;
    }
    // However many matches a cell has, it gives one proposal that carries the whole cell before
    // and after, not one per match.
    QCOMPARE(edits.size(), 1);
    QCOMPARE(edits.first().oldText, cell);
    QCOMPARE(edits.first().newText, expected);
}

void TestFindReplace::emptyFindTextProposesNothing()
{
    // The cell is empty as well: an empty pattern would match even there, so the search has to
    // turn away an empty find text itself, whichever switches are set.
    const QList<CueStack> stacks {
        namedStack(QStringLiteral("Main"), {QStringLiteral("A")}, {{""}})};
    for (bool matchCase : {false, true}) {
        for (bool wholeWords : {false, true}) {
            QVERIFY(findReplaceMatches(QString(), QStringLiteral("x"), matchCase, wholeWords,
                                       stacks, idsOf(stacks))
                        .isEmpty());
        }
    }
}

// Pins the order of proposals: stacks as listed, cues from top to bottom, and within a cue the
// columns from left to right with the timer last. The timer has no column of its own and goes by
// column -1 and the name "Timer".
void TestFindReplace::proposalsFollowDocumentOrder()
{
    // The second cue has a fifth value although the stack has four columns. That value contains
    // "go", yet the expected list has no line for it, because only cells under a column are
    // searched.
    CueStack first = namedStack(QStringLiteral("Show"),
                                {QStringLiteral("#"), QStringLiteral("Description"),
                                 QStringLiteral("LX"), QStringLiteral("Audio")},
                                {{"1", "go dark", "go"}, // two values in four columns
                                 {"2", "", "", "", "go beyond the columns"},
                                 {"", "go", "", "go"}},
                                {"go", "", "1:00"});
    // A struck-through cue is searched like the others; its line stands in the expected list.
    first.cues[1].isStruckThrough = true;
    first.cues[1].values[1] = QStringLiteral("go struck");
    const CueStack second
        = namedStack(QStringLiteral("Encore"), {QStringLiteral("Cue")}, {{"go"}}, {"go"});
    const QList<CueStack> stacks {first, second};

    // With case on, the find text "go" does not match its own replacement "GO", and whole words
    // keep it from matching inside longer words.
    const QList<CueEdit> edits = findReplaceMatches(QStringLiteral("go"), QStringLiteral("GO"),
                                                    true, true, stacks, idsOf(stacks));
    // The third cue has an empty first value and is named by its place, "Row 3"; the cue in Encore
    // has "go" as its first value and becomes "Cue go".
    QCOMPARE(describe(edits),
             (QStringList {
                 "Show|Cue 1|1:Description|go dark -> GO dark",
                 "Show|Cue 1|2:LX|go -> GO",
                 "Show|Cue 1|-1:Timer|go -> GO",
                 "Show|Cue 2|1:Description|go struck -> GO struck",
                 "Show|Row 3|1:Description|go -> GO",
                 "Show|Row 3|3:Audio|go -> GO",
                 "Encore|Cue go|0:Cue|go -> GO",
                 "Encore|Cue go|-1:Timer|go -> GO",
             }));
    // Positions 0 and 6 are the first proposals of the two stacks, so both the stack ID and the
    // cue ID are checked across the change of stack.
    QCOMPARE(edits.at(0).stackID, first.id);
    QCOMPARE(edits.at(0).cueID, first.cues.at(0).id);
    QCOMPARE(edits.at(6).stackID, second.id);
    QCOMPARE(edits.at(6).cueID, second.cues.at(0).id);
    // Every proposal has its own identity.
    QSet<QUuid> ids;
    for (const CueEdit &edit : edits)
        ids.insert(edit.id);
    QCOMPARE(ids.size(), edits.size());
    // A null ID in a single edit would still pass the count above, so it is ruled out separately.
    QVERIFY(!ids.contains(QUuid()));
}

// A cue is labelled by its first value with the blanks around it cut off, or by its place if
// nothing is left. Positions count from 0 and labels from 1, so position 2 gives "Row 3".
void TestFindReplace::cueLabels_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("label");

    QTest::newRow("number") << QStringList {"12", "go"} << 0 << "Cue 12";
    QTest::newRow("spaces around") << QStringList {"  7A  ", "go"} << 0 << "Cue 7A";
    QTest::newRow("tab and no-break space") << QStringList {"\t7\u00A0", "go"} << 0 << "Cue 7";
    // Tabs and no-break spaces are cut off, line breaks are not, so the label keeps this one.
    QTest::newRow("line break kept") << QStringList {"7\n", "go"} << 0 << "Cue 7\n";
    QTest::newRow("empty first value") << QStringList {"", "go"} << 2 << "Row 3";
    QTest::newRow("only spaces") << QStringList {"   ", "go"} << 1 << "Row 2";
    QTest::newRow("no values") << QStringList {} << 0 << "Row 1";
}

void TestFindReplace::cueLabels()
{
    QFETCH(QStringList, values);
    QFETCH(int, position);
    QFETCH(QString, label);

    // The cue under test is the last one. The filler cues before it only push it to its position;
    // with "x" in both cells they give no proposals.
    QList<QStringList> rows(position + 1, QStringList {"x", "x"});
    rows[position] = values;
    QStringList timers(position + 1);
    // The timer holds a match in each case, so there is a proposal to read the label from even
    // when the cue has no values.
    timers[position] = QStringLiteral("go");
    const QList<CueStack> stacks {
        namedStack(QStringLiteral("S"), {QStringLiteral("#"), QStringLiteral("D")}, rows, timers)};
    const QList<CueEdit> edits = findReplaceMatches(QStringLiteral("go"), QStringLiteral("stop"),
                                                    false, true, stacks, idsOf(stacks));
    QVERIFY(!edits.isEmpty());
    // Where the cell and the timer both match there are two proposals, and they must carry the
    // same label.
    for (const CueEdit &edit : edits)
        QCOMPARE(edit.cueLabel, label);
}

void TestFindReplace::onlyListedStacksAreSearched()
{
    const QList<CueStack> stacks {namedStack(QStringLiteral("A"), {QStringLiteral("D")}, {{"go"}}),
                                  namedStack(QStringLiteral("B"), {QStringLiteral("D")}, {{"go"}})};
    // An empty set of IDs means that no stack is searched, not that there is no limit.
    QVERIFY(findReplaceMatches(QStringLiteral("go"), QStringLiteral("x"), false, true, stacks, {})
                .isEmpty());
    const QList<CueEdit> edits = findReplaceMatches(QStringLiteral("go"), QStringLiteral("x"),
                                                    false, true, stacks, {stacks.at(1).id});
    QCOMPARE(describe(edits), QStringList {"B|Cue go|0:D|go -> x"});
}

void TestFindReplace::inputsAreLeftAlone()
{
    // Finding only proposes. The stacks may change no sooner than applyFindReplaceEdits is called.
    const QList<CueStack> stacks {namedStack(QStringLiteral("A"), {QStringLiteral("D")}, {{"go"}})};
    const QList<CueStack> before = stacks;
    QCOMPARE(findReplaceMatches(QStringLiteral("go"), QStringLiteral("x"), false, true, stacks,
                                idsOf(stacks))
                 .size(),
             1);
    QCOMPARE(stacks, before);
}

void TestFindReplace::apply_data()
{
    // Edits are written against one stack of six columns whose one cue has two values and the
    // timer "1:00"; each row names the edits as column, old text and new text.
    QTest::addColumn<QList<qint64>>("columns");
    QTest::addColumn<QStringList>("oldTexts");
    QTest::addColumn<QStringList>("newTexts");
    // The number of edits really written, which is less than the number passed in when some are
    // skipped.
    QTest::addColumn<qint64>("written");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("timer");

    QTest::newRow("one cell") << QList<qint64> {1} << QStringList {"go"} << QStringList {"stop"}
                              << qint64(1) << QStringList {"1", "stop"} << "1:00";
    QTest::newRow("timer") << QList<qint64> {-1} << QStringList {"1:00"} << QStringList {"2:00"}
                           << qint64(1) << QStringList {"1", "go"} << "2:00";
    // The first edit expects "go now" but the cell holds "go", so it is skipped. The timer edit
    // after it is still written: one stale edit does not stop the rest.
    QTest::newRow("cell changed since the search")
        << QList<qint64> {1, -1} << QStringList {"go now", "1:00"}
        << QStringList {"stop now", "2:00"} << qint64(1) << QStringList {"1", "go"} << "2:00";
    // Column 5 is the last of the six, but the cue has only two values. The missing value counts
    // as empty, so the old text "" fits, and columns 2 to 4 are filled with empty texts.
    QTest::newRow("column past the values is padded")
        << QList<qint64> {5} << QStringList {""} << QStringList {"new"} << qint64(1)
        << QStringList {"1", "go", "", "", "", "new"} << "1:00";
    // Six columns are numbered 0 to 5, so 6 is out of range: nothing is written and the values are
    // not padded.
    QTest::newRow("column past the stack's columns")
        << QList<qint64> {6} << QStringList {""} << QStringList {"new"} << qint64(0)
        << QStringList {"1", "go"} << "1:00";
    // Of the negative columns only -1 has a meaning, the timer.
    QTest::newRow("other negative column")
        << QList<qint64> {-2} << QStringList {""} << QStringList {"new"} << qint64(0)
        << QStringList {"1", "go"} << "1:00";
    // Edits are written in turn, each checked against the stack as it is by then. The first makes
    // the cell "stop", so the second no longer finds its "go" and is skipped.
    QTest::newRow("two edits of one cell")
        << QList<qint64> {1, 1} << QStringList {"go", "go"} << QStringList {"stop", "halt"}
        << qint64(1) << QStringList {"1", "stop"} << "1:00";
}

void TestFindReplace::apply()
{
    QFETCH(QList<qint64>, columns);
    QFETCH(QStringList, oldTexts);
    QFETCH(QStringList, newTexts);
    QFETCH(qint64, written);
    QFETCH(QStringList, values);
    QFETCH(QString, timer);

    // Holds the same "go" as the stack being edited. It must come out equal, which shows that the
    // edits stay within the stack they name.
    const CueStack untouched = namedStack(QStringLiteral("Other"), {QStringLiteral("D")}, {{"go"}});
    QList<CueStack> stacks {namedStack(QStringLiteral("Show"),
                                       {"#", "Description", "Preset", "Video", "LX", "Audio"},
                                       {{"1", "go"}}, {"1:00"}),
                            untouched};
    // Built by hand instead of by a search, since a search would not propose columns out of range
    // or old texts that do not fit.
    QList<CueEdit> edits;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        CueEdit edit;
        edit.stackID = stacks.at(0).id;
        edit.cueID = stacks.at(0).cues.at(0).id;
        edit.column = columns.at(i);
        edit.oldText = oldTexts.at(i);
        edit.newText = newTexts.at(i);
        edits.append(edit);
    }
    QCOMPARE(applyFindReplaceEdits(edits, stacks), written);
    QCOMPARE(stacks.at(0).cues.at(0).values, values);
    QCOMPARE(stacks.at(0).cues.at(0).timerValue, timer);
    QCOMPARE(stacks.at(1), untouched);
}

void TestFindReplace::applySkipsGoneStacksAndCues()
{
    // Gives three proposals in order: the two cues of A, then the one cue of B.
    QList<CueStack> stacks {
        namedStack(QStringLiteral("A"), {QStringLiteral("D")}, {{"go"}, {"go"}}),
        namedStack(QStringLiteral("B"), {QStringLiteral("D")}, {{"go"}})};
    QList<CueEdit> edits = findReplaceMatches(QStringLiteral("go"), QStringLiteral("stop"), false,
                                              true, stacks, idsOf(stacks));
    QCOMPARE(edits.size(), 3);
    stacks.removeLast(); // stack B deleted
    stacks[0].cues.removeFirst(); // first cue of A deleted
    // Of the three only the middle one still has its target. Its cue has moved from second to
    // first place, so it is found by ID and not by position.
    QCOMPARE(applyFindReplaceEdits(edits, stacks), 1);
    QCOMPARE(stacks.at(0).cues.at(0).values, QStringList {"stop"});

    // The cell's text in another normal form still counts as unchanged.
    stacks[0].cues[0].values[0] = QStringLiteral("caf\u00E9");
    // The second proposal names the cue that is left. The cell holds the accented letter as one
    // code point, the old text as e plus a combining accent.
    CueEdit edit = edits.at(1);
    edit.oldText = QStringLiteral("cafe\u0301");
    edit.newText = QStringLiteral("bar");
    QCOMPARE(applyFindReplaceEdits({edit}, stacks), 1);
    QCOMPARE(stacks.at(0).cues.at(0).values, QStringList {"bar"});
}

void TestFindReplace::applyWritesTheFirstOfEqualIDs()
{
    // A stack pasted twice, and a cue twice in one stack: the first of each is written.
    CueStack stack = namedStack(QStringLiteral("A"), {QStringLiteral("D")}, {{"go"}, {"go"}});
    // From here on the cue ID alone does not tell the two cues apart.
    stack.cues[1].id = stack.cues.at(0).id;
    QList<CueStack> stacks {stack, stack};
    // Only one copy is searched, but its two edits name the same stack ID and the same cue ID, so
    // both lead to the first cue of the first copy.
    const QList<CueEdit> edits = findReplaceMatches(QStringLiteral("go"), QStringLiteral("stop"),
                                                    false, true, {stack}, idsOf({stack}));
    QCOMPARE(edits.size(), 2);
    QCOMPARE(applyFindReplaceEdits(edits, stacks), 1); // the second finds "stop" in the first
    QCOMPARE(stacks.at(0).cues.at(0).values, QStringList {"stop"});
    QCOMPARE(stacks.at(0).cues.at(1).values, QStringList {"go"});
    QCOMPARE(stacks.at(1), stack);

    // A cue is looked for in its edit's stack only.
    CueEdit elsewhere = edits.at(0);
    // The cue named by the edit exists in the second stack, while the edit's stack ID is changed
    // to that of the first. Nothing may be written, although the cue could be found by searching
    // all stacks.
    QList<CueStack> other {namedStack(QStringLiteral("B"), {QStringLiteral("D")}, {{"go"}}), stack};
    elsewhere.stackID = other.at(0).id;
    QCOMPARE(applyFindReplaceEdits({elsewhere}, other), 0);
    QCOMPARE(other.at(1), stack);
}

// Runs without a GUI application, since nothing here makes a widget. The moc file is included
// below because a class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestFindReplace)
#include "tst_FindReplace.moc"
