/*
 * Checks the JSON file that holds a stack's scripts: writing it, reading it back, and what happens
 * to content that cannot be read. Loading skips a bad script and still returns the others; the
 * next save first keeps the old bytes under a .bad name and then writes the new list. The cache
 * folder is removed before each test and the stack id is fixed, so tests share a file name but not
 * a file. The last test covers how retyped rows of an older copy are carried over to a freshly
 * read script.
 */
#include "ContentFiles.h"
#include "StdoutCapture.h"
#include "platform/AppPaths.h"
#include "showview/content/ScriptsFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

class TestScriptsFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls a slot of this name before every test function and again before each data row.
    void init();
    void fullScriptRoundTrips();
    void absentValuesAreLeftOut();
    void emptyListIsAnEmptyArray();
    void emptyGoPointsStayPresent();
    void unknownKeysAreIgnored();
    void badScriptIsSkipped_data();
    void badScriptIsSkipped();
    void skippedScriptIsKeptAsideBeforeTheNextWrite();
    void unreadableFileIsKeptAsideBeforeTheNextWrite();
    void secondUnreadableFileGetsItsOwnName();
    void savingCreatesTheCacheFolder();
    void equalityCoversEveryField();
    void keepWordingEdits_data();
    void keepWordingEdits();

private:
    QString m_cache;
    const QUuid m_stack = QUuid::fromString(QStringLiteral("6f1c2b9e-3a4d-4e5f-8a7b-1c2d3e4f5a6b"));
};

namespace {

DemoScript fullScript()
{
    DemoScript script;
    script.id = QUuid::fromString(QStringLiteral("0b9a8c7d-6e5f-4a3b-9c2d-1e0f9a8b7c6d"));
    script.title = QStringLiteral("Search \u201Cdemo\u201D & more");
    script.demo = QStringLiteral("Search");
    script.driveFileID = QStringLiteral("1AbC");
    script.driveModified = QStringLiteral("2026-05-04T10:00:00Z");
    ScriptRow first;
    first.id = 1;
    first.screen = QStringLiteral("Home page");
    first.picture = QStringLiteral("row-1.png");
    first.talk = {QStringLiteral("Welcome."), QStringLiteral("Let\u2019s search.")};
    first.written = QStringLiteral("Key line");
    first.original = QStringList {QStringLiteral("Welcome everyone.")};
    ScriptRow third;
    third.id = 3;
    third.talk = {QStringLiteral("Done.")};
    script.rows = {first, third};
    // The 123 milliseconds make the stored number of seconds fractional, so a writer that rounds
    // to whole seconds fails the round trip.
    script.fetched = QDateTime::fromMSecsSinceEpoch(1780000000123, QTimeZone::utc());
    script.goPoints = QMap<QString, ScriptGoPoint> {{QStringLiteral("1:0"), {1, 0}},
                                                    {QStringLiteral("3:2"), {3, 2}}};
    script.startItem = 12;
    script.startTitle = QStringLiteral("Search demo");
    script.firstRow = 2;
    return script;
}

// Leaves demo and screen empty; both are still written as keys, because a script without them is
// refused on reading.
DemoScript minimalScript()
{
    DemoScript script;
    script.id = QUuid::fromString(QStringLiteral("5d4c3b2a-1f0e-4d9c-8b7a-6f5e4d3c2b1a"));
    script.title = QStringLiteral("Intro");
    ScriptRow row;
    row.id = 1;
    row.talk = {QStringLiteral("Hello")};
    script.rows = {row};
    script.fetched = QDateTime::fromMSecsSinceEpoch(1780000000000, QTimeZone::utc());
    return script;
}

// Goes through the real writer, so the object starts out readable and a test that edits one key
// knows that edit to be the cause.
QJsonObject minimalJson()
{
    return ScriptsFile::scriptToJson(minimalScript());
}

} // namespace

void TestScriptsFile::init()
{
    m_cache = AppPaths::showViewDirectory();
    QDir(m_cache).removeRecursively();
}

