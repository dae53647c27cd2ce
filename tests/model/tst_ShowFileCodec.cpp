/*
 * Checks how a show document is read from JSON and written back: the default document, a full
 * fixture, fallbacks, error paths and numbers that JSON cannot hold. Most table tests change one
 * element of the fixture through editedFixture and hand the result to ShowFileCodec::decode, so a
 * row shows the effect of a single change. Optional keys read as absent, faults inside the
 * countdown playlist are repaired or replaced by a default, and faults elsewhere fail with the
 * path of the offending key. The fixture is loaded again for each use, so no test sees another's
 * edits.
 */
#include "model/SavedData.h"
#include "model/ShowFileCodec.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The directory macro has to expand to a string literal, because it is joined to the rest of the
// path at compile time. Contents that do not parse would come back as an empty object, not as an
// error.
QJsonObject fixture()
{
    QFile file(QStringLiteral(BREVANT_TEST_DATA "/model/full-show.cuestack"));
    // Ends the whole test program, since nearly every test depends on this data.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture full-show.cuestack");
    return QJsonDocument::fromJson(file.readAll()).object();
}

// QJsonDocument parses an object or a list at the top level, so the text is wrapped in a list and
// its first element taken. That lets a row give a bare value such as null, 42 or "x".
QJsonValue parseValue(const QByteArray &text)
{
    return QJsonDocument::fromJson("[" + text + "]").array().at(0);
}

// The value with the element at path ("cueStacks/0/cues/1/id") removed, or replaced when a
// replacement is given.
QJsonValue edited(const QJsonValue &node, QStringList path, const std::optional<QJsonValue> &to)
{
    // Each call takes one step off its own copy of the path and recurses with the rest. The path
    // must hold at least one step, as takeFirst needs an element.
    const QString head = path.takeFirst();
    if (node.isArray()) {
        QJsonArray array = node.toArray();
        // The node decides what a step means: "1" is an index in a list but a key in an object, as
        // in "pdfNotes/deck.pdf/1". Removing an element moves the later ones down by one.
        const int index = head.toInt();
        if (path.isEmpty()) {
            if (to)
                array[index] = *to;
            else
                array.removeAt(index);
        } else {
            // JSON values are copied, not referenced, so the edited child must be stored back at
            // every level or the change would be lost.
            array[index] = edited(array.at(index), path, to);
        }
        return array;
    }
    // A value that is not an object turns into an empty one here. Assigning to a key that is not
    // there adds it, which is how rows introduce unknown keys or extra note pages.
    QJsonObject object = node.toObject();
    if (path.isEmpty()) {
        if (to)
            object[head] = *to;
        else
            object.remove(head);
    } else {
        object[head] = edited(object.value(head), path, to);
    }
    return object;
}

// A table row's edit: "remove" or a JSON value to put in place.
QJsonObject editedFixture(const QString &path, const QByteArray &replacement)
{
    // The bare word remove is not valid JSON, so it cannot be confused with a replacement; the
    // JSON text "remove" would still need its quotes.
    const std::optional<QJsonValue> to = replacement == "remove"
        ? std::nullopt
        : std::optional<QJsonValue>(parseValue(replacement));
    // The path is split at every slash, so a key that itself contains a slash cannot be addressed.
    return edited(fixture(), path.split(QLatin1Char('/')), to).toObject();
}

// A failed decode does not end the test: the reason is logged and a default SavedData is returned,
// so the caller's own comparisons have to notice the lost content. QVERIFY does not fit here,
// because on failure it returns without a value.
SavedData decodeOrFail(const QJsonObject &object)
{
    const auto result = ShowFileCodec::decode(object);
    if (!result)
        qWarning() << result.error().description();
    return result ? result.value() : SavedData();
}

// Reduces a playlist to its times in order, so that one list comparison shows which entries were
// kept and where.
QStringList timeStrings(const CountdownPlaylist &playlist)
{
    QStringList times;
    for (const PlaylistEntry &entry : playlist.entries)
        times.append(entry.timeString);
    return times;
}

// The pattern is not anchored, so it finds an identifier anywhere in a text. It also matches one
// made of digits alone, so every identifier in the fixture needs at least one letter for the
// upper-case check to hold.
const QRegularExpression &lowerCaseUuid()
{
    static const QRegularExpression pattern(
        QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"));
    return pattern;
}

} // namespace

