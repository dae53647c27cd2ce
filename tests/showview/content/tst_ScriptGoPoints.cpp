/*
 * Checks how the bracketed words of a cue are found among the words spoken in a script row, and
 * how they follow when that row is retyped. The table-driven tests run once per row that the _data
 * slot of the same name adds. One test walks the whole path: look a bracket up, retype the matched
 * row, then use the range from the lookup to rewrite the bracket. That range counts words of the
 * old wording, so the old words have to be read before the row changes.
 */
#include "showview/content/ScriptGoPoints.h"
#include "showview/content/ScriptText.h"

#include <QtTest>

using ScriptFollow::GoPointMatch;
using GoPoints = QMap<QString, ScriptGoPoint>;

namespace QTest {
// QCOMPARE calls this to print both values when a comparison fails. QtTest releases the returned
// text with delete[], so it has to come from qstrdup, which copies it before the temporary
// QByteArray is gone. The specialisation has to stand ahead of the first QCOMPARE of a
// GoPointMatch.
template<> char *toString(const GoPointMatch &match)
{
    return qstrdup(QStringLiteral("text %1-%2, row %3, words %4-%5")
                       .arg(match.textStart)
                       .arg(match.textEnd)
                       .arg(match.row)
                       .arg(match.wordStart)
                       .arg(match.wordEnd)
                       .toUtf8()
                       .constData());
}
} // namespace QTest

class TestScriptGoPoints : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void findGoPoint_data();
    void findGoPoint();
    void rewriteWhenWords_data();
    void rewriteWhenWords();
    void retypingARowFollowsItsWhenWords();
    void replaceBracketedWords_data();
    void replaceBracketedWords();
    void setRowWording_data();
    void setRowWording();
};

namespace {

ScriptRow row(qint64 id, const QStringList &talk)
{
    ScriptRow made;
    made.id = id;
    made.talk = talk;
    return made;
}

// Positions 0 to 6 with ids 1, 2, 5, 6, 8, 9, 10.
DemoScript goScript()
{
    DemoScript script;
    // The gaps in the ids make a distance in ids differ from one in positions: ids 6 and 8 are
    // neighbours here. Row 2 pairs a bracketed stage direction with a spoken line that shares its
    // words, and row 10 repeats row 1 but for a capital, which gives the searches near misses and
    // ties.
    script.rows = {
        row(1, {QStringLiteral("Welcome everyone to the big keynote today")}),
        row(2,
            {QStringLiteral("[Open the settings page first]"),
             QStringLiteral("Now open the settings page, please.")}),
        row(5, {QStringLiteral("Click the green button to save")}),
        row(6, {QStringLiteral("Open the settings page again")}),
        row(8, {QStringLiteral("We say welcome everyone to the show")}),
        row(9, {QStringLiteral("Thanks")}),
        row(10, {QStringLiteral("welcome everyone to the big keynote today")}),
    };
    return script;
}

// Gives the rewrite tests the word lists their ranges index. Punctuation stays on its word, so
// "Now open the settings page, please." has "open" at 1 and "page," at 4.
QStringList words(const QString &text)
{
    return splitWords(text);
}

} // namespace

