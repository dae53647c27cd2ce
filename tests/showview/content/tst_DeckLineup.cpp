/*
 * Checks in memory how slides are assigned to rows, both in a stored DeckLineup and in a
 * DeckImport that still holds proposals. The lineup tests share sixSlides() and items(): the first
 * maps row keys to slide numbers, the second supplies the rows whose titles give those keys.
 * Further tests cover the text forms of the enums, the JSON round trip, and the key path reported
 * for each kind of malformed value.
 */
#include "showview/content/DeckImport.h"
#include "showview/content/DeckLineup.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using DeckMatcher::Slate;
using Slides = QList<qint64>;

class TestDeckLineup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rowKeysCountRepeatedTitles();
    void extraSlidesFollowTheirRow();
    void unusedSlidesLeaveOutSpeakerAndDemoSlates();
    void noSlidesWithoutACount();
    void textForms();
    void roundTrips();
    void slatesLeftOutWhenAbsent();
    void strictReading_data();
    void strictReading();
    void importSlides();
    void slideAfterRowAbove_data();
    void slideAfterRowAbove();
};

namespace {

// Rows use slides 2, 3 and 6, which leaves 1, 4 and 5 free; 4 is a speaker slate and 5 a film
// slate. Most expected lists below follow from these numbers, so a change here changes them too.
DeckLineup sixSlides()
{
    DeckLineup lineup;
    lineup.deckName = QStringLiteral("Keynote v7");
    // The extra 500 ms show whether fractions of a second survive being stored.
    lineup.imported = QDateTime::fromMSecsSinceEpoch(1780000000500, QTimeZone::utc());
    lineup.slideCount = 6;
    lineup.rows = {{QStringLiteral("intro#0"), 2},
                   {QStringLiteral("agenda#0"), 3},
                   {QStringLiteral("intro#1"), 6}};
    lineup.slates = QMap<qint64, Slate> {{4, Slate::speaker}, {5, Slate::film}};
    return lineup;
}

CDDItem item(qint64 id, CDDItem::Kind kind, const QString &title)
{
    CDDItem made;
    made.id = id;
    made.kind = kind;
    made.title = title;
    return made;
}

// The spaces around "Agenda" and the second "Intro" are deliberate: keys are built from trimmed
// titles, and a repeated title needs a number to stay unique.
QList<CDDItem> items()
{
    return {item(2, CDDItem::Kind::slide, QStringLiteral("Intro")),
            item(5, CDDItem::Kind::slide, QStringLiteral(" Agenda ")),
            item(7, CDDItem::Kind::section, QStringLiteral("Part 2")),
            item(8, CDDItem::Kind::slide, QStringLiteral("Intro"))};
}

} // namespace

// A key is the trimmed, lower-case title, then "#" and the number of earlier rows with that title.
// "INTRO\n" therefore becomes intro#2 after two rows named "Intro". The sections 7 and 10 get no
// key.
void TestDeckLineup::rowKeysCountRepeatedTitles()
{
    QList<CDDItem> withPocket = items();
    withPocket.append(item(9, CDDItem::Kind::backpocket, QStringLiteral("INTRO\n")));
    withPocket.append(item(10, CDDItem::Kind::section, QStringLiteral("Intro")));
    const QHash<qint64, QString> expected {{2, QStringLiteral("intro#0")},
                                           {5, QStringLiteral("agenda#0")},
                                           {8, QStringLiteral("intro#1")},
                                           {9, QStringLiteral("intro#2")}};
    QCOMPARE(deckRowKeys(withPocket), expected);
}

void TestDeckLineup::extraSlidesFollowTheirRow()
{
    // The keys are row ids and the values slide numbers. Slide 1 comes before any row's slide and
    // goes under -1. Slide 5 follows slide 3, which belongs to the Agenda row with id 5. Slide 4
    // is a speaker slate and is left out.
    const QMap<qint64, Slides> expected {{-1, Slides {1}}, {5, Slides {5}}};
    QCOMPARE(sixSlides().extraSlidesByRow(items()), expected);
    // Two rows on one slide: the earlier row takes the slides after it.
    DeckLineup shared = sixSlides();
    // Now ids 5 and 8 both show slide 3, and slide 6 is free. Without slates slide 4 counts again,
    // so id 5 receives 4, 5 and 6 and id 8 receives nothing.
    shared.rows[QStringLiteral("intro#1")] = 3;
    shared.slates.reset();
    const QMap<qint64, Slides> sharedExpected {{-1, Slides {1}}, {5, Slides {4, 5, 6}}};
    QCOMPARE(shared.extraSlidesByRow(items()), sharedExpected);
}