void TestScriptsFile::fullScriptRoundTrips()
{
    const QList<DemoScript> scripts {fullScript(), minimalScript()};
    saveScripts(scripts, m_stack, m_cache);
    // The id is written in upper case without braces, though m_stack is given in lower case.
    const QString path
        = m_cache + QStringLiteral("/6F1C2B9E-3A4D-4E5F-8A7B-1C2D3E4F5A6B-scripts.json");
    QCOMPARE(ScriptsFile::path(m_stack, m_cache), path);
    const QByteArray bytes = readAll(path);
    QVERIFY(!bytes.contains('\n')); // compact
    QVERIFY(bytes.contains("\"id\":\"0B9A8C7D-6E5F-4A3B-9C2D-1E0F9A8B7C6D\""));
    QCOMPARE(loadScripts(m_stack, m_cache), scripts);
    // Dates are seconds since 2001-01-01 UTC.
    const QJsonObject object = QJsonDocument::fromJson(bytes).array().at(0).toObject();
    // 978307200 is the Unix time of 2001-01-01 UTC, so the value is 801692800.123. QCOMPARE lets
    // doubles differ by about one part in 10^12, under a millisecond at this size, so lost
    // milliseconds would show.
    QCOMPARE(object.value(QStringLiteral("fetched")).toDouble(), 1780000000.123 - 978307200.0);
}

void TestScriptsFile::absentValuesAreLeftOut()
{
    const QJsonObject object = minimalJson();
    for (const char *key :
         {"goPoints", "startItem", "startTitle", "firstRow", "driveFileID", "driveModified"})
        QVERIFY2(!object.contains(QLatin1String(key)), key);
    const QJsonObject row = object.value(QStringLiteral("rows")).toArray().at(0).toObject();
    for (const char *key : {"picture", "written", "original"})
        QVERIFY2(!row.contains(QLatin1String(key)), key);
    QCOMPARE(row.value(QStringLiteral("screen")).toString(), QString());

    const auto read = ScriptsFile::scriptFromJson(object);
    QVERIFY(read);
    QVERIFY(!read->goPoints && !read->startItem && !read->startTitle && !read->firstRow
            && !read->driveFileID && !read->driveModified);
    QVERIFY(!read->rows.at(0).picture && !read->rows.at(0).written && !read->rows.at(0).original);
}

void TestScriptsFile::emptyListIsAnEmptyArray()
{
    saveScripts({fullScript()}, m_stack, m_cache);
    saveScripts({}, m_stack, m_cache);
    QCOMPARE(readAll(ScriptsFile::path(m_stack, m_cache)), QByteArray("[]"));
    QVERIFY(loadScripts(m_stack, m_cache).isEmpty());
    QVERIFY(ScriptsFile::read(ScriptsFile::path(m_stack, m_cache)).complete());
}

void TestScriptsFile::emptyGoPointsStayPresent()
{
    DemoScript script = minimalScript();
    // A present but empty map is written as {} and comes back present, which keeps it apart from
    // no go points at all.
    script.goPoints = QMap<QString, ScriptGoPoint>();
    const QJsonObject object = ScriptsFile::scriptToJson(script);
    QCOMPARE(object.value(QStringLiteral("goPoints")), QJsonValue(QJsonObject()));
    const auto read = ScriptsFile::scriptFromJson(object);
    QVERIFY(read);
    QVERIFY(read->goPoints.has_value());
    QVERIFY(read->goPoints->isEmpty());
}

void TestScriptsFile::unknownKeysAreIgnored()
{
    QJsonObject object = minimalJson();
    object.insert(QStringLiteral("colour"), QStringLiteral("blue"));
    object.insert(QStringLiteral("startItem"), QJsonValue::Null); // null reads as absent
    const auto read = ScriptsFile::scriptFromJson(object);
    QVERIFY(read);
    QCOMPARE(read.value(), minimalScript());
    QVERIFY(!read->startItem);
}