// Qt Test runs the private slots in the order declared here and uses those ending in _data only to
// feed their partners. There is no init or cleanup slot, so each test builds what it needs.
class TestShowFileCodec : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void defaultDocumentHasTheNewDocumentShape();
    void defaultDocumentRoundTrips();
    void fixtureReadsEveryRecord();
    void roundTripKeepsEverythingButUnknownKeys();
    void showFileIsIndentedWithSortedKeys();
    void optionalKeysFallBack_data();
    void optionalKeysFallBack();
    void playlistReading_data();
    void playlistReading();
    void failuresNameTheKeyPath_data();
    void failuresNameTheKeyPath();
    void unreadableBytesFail_data();
    void unreadableBytesFail();
    void nonFiniteNumbersFailWriting();
    void datesCountFromTheReferenceDate();
};

void TestShowFileCodec::defaultDocumentHasTheNewDocumentShape()
{
    const QList<HighlightColorSetting> rules = HighlightColorSetting::defaultRules();
    const auto json = ShowFileCodec::toJson(SavedData::defaultDocument(rules));
    QVERIFY(json);
    const QJsonObject object = json.value();
    // QJsonObject returns its keys sorted, so the expected list is alphabetical. Comparing the
    // full list also shows that nothing else was written.
    QCOMPARE(object.keys(),
             (QStringList {"countdownPlaylist", "cueStacks", "highlightColors", "pdfNotes"}));
    QCOMPARE(object.value("pdfNotes"), QJsonValue(QJsonObject()));
    QCOMPARE(object.value("highlightColors").toArray().size(), 2);

    const QJsonArray stacks = object.value("cueStacks").toArray();
    QCOMPARE(stacks.size(), 1);
    const QJsonObject stack = stacks.at(0).toObject();
    // A new stack has exactly these four keys: the optional plan, history, links and jump names
    // are left out.
    QCOMPARE(stack.keys(), (QStringList {"columns", "cues", "id", "name"}));
    QCOMPARE(stack.value("name").toString(), QStringLiteral("Cue Stack 1"));
    QCOMPARE(stack.value("cues").toArray().size(), 0);
    const QList<std::pair<QString, double>> expected
        = {{"#", 60},      {"Description", 300}, {"Preset", 100},
           {"Video", 100}, {"LX", 100},          {"Audio", 100}};
    const QJsonArray columns = stack.value("columns").toArray();
    QCOMPARE(columns.size(), expected.size());
    // The set swallows repeats. One stack identifier and six column identifiers must leave seven
    // members, so a smaller count means that two were equal.
    QSet<QString> ids {stack.value("id").toString()};
    for (int i = 0; i < columns.size(); ++i) {
        const QJsonObject column = columns.at(i).toObject();
        QCOMPARE(column.value("name").toString(), expected.at(i).first);
        QCOMPARE(column.value("width").toDouble(), expected.at(i).second);
        ids.insert(column.value("id").toString());
    }
    QCOMPARE(ids.size(), 7); // every id new

    const QJsonObject playlist = object.value("countdownPlaylist").toObject();
    QCOMPARE(playlist.keys(),
             (QStringList {"currentIndex", "entries", "isActive", "loopPlaylist"}));
    // Comparing whole JSON values checks type and presence too. With toBool, a missing
    // loopPlaylist would read as false and pass unnoticed.
    QCOMPARE(playlist.value("currentIndex"), QJsonValue(0));
    QCOMPARE(playlist.value("isActive"), QJsonValue(true));
    QCOMPARE(playlist.value("loopPlaylist"), QJsonValue(false));
    const QJsonArray entries = playlist.value("entries").toArray();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.at(0).toObject().value("timeString").toString(), QStringLiteral("10:00:00"));
    QCOMPARE(entries.at(0).toObject().value("label").toString(), QStringLiteral("Keynote Start"));
}

void TestShowFileCodec::defaultDocumentRoundTrips()
{
    const SavedData document = SavedData::defaultDocument(HighlightColorSetting::defaultRules());
    // Goes through bytes, not a QJsonObject, so that text output and parsing are part of the round
    // trip.
    const auto bytes = ShowFileCodec::encodeShowFile(document);
    QVERIFY(bytes);
    const auto read = ShowFileCodec::decode(bytes.value());
    // The message may be evaluated even when the check passes, so it asks for the error only after
    // a failed read.
    QVERIFY2(read, qPrintable(read ? QString() : read.error().description()));
    QCOMPARE(read->cueStacks, document.cueStacks);
    QCOMPARE(read->highlightColors, document.highlightColors);
    QCOMPARE(read->pdfNotes, document.pdfNotes);
    QCOMPARE(read->countdownPlaylist, document.countdownPlaylist);
}