void TestDeckLineup::unusedSlidesLeaveOutSpeakerAndDemoSlates()
{
    // Of the free slides 1, 4 and 5, only the speaker slate 4 drops out; the film slate 5 stays
    // listed.
    QCOMPARE(sixSlides().unusedSlides(), (Slides {1, 5}));
    DeckLineup demo = sixSlides();
    demo.slates->insert(1, Slate::demo);
    QCOMPARE(demo.unusedSlides(), Slides {5});
    // Without slates every slide that no row uses is listed.
    DeckLineup plain = sixSlides();
    plain.slates.reset();
    QCOMPARE(plain.unusedSlides(), (Slides {1, 4, 5}));
}

// The rows still name slides 2, 3 and 6 here, but a count of zero or below must give an empty
// list.
void TestDeckLineup::noSlidesWithoutACount()
{
    DeckLineup lineup = sixSlides();
    lineup.slideCount = 0;
    QVERIFY(lineup.unusedSlides().isEmpty());
    lineup.slideCount = -3;
    QVERIFY(lineup.unusedSlides().isEmpty());
}

void TestDeckLineup::textForms()
{
    using DeckMatcher::Confidence;
    // The two lists are matched by position, so a new value has to go to the same place in both.
    const QList<Confidence> all {Confidence::same,  Confidence::changed, Confidence::moved,
                                 Confidence::named, Confidence::none,    Confidence::chosen};
    const QStringList texts {"same", "changed", "moved", "named", "none", "chosen"};
    for (qsizetype i = 0; i < all.size(); ++i) {
        QCOMPARE(DeckMatcher::text(all.at(i)), texts.at(i));
        QCOMPARE(DeckMatcher::confidenceFromText(texts.at(i)), all.at(i));
    }
    QCOMPARE(DeckMatcher::slateFromText(QStringLiteral("film")), Slate::film);
    // Reading the texts is case-sensitive.
    QVERIFY(!DeckMatcher::slateFromText(QStringLiteral("Film")));
    QVERIFY(!DeckMatcher::confidenceFromText(QStringLiteral("slide")));
}

void TestDeckLineup::roundTrips()
{
    const DeckLineup lineup = sixSlides();
    const auto bytes = lineup.encode();
    QVERIFY(bytes);
    QVERIFY(!bytes->contains('\n'));
    const QJsonObject object = QJsonDocument::fromJson(bytes.value()).object();
    // The date is stored in seconds, counted from a point 978307200 seconds after the Unix epoch,
    // so the value is 801692800.5. A double holds that half exactly, which makes the comparison
    // reliable.
    QCOMPARE(object.value(QStringLiteral("imported")).toDouble(), 1780000000.5 - 978307200.0);
    // JSON object keys are strings, so slide number 4 is stored as "4" and has to be parsed back.
    QCOMPARE(object.value(QStringLiteral("slates")).toObject().value(QStringLiteral("4")),
             QJsonValue(QStringLiteral("speaker")));
    const auto read = DeckLineup::decode(bytes.value());
    QVERIFY(read);
    QCOMPARE(read.value(), lineup);
}

// Absent slates must stay absent: the key is not written, and reading gives an empty optional
// rather than an empty map.
void TestDeckLineup::slatesLeftOutWhenAbsent()
{
    DeckLineup lineup = sixSlides();
    lineup.slates.reset();
    const QJsonObject object = lineup.toJson();
    QVERIFY(!object.contains(QStringLiteral("slates")));
    const auto read = DeckLineup::fromJson(object);
    QVERIFY(read);
    QVERIFY(!read->slates);
    QCOMPARE(read.value(), lineup);
}

