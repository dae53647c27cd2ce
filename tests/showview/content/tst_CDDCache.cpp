/*
 * Checks how a CDD document turns into JSON and back, how it is saved to and loaded from one cache
 * file per stack, and how slides are picked out of its rows. Most tests start from one sample
 * document; those about damaged input take its JSON, change one part and decode the result. Tests
 * that touch the disk make their own temporary folder and pass a path in it as the cache folder,
 * so no test depends on files from another or on the order they run in.
 */
#include "model/CueStack.h"
#include "showview/content/CDDCache.h"
#include "showview/content/CDDCodec.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

// Both columns of previousSlide_data() have this type, so that "no row" can be told apart from an
// id.
Q_DECLARE_METATYPE(std::optional<qint64>)

// The CDD records, their cache file and the previous-slide lookup.
class TestCDDCache : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs slots by name: the one ending in _data fills a table first, then its partner
    // runs once for each row. Renaming one without the other breaks the pair.
    void previousSlide_data();
    void previousSlide();
    void slideItems();
    void kindTextForms();
    void equalNotesHashAlike();
    void roundTripsThroughTheFile();
    void absentPicturesLeaveTheirKeysOut();
    void fileIsCompactAndNamedByUpperCaseUuid();
    void savingCreatesTheFolder();
    void failedSaveKeepsThePreviousFile();
    void unreadableFiles_data();
    void unreadableFiles();
    void missingFileIsAbsent();
    void pictureNamesMustBePlain_data();
    void pictureNamesMustBePlain();
};