void TestScriptGoPoints::findGoPoint_data()
{
    QTest::addColumn<QString>("when");
    QTest::addColumn<qint64>("rowID");
    QTest::addColumn<bool>("found");
    // Fields in order: text start, text end, row id, word start, word end. Both ends are
    // exclusive. Rows that expect no match carry a default value that is not compared.
    QTest::addColumn<GoPointMatch>("match");

    QTest::newRow("one word never")
        << QStringLiteral("settings") << qint64(2) << false << GoPointMatch();
    QTest::newRow("two words, consecutive")
        << QStringLiteral("settings page") << qint64(2) << true << GoPointMatch {0, 2, 2, 3, 5};
    QTest::newRow("two words, apart")
        << QStringLiteral("open page") << qint64(2) << false << GoPointMatch();
    // Three words need a run of three. The spoken line offers only "settings page", since "first"
    // occurs in the bracketed line alone.
    QTest::newRow("stage directions are not searched")
        << QStringLiteral("settings page first") << qint64(2) << false << GoPointMatch();
    QTest::newRow("case and punctuation do not count")
        << QStringLiteral("PAGE please") << qint64(2) << true << GoPointMatch {0, 2, 2, 4, 6};
    QTest::newRow("longer texts need three consecutive words")
        << QStringLiteral("click the red button") << qint64(5) << false << GoPointMatch();
    QTest::newRow("any three consecutive words of a longer text")
        << QStringLiteral("then click the green light") << qint64(5) << true
        << GoPointMatch {1, 4, 5, 0, 3};
    // The dashes hold text indexes 0 and 2 but take no part in the comparison. The match therefore
    // runs from text index 1 up to 5, four places, against three words of the row.
    QTest::newRow("words that normalise to nothing are skipped, indexes kept")
        << QStringLiteral("\u2014 click -- the green") << qint64(5) << true
        << GoPointMatch {1, 5, 5, 0, 3};
    QTest::newRow("the expected row beats an equal match two rows away")
        << QStringLiteral("open the settings page") << qint64(6) << true
        << GoPointMatch {0, 4, 6, 0, 4};
    QTest::newRow("and the other way round") << QStringLiteral("open the settings page")
                                             << qint64(2) << true << GoPointMatch {0, 4, 2, 1, 5};
    QTest::newRow("equally near: the earlier row")
        << QStringLiteral("open the settings page") << qint64(5) << true
        << GoPointMatch {0, 4, 2, 1, 5};
    // From row 6 at position 3, row 8 is one away but matches only the four words "welcome
    // everyone to the". Row 1 is three away and matches six. Row 10 ties with row 1 in length and
    // distance, and the earlier row wins.
    QTest::newRow("a longer match three rows away beats a shorter nearer one")
        << QStringLiteral("welcome everyone to the big keynote") << qint64(6) << true
        << GoPointMatch {0, 6, 1, 0, 6};
    // Row 5 holds the whole text but is at position 2, four short of row 10 at position 6.
    QTest::newRow("rows four away are not searched")
        << QStringLiteral("the green button") << qint64(10) << false << GoPointMatch();
    QTest::newRow("a row id no row has")
        << QStringLiteral("settings page") << qint64(3) << false << GoPointMatch();
}

void TestScriptGoPoints::findGoPoint()
{
    QFETCH(QString, when);
    QFETCH(qint64, rowID);
    QFETCH(bool, found);
    QFETCH(GoPointMatch, match);
    // The last argument is the reach of the search, counted in row positions and not in ids.
    const std::optional<GoPointMatch> result
        = ScriptFollow::findGoPoint(when, goScript(), rowID, 3);
    QCOMPARE(result.has_value(), found);
    if (found)
        QCOMPARE(*result, match);
}

void TestScriptGoPoints::rewriteWhenWords_data()
{
    QTest::addColumn<QString>("when");
    // The text pair indexes the words of "when", the word pair those of "before". Both are
    // half-open, so {0, 4, 1, 5} ties four text words to row words 1 to 4.
    QTest::addColumn<QList<qsizetype>>("range"); // text start, text end, word start, word end
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("expected"); // empty for nothing

    const QString settings = QStringLiteral("Now open the settings page, please.");
    const QString preferences = QStringLiteral("Now open the preferences page, please.");
    // The new run ends in "page,". Because the match reaches the end of the text, the run takes
    // over the text's own ending, which has no comma.
    QTest::newRow("one word of the run replaced")
        << QStringLiteral("open the settings page") << QList<qsizetype> {0, 4, 1, 5} << settings
        << preferences << QStringLiteral("open the preferences page");
    // The run is the new words as typed, a comma inside it included.
    QTest::newRow("words around the run stay")
        << QStringLiteral("so now: open the settings page quickly") << QList<qsizetype> {2, 6, 1, 5}
        << settings << preferences << QStringLiteral("so now: open the preferences page, quickly");
    QTest::newRow("a trailing comma stays when the text had one")
        << QStringLiteral("the settings page,") << QList<qsizetype> {0, 3, 2, 5} << settings
        << preferences << QStringLiteral("the preferences page,");
    QTest::newRow("a full stop goes when the text had none")
        << QStringLiteral("button to save") << QList<qsizetype> {0, 3, 3, 6}
        << QStringLiteral("Click the green button to save")
        << QStringLiteral("Click the green button to store.") << QStringLiteral("button to store");
    // Neither word of the run survives, so the new run has to be located by the unchanged "a b"
    // before it and "e" after it.
    QTest::newRow("replaced words at both ends of the run")
        << QStringLiteral("c d") << QList<qsizetype> {0, 2, 2, 4} << QStringLiteral("a b c d e")
        << QStringLiteral("a b x y e") << QStringLiteral("x y");
    // The run has moved from word 1 to word 2 but reads the same, so there is nothing to rewrite.
    QTest::newRow("an unchanged run")
        << QStringLiteral("open the settings page") << QList<qsizetype> {0, 4, 1, 5} << settings
        << QStringLiteral("Well, now open the settings page, ok?") << QString();
    QTest::newRow("a run grown by eight words")
        << QStringLiteral("the door") << QList<qsizetype> {0, 2, 1, 3}
        << QStringLiteral("open the door now")
        << QStringLiteral("open the a b c d e f g h door now")
        << QStringLiteral("the a b c d e f g h door");
    // Two words have become eleven. Growth by eight, to ten words, is still followed in the case
    // above; growth by nine gives no result.
    QTest::newRow("a run grown by nine words")
        << QStringLiteral("the door") << QList<qsizetype> {0, 2, 1, 3}
        << QStringLiteral("open the door now")
        << QStringLiteral("open the a b c d e f g h i door now") << QString();
    QTest::newRow("an empty run") << QStringLiteral("the door") << QList<qsizetype> {0, 2, 1, 1}
                                  << QStringLiteral("open the door now")
                                  << QStringLiteral("open a door now") << QString();
    QTest::newRow("a run past the old words")
        << QStringLiteral("the door") << QList<qsizetype> {0, 2, 3, 5}
        << QStringLiteral("open the door now") << QStringLiteral("open a door now") << QString();
    QTest::newRow("a text with fewer words than its match")
        << QStringLiteral("door") << QList<qsizetype> {0, 2, 1, 3}
        << QStringLiteral("open the door now") << QStringLiteral("open a door now") << QString();
    QTest::newRow("the text already says the new words")
        << QStringLiteral("open the Preferences page") << QList<qsizetype> {0, 4, 0, 4}
        << QStringLiteral("open the settings page") << QStringLiteral("open the Preferences page")
        << QString();
    QTest::newRow("the whole run deleted")
        << QStringLiteral("the door") << QList<qsizetype> {0, 2, 1, 3}
        << QStringLiteral("open the door now") << QStringLiteral("open now") << QString();
}

