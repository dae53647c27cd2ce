/*
 * Tests how cues are matched to the rows of a CDD, from the smallest step up to the whole. Texts
 * are split into word sets, alignByWords uses shared words to give each text a row without ever
 * going back up, and cues that announce a number of slides ahead are placed by counting back from
 * the next ordinary cue. matchCuesToRows combines these and returns a map from cue index to item
 * id. Most tests are tables of inputs and expected results; the last one also measures memory and
 * captures the printed output at the size limit.
 */
#include "PeakMemory.h"
#include "StdoutCapture.h"
#include "showview/content/CueRowMatcher.h"
#include "showview/content/WordAlignment.h"

#include <QtTest>

// QTest::addColumn accepts only types known to Qt's meta-type system. The declaration has to be at
// global scope and ahead of the first use.
Q_DECLARE_METATYPE(std::optional<qint64>)

// Lining cues up with CDD rows: the words, the alignment and the slides-ahead placement.
class TestCueRowMatcher : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void words_data();
    void words();
    void stopWordsAreThirtySeven();
    void alignment_data();
    void alignment();
    void slidesAheadCount_data();
    void slidesAheadCount();
    void rowTextAndCueTexts();
    void lineup_data();
    void lineup();
    void sizeBound_data();
    void sizeBound();
};

namespace {

using Kind = CDDItem::Kind;

// The text goes in the second value and the first stays empty, which is why the match text of such
// a cue begins with a space.
Cue cue(const QString &text, const QString &timer = QString())
{
    Cue c;
    c.values = {QString(), text};
    c.timerValue = timer;
    return c;
}

CDDItem row(qint64 id, Kind kind, const QString &title)
{
    CDDItem item;
    item.id = id;
    item.kind = kind;
    item.title = title;
    return item;
}

// Builds the expected word set from UTF-8 literals; set({}) gives the empty one.
QSet<QString> set(std::initializer_list<const char *> words)
{
    QSet<QString> result;
    for (const char *word : words)
        result.insert(QString::fromUtf8(word));
    return result;
}

// Items of the lineup table: a section, then rows at positions 0 to 4 whose kinds are slide,
// slide, back-pocket, slide, slide.
const QList<CDDItem> &showItems()
{
    // Built once and handed out by reference. The ids skip 5 and the section takes 1, so row
    // positions 0 to 4 carry the ids 2, 3, 4, 6 and 7; a result that mixed up position and id
    // would show.
    static const QList<CDDItem> items {
        row(1, Kind::section, QStringLiteral("Walk-in")),
        row(2, Kind::slide, QStringLiteral("Opening welcome")),
        row(3, Kind::slide, QStringLiteral("Agenda overview")),
        row(4, Kind::backpocket, QStringLiteral("Backpocket spare remarks")),
        row(6, Kind::slide, QStringLiteral("Roadmap")),
        row(7, Kind::slide, QStringLiteral("Customer story")),
    };
    return items;
}

} // namespace

// Words shorter than three characters, stop words and plain numbers are left out; the remaining
// ones are lower-cased.
void TestCueRowMatcher::words_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSet<QString>>("expected");
    QTest::newRow("stop words, short words and numbers") << QStringLiteral("Cue 12 GO") << set({});
    // The underscore separates words just as the hyphen and apostrophe do, so agenda_review counts
    // as two.
    QTest::newRow("lower-cased, split at punctuation")
        << QStringLiteral("The Keynote's WALK-IN, agenda_review")
        << set({"keynote", "agenda", "review"});
    // "vu" is dropped as too short, while the three characters of the last word are just enough.
    QTest::newRow("letters of any script")
        << QStringLiteral("Café déjà-vu 日本語") << set({"café", "déjà", "日本語"});
    // Length is counted in visible characters. The second word has four code units but only two
    // characters, so it is dropped, and the accent of the first stays in its decomposed form.
    QTest::newRow("combining accents count as one character")
        << QStringLiteral("cafe\u0301 e\u0301e\u0301") << set({"cafe\u0301"});
    // 2026 is dropped as a number. The twenty digits are above the largest signed 64-bit value,
    // 9223372036854775807, and are kept as a word.
    QTest::newRow("digits inside words and huge numbers")
        << QStringLiteral("3rd 2026 12345678901234567890") << set({"3rd", "12345678901234567890"});
    QTest::newRow("empty") << QString() << set({});
}