void TestShowFileCodec::fixtureReadsEveryRecord()
{
    const auto read = ShowFileCodec::decode(fixture());
    QVERIFY2(read, qPrintable(read ? QString() : read.error().description()));
    const SavedData &document = read.value();
    QCOMPARE(document.cueStacks.size(), 2);

    const CueStack &main = document.cueStacks.at(0);
    QCOMPARE(main.columns.at(1).width, 312.5);
    QCOMPARE(main.cues.at(1).isStruckThrough, true);
    // The optional parts must be shown to be present before they are dereferenced below.
    QVERIFY(main.sourcePlan);
    QCOMPARE(main.sourcePlan->cues.size(), 2);
    // The flag has three states: false in the first plan cue is a stored value, while the last has
    // none at all. The two must not be merged.
    QCOMPARE(main.sourcePlan->cues.first().struck, std::optional<bool>(false));
    QCOMPARE(main.sourcePlan->cues.last().struck, std::nullopt);
    // 757382400 is 8766 days of 86400 seconds; the extra quarter shows that fractions of a second
    // survive reading.
    QCOMPARE(ShowFileCodec::secondsSinceReferenceDate(main.sourcePlan->updated), 757382400.25);
    QCOMPARE(main.updateHistory->size(), 1);
    QCOMPARE(main.linkedDocuments->at(0).seenFingerprints.value("Day 1"), QStringLiteral("abc"));
    QCOMPARE(main.jumpNames->value("CE000000-0000-4000-8000-000000000002"),
             QStringLiteral("First demo"));

    // Lower-case identifiers read as the same UUIDs.
    const CueStack &rehearsal = document.cueStacks.at(1);
    QCOMPARE(rehearsal.id,
             QUuid::fromString(QStringLiteral("A1B2C3D4-E5F6-4711-8899-AABBCCDDEE02")));
    // uuidText writes upper case without braces, whereas QUuid's own toString gives lower case
    // with braces.
    QCOMPARE(uuidText(rehearsal.cues.at(0).id),
             QStringLiteral("CE000000-0000-4000-8000-0000000000FF"));

    // Page numbers are object keys in JSON, hence text, and are turned into 64-bit integers.
    // Negative ones such as "-3" are accepted.
    QCOMPARE(document.pdfNotes.value("deck.pdf"),
             (QMap<qint64, QString> {{1, "Intro"}, {12, "Demo"}, {-3, "Hidden"}}));
    QCOMPARE(document.highlightColors.at(0).color, QColor::fromRgb(0, 0x7A, 0xFF));
    QCOMPARE(timeStrings(document.countdownPlaylist),
             (QStringList {"09:30:00", "11:15:00", "14:00:00"}));
    QCOMPARE(document.countdownPlaylist.currentIndex, std::optional<qint64>(1));
    QVERIFY(document.countdownPlaylist.loopPlaylist);
    // Reading sets the flag to true whatever is stored.
    QVERIFY(document.countdownPlaylist.isActive); // the file says false
}

void TestShowFileCodec::roundTripKeepsEverythingButUnknownKeys()
{
    const SavedData first = decodeOrFail(fixture());
    const auto bytes = ShowFileCodec::encodeShowFile(first);
    QVERIFY(bytes);
    const QString text = QString::fromUtf8(bytes.value());
    QVERIFY(!text.contains(QStringLiteral("futureField")));
    // This needs a check of its own, because the comparison below converts both sides to upper
    // case and would hide a wrong case.
    QVERIFY2(!lowerCaseUuid().match(text).hasMatch(), "identifiers are written in upper case");

    const QJsonObject written = QJsonDocument::fromJson(bytes.value()).object();
    // The expected document is the raw fixture with just the permitted differences applied, so any
    // other change made by reading or writing shows up.
    QJsonObject expected = fixture();
    QJsonArray stacks = expected.value("cueStacks").toArray();
    QJsonObject main = stacks.at(0).toObject();
    main.remove("futureField");
    // The stack and the list are copies, so both have to be put back into their parents for the
    // removal to count.
    stacks[0] = main;
    expected["cueStacks"] = stacks;
    expected["countdownPlaylist"]
        = edited(expected.value("countdownPlaylist"), {"isActive"}, QJsonValue(true));
    // Apart from the dropped key, the forced flag and the identifiers' case, nothing changed:
    // the empty history, links and jump names of the second stack stay present and empty.
    const QByteArray expectedText
        = QJsonDocument(expected).toJson(QJsonDocument::Compact).toUpper();
    // Qt writes object keys in sorted order, so two equal documents give equal compact text and
    // can be compared as bytes.
    QCOMPARE(QJsonDocument(written).toJson(QJsonDocument::Compact).toUpper(), expectedText);

    // Reading the written document once more also proves that the models are equal, including
    // identifiers, whose case the text comparison ignored.
    const SavedData second = decodeOrFail(written);
    QCOMPARE(second.cueStacks, first.cueStacks);
    QCOMPARE(second.highlightColors, first.highlightColors);
    QCOMPARE(second.pdfNotes, first.pdfNotes);
    QCOMPARE(second.countdownPlaylist, first.countdownPlaylist);
}