void TestScriptsFile::badScriptIsSkipped_data()
{
    QTest::addColumn<QString>("path"); // key path edited in the second script, "rows/0/talk"
    QTest::addColumn<QJsonValue>("value"); // Undefined removes the key
    // Start of the message, which gives the path to the bad value. The index is [1] because the
    // edited script is put second in the array.
    QTest::addColumn<QString>("reported");

    const QJsonValue remove(QJsonValue::Undefined);
    QTest::newRow("no fetched") << "fetched" << remove << "[1].fetched: the key is missing";
    QTest::newRow("row without talk") << "rows/0/talk" << remove << "[1].rows[0].talk";
    QTest::newRow("row without screen") << "rows/0/screen" << remove << "[1].rows[0].screen";
    QTest::newRow("no id") << "id" << remove << "[1].id";
    QTest::newRow("no title") << "title" << remove << "[1].title";
    QTest::newRow("no demo") << "demo" << remove << "[1].demo";
    QTest::newRow("no rows") << "rows" << remove << "[1].rows";
    QTest::newRow("id not a UUID") << "id" << QJsonValue(QStringLiteral("{6F1C}")) << "[1].id";
    QTest::newRow("fetched as text")
        << "fetched" << QJsonValue(QStringLiteral("today")) << "[1].fetched";
    QTest::newRow("talk of numbers")
        << "rows/0/talk" << QJsonValue(QJsonArray {1, 2}) << "[1].rows[0].talk[0]";
    QTest::newRow("fractional row id") << "rows/0/id" << QJsonValue(1.5) << "[1].rows[0].id";
    QTest::newRow("picture as number")
        << "rows/0/picture" << QJsonValue(5) << "[1].rows[0].picture";
    // Entry "k" has a row but no word; the message names the map key and then the missing field.
    QTest::newRow("go point without word")
        << "goPoints" << QJsonValue(QJsonObject {{"k", QJsonObject {{"row", 1}}}})
        << "[1].goPoints.k.word";
    QTest::newRow("start item as text")
        << "startItem" << QJsonValue(QStringLiteral("12")) << "[1].startItem";
    QTest::newRow("rows as object") << "rows" << QJsonValue(QJsonObject()) << "[1].rows";
}

void TestScriptsFile::badScriptIsSkipped()
{
    QFETCH(QString, path);
    QFETCH(QJsonValue, value);
    QFETCH(QString, reported);

    QJsonObject bad = minimalJson();
    const QStringList keys = path.split(QLatin1Char('/'));
    // Paths have either one part or three. In a longer one the first part is not looked at and
    // rows is assumed.
    if (keys.size() == 1) {
        if (value.isUndefined())
            bad.remove(keys.at(0));
        else
            bad.insert(keys.at(0), value);
    } else {
        // toArray() and toObject() return copies, so the edited row has to be put back into the
        // array and the array into the script, or bad would stay unchanged.
        QJsonArray rows = bad.value(QStringLiteral("rows")).toArray();
        QJsonObject row = rows.at(keys.at(1).toInt()).toObject();
        if (value.isUndefined())
            row.remove(keys.at(2));
        else
            row.insert(keys.at(2), value);
        rows[keys.at(1).toInt()] = row;
        bad.insert(QStringLiteral("rows"), rows);
    }
    // The bad script sits between two good ones, so the result shows that reading goes on after
    // it.
    const QJsonArray array {ScriptsFile::scriptToJson(fullScript()), bad, minimalJson()};
    const ScriptsFileContent content
        = ScriptsFile::decode(QJsonDocument(array).toJson(QJsonDocument::Compact));
    // Unreadable is for a file that gives no list at all; one bad script only makes the content
    // incomplete.
    QVERIFY(!content.unreadable);
    QCOMPARE(content.scripts, (QList<DemoScript> {fullScript(), minimalScript()}));
    QCOMPARE(content.skipped.size(), 1);
    QVERIFY2(content.skipped.at(0).startsWith(reported), qPrintable(content.skipped.at(0)));
    QVERIFY(!content.complete());
}

