/*
 * Runs CDDParser::loadWorkbook on workbook fixtures and checks both the parsed CDDDocument and the
 * picture files on disk. A load puts the row pictures in a staging folder inside the cache folder
 * and returns a CDDWorkbookLoad that pairs the document with that stage. commit() then swaps the
 * stage in as the stack's picture folder and writes the JSON cache file, while a load dropped
 * without a commit takes its stage with it. The tests therefore compare whole folder listings
 * before and after each step, so stray files show up as well as missing ones. Helpers in the
 * anonymous namespace stop the process on an unexpected result, and tests that expect a failure
 * call CDDParser directly.
 */
#include "../../exchange/ZipFixture.h"
#include "exchange/CSVRows.h"
#include "exchange/ZipPackage.h"
#include "model/CueStack.h"
#include "showview/content/CDDCache.h"
#include "showview/content/CDDParser.h"
#include "showview/content/CDDWorkbookLoader.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

// Loading a CDD workbook: the sheet chosen, the rows parsed and the row pictures staged, and
// the staged pictures put in place of the stack's picture folder only when committed.
class TestCDDWorkbookLoader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keynoteSheetWithPictures();
    void postersListedOnceForARunOfRows();
    void stageLeavesTheCachedPicturesAloneUntilCommitted();
    void commitReplacesThePictureFolder();
    void failedCommitKeepsTheOldFolder();
    void leftoversOfAnInterruptedLoadGo();
    void sheetChoice_data();
    void sheetChoice();
    void singleSheetWithoutPictures();
    void noHeaderRowWritesNothing();
    void csvOfTheSameSheetReadsTheSameRows();
    void unreadableWorkbooks_data();
    void unreadableWorkbooks();
    void pictureFolderThatCannotBeMade();
    void pictureExtensions_data();
    void pictureExtensions();
    void renamedPictureMembers_data();
    void renamedPictureMembers();
};