void TestScriptGoPoints::rewriteWhenWords()
{
    QFETCH(QString, when);
    QFETCH(QList<qsizetype>, range);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, expected);
    const std::optional<QString> result = ScriptFollow::rewriteWhenWords(
        when, range.at(0), range.at(1), range.at(2), range.at(3), words(before), words(after));
    QCOMPARE(result.value_or(QString()), expected);
}

void TestScriptGoPoints::retypingARowFollowsItsWhenWords()
{
    // What the script card's editor does: find the cue's go point, retype the row, rewrite the
    // bracket and store the new wording.
    DemoScript script = goScript();
    script.goPoints = GoPoints {{QStringLiteral("2:3"), {2, 3}}, {QStringLiteral("5:0"), {5, 0}}};
    const QString description = QStringLiteral("Slide 4 [Open the Settings] and [page please]");
    const QStringList brackets = bracketedWords(description);
    // Finds "page please" in row 2 as words 4 to 6, the range the rewrite needs below. The 1 is
    // the bracket's number, counted from 0, and is used again when the bracket is replaced.
    const auto match = ScriptFollow::findGoPoint(brackets.at(1), script, 2, 3);
    QVERIFY(match);
    // Has to be read ahead of setRowWording, which replaces the talk these words come from.
    const QStringList before = script.rows.at(1).spokenWords();
    const QStringList lines {QStringLiteral("[Open the settings page first]"),
                             QStringLiteral("Now open the settings page, thanks.")};
    script.setRowWording(2, lines);
    const auto rewritten = ScriptFollow::rewriteWhenWords(
        brackets.at(1), match->textStart, match->textEnd, match->wordStart, match->wordEnd, before,
        script.rows.at(1).spokenWords());
    // Words 4 to 6 now read "page, thanks."; the inner comma stays and the full stop goes, since
    // the old bracket had none at its end.
    QCOMPARE(rewritten, QStringLiteral("page, thanks"));
    // The leading :: is needed because the test slot of the same name hides the free function.
    QCOMPARE(::replaceBracketedWords(1, description, *rewritten),
             QStringLiteral("Slide 4 [Open the Settings] and [page, thanks]"));
    QCOMPARE(script.rows.at(1).talk, lines);
    QCOMPARE(script.rows.at(1).original, goScript().rows.at(1).talk);
    // Row 2's go point is dropped with its old wording, and row 5's stays. The outer parentheses
    // keep the commas in the braces from splitting the macro's arguments.
    QCOMPARE(script.goPoints, (GoPoints {{QStringLiteral("5:0"), {5, 0}}}));
}