void TestScriptsFile::skippedScriptIsKeptAsideBeforeTheNextWrite()
{
    QJsonObject bad = minimalJson();
    bad.remove(QStringLiteral("fetched"));
    const QByteArray original
        = QJsonDocument(QJsonArray {ScriptsFile::scriptToJson(fullScript()), bad})
              .toJson(QJsonDocument::Compact);
    const QString path = ScriptsFile::path(m_stack, m_cache);
    writeFile(path, original);

    StdoutCapture capture;
    QList<DemoScript> scripts = loadScripts(m_stack, m_cache);
    QCOMPARE(scripts, QList<DemoScript> {fullScript()});
    scripts.append(minimalScript());
    // The list no longer holds the refused script, so without a copy this save would drop it for
    // good.
    saveScripts(scripts, m_stack, m_cache);
    const QStringList lines = capture.finish();
    // One line comes from loading and one from saving; saving does not report the skipped script a
    // second time.
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).startsWith(QStringLiteral("⚠️ Skipped a script of")));
    QVERIFY(lines.at(0).contains(QStringLiteral("[1].fetched")));
    QVERIFY(lines.at(1).startsWith(QStringLiteral("⚠️ Kept the unreadable scripts file as")));

    QCOMPARE(readAll(path + QStringLiteral(".bad")), original);
    QCOMPARE(loadScripts(m_stack, m_cache), scripts);
    // The file is whole now: the next write keeps nothing aside.
    saveScripts(scripts, m_stack, m_cache);
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".bad.2")));
}

void TestScriptsFile::unreadableFileIsKeptAsideBeforeTheNextWrite()
{
    const QString path = ScriptsFile::path(m_stack, m_cache);
    // Cut off inside a title, so the text is not valid JSON and not even the first script can be
    // recovered.
    const QByteArray damaged = "[{\"id\":\"0B9A8C7D-6E5F-4A3B-9C2D-1E0F9A8B7C6D\",\"title\":\"Se";
    writeFile(path, damaged);
    StdoutCapture capture;
    QVERIFY(loadScripts(m_stack, m_cache).isEmpty());
    // loadScripts gives an empty list here, just as for a stored empty list; the unreadable flag
    // tells them apart.
    QVERIFY(ScriptsFile::read(path).unreadable);
    saveScripts({minimalScript()}, m_stack, m_cache);
    capture.finish();
    QCOMPARE(readAll(path + QStringLiteral(".bad")), damaged);
    QCOMPARE(loadScripts(m_stack, m_cache), QList<DemoScript> {minimalScript()});
}

void TestScriptsFile::secondUnreadableFileGetsItsOwnName()
{
    const QString path = ScriptsFile::path(m_stack, m_cache);
    writeFile(path + QStringLiteral(".bad"), "first");
    // Valid JSON, but with an object on top where an array is expected, which counts as unreadable
    // too.
    writeFile(path, "{\"not\":\"an array\"}");
    StdoutCapture capture;
    // No load comes first: saving looks at the existing file by itself. The earlier copy stays as
    // it was, and the new one goes to .bad.2.
    saveScripts({}, m_stack, m_cache);
    capture.finish();
    QCOMPARE(readAll(path + QStringLiteral(".bad")), QByteArray("first"));
    QCOMPARE(readAll(path + QStringLiteral(".bad.2")), QByteArray("{\"not\":\"an array\"}"));
    QCOMPARE(readAll(path), QByteArray("[]"));
}

void TestScriptsFile::savingCreatesTheCacheFolder()
{
    QVERIFY(!QFileInfo::exists(m_cache));
    saveScripts({minimalScript()}, m_stack, m_cache);
    QVERIFY(QFileInfo::exists(ScriptsFile::path(m_stack, m_cache)));
    // A missing file reads as no scripts and says nothing.
    StdoutCapture capture;
    QVERIFY(loadScripts(QUuid::createUuid(), m_cache).isEmpty());
    QVERIFY(capture.finish().isEmpty());
}