namespace {

// Fixed, so that a test can work out the stack's folder and file names in the cache before
// anything is loaded.
const QUuid stackID = QUuid::fromString(QStringLiteral("6f1d0f52-8b1e-4c55-9a43-2f3a7c1d9e10"));

// BREVANT_TEST_DATA has to be a string literal, because it is joined to "/showview/" at compile
// time inside QStringLiteral.
QString fixture(const char *name)
{
    return QStringLiteral(BREVANT_TEST_DATA "/showview/") + QString::fromUtf8(name);
}

// For tests that need a successful load: an error, or a workbook in which no CDD is found, ends
// the whole test process through qFatal. The returned object owns the staged pictures, so a caller
// must keep it alive for as long as it reads files from pictures.path().
CDDWorkbookLoad load(const QString &path, const QString &cacheFolder,
                     const QStringList &preferred = {},
                     const QString &name = QStringLiteral("Gala CDD"))
{
    auto loaded = CDDParser::loadWorkbook(path, preferred, name, stackID, cacheFolder);
    if (!loaded)
        qFatal("load failed: %s", qPrintable(loaded.error().description()));
    // A load has two layers of result. The outer one fails when the workbook can't be read or the
    // pictures can't be staged; the inner one is empty when the workbook was read but holds no
    // CDD.
    if (!loaded.value())
        qFatal("no CDD found");
    // Moves the load out through both layers, so ownership of the stage passes to the caller.
    return std::move(*std::move(loaded).value());
}

// Looks up by id, not by position, since ids have gaps. The reference points into the document
// passed in, so that document must outlive it; an unknown id ends the process.
const CDDItem &itemWithID(const CDDDocument &document, qint64 id)
{
    for (const CDDItem &item : document.items)
        if (item.id == id)
            return item;
    qFatal("no item %lld", id);
}

QStringList filesIn(const QString &path)
{
    // Hidden files are listed too, so a stray dot file would fail a comparison. The sort is by
    // character code, which puts "-" before ".": row-3-poster-0.png comes before row-3.jpeg, and
    // expected lists must be written in that order.
    QStringList names = QDir(path).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names;
}

// Lists folders as well as files, which is what shows a forgotten staging folder in the cache.
// Without NoDotAndDotDot the "." and ".." entries would be in every list.
QStringList entriesIn(const QString &path)
{
    QStringList names
        = QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

QColor colourOf(const QString &path)
{
    const QImage image(path);
    // The top left pixel stands for the whole picture. A file that can't be decoded gives an
    // invalid colour, which equals none of the expected ones, so the comparison fails instead of
    // reading a pixel that isn't there.
    return image.isNull() ? QColor() : image.pixelColor(0, 0);
}

// Reads a package fully into memory as name and bytes pairs, the form ZipFixture::write takes, so
// a test can change a few members and write the rest back untouched.
QList<ZipFixture::Member> membersOf(const QString &path)
{
    const auto package = ZipPackage::open(path);
    if (!package)
        qFatal("cannot open %s", qPrintable(path));
    QList<ZipFixture::Member> members;
    for (const QString &name : package.value()->memberNames())
        members.append({name, *package.value()->read(name)});
    return members;
}

// Recognises the textual notes that poster pictures replace. "Posters" must match exactly, while
// the "screen " prefix matches in any case and needs its space: "Screen 2" is a poster note,
// "Screens" is not.
bool isPosterNote(const CDDNote &note)
{
    return note.label == QLatin1String("Posters")
        || note.label.toLower().startsWith(QLatin1String("screen "));
}

} // namespace

void TestCDDWorkbookLoader::keynoteSheetWithPictures()
{
    // Declared before the load so that it is destroyed after it: the stage is removed first, then
    // the temporary folder around it.
    QTemporaryDir cache;
    const CDDWorkbookLoad loaded = load(fixture("Gala CDD.xlsx"), cache.path());
    const CDDDocument &document = loaded.document;
    QCOMPARE(document.sourceName, QStringLiteral("Gala CDD \u25B8 Keynote run of show"));
    // The time is taken during the load, so it can only be checked against the clock, here with a
    // minute of tolerance.
    QVERIFY(qAbs(document.fetched.secsTo(QDateTime::currentDateTimeUtc())) < 60);

    QList<qint64> ids;
    for (const CDDItem &item : document.items)
        ids.append(item.id);
    // Ids are row positions in the sheet, and 9 is absent, so an id can't be used as an index into
    // items.
    QCOMPARE(ids, (QList<qint64> {2, 3, 4, 5, 6, 7, 8, 10}));
    QCOMPARE(itemWithID(document, 2).kind, CDDItem::Kind::section);
    QCOMPARE(itemWithID(document, 8).kind, CDDItem::Kind::backpocket);

    // Slide pictures: the section row's too; the first of two pictures in one cell.
    QCOMPARE(itemWithID(document, 2).image, QStringLiteral("row-2.png"));
    // The file name is built from the row's id and the extension of the picture's member in the
    // package, which is why this one ends in jpeg and its neighbours in png.
    QCOMPARE(itemWithID(document, 3).image, QStringLiteral("row-3.jpeg"));
    QCOMPARE(itemWithID(document, 5).image, QStringLiteral("row-5.png"));
    // Slide picture and posters are independent: row 6 has a poster but no slide picture, and the
    // section row 2 has a slide picture but no posters.
    QVERIFY(!itemWithID(document, 6).image);
    QVERIFY(!itemWithID(document, 2).posters);
    const QDir stage(loaded.pictures.path());
    // The colour tells which of the workbook's pictures ended up under a name. JPEG compression
    // can shift colours, so the picture of row 3 is recognised by its size instead.
    QCOMPARE(colourOf(stage.filePath(QStringLiteral("row-2.png"))), QColor(0x80, 0x80, 0x80));
    QCOMPARE(colourOf(stage.filePath(QStringLiteral("row-5.png"))), QColor(Qt::yellow));
    QCOMPARE(QImage(stage.filePath(QStringLiteral("row-3.jpeg"))).size(), QSize(8, 6));

    // Posters by column, left to right, whatever their order in the drawing.
    QCOMPARE(itemWithID(document, 3).posters,
             (QList<QString> {QStringLiteral("row-3-poster-0.png"),
                              QStringLiteral("row-3-poster-1.png")}));
    QCOMPARE(colourOf(stage.filePath(QStringLiteral("row-3-poster-0.png"))), QColor(Qt::red));
    QCOMPARE(colourOf(stage.filePath(QStringLiteral("row-3-poster-1.png"))), QColor(Qt::blue));

    // The stage holds more than the document names. Rows 4 and 5 have poster files here although
    // their items list no posters, because they repeat those of row 3. Row 8 has no poster-1, as
    // its second placement is the same picture.
    QCOMPARE(
        filesIn(stage.path()),
        (QStringList {QStringLiteral("row-2.png"), QStringLiteral("row-3-poster-0.png"),
                      QStringLiteral("row-3-poster-1.png"), QStringLiteral("row-3.jpeg"),
                      QStringLiteral("row-4-poster-0.png"), QStringLiteral("row-4-poster-1.png"),
                      QStringLiteral("row-4.png"), QStringLiteral("row-5-poster-0.png"),
                      QStringLiteral("row-5-poster-1.png"), QStringLiteral("row-5.png"),
                      QStringLiteral("row-6-poster-0.png"), QStringLiteral("row-7-poster-0.png"),
                      QStringLiteral("row-7-poster-1.png"), QStringLiteral("row-8-poster-0.png")}));

    // Notes survive, the textual poster notes of rows with poster pictures give way.
    QCOMPARE(itemWithID(document, 3).notes,
             (QList<CDDNote> {{QStringLiteral("Cam"), QStringLiteral("wide")},
                              {QStringLiteral("LX"), QStringLiteral("dim")},
                              {QStringLiteral("Lower"), QStringLiteral("Dana Ruiz")}}));
    // Poster notes must be gone from rows 4 and 5 too, even though posters is unset on them: what
    // counts is that the row has poster pictures, not that its item lists them.
    QVERIFY(itemWithID(document, 4).notes.isEmpty());
    QCOMPARE(itemWithID(document, 5).notes,
             (QList<CDDNote> {{QStringLiteral("Notes"), QStringLiteral("Hold for applause")}}));
    QCOMPARE(itemWithID(document, 8).notes,
             (QList<CDDNote> {{QStringLiteral("Left"), QStringLiteral("Q&A slide")}}));
    QCOMPARE(itemWithID(document, 10).notes,
             (QList<CDDNote> {{QStringLiteral("LX"), QStringLiteral("house up")}}));
    // A row without any picture keeps its notes as they were parsed.
    QVERIFY(!itemWithID(document, 10).image && !itemWithID(document, 10).posters);

    // Nothing is in the stack's picture folder yet.
    QVERIFY(!QFileInfo::exists(cddPictureFolderPath(stackID, cache.path())));
    // The target is known from the load on, but the folder itself appears only with commit().
    QCOMPARE(loaded.pictures.targetPath(), cddPictureFolderPath(stackID, cache.path()));
}

// Posters are compared with those of the row before, not with all earlier rows: 4 and 5 repeat row
// 3 and list nothing, whereas 7 lists the same pair as row 3 again because row 6 came between with
// another poster.
void TestCDDWorkbookLoader::postersListedOnceForARunOfRows()
{
    QTemporaryDir cache;
    // Only the document is kept. The temporary load ends with this statement and its staged files
    // go with it, so this test can check names but not pictures.
    const CDDDocument document = load(fixture("Gala CDD.xlsx"), cache.path()).document;
    // Rows 3 to 5 show the same two posters, 6 another, 7 the first two again; row 8 one poster
    // placed twice, written once (so k = 1 is missing).
    QList<qint64> withPosters;
    for (const CDDItem &item : document.items) {
        if (item.posters)
            withPosters.append(item.id);
        // Holds for rows 4 and 5 as well, whose posters are left out of the document.
        QVERIFY(std::none_of(item.notes.cbegin(), item.notes.cend(), isPosterNote));
    }
    QCOMPARE(withPosters, (QList<qint64> {3, 6, 7, 8}));
    QCOMPARE(itemWithID(document, 6).posters,
             (QList<QString> {QStringLiteral("row-6-poster-0.png")}));
    QCOMPARE(itemWithID(document, 8).posters,
             (QList<QString> {QStringLiteral("row-8-poster-0.png")}));
}

// Puts a file from an earlier load in the picture folder, then loads and drops a new CDD without
// committing it. The earlier file has to keep both its name and its content.
void TestCDDWorkbookLoader::stageLeavesTheCachedPicturesAloneUntilCommitted()
{
    QTemporaryDir cache;
    const QString pictures = cddPictureFolderPath(stackID, cache.path());
    QVERIFY(QDir().mkpath(pictures));
    QFile old(QDir(pictures).filePath(QStringLiteral("row-3.png")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Plain text instead of a picture, so that a file of the same name written by the new load
    // could not be mistaken for it.
    old.write("earlier CDD");
    old.close();

    QString stagePath;
    {
        const CDDWorkbookLoad loaded = load(fixture("Gala CDD.xlsx"), cache.path());
        // Copied out of the block, because the path is needed once the load is gone to check that
        // the folder went too.
        stagePath = loaded.pictures.path();
        QVERIFY(QFileInfo(stagePath).isDir());
        // The separator matters: without it a sibling folder whose name merely begins with the
        // cache folder's name would pass.
        QVERIFY(stagePath.startsWith(cache.path() + QLatin1Char('/')));
        QCOMPARE(filesIn(pictures), QStringList {QStringLiteral("row-3.png")});
        // Not stored: the stage goes with its pictures.
    }
    QVERIFY(!QFileInfo::exists(stagePath));
    QCOMPARE(filesIn(pictures), QStringList {QStringLiteral("row-3.png")});
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("earlier CDD"));
    // Just the picture folder is left: no stage, and no JSON file either, since that is written by
    // commit().
    QCOMPARE(entriesIn(cache.path()), QStringList {uuidText(stackID)});
}

// A commit replaces the folder as a whole; files are not merged into it.
void TestCDDWorkbookLoader::commitReplacesThePictureFolder()
{
    QTemporaryDir cache;
    const QString pictures = cddPictureFolderPath(stackID, cache.path());
    QVERIFY(QDir().mkpath(pictures));
    // The workbook has no row 99, so nothing in the new load could overwrite this file. It
    // disappears only if the old folder's content is really dropped.
    QFile stale(QDir(pictures).filePath(QStringLiteral("row-99.png")));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();

    CDDWorkbookLoad loaded = load(fixture("Gala CDD.xlsx"), cache.path());
    // Listed before the commit, because afterwards the staging path no longer exists.
    const QStringList staged = filesIn(loaded.pictures.path());
    QVERIFY(loaded.pictures.commit(loaded.document));
    QVERIFY(loaded.pictures.isCommitted());
    QCOMPARE(filesIn(pictures), staged);
    QVERIFY(!QFileInfo::exists(loaded.pictures.path()));
    // The document's cache file is written with them.
    QCOMPARE(entriesIn(cache.path()),
             (QStringList {uuidText(stackID), uuidText(stackID) + QStringLiteral(".json")}));
    // The cache file must read back as a document equal to the one in memory, since the picture
    // names stored in it are what leads to the files in the folder.
    QCOMPARE(loadCDDCache(stackID, cache.path()), loaded.document);
    // Every picture the document names is in the folder.
    for (const CDDItem &item : loaded.document.items) {
        // Names in the document are plain file names relative to the picture folder, so they stay
        // valid when the stage moves there.
        if (item.image)
            QVERIFY(QFileInfo::exists(QDir(pictures).filePath(*item.image)));
        // value_or gives an empty list for items without posters, and the loop keeps that
        // temporary list alive until it ends.
        for (const QString &poster : item.posters.value_or(QList<QString>()))
            QVERIFY(QFileInfo::exists(QDir(pictures).filePath(poster)));
    }
    // A commit into a cache with no picture folder yet.
    QVERIFY(QDir(pictures).removeRecursively());
    // The JSON file of the first commit is still there, so this also covers writing over an
    // existing cache file.
    CDDWorkbookLoad again = load(fixture("Gala CDD.xlsx"), cache.path());
    QVERIFY(again.pictures.commit(again.document));
    QCOMPARE(filesIn(pictures), staged);
}

// A commit that can't finish must leave the cache as it was: old pictures in place, no cache file
// for a document whose pictures never arrived, and no half-moved folder.
void TestCDDWorkbookLoader::failedCommitKeepsTheOldFolder()
{
    QTemporaryDir cache;
    const QString pictures = cddPictureFolderPath(stackID, cache.path());
    QVERIFY(QDir().mkpath(pictures));
    // Creates an empty file: the temporary QFile closes it again at the end of the statement.
    QFile(QDir(pictures).filePath(QStringLiteral("row-3.png"))).open(QIODevice::WriteOnly);

    CDDWorkbookLoad loaded = load(fixture("Gala CDD.xlsx"), cache.path());
    // The staged folder vanishes before the commit (an outside clean-up, a full disk).
    QVERIFY(QDir(loaded.pictures.path()).removeRecursively());
    const auto committed = loaded.pictures.commit(loaded.document);
    QVERIFY(!committed);
    QVERIFY(!committed.error().isEmpty());
    // The flag stays false after a failure, so a caller can tell that the pictures were not
    // stored.
    QVERIFY(!loaded.pictures.isCommitted());
    // The earlier picture must still be under its final path, not in a folder that was set aside.
    QCOMPARE(filesIn(pictures), QStringList {QStringLiteral("row-3.png")});
    QCOMPARE(entriesIn(cache.path()), QStringList {uuidText(stackID)});
}

// A load first clears what an interrupted one left behind, going by names made of the stack's id
// followed by "-staging-" or "-replaced-". Other stacks' folders and links are left alone.
void TestCDDWorkbookLoader::leftoversOfAnInterruptedLoadGo()
{
    QTemporaryDir cache;
    const QDir folder(cache.path());
    // The nested folder makes sure that removal works on a leftover that isn't empty.
    QVERIFY(folder.mkpath(uuidText(stackID) + QStringLiteral("-staging-abc123/x")));
    QVERIFY(folder.mkpath(uuidText(stackID) + QStringLiteral("-replaced-abc123")));
    // A random id, so it can't be the stack under test. This folder might belong to a load of
    // another stack that is still running, so it has to stay.
    const QString otherStack = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
        + QStringLiteral("-staging-abc123");
    QVERIFY(folder.mkpath(otherStack));
    // A link that looks like a leftover is not followed.
    QTemporaryDir outside;
    // Deleting through the link would remove this file, which lies outside the cache folder.
    QFile(QDir(outside.path()).filePath(QStringLiteral("keep.png"))).open(QIODevice::WriteOnly);
    const QString link = uuidText(stackID) + QStringLiteral("-staging-link");
    QVERIFY(QFile::link(outside.path(), folder.filePath(link)));
    CDDWorkbookLoad loaded = load(fixture("Gala CDD.xlsx"), cache.path());
    QVERIFY(QFileInfo::exists(QDir(outside.path()).filePath(QStringLiteral("keep.png"))));
    // Expected to remain are the new load's own stage, the other stack's folder and the link. The
    // stack's picture folder is absent because nothing is committed.
    QStringList expected {QFileInfo(loaded.pictures.path()).fileName(), otherStack, link};
    // The stage's name and the other stack's id differ from run to run, so their order can't be
    // written down.
    expected.sort();
    QCOMPARE(entriesIn(cache.path()), expected);
}

// The item count backs up the name: 8 items belong to the keynote sheet and 1 to Rehearsal, so a
// right name over the wrong rows would fail.
void TestCDDWorkbookLoader::sheetChoice_data()
{
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QString>("sourceName");
    QTest::addColumn<int>("itemCount");
    // The keynote sheet is the third in the workbook, so taking the first sheet that comes would
    // not give this result.
    QTest::newRow("keynote sheet before any other")
        << QStringList() << QStringLiteral("Gala CDD \u25B8 Keynote run of show") << 8;
    QTest::newRow("preferred sheet first") << QStringList {QStringLiteral("Rehearsal")}
                                           << QStringLiteral("Gala CDD \u25B8 Rehearsal") << 1;
    // A preferred sheet is only a wish: Cover has no header row, so the choice falls back to what
    // it would be without a preference.
    QTest::newRow("preferred sheet without a header")
        << QStringList {QStringLiteral("Cover")}
        << QStringLiteral("Gala CDD \u25B8 Keynote run of show") << 8;
    // Names are compared with their case, so "rehearsal" doesn't select "Rehearsal".
    QTest::newRow("preferred names are exact")
        << QStringList {QStringLiteral("rehearsal")}
        << QStringLiteral("Gala CDD \u25B8 Keynote run of show") << 8;
}

void TestCDDWorkbookLoader::sheetChoice()
{
    QFETCH(QStringList, preferred);
    QFETCH(QString, sourceName);
    QFETCH(int, itemCount);
    QTemporaryDir cache;
    const CDDWorkbookLoad loaded = load(fixture("Gala CDD.xlsx"), cache.path(), preferred);
    QCOMPARE(loaded.document.sourceName, sourceName);
    QCOMPARE(loaded.document.items.size(), itemCount);
}

void TestCDDWorkbookLoader::singleSheetWithoutPictures()
{
    QTemporaryDir cache;
    const CDDWorkbookLoad loaded = load(fixture("Single sheet CDD.xlsx"), cache.path(), {},
                                        QStringLiteral("Single sheet CDD"));
    // The source name is the workbook's name alone here, without the arrow and sheet name that the
    // Gala workbook gets.
    QCOMPARE(loaded.document.sourceName, QStringLiteral("Single sheet CDD"));
    QCOMPARE(loaded.document.items.size(), 8);
    for (const CDDItem &item : loaded.document.items)
        QVERIFY(!item.image && !item.posters);
    // Holds whether the stage is an empty folder or was not created, as a missing folder also
    // lists no files.
    QVERIFY(filesIn(loaded.pictures.path()).isEmpty());
}

// A workbook that can be read but has no header row is not an error: the load succeeds with an
// empty value and leaves the cache untouched.
void TestCDDWorkbookLoader::noHeaderRowWritesNothing()
{
    QTemporaryDir cache;
    const QString pictures = cddPictureFolderPath(stackID, cache.path());
    QVERIFY(QDir().mkpath(pictures));
    QFile(QDir(pictures).filePath(QStringLiteral("row-3.png"))).open(QIODevice::WriteOnly);
    const auto loaded = CDDParser::loadWorkbook(fixture("No header.xlsx"), {},
                                                QStringLiteral("No header"), stackID, cache.path());
    QVERIFY(loaded);
    QVERIFY(!loaded.value());
    // Neither a staging folder nor a cache file may be left next to the existing picture folder.
    QCOMPARE(entriesIn(cache.path()), QStringList {uuidText(stackID)});
    QCOMPARE(filesIn(pictures), QStringList {QStringLiteral("row-3.png")});
}

void TestCDDWorkbookLoader::csvOfTheSameSheetReadsTheSameRows()
{
    QFile csv(fixture("Gala CDD.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    // One time for both parses, so that it can't be a difference between them.
    const QDateTime fetched = QDateTime::currentDateTimeUtc();
    const auto fromCSV = CDDParser::parse(parseCSVRows(QString::fromUtf8(csv.readAll())),
                                          QStringLiteral("Gala CDD"), fetched);
    QVERIFY(fromCSV);

    const auto package = XLSXReader::openPackage(fixture("Gala CDD.xlsx"));
    QVERIFY(package);
    const auto sheets = XLSXReader::readWorkbook(QStringLiteral("Gala CDD.xlsx"), *package.value());
    QVERIFY(sheets);
    // Guards the at(2) below, which must not go past the end of the list.
    QCOMPARE(sheets->size(), 3);
    const auto fromSheet
        = CDDParser::parse(sheets->at(2).rows, QStringLiteral("Gala CDD"), fetched);
    QVERIFY(fromSheet);
    // Item ids are row positions, and the CSV splitter drops the sheet's empty rows; the rows
    // themselves are the same.
    const auto withoutIds = [](QList<CDDItem> items) {
        // Works on its own copy of the list, so the items compared later keep their ids.
        for (CDDItem &item : items)
            item.id = 0;
        return items;
    };
    QCOMPARE(withoutIds(fromCSV->items), withoutIds(fromSheet->items));

    // The loaded workbook differs only by its pictures and the poster notes they replace.
    QTemporaryDir cache;
    QList<CDDItem> loaded = load(fixture("Gala CDD.xlsx"), cache.path()).document.items;
    // Both lists come from the sheet this time, so ids are compared too.
    QList<CDDItem> expected = fromSheet->items;
    for (CDDItem &item : loaded) {
        item.image.reset();
        item.posters.reset();
    }
    // Rows 3 to 8 are the ones with poster pictures. Elsewhere a poster note has to survive the
    // load, so it isn't stripped from the expected items outside that range.
    for (CDDItem &item : expected)
        if (item.id >= 3 && item.id <= 8)
            item.notes.removeIf(isPosterNote);
    QCOMPARE(loaded, expected);
}

void TestCDDWorkbookLoader::unreadableWorkbooks_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
    QTest::addColumn<QString>("description");
    QTest::newRow("not a package")
        << QByteArray("Section,Slides\nIntro,1\n")
        << QStringLiteral("\u201CRun.xlsx\u201D isn't a readable Excel workbook.");
    // The expected text is only the beginning of the message; what follows it is left open, which
    // is why the test uses startsWith.
    QTest::newRow("missing file") << QByteArray()
                                  << QStringLiteral("\u201CRun.xlsx\u201D can't be opened");
}

void TestCDDWorkbookLoader::unreadableWorkbooks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, description);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Run.xlsx"));
    // For the missing file row nothing is written, so the path doesn't exist at the first load.
    if (!bytes.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const QString cache = dir.filePath(QStringLiteral("cache"));
    const auto loaded = CDDParser::loadWorkbook(path, {}, QStringLiteral("Run"), stackID, cache);
    QVERIFY(!loaded);
    QCOMPARE(loaded.error().kind, CDDLoadError::Kind::workbook);
    QVERIFY2(loaded.error().description().startsWith(description),
             qPrintable(loaded.error().description()));
    // The failure comes before the cache folder is created.
    QVERIFY(!QFileInfo::exists(cache));

    // A package without a workbook member.
    QVERIFY(ZipFixture::write(path, {{QStringLiteral("word/document.xml"), QByteArray("<w/>")}}));
    const auto notWorkbook
        = CDDParser::loadWorkbook(path, {}, QStringLiteral("Run"), stackID, cache);
    QVERIFY(!notWorkbook);
    QCOMPARE(notWorkbook.error().description(),
             QStringLiteral("\u201CRun.xlsx\u201D isn't a readable Excel workbook."));
}

void TestCDDWorkbookLoader::pictureFolderThatCannotBeMade()
{
    QTemporaryDir dir;
    // An ordinary file sits where the cache folder should be, so no folder can be made there, even
    // for a user with full rights.
    const QString blocked = dir.filePath(QStringLiteral("Show View"));
    QFile blocker(blocked);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto loaded = CDDParser::loadWorkbook(fixture("Gala CDD.xlsx"), {},
                                                QStringLiteral("Gala CDD"), stackID, blocked);
    QVERIFY(!loaded);
    // A kind of its own, so callers can tell a storage problem from a bad workbook. The message
    // names the folder concerned.
    QCOMPARE(loaded.error().kind, CDDLoadError::Kind::pictureFolder);
    QVERIFY(loaded.error().description().contains(QStringLiteral("Show View")));
}

// The extension becomes part of a file name on disk, so only a short plain one is taken over: one
// to ten ASCII letters or digits after the last dot of the last path segment. For anything else
// the answer is "png".
void TestCDDWorkbookLoader::pictureExtensions_data()
{
    QTest::addColumn<QString>("memberPath");
    QTest::addColumn<QString>("extension");
    QTest::newRow("png") << QStringLiteral("xl/media/image1.png") << QStringLiteral("png");
    QTest::newRow("case kept") << QStringLiteral("xl/media/image1.JPEG") << QStringLiteral("JPEG");
    QTest::newRow("digits") << QStringLiteral("xl/media/a.b.jp2") << QStringLiteral("jp2");
    // Ten characters is the longest extension accepted; the row with eleven falls back to png.
    QTest::newRow("ten characters")
        << QStringLiteral("xl/media/x.abcdefghij") << QStringLiteral("abcdefghij");
    QTest::newRow("none") << QStringLiteral("xl/media/image1") << QStringLiteral("png");
    // The dot belongs to the folder media.d, so the file itself has no extension.
    QTest::newRow("dot in a folder only")
        << QStringLiteral("xl/media.d/image1") << QStringLiteral("png");
    QTest::newRow("eleven characters")
        << QStringLiteral("xl/media/x.abcdefghijk") << QStringLiteral("png");
    QTest::newRow("punctuation") << QStringLiteral("xl/media/x.p;ng") << QStringLiteral("png");
    QTest::newRow("space") << QStringLiteral("xl/media/x.pn g") << QStringLiteral("png");
    QTest::newRow("non-ASCII letter")
        << QStringLiteral("xl/media/x.p\u00e9g") << QStringLiteral("png");
    QTest::newRow("trailing dot") << QStringLiteral("xl/media/x.") << QStringLiteral("png");
    QTest::newRow("hidden name") << QStringLiteral("xl/media/.png") << QStringLiteral("png");
    // The text after the last dot is empty here, so the backslash never reaches the file name.
    QTest::newRow("backslash") << QStringLiteral("xl/media/x.png\\..") << QStringLiteral("png");
}

void TestCDDWorkbookLoader::pictureExtensions()
{
    QFETCH(QString, memberPath);
    QFETCH(QString, extension);
    QCOMPARE(CDDParser::pictureExtension(memberPath), extension);
}

// Each row gives the new member name, the relationship target that should lead to it, and the file
// name expected in the stage.
void TestCDDWorkbookLoader::renamedPictureMembers_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("image");
    QTest::newRow("no extension") << QStringLiteral("xl/media/image2")
                                  << QStringLiteral("/xl/media/image2")
                                  << QStringLiteral("row-3.png");
    QTest::newRow("extension with punctuation")
        << QStringLiteral("xl/media/image2.jp;g") << QStringLiteral("/xl/media/image2.jp;g")
        << QStringLiteral("row-3.png");
    // The member's odd path still serves to find the picture, but the staged name takes nothing
    // from it except the extension.
    QTest::newRow("member named above the package root")
        << QStringLiteral("../image2.jpeg") << QStringLiteral("/../image2.jpeg")
        << QStringLiteral("row-3.jpeg");
    // Targets are relative to xl/drawings, two folders deep, and this one climbs four. The two
    // surplus steps stop at the package root, so it still ends at xl/media/image2.jpeg.
    QTest::newRow("target climbing out of the package")
        << QStringLiteral("xl/media/image2.jpeg")
        << QStringLiteral("../../../../xl/media/image2.jpeg") << QStringLiteral("row-3.jpeg");
}

void TestCDDWorkbookLoader::renamedPictureMembers()
{
    // The slide picture of row 3 under another member name, its relationship changed to match.
    QFETCH(QString, member);
    QFETCH(QString, target);
    QFETCH(QString, image);
    QList<ZipFixture::Member> members = membersOf(fixture("Gala CDD.xlsx"));
    for (ZipFixture::Member &m : members) {
        if (m.name == QLatin1String("xl/media/image2.jpeg"))
            m.name = member;
        // Member and target must change together, or the drawing would refer to a picture that
        // isn't in the package.
        if (m.name == QLatin1String("xl/drawings/_rels/drawing1.xml.rels"))
            m.bytes.replace("/xl/media/image2.jpeg", target.toUtf8());
    }
    QTemporaryDir dir;
    // Two levels deep, so that a file written one or two folders too high would still land inside
    // the temporary folder, where the listings below would show it.
    const QString sub = dir.filePath(QStringLiteral("a/b"));
    QVERIFY(QDir().mkpath(sub));
    const QString path = QDir(sub).filePath(QStringLiteral("Renamed.xlsx"));
    QVERIFY(ZipFixture::write(path, members));
    const QString cache = QDir(sub).filePath(QStringLiteral("cache"));
    const CDDWorkbookLoad loaded = load(path, cache);
    QCOMPARE(itemWithID(loaded.document, 3).image, image);
    // The bytes remain those of the JPEG even where the name falls back to png. QImage also looks
    // at the content, so the picture loads with the size it has in the unchanged workbook.
    QCOMPARE(QImage(QDir(loaded.pictures.path()).filePath(image)).size(), QSize(8, 6));
    // Nothing was written beside the workbook or above the cache folder.
    QCOMPARE(entriesIn(sub),
             (QStringList {QStringLiteral("Renamed.xlsx"), QStringLiteral("cache")}));
    QCOMPARE(entriesIn(dir.filePath(QStringLiteral("a"))), QStringList {QStringLiteral("b")});
}

QTEST_GUILESS_MAIN(TestCDDWorkbookLoader)
#include "tst_CDDWorkbookLoader.moc"