void TestShowFileCodec::showFileIsIndentedWithSortedKeys()
{
    const auto bytes = ShowFileCodec::encodeShowFile(decodeOrFail(fixture()));
    QVERIFY(bytes);
    const QByteArray &text = bytes.value();
    // Top-level keys are indented by four spaces, which is Qt's indented layout.
    QVERIFY(text.contains("\n    \"countdownPlaylist\": {"));
    const qsizetype playlist = text.indexOf("\"countdownPlaylist\"");
    const qsizetype stacks = text.indexOf("\"cueStacks\"");
    const qsizetype rules = text.indexOf("\"highlightColors\"");
    const qsizetype notes = text.indexOf("\"pdfNotes\"");
    // indexOf gives -1 for a missing key, which would break this chain for each of the last three;
    // the playlist key was already found above.
    QVERIFY(playlist < stacks && stacks < rules && rules < notes);

    const auto compact = ShowFileCodec::encodeCompact(decodeOrFail(fixture()));
    QVERIFY(compact);
    // A line break inside a string is escaped in JSON, so a raw one could only come from the
    // layout.
    QVERIFY(!compact.value().contains('\n'));
}

void TestShowFileCodec::optionalKeysFallBack_data()
{
    QTest::addColumn<QString>("path");
    // The replacements are wrapped in QByteArray in each row because a bare literal would be taken
    // as a QString and not fit the column.
    QTest::addColumn<QByteArray>("replacement");
    // Tells the test what to look at. For the four stack keys it is the JSON key itself, which the
    // test uses again to search the written stack.
    QTest::addColumn<QString>("check");

    QTest::newRow("pdfNotes missing") << "pdfNotes" << QByteArray("remove") << "emptyNotes";
    QTest::newRow("pdfNotes null") << "pdfNotes" << QByteArray("null") << "emptyNotes";
    // Missing and null must have the same effect, so each key gets a row for both. addRow formats
    // the row name, which newRow does not.
    for (const char *key : {"sourcePlan", "updateHistory", "linkedDocuments", "jumpNames"}) {
        QTest::addRow("stack %s missing", key)
            << QStringLiteral("cueStacks/0/%1").arg(key) << QByteArray("remove") << key;
        QTest::addRow("stack %s null", key)
            << QStringLiteral("cueStacks/0/%1").arg(key) << QByteArray("null") << key;
    }
    QTest::newRow("snapshot sourcePlan null")
        << "cueStacks/0/updateHistory/0/sourcePlan" << QByteArray("null") << "snapshotPlan";
    // The plan's cues are an object keyed by identifier, not a list, so this step of the path is a
    // UUID and not an index.
    QTest::newRow("plan cue struck null")
        << "cueStacks/0/sourcePlan/cues/CE000000-0000-4000-8000-000000000001/struck"
        << QByteArray("null") << "struck";
    // "nothing" selects no branch in the test: the row passes if reading succeeds and the unknown
    // key is gone after writing.
    QTest::newRow("unknown top-level key")
        << "editionMarker" << QByteArray("{\"v\": 9}") << "nothing";
}

void TestShowFileCodec::optionalKeysFallBack()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, replacement);
    QFETCH(QString, check);

    const auto read = ShowFileCodec::decode(editedFixture(path, replacement));
    QVERIFY2(read, qPrintable(read ? QString() : read.error().description()));
    const CueStack &stack = read->cueStacks.at(0);
    if (check == "emptyNotes")
        QVERIFY(read->pdfNotes.isEmpty());
    else if (check == "sourcePlan")
        QVERIFY(!stack.sourcePlan);
    else if (check == "updateHistory")
        QVERIFY(!stack.updateHistory);
    else if (check == "linkedDocuments")
        QVERIFY(!stack.linkedDocuments);
    else if (check == "jumpNames")
        QVERIFY(!stack.jumpNames);
    else if (check == "snapshotPlan")
        QVERIFY(!stack.updateHistory->at(0).sourcePlan);
    else if (check == "struck")
        QVERIFY(!stack.sourcePlan->cues.first().struck);

    // Absent fields are left out when written, never written as null; the notes map always is.
    const auto bytes = ShowFileCodec::encodeShowFile(read.value());
    QVERIFY(bytes);
    // Searches the entire output, so no text in the fixture may contain the word null.
    QVERIFY(!bytes.value().contains("null"));
    QVERIFY(!bytes.value().contains("editionMarker"));
    const QJsonObject written = QJsonDocument::fromJson(bytes.value()).object();
    QVERIFY(written.value("pdfNotes").isObject());
    // The four excluded values are not stack keys. With "snapshotPlan", for instance, the stack
    // still has its own plan and only the snapshot has lost one. For the rest, the key must be
    // gone from the stack.
    if (check != "emptyNotes" && check != "nothing" && check != "snapshotPlan" && check != "struck")
        QVERIFY(!written.value("cueStacks").toArray().at(0).toObject().contains(check));
}