namespace {

// The id has hex letters, written here in lower case, so the file name test can tell whether the
// path puts them in upper case.
const QUuid stackID = QUuid::fromString(QStringLiteral("1b4e28ba-2fa1-11d2-883f-0016d3cca427"));

// Fields not given here keep their defaults; in particular image and posters stay unset.
CDDItem item(qint64 id, CDDItem::Kind kind, const QString &title = QString())
{
    CDDItem i;
    i.id = id;
    i.kind = kind;
    i.title = title;
    return i;
}

// One row of each kind. Tests reach them by index: 0 is the section, 1 the slide with notes and
// pictures, 2 the back-pocket row without pictures. Reordering them breaks the withItem() calls
// and the expected key paths.
CDDDocument sampleDocument()
{
    CDDDocument document;
    document.sourceName = QStringLiteral("Gala CDD \u25B8 Keynote");
    // The 250 ms show that fractions of a second survive; as 0.25 s they have an exact value in a
    // double.
    document.fetched = QDateTime(QDate(2026, 12, 18), QTime(17, 30, 5, 250), QTimeZone::utc());
    CDDItem open = item(2, CDDItem::Kind::section, QStringLiteral("Walk-in"));
    CDDItem intro = item(3, CDDItem::Kind::slide, QStringLiteral("Intro"));
    intro.detail = QStringLiteral("Welcome video");
    intro.speaker = QStringLiteral("Dana");
    intro.slideText = QStringLiteral("Title");
    intro.listenFor = QStringLiteral("\"good evening\"");
    intro.screen = QStringLiteral("Wide");
    intro.notes = {{QStringLiteral("Cam"), QStringLiteral("wide")},
                   {QStringLiteral("Posters"), QStringLiteral("Off")}};
    intro.image = QStringLiteral("row-3.png");
    intro.posters = QList<QString> {QStringLiteral("row-3-poster-0.jpeg"),
                                    QStringLiteral("row-3-poster-2.png")};
    CDDItem spare = item(9, CDDItem::Kind::backpocket, QStringLiteral("Backpocket: Q&A"));
    document.items = {open, intro, spare};
    return document;
}

// The result of encode is dereferenced directly, so sampleDocument() must remain something that
// can be encoded, with a valid fetched time among other things.
QJsonObject sampleJson()
{
    return QJsonDocument::fromJson(*CDDCodec::encode(sampleDocument())).object();
}

// Qt's JSON getters return copies, so the changed object has to be put back into the array and the
// array back into the document. The document is passed by value, which leaves the caller's sample
// as it was.
QJsonObject withItem(QJsonObject document, int index,
                     const std::function<void(QJsonObject &)> &change)
{
    QJsonArray items = document.value(QStringLiteral("items")).toArray();
    QJsonObject object = items.at(index).toObject();
    change(object);
    items[index] = object;
    document[QStringLiteral("items")] = items;
    return document;
}

QByteArray bytesOf(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

// The ids refer to the rows built in previousSlide(): section 2, slide 3, back-pocket 5, slide 7.
void TestCDDCache::previousSlide_data()
{
    QTest::addColumn<std::optional<qint64>>("id");
    QTest::addColumn<std::optional<qint64>>("expected");
    const std::optional<qint64> none;
    QTest::newRow("nothing") << none << none;
    // Id 4 lies between two existing ids, so a lookup that compared sizes instead of matching
    // exactly would wrongly find slide 3.
    QTest::newRow("unknown id") << std::optional<qint64>(4) << none;
    QTest::newRow("section before the first slide") << std::optional<qint64>(2) << none;
    QTest::newRow("first slide") << std::optional<qint64>(3) << none;
    QTest::newRow("back-pocket row") << std::optional<qint64>(5) << std::optional<qint64>(3);
    // The row just before 7 is back-pocket row 5, which must be skipped to reach slide 3.
    QTest::newRow("slide after a back-pocket row")
        << std::optional<qint64>(7) << std::optional<qint64>(3);
}

void TestCDDCache::previousSlide()
{
    QFETCH(std::optional<qint64>, id);
    QFETCH(std::optional<qint64>, expected);
    CDDDocument document;
    document.items = {item(2, CDDItem::Kind::section), item(3, CDDItem::Kind::slide),
                      item(5, CDDItem::Kind::backpocket), item(7, CDDItem::Kind::slide)};
    QCOMPARE(document.previousSlideID(id), expected);
}

void TestCDDCache::slideItems()
{
    CDDDocument document;
    document.items = {item(1, CDDItem::Kind::section), item(2, CDDItem::Kind::backpocket)};
    QVERIFY(document.slideItems().isEmpty());
    // The rows are now 1, 4, 2, 6, of which 4 and 6 are slides, so the second slide in document
    // order is 6.
    document.items.insert(1, item(4, CDDItem::Kind::slide));
    document.items.append(item(6, CDDItem::Kind::slide));
    QCOMPARE(document.slideItems().size(), 2);
    QCOMPARE(document.slideItems().at(1).id, 6);
}

void TestCDDCache::kindTextForms()
{
    for (const auto kind :
         {CDDItem::Kind::slide, CDDItem::Kind::section, CDDItem::Kind::backpocket})
        QCOMPARE(cddKindFromText(cddKindText(kind)), kind);
    QCOMPARE(cddKindText(CDDItem::Kind::backpocket), QStringLiteral("backpocket"));
    QVERIFY(!cddKindFromText(QStringLiteral("video")));
    // Matching is case-sensitive; only the exact text form is accepted.
    QVERIFY(!cddKindFromText(QStringLiteral("Slide")));
    // A kind hashes exactly as its text form does with the same seed.
    QCOMPARE(qHash(CDDItem::Kind::section, 7), qHash(QStringLiteral("section"), 7));
}

// Hash containers need equal values to have equal hashes, so the operator and qHash must change
// together when a note gains a field.
void TestCDDCache::equalNotesHashAlike()
{
    const CDDNote a {QStringLiteral("Cam"), QStringLiteral("wide")};
    const CDDNote b {QStringLiteral("Cam"), QStringLiteral("wide")};
    QCOMPARE(a, b);
    QCOMPARE(qHash(a, 11), qHash(b, 11));
    QVERIFY(!(a == CDDNote {QStringLiteral("Cam"), QStringLiteral("tight")}));
}

void TestCDDCache::roundTripsThroughTheFile()
{
    QTemporaryDir dir;
    const CDDDocument document = sampleDocument();
    QVERIFY(saveCDDCache(document, stackID, dir.path()));
    const auto loaded = loadCDDCache(stackID, dir.path());
    QVERIFY(loaded);
    QCOMPARE(*loaded, document);
    // A stack without a file of its own gets nothing, even though the folder holds another stack's
    // cache.
    QVERIFY(!loadCDDCache(QUuid::createUuid(), dir.path()));
}

// An unset picture field is left out of the JSON, and a missing key decodes to unset again rather
// than to an empty name or list.
void TestCDDCache::absentPicturesLeaveTheirKeysOut()
{
    const QJsonObject json = sampleJson();
    const QJsonObject spare = json.value(QStringLiteral("items")).toArray().at(2).toObject();
    QVERIFY(!spare.contains(QStringLiteral("image")));
    QVERIFY(!spare.contains(QStringLiteral("posters")));
    const QJsonObject intro = json.value(QStringLiteral("items")).toArray().at(1).toObject();
    QCOMPARE(intro.value(QStringLiteral("image")).toString(), QStringLiteral("row-3.png"));
    const auto decoded = CDDCodec::decode(bytesOf(json));
    QVERIFY(decoded);
    QVERIFY(!decoded->items.at(2).image);
    QVERIFY(!decoded->items.at(2).posters);
}

void TestCDDCache::fileIsCompactAndNamedByUpperCaseUuid()
{
    QTemporaryDir dir;
    QVERIFY(saveCDDCache(sampleDocument(), stackID, dir.path()));
    const QString path = dir.filePath(QStringLiteral("1B4E28BA-2FA1-11D2-883F-0016D3CCA427.json"));
    QCOMPARE(cddCacheFilePath(stackID, dir.path()), path);
    QCOMPARE(cddPictureFolderPath(stackID, dir.path()),
             dir.filePath(QStringLiteral("1B4E28BA-2FA1-11D2-883F-0016D3CCA427")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(!bytes.contains('\n'));
    // Unset values must be omitted, not written as null. This works only while no text in the
    // sample contains that word.
    QVERIFY(!bytes.contains("null"));
    // The sample time is 9482 days and 17:30:05.25 after the start of 2001: 9482 × 86400 +
    // 63005.25 = 819307805.25.
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    // Seconds since 2001-01-01 00:00 UTC.
    QCOMPARE(object.value(QStringLiteral("fetched")).toDouble(), 819307805.25);
    // QJsonObject returns its keys sorted, so the expected list is alphabetical. Comparing the
    // whole list also catches any extra top-level key.
    QCOMPARE(object.keys(),
             (QStringList {QStringLiteral("fetched"), QStringLiteral("items"),
                           QStringLiteral("sourceName")}));
}

void TestCDDCache::savingCreatesTheFolder()
{
    QTemporaryDir dir;
    // Neither level exists yet, so saving has to create the parent as well.
    const QString folder = dir.filePath(QStringLiteral("Brevant/Show View"));
    QVERIFY(saveCDDCache(sampleDocument(), stackID, folder));
    QVERIFY(QFile::exists(cddCacheFilePath(stackID, folder)));
}

void TestCDDCache::failedSaveKeepsThePreviousFile()
{
    QTemporaryDir dir;
    QVERIFY(saveCDDCache(sampleDocument(), stackID, dir.path()));
    QFile file(cddCacheFilePath(stackID, dir.path()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    CDDDocument unwritable = sampleDocument();
    // A default QDateTime is invalid, which makes the save fail because of the document rather
    // than the disk.
    unwritable.fetched = QDateTime();
    QVERIFY(!saveCDDCache(unwritable, stackID, dir.path()));

    // A folder that cannot hold the file: the cache folder is a plain file.
    const QString blocked = dir.filePath(QStringLiteral("not a folder"));
    QFile blocker(blocked);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(!saveCDDCache(sampleDocument(), stackID, blocked));

    // Opening the path again, instead of rewinding, would show a file that had been replaced.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    // The two entries are the cache file and the blocker. Hidden files are counted so that a
    // leftover temporary file would show up.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// The key path is empty when the bytes are not a JSON object at all; otherwise it names the
// spoiled key, with array positions counted from 0. Each of those rows spoils one thing in a valid
// sample, so the reported path can have no other cause.
void TestCDDCache::unreadableFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("keyPath");
    const QJsonObject json = sampleJson();
    const auto without = [](QJsonObject object, const char *key) {
        object.remove(QLatin1String(key));
        return bytesOf(object);
    };
    QTest::newRow("not JSON") << QByteArray("{\"sourceName\":") << QString();
    QTest::newRow("array") << QByteArray("[]") << QString();
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("no sourceName") << without(json, "sourceName") << QStringLiteral("sourceName");
    QTest::newRow("no items") << without(json, "items") << QStringLiteral("items");
    QTest::newRow("no fetched") << without(json, "fetched") << QStringLiteral("fetched");
    const auto withKey = [](QJsonObject object, const char *key, const QJsonValue &value) {
        object.insert(QLatin1String(key), value);
        return bytesOf(object);
    };
    QTest::newRow("fetched as text")
        << withKey(json, "fetched", QStringLiteral("today")) << QStringLiteral("fetched");
    // This is a valid JSON number, but far beyond any date, so checking the type alone is not
    // enough.
    QTest::newRow("fetched far out")
        << withKey(json, "fetched", 1e300) << QStringLiteral("fetched");
    QTest::newRow("items as object")
        << withKey(json, "items", QJsonObject()) << QStringLiteral("items");
    QTest::newRow("item as text") << withKey(json, "items", QJsonArray {QStringLiteral("x")})
                                  << QStringLiteral("items[0]");
    QTest::newRow("item without notes")
        << bytesOf(withItem(json, 1, [](QJsonObject &o) { o.remove(QStringLiteral("notes")); }))
        << QStringLiteral("items[1].notes");
    QTest::newRow("kind video") << bytesOf(withItem(json, 0, [](QJsonObject &o) {
        o[QStringLiteral("kind")] = QStringLiteral("video");
    })) << QStringLiteral("items[0].kind");
    // Cutting 2.5 down to 2 would give the row's real id and hide the damage, so a fraction has to
    // be refused.
    QTest::newRow("fractional id")
        << bytesOf(withItem(json, 0, [](QJsonObject &o) { o[QStringLiteral("id")] = 2.5; }))
        << QStringLiteral("items[0].id");
    QTest::newRow("id as text") << bytesOf(withItem(json, 0, [](QJsonObject &o) {
        o[QStringLiteral("id")] = QStringLiteral("2");
    })) << QStringLiteral("items[0].id");
    // A default QJsonValue is null: the key is present, but null does not count as text.
    QTest::newRow("title as null") << bytesOf(withItem(json, 2, [](QJsonObject &o) {
        o[QStringLiteral("title")] = QJsonValue();
    })) << QStringLiteral("items[2].title");
    QTest::newRow("note without text") << bytesOf(withItem(json, 1, [](QJsonObject &o) {
        o[QStringLiteral("notes")]
            = QJsonArray {QJsonObject {{QStringLiteral("label"), QStringLiteral("Cam")}}};
    })) << QStringLiteral("items[1].notes[0].text");
    // The image key may be missing, but a value of the wrong type still fails the whole document.
    QTest::newRow("image as number")
        << bytesOf(withItem(json, 1, [](QJsonObject &o) { o[QStringLiteral("image")] = 3; }))
        << QStringLiteral("items[1].image");
    QTest::newRow("posters as text") << bytesOf(withItem(json, 1, [](QJsonObject &o) {
        o[QStringLiteral("posters")] = QStringLiteral("row-3.png");
    })) << QStringLiteral("items[1].posters");
}

// The same bytes are tried twice: decode must say where the problem is, and loading them from the
// cache file must simply give nothing.
void TestCDDCache::unreadableFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, keyPath);
    const auto decoded = CDDCodec::decode(bytes);
    QVERIFY(!decoded);
    QCOMPARE(decoded.error().keyPath, keyPath);
    QVERIFY(!decoded.error().description().isEmpty());

    QTemporaryDir dir;
    QFile file(cddCacheFilePath(stackID, dir.path()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the bytes to disk before the load reads them.
    file.close();
    QVERIFY(!loadCDDCache(stackID, dir.path()));
}

void TestCDDCache::missingFileIsAbsent()
{
    QTemporaryDir dir;
    QVERIFY(!loadCDDCache(stackID, dir.filePath(QStringLiteral("missing"))));
    // A folder where the file should be reads as absent too.
    QVERIFY(QDir(dir.path()).mkdir(uuidText(stackID) + QStringLiteral(".json")));
    QVERIFY(!loadCDDCache(stackID, dir.path()));
}

// The kept column says whether the name survives decoding. Separators of either style, a lone ".."
// and an empty name are refused, while letters outside ASCII are fine.
void TestCDDCache::pictureNamesMustBePlain_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("kept");
    QTest::newRow("plain") << QStringLiteral("row-3.png") << true;
    QTest::newRow("unicode") << QStringLiteral("row-3-poster-\u00e9.png") << true;
    QTest::newRow("parent") << QStringLiteral("../row-3.png") << false;
    QTest::newRow("dot dot alone") << QStringLiteral("..") << false;
    QTest::newRow("absolute") << QStringLiteral("/etc/passwd") << false;
    QTest::newRow("subfolder") << QStringLiteral("pics/row-3.png") << false;
    QTest::newRow("backslash") << QStringLiteral("..\\row-3.png") << false;
    QTest::newRow("empty") << QString() << false;
}

// Unlike a value of the wrong type, a refused name does not fail the document: the image becomes
// unset and the poster entry is dropped. With "../row-3.png" the two posters shrink to one, the
// plain name that followed it.
void TestCDDCache::pictureNamesMustBePlain()
{
    QFETCH(QString, name);
    QFETCH(bool, kept);
    QCOMPARE(CDDCodec::isPlainFileName(name), kept);
    const QJsonObject json = withItem(sampleJson(), 1, [&](QJsonObject &o) {
        o[QStringLiteral("image")] = name;
        o[QStringLiteral("posters")] = QJsonArray {name, QStringLiteral("row-3-poster-1.png")};
    });
    const auto decoded = CDDCodec::decode(bytesOf(json));
    QVERIFY(decoded);
    const CDDItem &intro = decoded->items.at(1);
    QCOMPARE(intro.image.has_value(), kept);
    QVERIFY(intro.posters);
    QCOMPARE(intro.posters->size(), kept ? 2 : 1);
    QCOMPARE(intro.posters->last(), QStringLiteral("row-3-poster-1.png"));
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCDDCache)
#include "tst_CDDCache.moc"