void TestScriptGoPoints::replaceBracketedWords_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the second bracket") << 1 << QStringLiteral("Go [now please] and [later]")
                                        << QStringLiteral("Go [now please] and [X]");
    // Brackets with nothing or only blanks inside have no number, so 0 means "[first]".
    QTest::newRow("empty brackets are not counted")
        << 0 << QStringLiteral("[] [ ] [first] [second]") << QStringLiteral("[] [ ] [X] [second]");
    QTest::newRow("the untrimmed inner text is replaced")
        << 0 << QStringLiteral("a [ the word ] b") << QStringLiteral("a [X] b");
    QTest::newRow("an open bracket")
        << 0 << QStringLiteral("Go on [the word") << QStringLiteral("Go on [X");
    QTest::newRow("no such bracket")
        << 2 << QStringLiteral("Go [now] and [later]") << QStringLiteral("Go [now] and [later]");
    QTest::newRow("a negative number")
        << -1 << QStringLiteral("Go [now]") << QStringLiteral("Go [now]");
}

void TestScriptGoPoints::replaceBracketedWords()
{
    QFETCH(int, number);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(::replaceBracketedWords(number, text, QStringLiteral("X")), expected);
}

void TestScriptGoPoints::setRowWording_data()
{
    QTest::addColumn<qint64>("rowID");
    // An unset lines value asks for the document's lines back; an unset original means the row
    // stands as in the document.
    QTest::addColumn<std::optional<QStringList>>("lines");
    QTest::addColumn<QStringList>("talk");
    QTest::addColumn<std::optional<QStringList>>("original");
    QTest::addColumn<std::optional<GoPoints>>("goPoints");

    const QStringList document {QStringLiteral("Document line")};
    const QStringList typed {QStringLiteral("Typed line")};
    const QStringList retyped {QStringLiteral("Typed again")};
    const GoPoints both {{QStringLiteral("1:0"), {1, 0}}, {QStringLiteral("2:1"), {2, 1}}};
    const GoPoints others {{QStringLiteral("2:1"), {2, 1}}};
    // Row 1 starts retyped: talk "Typed line", original "Document line".
    QTest::newRow("retyped again: the row's go points go")
        << qint64(1) << std::optional<QStringList>(retyped) << retyped
        << std::optional<QStringList>(document) << std::optional<GoPoints>(others);
    QTest::newRow("back to the document's lines")
        << qint64(1) << std::optional<QStringList>(document) << document
        << std::optional<QStringList>() << std::optional<GoPoints>(others);
    QTest::newRow("no lines: the document's lines")
        << qint64(1) << std::optional<QStringList>() << document << std::optional<QStringList>()
        << std::optional<GoPoints>(others);
    // Go points are dropped only when the wording really changes, so setting the same lines again
    // keeps both.
    QTest::newRow("the current lines again change nothing")
        << qint64(1) << std::optional<QStringList>(typed) << typed
        << std::optional<QStringList>(document) << std::optional<GoPoints>(both);
    QTest::newRow("a row id no row has")
        << qint64(7) << std::optional<QStringList>(retyped) << typed
        << std::optional<QStringList>(document) << std::optional<GoPoints>(both);
}

void TestScriptGoPoints::setRowWording()
{
    QFETCH(qint64, rowID);
    QFETCH(std::optional<QStringList>, lines);
    QFETCH(QStringList, talk);
    QFETCH(std::optional<QStringList>, original);
    QFETCH(std::optional<GoPoints>, goPoints);

    DemoScript script;
    ScriptRow first = row(1, {QStringLiteral("Typed line")});
    first.original = QStringList {QStringLiteral("Document line")};
    script.rows = {first, row(2, {QStringLiteral("Other row")})};
    script.goPoints = GoPoints {{QStringLiteral("1:0"), {1, 0}}, {QStringLiteral("2:1"), {2, 1}}};
    script.setRowWording(rowID, lines);
    QCOMPARE(script.rows.at(0).talk, talk);
    QCOMPARE(script.rows.at(0).original, original);
    QCOMPARE(script.goPoints, goPoints);
    QCOMPARE(script.rows.at(1), row(2, {QStringLiteral("Other row")}));

    // A row never retyped keeps no original once typed back; the last go point takes the map.
    DemoScript plain;
    plain.rows = {row(3, {QStringLiteral("As written")})};
    plain.goPoints = GoPoints {{QStringLiteral("3:0"), {3, 0}}};
    plain.setRowWording(3, QStringList {QStringLiteral("As said")});
    QCOMPARE(plain.rows.at(0).original, QStringList {QStringLiteral("As written")});
    // Removing the last go point leaves the optional unset, not holding an empty map.
    QVERIFY(!plain.goPoints);
    plain.setRowWording(3, QStringList {QStringLiteral("As written")});
    QVERIFY(!plain.rows.at(0).original);
}

// Runs the tests under a QCoreApplication, without a GUI. The moc include after it is needed
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestScriptGoPoints)
#include "tst_ScriptGoPoints.moc"