void TestShowFileCodec::playlistReading_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<QStringList>("times");
    QTest::addColumn<int>("currentIndex"); // -100: absent
    QTest::addColumn<bool>("loop");

    // These are the fixture's three times, expected when no entry is lost. The list below is the
    // single entry of the default playlist, which stands in when no entry can be read.
    const QStringList all {"09:30:00", "11:15:00", "14:00:00"};
    const QStringList fallback {"10:00:00"};
    const QString p = QStringLiteral("countdownPlaylist");

    QTest::newRow("as written, isActive false")
        << p + "/isActive" << QByteArray("false") << all << 1 << true;
    QTest::newRow("isActive missing")
        << p + "/isActive" << QByteArray("remove") << all << 1 << true;
    QTest::newRow("isActive null") << p + "/isActive" << QByteArray("null") << all << 1 << true;
    QTest::newRow("loopPlaylist missing")
        << p + "/loopPlaylist" << QByteArray("remove") << all << 1 << false;
    QTest::newRow("loopPlaylist null")
        << p + "/loopPlaylist" << QByteArray("null") << all << 1 << false;
    // The fixture has true here, so false in this row comes from the fallback. A wrong type is not
    // an error inside the playlist.
    QTest::newRow("loopPlaylist not a flag")
        << p + "/loopPlaylist" << QByteArray("\"yes\"") << all << 1 << false;
    QTest::newRow("currentIndex missing")
        << p + "/currentIndex" << QByteArray("remove") << all << -100 << true;
    QTest::newRow("currentIndex null")
        << p + "/currentIndex" << QByteArray("null") << all << -100 << true;
    // A fraction is not rounded: 1.5 becomes an absent index, neither 1 nor 2. Text such as "2" is
    // not converted either.
    QTest::newRow("currentIndex fraction")
        << p + "/currentIndex" << QByteArray("1.5") << all << -100 << true;
    QTest::newRow("currentIndex text")
        << p + "/currentIndex" << QByteArray("\"2\"") << all << -100 << true;
    // Only the damaged entry goes, and the stored index is not adjusted: it stays 1, and position
    // 1 now holds 14:00:00 where it held 11:15:00 before.
    QTest::newRow("entry without id dropped") << p + "/entries/1/id" << QByteArray("remove")
                                              << QStringList {"09:30:00", "14:00:00"} << 1 << true;
    QTest::newRow("entry with bad id dropped") << p + "/entries/0/id" << QByteArray("\"nope\"")
                                               << QStringList {"11:15:00", "14:00:00"} << 1 << true;
    QTest::newRow("entry without timeString dropped")
        << p + "/entries/2/timeString" << QByteArray("remove")
        << QStringList {"09:30:00", "11:15:00"} << 1 << true;
    QTest::newRow("entry not an object dropped")
        << p + "/entries/0" << QByteArray("42") << QStringList {"11:15:00", "14:00:00"} << 1
        << true;
    // The first entry has no id and the second is null, so both are dropped. With none left the
    // entire playlist is replaced, which is why the index becomes 0 and looping false although the
    // fixture has 1 and true.
    QTest::newRow("no readable entry")
        << p + "/entries" << QByteArray("[{\"timeString\": \"09:00:00\"}, null]") << fallback << 0
        << false;
    QTest::newRow("entries empty") << p + "/entries" << QByteArray("[]") << fallback << 0 << false;
    QTest::newRow("entries missing")
        << p + "/entries" << QByteArray("remove") << fallback << 0 << false;
    QTest::newRow("entries not a list")
        << p + "/entries" << QByteArray("{}") << fallback << 0 << false;
    QTest::newRow("playlist missing") << p << QByteArray("remove") << fallback << 0 << false;
    QTest::newRow("playlist null") << p << QByteArray("null") << fallback << 0 << false;
    QTest::newRow("playlist not an object") << p << QByteArray("[1, 2]") << fallback << 0 << false;
}