void TestCueRowMatcher::words()
{
    QFETCH(QString, text);
    QFETCH(QSet<QString>, expected);
    QCOMPARE(wordSet(text), expected);
}

void TestCueRowMatcher::stopWordsAreThirtySeven()
{
    // Each stop word changes which rows can match, so an edit to the list has to be made here as
    // well.
    QCOMPARE(stopWords().size(), 37);
    QVERIFY(stopWords().contains(QStringLiteral("standby")));
}

// The expected list holds a row position for each text. A shared word weighs one divided by the
// number of rows containing it, positions never decrease, and equal totals go to the earlier row.
void TestCueRowMatcher::alignment_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QList<qsizetype>>("expected");
    const QStringList rows {QStringLiteral("opening welcome"), QStringLiteral("agenda overview"),
                            QStringLiteral("roadmap future"), QStringLiteral("customer story")};
    QTest::newRow("no texts") << QStringList() << rows << QList<qsizetype>();
    // Without rows there is no position to give, so the result is empty and not a list of zeros.
    QTest::newRow("no rows") << QStringList {QStringLiteral("agenda")} << QStringList()
                             << QList<qsizetype>();
    QTest::newRow("single text") << QStringList {QStringLiteral("the roadmap")} << rows
                                 << QList<qsizetype> {2};
    // Every row scores zero, so the tie goes to the first.
    QTest::newRow("single text sharing nothing")
        << QStringList {QStringLiteral("encore")} << rows << QList<qsizetype> {0};
    QTest::newRow("nothing shared anywhere")
        << QStringList {QStringLiteral("encore"), QStringLiteral("bows"), QStringLiteral("exit")}
        << rows << QList<qsizetype> {0, 0, 0};
    QTest::newRow("in order") << QStringList {QStringLiteral("welcome"), QStringLiteral("agenda"),
                                              QStringLiteral("customer")}
                              << rows << QList<qsizetype> {0, 1, 3};
    QTest::newRow("two texts on one row")
        << QStringList {QStringLiteral("agenda"), QStringLiteral("overview")} << rows
        << QList<qsizetype> {1, 1};
    // Keeping the order costs a match here. Rows 2, 2, 3 score 2 + 0 + 1 = 3, while giving
    // "welcome" its row 0 would force the first text there too and score only 0 + 1 + 1 = 2.
    QTest::newRow("never back up the rows")
        << QStringList {QStringLiteral("roadmap future"), QStringLiteral("welcome"),
                        QStringLiteral("customer")}
        << rows << QList<qsizetype> {2, 2, 3};
    // Rows 1, 2 and 3 are equally good for "encore", and the earliest keeps it with the text
    // before it.
    QTest::newRow("a text sharing nothing follows the path")
        << QStringList {QStringLiteral("agenda"), QStringLiteral("encore"),
                        QStringLiteral("customer")}
        << rows << QList<qsizetype> {1, 1, 3};
    // Two words found in three rows each (2/3) weigh less than one word found in one row (1).
    QTest::newRow("rare words weigh more")
        << QStringList {QStringLiteral("alpha bravo charlie")}
        << QStringList {QStringLiteral("alpha bravo"), QStringLiteral("alpha bravo"),
                        QStringLiteral("alpha bravo"), QStringLiteral("charlie")}
        << QList<qsizetype> {3};
    // Ten words in ten rows each (ten times 0.1, just under 1 as doubles) against one word in
    // one row: equal in exact arithmetic, so the earlier row wins.
    const QString tenWords
        = QStringLiteral("alpha bravo charlie delta echo foxtrot golf hotel india juliet");
    // Rows 0 to 9 hold the ten words and row 10 holds "oscar". Adding 0.1 ten times as doubles
    // gives 0.9999999999999999, so a plain comparison of the sums would pick row 10.
    QTest::newRow("equal sums of fractions tie")
        << QStringList {tenWords + QStringLiteral(" oscar")}
        << (QStringList(10, tenWords) << QStringLiteral("oscar")) << QList<qsizetype> {0};
}