void TestScriptsFile::equalityCoversEveryField()
{
    const DemoScript base = fullScript();
    QCOMPARE(base, fullScript());
    DemoScript other = base;
    other.rows[1].original = QStringList {QStringLiteral("Finished.")};
    QVERIFY(!(other == base));
    // Starting again from base each time leaves just one difference to test.
    other = base;
    other.goPoints->insert(QStringLiteral("x"), {1, 1});
    QVERIFY(!(other == base));
    other = base;
    other.firstRow.reset();
    QVERIFY(!(other == base));
    // Swapped numbers show that row and word are told apart, in equality and in the hash.
    QVERIFY(!(ScriptGoPoint {1, 2} == ScriptGoPoint {2, 1}));
    QVERIFY(qHash(ScriptGoPoint {1, 2}) != qHash(ScriptGoPoint {2, 1}));
}

namespace {

// talk is what the row says now; a set original holds the document's lines and marks the row as
// retyped.
ScriptRow row(qint64 id, QStringList talk, std::optional<QStringList> original = std::nullopt)
{
    ScriptRow made;
    made.id = id;
    made.talk = std::move(talk);
    made.original = std::move(original);
    return made;
}

using Rows = QList<ScriptRow>;

} // namespace

// Edits are carried over by the lines they were made from, then by row id, and are dropped if
// neither fits. In "expected", a row that takes an edit has the edit as talk and the fresh
// document lines as original.
void TestScriptsFile::keepWordingEdits_data()
{
    QTest::addColumn<Rows>("older");
    QTest::addColumn<Rows>("fresh");
    QTest::addColumn<Rows>("expected");

    const QStringList a {QStringLiteral("Say A")};
    const QStringList b {QStringLiteral("Say B")};
    const QStringList mine {QStringLiteral("My words")};

    QTest::newRow("same row, same lines")
        << Rows {row(1, mine, a), row(2, b)} << Rows {row(1, a), row(2, b)}
        << Rows {row(1, mine, a), row(2, b)};
    // Id 1 exists in the fresh script but now says B. Lines count for more than the id, so the
    // edit goes to row 4, which says A.
    QTest::newRow("row moved: matched by its lines")
        << Rows {row(1, mine, a)} << Rows {row(1, b), row(4, a)}
        << Rows {row(1, b), row(4, mine, a)};
    // No fresh row says A, so id 2 decides. The edit stays, while original becomes B, the lines
    // the document has now.
    QTest::newRow("lines changed: same id takes the edit")
        << Rows {row(2, mine, a)} << Rows {row(1, b), row(2, b)}
        << Rows {row(1, b), row(2, mine, b)};
    QTest::newRow("same id preferred among equal lines")
        << Rows {row(3, mine, a)} << Rows {row(1, a), row(3, a)}
        << Rows {row(1, a), row(3, mine, a)};
    QTest::newRow("nothing fits: dropped")
        << Rows {row(9, mine, a)} << Rows {row(1, b)} << Rows {row(1, b)};
    // A fresh row takes one edit at most. The first edit claims row 2, so the second, whose lines
    // match both, goes on to row 6.
    QTest::newRow("two edits of equal lines go to two rows")
        << Rows {row(1, mine, a), row(5, b, a)} << Rows {row(2, a), row(6, a)}
        << Rows {row(2, mine, a), row(6, b, a)};
}

void TestScriptsFile::keepWordingEdits()
{
    QFETCH(Rows, older);
    QFETCH(Rows, fresh);
    QFETCH(Rows, expected);
    DemoScript old = minimalScript();
    old.rows = older;
    DemoScript read = minimalScript();
    read.rows = fresh;
    read.keepWordingEdits(old);
    QCOMPARE(read.rows, expected);
}

QTEST_GUILESS_MAIN(TestScriptsFile)
#include "tst_ScriptsFile.moc"