void TestShowFileCodec::playlistReading()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, replacement);
    QFETCH(QStringList, times);
    QFETCH(int, currentIndex);
    QFETCH(bool, loop);

    const auto read = ShowFileCodec::decode(editedFixture(path, replacement));
    QVERIFY2(read, qPrintable(read ? QString() : read.error().description()));
    const CountdownPlaylist &playlist = read->countdownPlaylist;
    QCOMPARE(timeStrings(playlist), times);
    // The column is a plain int, so -100 has to be turned back into an empty optional before
    // comparing.
    QCOMPARE(playlist.currentIndex,
             currentIndex == -100 ? std::nullopt : std::optional<qint64>(currentIndex));
    QCOMPARE(playlist.loopPlaylist, loop);
    QVERIFY(playlist.isActive);
    // 10:00:00 occurs only in the fallback rows, so the time list is enough to recognise them and
    // to check the default label too.
    if (times == QStringList {"10:00:00"})
        QCOMPARE(playlist.entries.at(0).label, std::optional<QString>("Keynote Start"));
    // The rest of the document is untouched by anything inside the playlist.
    QCOMPARE(read->cueStacks.size(), 2);

    // An absent index must be left out of the output, while 0 is a real index and has to be
    // written.
    const QJsonObject written = ShowFileCodec::playlistToJson(playlist);
    QCOMPARE(written.contains("currentIndex"), currentIndex != -100);
}