void TestCueRowMatcher::alignment()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, rows);
    QFETCH(QList<qsizetype>, expected);
    QCOMPARE(alignByWords(texts, rows), expected);
}

// A count is a number, then "slide" or "slides", then one of to, til, till, until or before as a
// whole word, in any case.
void TestCueRowMatcher::slidesAheadCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("timer");
    QTest::addColumn<std::optional<qint64>>("expected");
    // Typed, because the value put in a row must have exactly the column's type; a bare
    // std::nullopt would not fit.
    const std::optional<qint64> none;
    QTest::newRow("plural") << QStringLiteral("Standby 3 slides to walk-in") << QString()
                            << std::optional<qint64>(3);
    QTest::newRow("singular, upper case")
        << QStringLiteral("1 SLIDE BEFORE video") << QString() << std::optional<qint64>(1);
    QTest::newRow("til") << QStringLiteral("2 slides til demo") << QString()
                         << std::optional<qint64>(2);
    QTest::newRow("till") << QStringLiteral("4 slides till end") << QString()
                          << std::optional<qint64>(4);
    QTest::newRow("until") << QStringLiteral("12 slides  until Q&A") << QString()
                           << std::optional<qint64>(12);
    // Zero is a real count and differs from having none: such a cue is still placed by counting.
    QTest::newRow("zero") << QStringLiteral("0 slides to go") << QString()
                          << std::optional<qint64>(0);
    QTest::newRow("first match counts")
        << QStringLiteral("2 slides to A, 5 slides to B") << QString() << std::optional<qint64>(2);
    // The timer text is searched as well, not just the cue's values.
    QTest::newRow("in the timer text")
        << QStringLiteral("Walk-in") << QStringLiteral("3 slides to") << std::optional<qint64>(3);
    QTest::newRow("no slides word") << QStringLiteral("3 cues to walk-in") << QString() << none;
    QTest::newRow("no following word") << QStringLiteral("3 slides left") << QString() << none;
    QTest::newRow("to is part of a word")
        << QStringLiteral("3 slides towards end") << QString() << none;
    // A number that doesn't fit makes the cue an ordinary one; it is neither cut off nor wrapped
    // round.
    QTest::newRow("too large for 64 bits")
        << QStringLiteral("99999999999999999999 slides to") << QString() << none;
}

void TestCueRowMatcher::slidesAheadCount()
{
    QFETCH(QString, text);
    QFETCH(QString, timer);
    QFETCH(std::optional<qint64>, expected);
    // The leading :: is needed because the test slot of the same name hides the free function
    // inside this class.
    QCOMPARE(::slidesAheadCount(cue(text, timer)), expected);
}

void TestCueRowMatcher::rowTextAndCueTexts()
{
    CDDItem item = row(3, Kind::slide, QStringLiteral("Intro"));
    item.detail = QStringLiteral("Welcome");
    item.speaker = QStringLiteral("Dana");
    item.slideText = QStringLiteral("Title");
    item.listenFor = QStringLiteral("good evening");
    item.screen = QStringLiteral("Wide");
    item.notes = {{QStringLiteral("Cam"), QStringLiteral("tight")},
                  {QStringLiteral("LX"), QStringLiteral("warm")}};
    // Fields are joined by single spaces in a fixed order. Of the notes only the text takes part,
    // so labels such as Cam or LX can't match a cue.
    QCOMPARE(cueMatchText(item),
             QStringLiteral("Intro Welcome Dana Title good evening Wide tight warm"));

    const QList<Cue> cues {cue(QStringLiteral("Go lights"), QStringLiteral("0:30")),
                           cue(QStringLiteral("2 slides to demo"))};
    // The second argument holds each cue's slide count. A cue with a count gets an empty text, so
    // its words can't pull the alignment to a row; it is placed by counting instead. The first
    // text starts with a space because the cue's first value is empty.
    QCOMPARE(cueMatchTexts(cues, {std::nullopt, 2}),
             (QStringList {QStringLiteral(" Go lights 0:30"), QString()}));
}