void TestDeckLineup::strictReading_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value"); // Undefined removes the key
    QTest::addColumn<QString>("keyPath");
    // Undefined serves as the marker because a default QJsonValue is null, which is a value a key
    // can really hold.
    const QJsonValue remove(QJsonValue::Undefined);
    QTest::newRow("no deck name") << "deckName" << remove << "deckName";
    QTest::newRow("no date") << "imported" << remove << "imported";
    QTest::newRow("no count") << "slideCount" << remove << "slideCount";
    QTest::newRow("no rows") << "rows" << remove << "rows";
    QTest::newRow("count as text")
        << "slideCount" << QJsonValue(QStringLiteral("6")) << "slideCount";
    // JSON numbers are read as doubles, so a count has to be checked for being whole. The next
    // case is whole but out of range.
    QTest::newRow("fractional count") << "slideCount" << QJsonValue(6.5) << "slideCount";
    QTest::newRow("count beyond any deck") << "slideCount" << QJsonValue(1e12) << "slideCount";
    // For a bad entry inside an object, the path names the entry too, not just the outer key.
    QTest::newRow("slide as text")
        << "rows" << QJsonValue(QJsonObject {{"intro#0", "2"}}) << "rows.intro#0";
    QTest::newRow("slate slide") << "slates" << QJsonValue(QJsonObject {{"4", "slide"}})
                                 << "slates.4";
    QTest::newRow("slate key not a number")
        << "slates" << QJsonValue(QJsonObject {{"four", "film"}}) << "slates.four";
    QTest::newRow("slates as list") << "slates" << QJsonValue(QJsonArray {"film"}) << "slates";
}

void TestDeckLineup::strictReading()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QFETCH(QString, keyPath);
    // Each case starts from a valid object and spoils one key, so the reported path can only come
    // from that change.
    QJsonObject object = sixSlides().toJson();
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    const auto read = DeckLineup::fromJson(object);
    QVERIFY(!read);
    QCOMPARE(read.error().keyPath, keyPath);
    // A top-level array and cut-off JSON fail before any key is looked at, so no path is compared.
    QVERIFY(!DeckLineup::decode(QByteArray("[1,2]")));
    QVERIFY(!DeckLineup::decode(QByteArray("{\"deckName\":")));
}

void TestDeckLineup::importSlides()
{
    DeckImport deck;
    deck.slideCount = 7;
    deck.proposals = {{10, 2, DeckMatcher::Confidence::same},
                      {11, std::nullopt, DeckMatcher::Confidence::none},
                      {12, 5, DeckMatcher::Confidence::named}};
    deck.slates = {{3, Slate::speaker}, {4, Slate::film}, {6, Slate::demo}, {5, Slate::demo}};
    // Proposals use slides 2 and 5. The unused list keeps every slate, the extra list drops the
    // speaker slate 3 and the demo slate 6, and those two form the left-out list. Slide 5 is a
    // demo slate as well, but row 12 uses it, so it is in none of the lists.
    QCOMPARE(deck.unusedSlides(), (Slides {1, 3, 4, 6, 7}));
    QCOMPARE(deck.extraSlides(), (Slides {1, 4, 7}));
    QCOMPARE(deck.leftOutSlates(), (Slides {3, 6}));
    deck.slideCount = 0;
    QVERIFY(deck.unusedSlides().isEmpty());
}

void TestDeckLineup::slideAfterRowAbove_data()
{
    QTest::addColumn<qint64>("slideCount");
    QTest::addColumn<qint64>("row");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("row not among the proposals") << qint64(9) << qint64(99) << qint64(1);
    QTest::newRow("first row") << qint64(9) << qint64(10) << qint64(1);
    // Row 12 above has no slide, so the search goes on to row 11 with slide 4 and gives 5.
    QTest::newRow("after the nearest slide above") << qint64(9) << qint64(13) << qint64(5);
    // Row 14 has slide 9, and the 10 that would follow is cut to the slide count of 9.
    QTest::newRow("kept within the deck") << qint64(9) << qint64(15) << qint64(9);
    // The lower bound of 1 wins over the upper bound of 0.
    QTest::newRow("an empty deck still gives 1") << qint64(0) << qint64(11) << qint64(1);
}

void TestDeckLineup::slideAfterRowAbove()
{
    QFETCH(qint64, slideCount);
    QFETCH(qint64, row);
    QFETCH(qint64, expected);
    DeckImport deck;
    deck.slideCount = slideCount;
    deck.proposals = {{10, std::nullopt, DeckMatcher::Confidence::none},
                      {11, 4, DeckMatcher::Confidence::same},
                      {12, std::nullopt, DeckMatcher::Confidence::none},
                      {13, std::nullopt, DeckMatcher::Confidence::none},
                      {14, 9, DeckMatcher::Confidence::moved},
                      {15, std::nullopt, DeckMatcher::Confidence::none}};
    QCOMPARE(deck.slideAfterRowAbove(row), expected);
}

QTEST_GUILESS_MAIN(TestDeckLineup)
#include "tst_DeckLineup.moc"