void TestShowFileCodec::failuresNameTheKeyPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<QString>("keyPath");

    // The same place is spelled in two ways: slashes for the edit, dots and brackets for the
    // reported path. For example, "cueStacks/0/name" must be reported as "cueStacks[0].name".
    const QString stack = QStringLiteral("cueStacks/0/");
    const QString stackPath = QStringLiteral("cueStacks[0].");
    // Unlike the notes and the playlist, these two lists are required: missing, null and a wrong
    // type all fail, and the path is the key itself.
    for (const char *key : {"cueStacks", "highlightColors"}) {
        QTest::addRow("%s missing", key) << QString(key) << QByteArray("remove") << QString(key);
        QTest::addRow("%s null", key) << QString(key) << QByteArray("null") << QString(key);
        QTest::addRow("%s not a list", key) << QString(key) << QByteArray("{}") << QString(key);
    }
    for (const char *key : {"id", "name", "cues", "columns"}) {
        QTest::addRow("stack %s missing", key)
            << stack + key << QByteArray("remove") << stackPath + key;
        QTest::addRow("stack %s null", key) << stack + key << QByteArray("null") << stackPath + key;
    }
    // Edits the second cue, so the reported index must be 1; a reader that always named the first
    // element would be caught.
    for (const char *key : {"id", "values", "timerValue", "isStruckThrough"})
        QTest::addRow("cue %s missing", key)
            << stack + "cues/1/" + key << QByteArray("remove") << stackPath + "cues[1]." + key;
    for (const char *key : {"id", "name", "width"})
        QTest::addRow("column %s missing", key) << stack + "columns/0/"
                + key << QByteArray("remove") << stackPath + "columns[0]." + key;
    for (const char *key : {"id", "date", "label", "cues", "columns"})
        QTest::addRow("snapshot %s missing", key) << stack + "updateHistory/0/"
                + key << QByteArray("remove") << stackPath + "updateHistory[0]." + key;
    for (const char *key : {"documents", "cues", "updated"})
        QTest::addRow("source plan %s missing", key) << stack + "sourcePlan/"
                + key << QByteArray("remove") << stackPath + "sourcePlan." + key;
    // Entries of an object are reported by key after a dot, where list elements have a number in
    // brackets.
    for (const char *key : {"cells", "timer"})
        QTest::addRow("plan cue %s missing", key)
            << stack + "sourcePlan/cues/CE000000-0000-4000-8000-000000000002/" + key
            << QByteArray("remove")
            << stackPath + "sourcePlan.cues.CE000000-0000-4000-8000-000000000002." + key;
    for (const char *key : {"id", "fileID", "name", "role", "tabs", "seenFingerprints", "linked"})
        QTest::addRow("linked document %s missing", key) << stack + "linkedDocuments/0/"
                + key << QByteArray("remove") << stackPath + "linkedDocuments[0]." + key;
    for (const char *key : {"id", "keyword", "color"})
        QTest::addRow("highlight rule %s missing", key) << QStringLiteral("highlightColors/0/")
                + key << QByteArray("remove") << QStringLiteral("highlightColors[0].") + key;

    QTest::newRow("stack not an object") << "cueStacks/1" << QByteArray("\"x\"") << "cueStacks[1]";
    QTest::newRow("name a number") << stack + "name" << QByteArray("7") << stackPath + "name";
    QTest::newRow("cue value a number")
        << stack + "cues/0/values/1" << QByteArray("1") << stackPath + "cues[0].values[1]";
    // Null counts as absent only for optional fields. Inside a list of cell texts it is an error,
    // and the path names the exact cell.
    QTest::newRow("cue value null")
        << stack + "cues/0/values/0" << QByteArray("null") << stackPath + "cues[0].values[0]";
    QTest::newRow("struck a text") << stack + "cues/0/isStruckThrough" << QByteArray("\"false\"")
                                   << stackPath + "cues[0].isStruckThrough";
    QTest::newRow("width a text") << stack + "columns/1/width" << QByteArray("\"100\"")
                                  << stackPath + "columns[1].width";
    QTest::newRow("date a text") << stack + "updateHistory/0/date"
                                 << QByteArray("\"2024-01-01T00:00:00Z\"")
                                 << stackPath + "updateHistory[0].date";
    // 1e300 is a valid, finite JSON number, but as milliseconds it is far outside what a 64-bit
    // count can hold, so the date has to be refused and not wrapped.
    QTest::newRow("date beyond any calendar")
        << stack + "linkedDocuments/0/linked" << QByteArray("1e300")
        << stackPath + "linkedDocuments[0].linked";
    // Null is accepted for this flag, but a number is not: 1 does not count as true.
    QTest::newRow("struck a number")
        << stack + "sourcePlan/cues/CE000000-0000-4000-8000-000000000001/struck" << QByteArray("1")
        << stackPath + "sourcePlan.cues.CE000000-0000-4000-8000-000000000001.struck";
    QTest::newRow("jump name a number")
        << stack + "jumpNames/CE000000-0000-4000-8000-000000000002" << QByteArray("3")
        << stackPath + "jumpNames.CE000000-0000-4000-8000-000000000002";
    QTest::newRow("history not a list")
        << stack + "updateHistory" << QByteArray("{}") << stackPath + "updateHistory";
    QTest::newRow("fingerprint a list")
        << stack + "linkedDocuments/0/seenFingerprints/Day 1" << QByteArray("[]")
        << stackPath + "linkedDocuments[0].seenFingerprints.Day 1";
    QTest::newRow("colour a number")
        << "highlightColors/0/color" << QByteArray("255") << "highlightColors[0].color";

    QTest::newRow("UUID not hex") << stack + "id"
                                  << QByteArray("\"G1B2C3D4-E5F6-4711-8899-AABBCCDDEE01\"")
                                  << stackPath + "id";
    // QUuid would parse the form with braces, so the codec has to check the spelling itself. Only
    // the plain form with hyphens is accepted, in either case.
    QTest::newRow("UUID in braces")
        << stack + "cues/0/id" << QByteArray("\"{CE000000-0000-4000-8000-000000000001}\"")
        << stackPath + "cues[0].id";
    QTest::newRow("UUID without hyphens")
        << stack + "columns/0/id" << QByteArray("\"C0000000000040008000000000000001\"")
        << stackPath + "columns[0].id";
    QTest::newRow("UUID a number")
        << "highlightColors/0/id" << QByteArray("12") << "highlightColors[0].id";

    QTest::newRow("notes not an object") << "pdfNotes" << QByteArray("[]") << "pdfNotes";
    QTest::newRow("notes page map not an object")
        << "pdfNotes/deck.pdf" << QByteArray("\"x\"") << "pdfNotes.deck.pdf";
    // The fixture has no page "x", so the edit adds it beside the valid pages. One bad key fails
    // the read of the document and is not skipped.
    QTest::newRow("notes key not an integer")
        << "pdfNotes/deck.pdf/x" << QByteArray("\"n\"") << "pdfNotes.deck.pdf.x";
    // Keys go into the path unescaped, so dots inside "deck.pdf" and "1.5" look like separators.
    // The path is meant for reading and cannot be split back into steps.
    QTest::newRow("notes key a fraction")
        << "pdfNotes/deck.pdf/1.5" << QByteArray("\"n\"") << "pdfNotes.deck.pdf.1.5";
    // QString's number conversion ignores surrounding spaces, so it alone would accept this key as
    // 2.
    QTest::newRow("notes key with spaces")
        << "pdfNotes/deck.pdf/ 2" << QByteArray("\"n\"") << "pdfNotes.deck.pdf. 2";
    // The key has twenty digits, while the largest signed 64-bit value is 9223372036854775807,
    // with nineteen. Overflow has to be reported like any other bad key.
    QTest::newRow("notes key beyond 64 bits")
        << "pdfNotes/deck.pdf/99999999999999999999" << QByteArray("\"n\"")
        << "pdfNotes.deck.pdf.99999999999999999999";
    QTest::newRow("notes value null")
        << "pdfNotes/deck.pdf/1" << QByteArray("null") << "pdfNotes.deck.pdf.1";
}