// Expected values are item ids, one per cue in cue order. The ordinary cues are aligned by their
// words first, and the counted cues are then placed relative to them.
void TestCueRowMatcher::lineup_data()
{
    QTest::addColumn<QStringList>("cueTexts");
    QTest::addColumn<QList<CDDItem>>("items");
    QTest::addColumn<QList<qint64>>("expected"); // item id per cue; empty for the empty map

    QTest::newRow("no cues") << QStringList() << showItems() << QList<qint64>();
    // Sections are left out of the rows, so nothing remains to match and the map is empty.
    QTest::newRow("only sections")
        << QStringList {QStringLiteral("Walk-in")}
        << QList<CDDItem> {row(1, Kind::section, QStringLiteral("Walk-in"))} << QList<qint64>();
    // "remarks" leads the first cue to the back-pocket row 4: such rows can be matched by words
    // even though slide counts skip them.
    QTest::newRow("sections are never matched")
        << QStringList {QStringLiteral("Walk-in remarks"), QStringLiteral("Customer")}
        << showItems() << QList<qint64> {4, 7};
    // Counting back two slide rows from item 7 passes 6 and arrives at 3.
    QTest::newRow("counted cue before the next ordinary cue") << QStringList {
        QStringLiteral("Opening welcome"), QStringLiteral("2 slides before customer"),
        QStringLiteral("Customer story")} << showItems() << QList<qint64> {2, 3, 7};
    // From item 7 the count goes 6, 3, 2. Counting the back-pocket item 4 as well would stop at 3.
    QTest::newRow("three slides before, back-pocket rows not counted")
        << QStringList {QStringLiteral("3 slides to customer"), QStringLiteral("Customer story")}
        << showItems() << QList<qint64> {2, 7};
    QTest::newRow("count of zero: the next ordinary cue's row")
        << QStringList {QStringLiteral("Opening"), QStringLiteral("0 slides to customer"),
                        QStringLiteral("Customer story")}
        << showItems() << QList<qint64> {2, 7, 7};
    QTest::newRow("count too large: first slide row")
        << QStringList {QStringLiteral("9 slides to customer"), QStringLiteral("Customer story")}
        << showItems() << QList<qint64> {2, 7};
    // The count alone would end at item 2, but the cue before is already at 6, and cues may not go
    // back up the rows.
    QTest::newRow("count too large: never before the previous ordinary cue")
        << QStringList {QStringLiteral("Roadmap"), QStringLiteral("9 slides to customer"),
                        QStringLiteral("Customer story")}
        << showItems() << QList<qint64> {6, 6, 7};
    // The only slide row comes after the row of the next ordinary cue, so the result is held at
    // that cue's row.
    QTest::newRow("never after the next ordinary cue's row")
        << QStringList {QStringLiteral("1 slide to spare"), QStringLiteral("spare")}
        << QList<CDDItem> {row(1, Kind::backpocket, QStringLiteral("Backpocket: spare")),
                           row(2, Kind::slide, QStringLiteral("Closing"))}
        << QList<qint64> {1, 1};
    // With no ordinary cue to count back from, the cue keeps the row the alignment gave its empty
    // text, the one of the cue before.
    QTest::newRow("no ordinary cue after: the alignment's row")
        << QStringList {QStringLiteral("Roadmap"), QStringLiteral("2 slides to the end")}
        << showItems() << QList<qint64> {6, 6};
    // Both counts start from the same ordinary cue, item 7, and not from each other: two back is
    // 3, one back is 6.
    QTest::newRow("several counted cues in a row")
        << QStringList {QStringLiteral("Opening"), QStringLiteral("2 slides to customer"),
                        QStringLiteral("1 slide to customer"), QStringLiteral("Customer story")}
        << showItems() << QList<qint64> {2, 3, 6, 7};
    QTest::newRow("no slide rows: the next ordinary cue's row")
        << QStringList {QStringLiteral("2 slides to spare"), QStringLiteral("spare")}
        << QList<CDDItem> {row(1, Kind::backpocket, QStringLiteral("Backpocket: opener")),
                           row(2, Kind::backpocket, QStringLiteral("Backpocket: spare"))}
        << QList<qint64> {2, 2};
}

void TestCueRowMatcher::lineup()
{
    QFETCH(QStringList, cueTexts);
    QFETCH(QList<CDDItem>, items);
    QFETCH(QList<qint64>, expected);
    QList<Cue> cues;
    for (const QString &text : cueTexts)
        cues.append(cue(text));
    // Turns the list into the map that matchCuesToRows returns, keyed by cue index; an empty list
    // stands for the empty map.
    QMap<int, qint64> map;
    for (qsizetype k = 0; k < expected.size(); ++k)
        map.insert(int(k), expected.at(k));
    QCOMPARE(matchCuesToRows(cues, items), map);
}

// 4,000 × 4,000 is exactly 16 million and still allowed, and one more cue or row is too many. The
// last pair makes 2.4 billion cells, more than a signed 32-bit integer can hold, so the product
// must be computed in a wider type.
void TestCueRowMatcher::sizeBound_data()
{
    QTest::addColumn<int>("cueCount");
    QTest::addColumn<int>("rowCount"); // slide rows, each after a section
    QTest::addColumn<bool>("aligns");
    QTest::newRow("4,000 cues × 4,000 rows") << 4000 << 4000 << true;
    QTest::newRow("4,001 cues × 4,000 rows") << 4001 << 4000 << false;
    QTest::newRow("4,000 cues × 4,001 rows") << 4000 << 4001 << false;
    QTest::newRow("30,000 cues × 80,000 rows") << 30000 << 80000 << false;
}

// The alignment's table grows with cues × rows; past 16 million cells nothing is matched, so a
// huge CDD against a huge stack can neither exhaust memory nor hold the window.
void TestCueRowMatcher::sizeBound()
{
    QFETCH(int, cueCount);
    QFETCH(int, rowCount);
    QFETCH(bool, aligns);
    QList<CDDItem> items;
    // The lists are built ahead of the measured call, so their own memory doesn't count as part of
    // the rise.
    items.reserve(2 * rowCount);
    for (int j = 0; j < rowCount; ++j) {
        // Sections are no rows to align with.
        items.append(row(2 * j + 1, Kind::section, QStringLiteral("Part")));
        // Slide j gets the even id 2j + 2 and a title word of its own, so only one row fits each
        // cue. If the sections counted as rows, the first case would have 8,000 of them and be
        // refused.
        items.append(row(2 * j + 2, Kind::slide, QStringLiteral("moment%1").arg(j)));
    }
    QList<Cue> cues;
    cues.reserve(cueCount);
    // The remainder keeps the words within the existing rows when there are more cues than rows:
    // with 4,000 rows, cue 4,000 is "moment0" again.
    for (int k = 0; k < cueCount; ++k)
        cues.append(cue(QStringLiteral("moment%1").arg(k % rowCount)));

    QMap<int, qint64> matched;
    // Capturing starts just before the matching and ends before the first check, so it holds only
    // what the matching prints.
    StdoutCapture output;
    const qint64 rise = PeakMemory::riseMB([&] { matched = matchCuesToRows(cues, items); });
    const QStringList lines = output.finish();
    // At 16 million cells this leaves about 16 bytes per cell for everything the matching
    // allocates, so a change to the table's cell type can break it.
    QVERIFY2(rise < 256, qPrintable(QStringLiteral("peak rose by %1 MB").arg(rise)));
    // A refused size gives an empty map and exactly one printed line with both counts, where rows
    // means slide rows without the sections.
    if (!aligns) {
        QCOMPARE(matched, (QMap<int, qint64>()));
        QCOMPARE(lines,
                 QStringList {QStringLiteral("CDD matching skipped: %1 cues × %2 rows is "
                                             "too large to align")
                                  .arg(cueCount)
                                  .arg(rowCount)});
        return;
    }
    // Within the limit nothing is printed.
    QCOMPARE(lines, QStringList());
    QCOMPARE(matched.size(), cueCount);
    // Cue k belongs to slide k, so cue 3 must map to id 8.
    for (int k = 0; k < cueCount; ++k)
        QCOMPARE(matched.value(k), qint64(2 * k + 2));
}

QTEST_GUILESS_MAIN(TestCueRowMatcher)
#include "tst_CueRowMatcher.moc"