void TestShowFileCodec::failuresNameTheKeyPath()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, replacement);
    QFETCH(QString, keyPath);

    const auto read = ShowFileCodec::decode(editedFixture(path, replacement));
    // Must come first: the error may be asked for only once the read is known to have failed.
    QVERIFY(!read);
    QCOMPARE(read.error().keyPath, keyPath);
    // The description is what gets shown or logged, so it has to name the place as well.
    QVERIFY(read.error().description().contains(keyPath));
}

void TestShowFileCodec::unreadableBytesFail_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("truncated") << QByteArray("{\"cueStacks\": [");
    // This row and the next are well-formed JSON and fail only because the top level is not an
    // object.
    QTest::newRow("top level a list") << QByteArray("[]");
    QTest::newRow("top level a text") << QByteArray("\"show\"");
}

void TestShowFileCodec::unreadableBytesFail()
{
    QFETCH(QByteArray, bytes);
    const auto read = ShowFileCodec::decode(bytes);
    QVERIFY(!read);
    // No key is to blame when the document as a whole cannot be read, so the path stays empty and
    // the description has to carry the explanation.
    QVERIFY(read.error().keyPath.isEmpty());
    QVERIFY(!read.error().description().isEmpty());
}

void TestShowFileCodec::nonFiniteNumbersFailWriting()
{
    // The unchanged document must be writable first; otherwise the failures below would not prove
    // anything about the altered value.
    SavedData document = SavedData::defaultDocument({});
    QVERIFY(ShowFileCodec::encodeShowFile(document));

    SavedData wideColumn = document;
    // JSON has no infinity or NaN, and Qt would write null in their place, which could not be read
    // back as a width. Writing must therefore fail and name the column, here index 2.
    wideColumn.cueStacks[0].columns[2].width = std::numeric_limits<double>::infinity();
    auto written = ShowFileCodec::encodeShowFile(wideColumn);
    QVERIFY(!written);
    QCOMPARE(written.error().keyPath, QStringLiteral("cueStacks[0].columns[2].width"));

    SavedData notANumber = document;
    notANumber.cueStacks[0].columns[0].width = std::numeric_limits<double>::quiet_NaN();
    // The compact form has to refuse such numbers just as the indented one does.
    QVERIFY(!ShowFileCodec::encodeCompact(notANumber));

    SavedData noDate = document;
    // An invalid QDateTime has no number of seconds to write. The snapshot is the first one in the
    // stack, hence updateHistory[0] in the path.
    noDate.cueStacks[0].recordSnapshot(QStringLiteral("v"), QDateTime());
    written = ShowFileCodec::encodeShowFile(noDate);
    QVERIFY(!written);
    QCOMPARE(written.error().keyPath, QStringLiteral("cueStacks[0].updateHistory[0].date"));

    SavedData noStacks = document;
    noStacks.cueStacks.clear();
    // An empty list of stacks is a valid document; only values that cannot be expressed make
    // writing fail.
    QVERIFY(ShowFileCodec::encodeShowFile(noStacks));
}

void TestShowFileCodec::datesCountFromTheReferenceDate()
{
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    QCOMPARE(ShowFileCodec::secondsSinceReferenceDate(reference), 0.0);
    // Dates before the reference are negative: one day earlier is -86400.
    QCOMPARE(ShowFileCodec::secondsSinceReferenceDate(reference.addSecs(-86400)), -86400.0);
    // The fraction is kept to the millisecond, so 1.5 seconds become 1500 milliseconds.
    QCOMPARE(ShowFileCodec::dateFromReferenceSeconds(1.5), reference.addMSecs(1500));
    // The same instant in another zone is the same date.
    const QDateTime local = reference.addSecs(3600).toTimeZone(QTimeZone("Europe/Berlin"));
    // The clock in that zone shows 02:00, but the count is taken from the instant, so the result
    // is 3600 and not 7200.
    QCOMPARE(ShowFileCodec::secondsSinceReferenceDate(local), 3600.0);
}

// No GUI application is started; the QColor values used above do not need one.
QTEST_GUILESS_MAIN(TestShowFileCodec)
#include "tst_ShowFileCodec.moc"
