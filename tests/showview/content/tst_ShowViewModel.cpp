/*
 * Runs ShowViewModel against real files: tests load a stack, open a CDD from CSV or workbook, add
 * scripts or keep a deck, then compare the model's state with a direct read of the cache folder. A
 * stack has to be loaded first, because the model stores nothing while it has none. Init gives
 * every test a fresh environment, and cache() leads the helpers to the folder the model itself
 * uses there. Signal spies count announcements, which tells a skipped step from one that ran and
 * gave the same result. The slots ending in _data supply the rows for the test of the same name.
 */
#include "ContentFiles.h"
#include "IsolatedEnvironment.h"
#include "ReadOnlyPath.h"
#include "StdoutCapture.h"
#include "model/CueStack.h"
#include "showview/content/CDDCache.h"
#include "showview/content/CDDCodec.h"
#include "showview/content/CDDParser.h"
#include "showview/content/DeckLineup.h"
#include "showview/content/ScriptMerging.h"
#include "showview/content/ScriptsFile.h"
#include "showview/content/ShowViewModel.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

class TestShowViewModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init and cleanup by name around each test function, and around each data row
    // of a table-driven one.
    void init();
    void cleanup();

    void cacheFilesAndFoldersAreNamedFromTheStack();
    void loadingAStackWithoutFiles();
    void loadingTheSameStackAgainReadsNothing();
    void loadingAnotherStackDropsImportAndProblems();
    void rematchSkipsAnEqualCueList();
    void openCSV_data();
    void openCSV();
    void csvWithoutCDDHeader();
    void csvNotUTF8();
    void csvWithTooMuchText();
    void otherExtensionsGoToTheWorkbookLoader();
    void workbookPicturesCommittedWhenStored();
    void workbookWithoutCDDHeaderKeepsPictures();
    void storeIgnoredWhenTheStackMovedOn();
    void interruptedSwapSettledOnLoad_data();
    void interruptedSwapSettledOnLoad();
    void addScriptsKeepsTheOnesThatRead();
    void addingAListedScriptAgainDropsItsOldPictures();
    void mergeScripts_data();
    void mergeScripts();
    void scriptEdits();
    void editOfAnUnknownScriptWritesNothing();
    void removeScript();
    void keepDeck();
    void keepDeckWithoutDocumentDoesNothing();
    void cancelDeckImport();
    void slidePictures();

private:
    // Dereferenced without a check and looked up afresh on each call, so it belongs inside a
    // running test, when the environment is in place.
    QString cache() const { return *ShowViewModel::cacheFolder(); }
    // Loads the Gala CDD from CSV into the model for m_stack.
    void openGala(ShowViewModel &model);

    // Held by pointer because one test object serves all the tests, while the environment is built
    // and destroyed for each.
    std::unique_ptr<IsolatedEnvironment> m_environment;
    // Fixed, so that expected file names can be written out by hand. The cache folder uses the
    // same id in upper case.
    const QUuid m_stack = QUuid::fromString(QStringLiteral("6f1c2b9e-3a4d-4e5f-8a7b-1c2d3e4f5a6b"));
    // A second stack, for switching away from the first and for checking that work on one leaves
    // the other's files alone.
    const QUuid m_other = QUuid::fromString(QStringLiteral("0a1b2c3d-4e5f-4061-8273-8495a6b7c8d9"));
};

namespace {

// Lists files and folders alike, sorted by name. A folder that doesn't exist gives an empty list
// too, so a comparison with an empty list accepts both an absent and an empty folder.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

Cue cue(const QStringList &values)
{
    Cue made;
    made.values = values;
    return made;
}

// The CSV form of the Gala CDD drops its empty row, so Close is row 9 there (10 in the workbook).
const QMap<int, qint64> galaCueRows {{0, 4}, {1, 9}};

// Cues that the matcher pins to the Gala CDD's Agenda and Close rows.
QList<Cue> galaCues()
{
    // The position in this list is the key in galaCueRows: cue 0 goes to row 4 and cue 1 to row 9.
    return {cue({QStringLiteral("1"), QStringLiteral("Agenda slide, what we will cover")}),
            cue({QStringLiteral("2"), QStringLiteral("Close: thank you all, house up")})};
}

// Gives one fixed row and a fixed fetch time. The merge cases vary the title, the demo, the go
// points and the drive file id on top of that.
DemoScript script(const QString &title, const QString &demo)
{
    DemoScript made;
    made.title = title;
    made.demo = demo;
    ScriptRow row;
    row.id = 1;
    row.talk = {QStringLiteral("Hello")};
    made.rows = {row};
    made.fetched = QDateTime::fromMSecsSinceEpoch(1780000000000, QTimeZone::utc());
    return made;
}

// Against the Gala CDD this comes down to one pairing, agenda#0 with slide 3. Slide 1 is left over
// and slide 2 counts as a speaker slate. The folder is taken as given and need not exist, which
// the failing keeps make use of.
DeckImport deckImport(const QString &folder)
{
    DeckImport import;
    import.deckName = QStringLiteral("Keynote v7");
    import.folder = folder;
    import.slideCount = 3;
    // Row 4 is Agenda, row 9 Close; row 99 is no row; the later proposal for row 4 wins.
    import.proposals = {{4, 1, DeckMatcher::Confidence::same},
                        {99, 2, DeckMatcher::Confidence::named},
                        {9, std::nullopt, DeckMatcher::Confidence::none},
                        { 4,
                          3,
                          DeckMatcher::Confidence::chosen }};
    import.slates = {{ 2, DeckMatcher::Slate::speaker }};
    return import;
}

// Pads the number to three digits, so slide 3 becomes slide-003.jpg, the name slidePictureURLs
// gives for it. The content is plain text, so these files serve for checks of names and existence,
// not for decoding.
void writeSlides(const QString &folder, int count)
{
    for (int n = 1; n <= count; ++n)
        writeFile(folder + QStringLiteral("/slide-%1.jpg").arg(n, 3, 10, QLatin1Char('0')),
                  "slide " + QByteArray::number(n));
}

// A one-row CDD named after its workbook, whose row shows "row-1.png".
CDDDocument namedDocument(const QString &name)
{
    CDDDocument document;
    document.sourceName = name;
    // A whole second in UTC, so the document still compares equal after an encoding that drops
    // milliseconds.
    document.fetched = QDateTime::fromMSecsSinceEpoch(1780000000000, QTimeZone::utc());
    CDDItem item;
    item.id = 1;
    item.title = name;
    // The same file name in each document, so just the bytes of the picture tell an old folder
    // from a new one.
    item.image = QStringLiteral("row-1.png");
    document.items = {item};
    return document;
}

// The cache file or picture folder of a CDD, under one of the names a load's swap passes
// through.
void writeCacheFile(const QString &path, const QString &name)
{
    const std::optional<QByteArray> bytes = CDDCodec::encode(namedDocument(name));
    QVERIFY(bytes);
    writeFile(path, *bytes);
}

void writePictureFolder(const QString &path, const QString &name)
{
    // Gives text such as "New slide", which shows after a load which CDD the folder came from.
    writeFile(path + QStringLiteral("/row-1.png"), name.toUtf8() + " slide");
}

} // namespace

// The rows of one data table get separate environments as well. The swap cases depend on this,
// since they compare the whole listing of the cache folder.
void TestShowViewModel::init()
{
    m_environment = std::make_unique<IsolatedEnvironment>();
}

// Runs after a failed or skipped test too. The models are locals of the test functions, so they
// are gone before their environment is.
void TestShowViewModel::cleanup()
{
    m_environment.reset();
}

void TestShowViewModel::openGala(ShowViewModel &model)
{
    // Must come first: a document is stored just for the stack that is loaded at that moment.
    model.loadStack(m_stack);
    // The cues go in before there is a document, so the rows are filled by the match that opening
    // the CDD sets off.
    model.rematchCues(galaCues());
    const Status<CDDOpenError> opened = model.openCDDFile(fixture("Gala CDD.csv"), m_stack);
    // The message may be evaluated even when the check passes, so error() is asked for just when
    // there is one.
    QVERIFY2(opened.ok(), qPrintable(opened.ok() ? QString() : opened.error().description()));
}

// Fills every part of a stack's cache (workbook and pictures, one script, a deck) and compares the
// listing with names spelled out here. A change to the naming scheme, which would orphan files
// already stored, fails this test.
void TestShowViewModel::cacheFilesAndFoldersAreNamedFromTheStack()
{
    QCOMPARE(cache(), m_environment->path(QStringLiteral("data/Brevant/Show View")));
    const QString uuid = QStringLiteral("6F1C2B9E-3A4D-4E5F-8A7B-1C2D3E4F5A6B");
    {
        // The inner scope destroys this model before the files are read back, so the second model
        // can't share any state with it.
        ShowViewModel model;
        model.loadStack(m_stack);
        QVERIFY(model.openCDDFile(fixture("Gala CDD.xlsx"), m_stack).ok());
        model.addScripts({fixture("talk-screen.docx")}, {QStringLiteral("Search")});
        QCOMPARE(model.scripts().size(), 1);
        // Lies outside the cache folder. Keeping the import is what brings the slides into the
        // stack's own deck folder, as the listing further down shows.
        const QString slides = m_environment->path(QStringLiteral("slides"));
        writeSlides(slides, 3);
        model.keepDeckImport(deckImport(slides));
        QVERIFY(model.deck());
        const QString scriptFolder = uuid + QStringLiteral("-scripts/")
            + model.scripts().first().id.toString(QUuid::WithoutBraces).toUpper();
        QVERIFY(QFileInfo::exists(cache() + QLatin1Char('/') + scriptFolder + "/row-1.png"));
    }
    // A hyphen sorts before a full stop, so the "-deck" and "-scripts" entries come ahead of the
    // plain ".json" file.
    QCOMPARE(entries(cache()),
             (QStringList {uuid, uuid + "-deck", uuid + "-deck.json", uuid + "-scripts",
                           uuid + "-scripts.json", uuid + ".json"}));
    QVERIFY(QFileInfo::exists(cache() + QLatin1Char('/') + uuid + "/row-3.jpeg"));
    QCOMPARE(entries(cache() + QLatin1Char('/') + uuid + "-deck"),
             (QStringList {"slide-001.jpg", "slide-002.jpg", "slide-003.jpg"}));

    // A new model reads all three files back.
    ShowViewModel model;
    model.loadStack(m_stack);
    QVERIFY(model.document());
    QCOMPARE(model.document()->sourceName, QStringLiteral("Gala CDD \u25B8 Keynote run of show"));
    QCOMPARE(model.scripts().size(), 1);
    QCOMPARE(model.scripts().first().title, QStringLiteral("Search Demo Script"));
    QVERIFY(model.deck());
    // The lineup keeps rows by a key made from the title, not by row number. The import proposes
    // slides 1 and 3 for Agenda and the later one stays. Row 99 and the proposal without a slide
    // leave no entry.
    QCOMPARE(model.deck()->rows, (QMap<QString, qint64> {{QStringLiteral("agenda#0"), 3}}));
    QCOMPARE(model.deck()->slates,
             (QMap<qint64, DeckMatcher::Slate> {{2, DeckMatcher::Slate::speaker}}));
}

void TestShowViewModel::loadingAStackWithoutFiles()
{
    ShowViewModel model;
    QVERIFY(!model.stackID() && !model.isLoading() && !model.followToken().isNull());
    // The spies are made between construction and loadStack, so their counts cover the load alone.
    QSignalSpy stackSpy(&model, &ShowViewModel::stackIDChanged);
    QSignalSpy documentSpy(&model, &ShowViewModel::documentChanged);
    model.loadStack(m_stack);
    QCOMPARE(model.stackID(), m_stack);
    QCOMPARE(stackSpy.count(), 1);
    QCOMPARE(documentSpy.count(), 0); // still none: nothing changed
    QVERIFY(!model.document() && model.scripts().isEmpty() && !model.deck() && !model.deckImport());
    QVERIFY(!QFileInfo::exists(cache())); // reading creates nothing
}

// Tells a skipped read from a repeated one by putting an empty list into the scripts file: a model
// that read it again would lose its script.
void TestShowViewModel::loadingTheSameStackAgainReadsNothing()
{
    ShowViewModel model;
    model.loadStack(m_stack);
    model.addScripts({fixture("talk-screen.docx")}, {});
    QCOMPARE(model.scripts().size(), 1);
    // The file changes behind the model's back; loading the same stack does not read it.
    saveScripts({}, m_stack, cache());
    QSignalSpy scriptsSpy(&model, &ShowViewModel::scriptsChanged);
    model.loadStack(m_stack);
    QCOMPARE(model.scripts().size(), 1);
    QCOMPARE(scriptsSpy.count(), 0);
    // Another stack and back reads again.
    model.loadStack(m_other);
    model.loadStack(m_stack);
    QVERIFY(model.scripts().isEmpty());
}

// Gives the model a document, a script problem, a deck problem and an import with slides, then
// switches stacks once and checks that all of it is gone.
void TestShowViewModel::loadingAnotherStackDropsImportAndProblems()
{
    ShowViewModel model;
    openGala(model);
    // No script can be read from this document, which is what sets the script problem.
    model.addScripts({fixture("title-only.docx")}, {});
    QVERIFY(model.scriptProblem());
    // Has to lie within the cache folder, since the model leaves an import's folder alone when it
    // is anywhere else (see cancelDeckImport).
    const QString importFolder = cache() + QStringLiteral("/import-1");
    writeSlides(importFolder, 2);
    DeckImport import = deckImport(importFolder);
    import.folder = importFolder + QStringLiteral("-missing");
    model.keepDeckImport(import); // fails: no such folder
    QVERIFY(model.deckProblem());
    import.folder = importFolder;
    model.setDeckImport(import);

    // Made after setDeckImport, so the count of one is the clearing on the switch and not the
    // setting.
    QSignalSpy importSpy(&model, &ShowViewModel::deckImportChanged);
    model.loadStack(m_other);
    QVERIFY(!model.deckImport() && !model.deckProblem() && !model.scriptProblem()
            && !model.problem());
    QCOMPARE(importSpy.count(), 1);
    QVERIFY(!QFileInfo::exists(importFolder)); // the import's slides went with it
    QVERIFY(!model.document());
    QVERIFY(model.matchedCues().isEmpty());
    // cueRows stays until the next match; an empty cue list still counts as a new match.
    QVERIFY(!model.cueRows().isEmpty());
    model.rematchCues({});
    QVERIFY(model.cueRows().isEmpty());
}

// Pointers are compared as well as values. QList shares its storage between copies, so constData()
// shows which of two equal lists the model is holding.
void TestShowViewModel::rematchSkipsAnEqualCueList()
{
    ShowViewModel model;
    model.loadStack(m_stack);
    QSignalSpy rowsSpy(&model, &ShowViewModel::cueRowsChanged);
    // The map was empty and stays empty, so there is nothing to announce.
    model.rematchCues({});
    QVERIFY(model.cueRows().isEmpty());
    QCOMPARE(rowsSpy.count(), 0);

    QVERIFY(model.openCDDFile(fixture("Gala CDD.csv"), m_stack).ok());
    const QList<Cue> cues = galaCues();
    model.rematchCues(cues);
    const QMap<int, qint64> expected = galaCueRows;
    QCOMPARE(model.cueRows(), expected);

    // An equal list held in other storage is not matched again: the old list stays.
    QList<Cue> equal;
    // Copied cue by cue to get separate storage. Assigning the whole list would share it with
    // cues, and the pointer checks could no longer tell the two apart.
    for (const Cue &each : cues)
        equal.append(each);
    equal.detach();
    QVERIFY(equal.constData() != cues.constData());
    model.rematchCues(equal);
    QCOMPARE(model.matchedCues().constData(), cues.constData());

    // One changed timer text is a change.
    equal[1].timerValue = QStringLiteral("0:30");
    model.rematchCues(equal);
    // The rows come out the same, because the changed timer text doesn't affect where the cues
    // belong. The pointer is what shows that the new list was taken.
    QCOMPARE(model.matchedCues().constData(), equal.constData());
    QCOMPARE(model.cueRows(), expected);
}

// Each row stores the same Gala text under another name or behind a prefix and expects the same
// result. So the extension counts in either case, and a leading byte-order mark must not end up as
// part of the first header cell.
void TestShowViewModel::openCSV_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("prefix");
    QTest::newRow("csv") << QStringLiteral("Gala CDD.csv") << QByteArray();
    QTest::newRow("upper-case extension") << QStringLiteral("Rundown.CSV") << QByteArray();
    QTest::newRow("byte-order mark") << QStringLiteral("Excel.csv") << QByteArray("\xEF\xBB\xBF");
}

void TestShowViewModel::openCSV()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, prefix);
    const QString path = m_environment->path(fileName);
    writeFile(path, prefix + readAll(fixture("Gala CDD.csv")));

    ShowViewModel model;
    model.loadStack(m_stack);
    // Set before the file is opened, so the rows checked at the end can come only from a match
    // that openCDDFile makes itself.
    model.rematchCues(galaCues());
    // Both spies start after loadStack, so each expected count of one belongs to the open.
    QSignalSpy picturesSpy(&model, &ShowViewModel::picturesInvalidated);
    QSignalSpy documentSpy(&model, &ShowViewModel::documentChanged);
    const Status<CDDOpenError> opened = model.openCDDFile(path, m_stack);
    QVERIFY2(opened.ok(), qPrintable(opened.ok() ? QString() : opened.error().description()));
    QVERIFY(model.document());
    // Just the last extension is dropped from the name: "Gala CDD.csv" gives "Gala CDD".
    QCOMPARE(model.document()->sourceName, QFileInfo(fileName).completeBaseName());
    QCOMPARE(model.document()->items.size(), 8);
    QCOMPARE(documentSpy.count(), 1);
    QCOMPARE(picturesSpy.count(), 1);
    QCOMPARE(model.cueRows(), galaCueRows);
    QVERIFY(!model.problem());
    // What was written must decode to the document being shown, or the next load of this stack
    // would show something else.
    QCOMPARE(loadCDDCache(m_stack, cache()), model.document());
}

// Opens a good CDD first, so that there is something to lose, and checks that the refused file
// changes neither the document in memory nor the stored one.
void TestShowViewModel::csvWithoutCDDHeader()
{
    const QString path = m_environment->path(QStringLiteral("Notes.csv"));
    writeFile(path, "Cue,Description\n1,Walk-in\n");
    ShowViewModel model;
    openGala(model);
    // A copy, because the value has to outlast whatever the next open does to the model's
    // document.
    const CDDDocument before = *model.document();
    const Status<CDDOpenError> opened = model.openCDDFile(path, m_stack);
    QVERIFY(!opened.ok());
    QCOMPARE(opened.error().kind, CDDOpenError::Kind::noCDD);
    QCOMPARE(opened.error().description(),
             QStringLiteral("\u201CNotes.csv\u201D has no tab laid out like a CDD (a header row "
                            "with Section and Slides)."));
    QCOMPARE(model.document(), before);
    QCOMPARE(loadCDDCache(m_stack, cache()), before);
}

void TestShowViewModel::csvNotUTF8()
{
    const QString path = m_environment->path(QStringLiteral("Latin.csv"));
    // The byte E9 starts a three-byte sequence in UTF-8 and a comma can't continue it, so the text
    // is invalid. The header is a proper CDD header, which leaves the encoding as the one reason
    // to refuse the file.
    writeFile(path, "Section,Slides\nCaf\xE9,Intro\n");
    ShowViewModel model;
    model.loadStack(m_stack);
    const Status<CDDOpenError> opened = model.openCDDFile(path, m_stack);
    QVERIFY(!opened.ok());
    QCOMPARE(opened.error().kind, CDDOpenError::Kind::unreadableText);
    QVERIFY(opened.error().description().startsWith(QStringLiteral("\u201CLatin.csv\u201D")));
    QVERIFY(!model.document());

    // A file that doesn't exist is reported as the same kind as one that isn't UTF-8, so the kind
    // alone doesn't tell a caller which of the two happened.
    const Status<CDDOpenError> missing
        = model.openCDDFile(m_environment->path(QStringLiteral("Gone.csv")), m_stack);
    QVERIFY(!missing.ok());
    QCOMPARE(missing.error().kind, CDDOpenError::Kind::unreadableText);
}

void TestShowViewModel::csvWithTooMuchText()
{
    const QString path = m_environment->path(QStringLiteral("Huge.csv"));
    // Nine rows of 1,000,000 characters each come to a little over 9,000,000. The test shows that
    // this much is refused, not where the limit lies. The header is valid, so the size is what
    // counts.
    const QByteArray talk(1'000'000, 'w');
    QByteArray csv = "Section,Slides,Talk Track\n";
    for (int r = 0; r < 9; ++r)
        csv += "Row,Slide," + talk + "\n";
    writeFile(path, csv);
    ShowViewModel model;
    openGala(model);
    const CDDDocument before = *model.document();
    // Raw bytes, so a rewrite of the file that still decoded to the same document but was encoded
    // differently would show as well.
    const QByteArray cacheBefore = readAll(cddCacheFilePath(m_stack, cache()));
    const Status<CDDOpenError> opened = model.openCDDFile(path, m_stack);
    QVERIFY(!opened.ok());
    QCOMPARE(opened.error().kind, CDDOpenError::Kind::tooMuchText);
    QCOMPARE(opened.error().description(),
             QStringLiteral("\u201CHuge.csv\u201D holds far more text than any CDD, so it was "
                            "not opened."));
    QCOMPARE(model.document(), before);
    QCOMPARE(readAll(cddCacheFilePath(m_stack, cache())), cacheBefore);
}

void TestShowViewModel::otherExtensionsGoToTheWorkbookLoader()
{
    // CSV text under another extension is read as a workbook, and is not one.
    const QString path = m_environment->path(QStringLiteral("Gala.txt"));
    // The text is a CDD that opens well as .csv, so the failure comes from the extension choosing
    // the loader and not from the content.
    writeFile(path, readAll(fixture("Gala CDD.csv")));
    ShowViewModel model;
    model.loadStack(m_stack);
    const Status<CDDOpenError> opened = model.openCDDFile(path, m_stack);
    QVERIFY(!opened.ok());
    QCOMPARE(opened.error().kind, CDDOpenError::Kind::workbook);
    QCOMPARE(opened.error().description(),
             QStringLiteral("\u201CGala.txt\u201D isn't a readable Excel workbook."));
    QVERIFY(!model.document());
}

// Follows a workbook's pictures from the stage to the stack's own folder, where the names in the
// stored document must lead to real files.
void TestShowViewModel::workbookPicturesCommittedWhenStored()
{
    ShowViewModel model;
    model.loadStack(m_stack);
    QSignalSpy picturesSpy(&model, &ShowViewModel::picturesInvalidated);
    QVERIFY(model.openCDDFile(fixture("Gala CDD.xlsx"), m_stack).ok());
    // One signal for the whole workbook, however many pictures it brings.
    QCOMPARE(picturesSpy.count(), 1);
    const QString pictures = cddPictureFolderPath(m_stack, cache());
    // Every picture the cached document names is in the stack's folder, and no stage is left.
    const std::optional<CDDDocument> cached = loadCDDCache(m_stack, cache());
    QVERIFY(cached);
    QCOMPARE(cached, model.document());
    // Counted so that the loop can't pass just because no row names a picture; the fixture has
    // four rows with one.
    qsizetype named = 0;
    for (const CDDItem &item : cached->items) {
        if (item.image) {
            QVERIFY2(QFileInfo::exists(pictures + QLatin1Char('/') + *item.image),
                     qPrintable(*item.image));
            ++named;
        }
        // The posters are optional, and a row without them is treated as having an empty list.
        for (const QString &poster : item.posters.value_or(QList<QString>()))
            QVERIFY(QFileInfo::exists(pictures + QLatin1Char('/') + poster));
    }
    QCOMPARE(named, 4);
    QCOMPARE(entries(cache()).filter(QStringLiteral("-staging-")), QStringList());
}

// A refused workbook must not cost the stack the pictures it already has, and must not leave a
// stage of its own behind.
void TestShowViewModel::workbookWithoutCDDHeaderKeepsPictures()
{
    ShowViewModel model;
    model.loadStack(m_stack);
    QVERIFY(model.openCDDFile(fixture("Gala CDD.xlsx"), m_stack).ok());
    const QString pictures = cddPictureFolderPath(m_stack, cache());
    const QStringList before = entries(pictures);

    const Status<CDDOpenError> opened = model.openCDDFile(fixture("No header.xlsx"), m_stack);
    QVERIFY(!opened.ok());
    QCOMPARE(opened.error().description(),
             QStringLiteral("\u201CNo header.xlsx\u201D has no tab laid out like a CDD (a header "
                            "row with Section and Slides)."));
    QCOMPARE(entries(pictures), before);
    QCOMPARE(entries(cache()).filter(QStringLiteral("-staging-")), QStringList());
}

// The id given to openCDDFile says which stack the file was chosen for. When another stack is
// loaded by then, the open still reports success, since the file did read, but neither stack's
// document, cache file or pictures change.
void TestShowViewModel::storeIgnoredWhenTheStackMovedOn()
{
    ShowViewModel model;
    openGala(model);
    const CDDDocument before = *model.document();
    const QMap<int, qint64> rowsBefore = model.cueRows();
    const QByteArray cacheBefore = readAll(cddCacheFilePath(m_stack, cache()));

    // The open panel was for another stack: its pictures are staged and dropped, not stored.
    QSignalSpy documentSpy(&model, &ShowViewModel::documentChanged);
    QSignalSpy picturesSpy(&model, &ShowViewModel::picturesInvalidated);
    const Status<CDDOpenError> opened = model.openCDDFile(fixture("Gala CDD.xlsx"), m_other);
    QVERIFY(opened.ok());
    QVERIFY(!model.problem());
    QCOMPARE(model.document(), before);
    QCOMPARE(model.cueRows(), rowsBefore);
    QCOMPARE(documentSpy.count(), 0);
    QCOMPARE(picturesSpy.count(), 0);
    QCOMPARE(readAll(cddCacheFilePath(m_stack, cache())), cacheBefore);
    QVERIFY(!QFileInfo::exists(cddCacheFilePath(m_other, cache())));
    QVERIFY(!QFileInfo::exists(cddPictureFolderPath(m_other, cache())));
    QCOMPARE(entries(cache()).filter(QStringLiteral("-staging-")), QStringList());

    // The same through storeDocument directly, and with no stack loaded at all.
    model.storeDocument(CDDDocument(), m_other);
    QCOMPARE(model.document(), before);
    ShowViewModel fresh;
    fresh.storeDocument(before, m_stack);
    QVERIFY(!fresh.document());
}

void TestShowViewModel::interruptedSwapSettledOnLoad_data()
{
    // What lies in the cache folder when a load from "New" over "Old" is killed after each of
    // its steps (and as the first load of a stack), and the CDD the stack shows then.
    QTest::addColumn<QStringList>("oldEntries");
    QTest::addColumn<QStringList>("newEntries");
    QTest::addColumn<QString>("shown");
    // In each pattern %1 takes the stack's id. The same pattern can describe an old or a new
    // entry, so who an entry belongs to is decided by the column it is listed in.
    const QString file = QStringLiteral("%1.json");
    const QString folder = QStringLiteral("%1");
    const QString staging = QStringLiteral("%1-staging-Ab12Cd");
    const QString incomingFolder = QStringLiteral("%1-incoming");
    const QString incomingFile = QStringLiteral("%1-incoming.json");
    const QString replaced = QStringLiteral("%1-replaced-Ef34Gh");
    QTest::newRow("pictures staged")
        << QStringList {file, folder} << QStringList {staging} << QStringLiteral("Old");
    QTest::newRow("staged folder moved beside the old one")
        << QStringList {file, folder} << QStringList {incomingFolder} << QStringLiteral("Old");
    // The turning point. Once the incoming cache file exists beside the incoming pictures, loading
    // the stack finishes the swap. In the two cases before it the new pictures have no cache file
    // yet, so they are dropped and the old CDD stays.
    QTest::newRow("new cache file written beside the old one")
        << QStringList {file, folder} << QStringList {incomingFolder, incomingFile}
        << QStringLiteral("New");
    QTest::newRow("old folder moved aside")
        << QStringList {file, replaced} << QStringList {incomingFolder, incomingFile}
        << QStringLiteral("New");
    // The picture folder is new already while the cache file in place is still the old one.
    // Staying with the old file would show its rows beside the new pictures, so the incoming file
    // has to win.
    QTest::newRow("new folder in place")
        << QStringList {file, replaced} << QStringList {folder, incomingFile}
        << QStringLiteral("New");
    // The swap itself is done here; what remains is to clear away the old folder that was set
    // aside.
    QTest::newRow("new cache file in place")
        << QStringList {replaced} << QStringList {file, folder} << QStringLiteral("New");
    // There is no old CDD to go back to and no cache file to go forward with, so the stack shows
    // nothing and its leftover pictures are removed.
    QTest::newRow("first load, staged folder moved")
        << QStringList() << QStringList {incomingFolder} << QString();
    QTest::newRow("first load, cache file written")
        << QStringList() << QStringList {incomingFolder, incomingFile} << QStringLiteral("New");
    QTest::newRow("first load, new folder in place")
        << QStringList() << QStringList {folder, incomingFile} << QStringLiteral("New");
}

// Lays out the cache folder as the row describes, loads the stack once and checks that the
// document, the picture and the listing all belong to the same CDD.
void TestShowViewModel::interruptedSwapSettledOnLoad()
{
    QFETCH(QStringList, oldEntries);
    QFETCH(QStringList, newEntries);
    QFETCH(QString, shown);
    const QString stack = uuidText(m_stack);
    // The ending decides what is made: a pattern ending in .json becomes a cache file, and any
    // other becomes a folder holding row-1.png.
    const auto make = [&](const QString &pattern, const QString &name) {
        const QString path = cache() + QLatin1Char('/') + pattern.arg(stack);
        if (pattern.endsWith(QLatin1String(".json")))
            writeCacheFile(path, name);
        else
            writePictureFolder(path, name);
    };
    for (const QString &pattern : oldEntries)
        make(pattern, QStringLiteral("Old"));
    for (const QString &pattern : newEntries)
        make(pattern, QStringLiteral("New"));
    // Another stack's names are not touched.
    const QString other = cache() + QLatin1Char('/') + uuidText(m_other);
    writePictureFolder(other + QStringLiteral("-incoming"), QStringLiteral("Other"));
    // A failed check in writeCacheFile returns from that helper alone, so a broken setup has to be
    // stopped here before the model is loaded.
    if (QTest::currentTestFailed())
        return;

    ShowViewModel model;
    model.loadStack(m_stack);
    QStringList left = entries(cache());
    left.removeOne(QFileInfo(other).fileName() + QStringLiteral("-incoming"));
    if (shown.isEmpty()) {
        QVERIFY(!model.document());
        QCOMPARE(left, QStringList());
        return;
    }
    QVERIFY(model.document());
    QCOMPARE(model.document()->sourceName, shown);
    // The source name comes from the cache file and this text from the picture folder, so the two
    // checks together rule out a mix of old and new.
    QCOMPARE(readAll(cddPictureFolderPath(m_stack, cache()) + QStringLiteral("/row-1.png")),
             shown.toUtf8() + " slide");
    QCOMPARE(left, (QStringList {stack, stack + QStringLiteral(".json")}));
    // What the next launch reads is the same.
    QCOMPARE(loadCDDCache(m_stack, cache()), model.document());
}

void TestShowViewModel::addScriptsKeepsTheOnesThatRead()
{
    ShowViewModel model;
    model.addScripts({fixture("talk-screen.docx")}, {}); // no stack loaded: nothing
    QVERIFY(model.scripts().isEmpty());
    model.loadStack(m_stack);

    QSignalSpy scriptsSpy(&model, &ShowViewModel::scriptsChanged);
    QSignalSpy picturesSpy(&model, &ShowViewModel::picturesInvalidated);
    // The unreadable document stands in the middle, so scripts from both before and after it must
    // arrive. The second argument lists demo names, and the first script comes back with "Search"
    // from it.
    model.addScripts(
        {fixture("talk-screen.docx"), fixture("title-only.docx"), fixture("vo-second-table.docx")},
        {QStringLiteral("Search"), QStringLiteral("Checkout")});
    QCOMPARE(model.scripts().size(), 2);
    QCOMPARE(model.scripts().at(0).title, QStringLiteral("Search Demo Script"));
    QCOMPARE(model.scripts().at(0).demo, QStringLiteral("Search"));
    QCOMPARE(model.scripts().at(1).title, QStringLiteral("Checkout walkthrough"));
    QCOMPARE(model.scriptProblem(),
             QStringLiteral("\u201Ctitle-only.docx\u201D has no script Brevant can read."));
    // One announcement for the whole call, not one for each document.
    QCOMPARE(scriptsSpy.count(), 1);
    QVERIFY(picturesSpy.count() >= 1);
    QCOMPARE(loadScripts(m_stack, cache()), model.scripts());

    // Reading the same document again replaces its copy (a new id, at the end) and a call that
    // reads every file clears the problem.
    const QUuid oldID = model.scripts().at(0).id;
    model.addScripts({fixture("talk-screen.docx")}, {QStringLiteral("Search")});
    QCOMPARE(model.scripts().size(), 2);
    QCOMPARE(model.scripts().at(0).title, QStringLiteral("Checkout walkthrough"));
    QCOMPARE(model.scripts().at(1).title, QStringLiteral("Search Demo Script"));
    QVERIFY(model.scripts().at(1).id != oldID);
    QVERIFY(!model.scriptProblem());

    // Only failures: nothing written, the problem names the file.
    const QByteArray file = readAll(ScriptsFile::path(m_stack, cache()));
    model.addScripts({fixture("title-only.docx")}, {});
    QCOMPARE(model.scripts().size(), 2);
    QCOMPARE(readAll(ScriptsFile::path(m_stack, cache())), file);
    QVERIFY(model.scriptProblem());
}

// Every read of a document makes a script with a new id, and so a new picture folder. The folder
// of the copy it replaces has to go, or folders that no script names would pile up.
void TestShowViewModel::addingAListedScriptAgainDropsItsOldPictures()
{
    ShowViewModel model;
    model.loadStack(m_stack);
    const auto folderName = [](const QUuid &id) {
        return id.toString(QUuid::WithoutBraces).toUpper();
    };
    model.addScripts({fixture("talk-screen.docx")}, {});
    QCOMPARE(model.scripts().size(), 1);
    // A script's picture folder sits one level below the folder for all of the stack's scripts, so
    // the parent path is the place to count them.
    const QString scriptsFolder
        = QFileInfo(DemoScript::pictureFolder(m_stack, model.scripts().first().id, cache())).path();
    QCOMPARE(entries(scriptsFolder), QStringList {folderName(model.scripts().first().id)});

    // Read twice in one go as well: the copy in the list keeps the only folder.
    model.addScripts({fixture("talk-screen.docx"), fixture("talk-screen.docx")}, {});
    QCOMPARE(model.scripts().size(), 1);
    // Copied out, because later calls replace the script in the model's list and this id is still
    // needed for the checks.
    const QUuid listed = model.scripts().first().id;
    QCOMPARE(entries(scriptsFolder), QStringList {folderName(listed)});
    QCOMPARE(entries(DemoScript::pictureFolder(m_stack, listed, cache())),
             (QStringList {"row-1.png", "row-4.gif"}));

    // While the scripts file cannot be written it still names the listed copy, whose pictures
    // stay.
    {
        const ReadOnlyPath readOnly(cache());
        // Where the folder stays writable the failed write can't be staged, and a skip says so
        // instead of letting the test pass for nothing.
        if (!readOnly.usable())
            QSKIP("the cache folder cannot be made read-only here");
        model.addScripts({fixture("talk-screen.docx")}, {});
    }
    QCOMPARE(loadScripts(m_stack, cache()).first().id, listed);
    // Asks for the listed folder with contains, not for an exact listing, since the failed attempt
    // may have left a folder of its own.
    QVERIFY(entries(scriptsFolder).contains(folderName(listed)));
    QCOMPARE(entries(DemoScript::pictureFolder(m_stack, listed, cache())),
             (QStringList {"row-1.png", "row-4.gif"}));
}

void TestShowViewModel::mergeScripts_data()
{
    QTest::addColumn<QList<DemoScript>>("listed");
    QTest::addColumn<DemoScript>("added");
    QTest::addColumn<QList<int>>("kept"); // positions of the listed scripts that stay
    QTest::addColumn<QString>("demo"); // of the added script once in the list
    QTest::addColumn<int>("goPointsFrom"); // listed script whose go points it carries, or -1

    const QMap<QString, ScriptGoPoint> points {{QStringLiteral("1:0"), {1, 0}}};
    DemoScript introEmpty = script(QStringLiteral("Intro"), QString());
    introEmpty.goPoints = points;
    DemoScript introUpper = script(QStringLiteral("Intro"), QStringLiteral("SEARCH"));
    DemoScript outro = script(QStringLiteral("Outro"), QString());
    DemoScript introOther = script(QStringLiteral("Intro"), QStringLiteral("Checkout"));
    DemoScript online = script(QStringLiteral("Intro"), QString());
    online.driveFileID = QStringLiteral("1AbC");

    // The demos "SEARCH" and "Search" match without regard to case, and an empty demo matches too.
    // So positions 0 and 2 are replaced, Outro at 1 stays, and the go points come from position 0.
    QTest::newRow("both copies replaced, go points of the first")
        << QList<DemoScript> {introEmpty, outro, introUpper}
        << script(QStringLiteral("Intro"), QStringLiteral("Search")) << QList<int> {1}
        << QStringLiteral("Search") << 0;
    // The added script has no demo and takes "Checkout" from position 0. Position 1 goes as well,
    // leaving Outro at 2. Go points come from the first replaced copy even if it has none, so
    // those at position 1 are not carried over.
    QTest::newRow("demo taken over; a copy without a demo goes too")
        << QList<DemoScript> {introOther, introEmpty, outro}
        << script(QStringLiteral("Intro"), QString()) << QList<int> {2}
        << QStringLiteral("Checkout") << -1;
    // The titles agree, but both demos are filled in and differ, so nothing is replaced and the
    // list grows to two.
    QTest::newRow("another demo is another script")
        << QList<DemoScript> {introOther}
        << script(QStringLiteral("Intro"), QStringLiteral("Search")) << QList<int> {0}
        << QStringLiteral("Search") << -1;
    // The drive file id alone makes the difference: without it the same title and empty demo would
    // be a match.
    QTest::newRow("an online document is never replaced")
        << QList<DemoScript> {online} << script(QStringLiteral("Intro"), QString())
        << QList<int> {0} << QString() << -1;
    // Unlike demos, titles are compared with regard to case, so "intro" is added beside "Intro".
    QTest::newRow("titles compare exactly")
        << QList<DemoScript> {introEmpty} << script(QStringLiteral("intro"), QString())
        << QList<int> {0} << QString() << -1;
}

void TestShowViewModel::mergeScripts()
{
    QFETCH(QList<DemoScript>, listed);
    QFETCH(DemoScript, added);
    QFETCH(QList<int>, kept);
    QFETCH(QString, demo);
    QFETCH(int, goPointsFrom);

    QList<DemoScript> scripts = listed;
    // The leading :: is needed because the test slot of the same name would hide the free
    // function. The list is changed in place, and the ids of the replaced scripts come back.
    const QList<QUuid> replaced = ::mergeScripts(scripts, added);
    // A listed script either stays or is replaced. In the first case 3 are listed and 1 is kept,
    // so 2 ids come back and the list ends with 2 scripts.
    QCOMPARE(replaced.size(), listed.size() - kept.size());
    QCOMPARE(scripts.size(), kept.size() + 1);
    // The scripts that stay keep their order and content, and the added one always goes last.
    for (qsizetype i = 0; i < kept.size(); ++i)
        QCOMPARE(scripts.at(i), listed.at(kept.at(i)));
    const DemoScript &merged = scripts.last();
    QCOMPARE(merged.id, added.id);
    QCOMPARE(merged.demo, demo);
    QCOMPARE(merged.goPoints, goPointsFrom < 0 ? std::nullopt : listed.at(goPointsFrom).goPoints);
}

void TestShowViewModel::scriptEdits()
{
    ShowViewModel model;
    openGala(model);
    model.addScripts({fixture("talk-screen.docx")}, {});
    const QUuid id = model.scripts().first().id;

    model.assignScriptToDemo(QStringLiteral("Checkout"), id);
    QCOMPARE(model.scripts().first().demo, QStringLiteral("Checkout"));

    const CDDItem agenda = model.document()->items.at(2);
    // Pins the fixture's layout, so a changed CDD fails here and not in the start checks below.
    QCOMPARE(agenda.title, QStringLiteral("Agenda"));
    DemoScript withFirstRow = model.scripts().first();
    // The start is stored as both the row's id and its title, and passing no item clears the two
    // together.
    model.setScriptStart(agenda, id);
    QCOMPARE(model.scripts().first().startItem, agenda.id);
    QCOMPARE(model.scripts().first().startTitle, QStringLiteral("Agenda"));
    model.setScriptStart(std::nullopt, id);
    QVERIFY(!model.scripts().first().startItem && !model.scripts().first().startTitle);

    // A retyped row keeps the document's lines beside it; no lines go back to them.
    model.saveScriptRowWording(QStringList {QStringLiteral("Welcome, everyone.")}, 1, id);
    // A copy, because the next save changes the row and the document's own lines are still needed
    // to compare with.
    const ScriptRow retyped = model.scripts().first().rows.first();
    QCOMPARE(retyped.talk, QStringList {QStringLiteral("Welcome, everyone.")});
    QCOMPARE(retyped.original,
             (QStringList {QStringLiteral("Welcome to Search."),
                           QStringLiteral("Let\u2019s look for \u201Cshoes\u201D.")}));
    QCOMPARE(loadScripts(m_stack, cache()), model.scripts());
    // Passing no lines puts the document's wording back and clears the kept original, so a row has
    // an original just while it is retyped.
    model.saveScriptRowWording(std::nullopt, 1, id);
    QCOMPARE(model.scripts().first().rows.first().talk, retyped.original);
    QVERIFY(!model.scripts().first().rows.first().original);
    QCOMPARE(loadScripts(m_stack, cache()), model.scripts());
}

// The stack has no scripts file at the start, so the file's absence at the end is enough to show
// that none of the three edits wrote one.
void TestShowViewModel::editOfAnUnknownScriptWritesNothing()
{
    ShowViewModel model;
    model.loadStack(m_stack);
    QSignalSpy scriptsSpy(&model, &ShowViewModel::scriptsChanged);
    const QUuid nobody = QUuid::createUuid();
    model.setScriptStart(std::nullopt, nobody);
    model.assignScriptToDemo(QStringLiteral("Search"), nobody);
    model.saveScriptRowWording(QStringList {QStringLiteral("x")}, 1, nobody);
    QCOMPARE(scriptsSpy.count(), 0);
    QVERIFY(!QFileInfo::exists(ScriptsFile::path(m_stack, cache())));
}

void TestShowViewModel::removeScript()
{
    ShowViewModel model;
    model.loadStack(m_stack);
    model.addScripts({fixture("talk-screen.docx"), fixture("vo-second-table.docx")}, {});
    const QUuid id = model.scripts().first().id;
    const QString pictures = DemoScript::pictureFolder(m_stack, id, cache());
    QVERIFY(QFileInfo::exists(pictures));

    model.removeScript(id);
    QCOMPARE(model.scripts().size(), 1);
    QVERIFY(!QFileInfo::exists(pictures));
    QCOMPARE(loadScripts(m_stack, cache()), model.scripts());

    // An id no script has still writes the list, unchanged.
    QFile::remove(ScriptsFile::path(m_stack, cache()));
    QSignalSpy scriptsSpy(&model, &ShowViewModel::scriptsChanged);
    model.removeScript(QUuid::createUuid());
    QCOMPARE(scriptsSpy.count(), 0);
    QCOMPARE(loadScripts(m_stack, cache()), model.scripts());
}

void TestShowViewModel::keepDeck()
{
    ShowViewModel model;
    openGala(model);
    const QString slides = m_environment->path(QStringLiteral("slides"));
    writeSlides(slides, 3);

    // A failed keep leaves the import for another try and says why.
    DeckImport missing = deckImport(slides + QStringLiteral("-gone"));
    // Set before the keep, so that there is an import in the model for the failure to leave in
    // place.
    model.setDeckImport(missing);
    model.keepDeckImport(missing);
    QVERIFY(model.deckProblem());
    QVERIFY(model.deckProblem()->startsWith(QStringLiteral("Couldn't keep the deck's slides: ")));
    QCOMPARE(model.deckImport(), missing);
    QVERIFY(!model.deck());

    // A keep that works clears that text, the import, and the Show View's pictures.
    QSignalSpy picturesSpy(&model, &ShowViewModel::picturesInvalidated);
    const DeckImport import = deckImport(slides);
    model.setDeckImport(import);
    model.keepDeckImport(import);
    QVERIFY(!model.deckProblem());
    QVERIFY(!model.deckImport());
    QCOMPARE(picturesSpy.count(), 1);
    QVERIFY(model.deck());
    QCOMPARE(model.deck()->deckName, QStringLiteral("Keynote v7"));
    QCOMPARE(model.deck()->slideCount, 3);
    // The import time is taken from the clock during the keep, so it is checked to within a minute
    // and not for equality.
    QVERIFY(qAbs(model.deck()->imported.secsTo(QDateTime::currentDateTimeUtc())) < 60);
    QCOMPARE(DeckLineup::load(m_stack, cache()), model.deck());
    // The stored key agenda#0 is turned back into a row of the loaded document here, so the map is
    // keyed by row 4 and leads to slide 3.
    QCOMPARE(
        model.slidePictureURLs(),
        (QMap<qint64, QString> {
            {4, DeckLineup::folderPath(m_stack, cache()) + QStringLiteral("/slide-003.jpg")}}));
    // Slide 1 is used by no row and follows none; slide 2 is a speaker slate.
    QCOMPARE(model.extraSlidesByRow(), (QMap<qint64, QList<qint64>> {{-1, {1}}}));
}

// Without a CDD there are no rows to pair slides with. The keep is then passed over in silence: no
// problem is set, no lineup is written, and the slides stay where they were.
void TestShowViewModel::keepDeckWithoutDocumentDoesNothing()
{
    ShowViewModel model;
    model.loadStack(m_stack);
    const QString slides = m_environment->path(QStringLiteral("slides"));
    writeSlides(slides, 3);
    model.keepDeckImport(deckImport(slides));
    QVERIFY(!model.deck() && !model.deckProblem());
    QVERIFY(!QFileInfo::exists(DeckLineup::filePath(m_stack, cache())));
    QCOMPARE(entries(slides).size(), 3);
    QVERIFY(model.slidePictureURLs().isEmpty() && model.extraSlidesByRow().isEmpty());
}

// Cancels three imports in turn. The folder is removed just when the export has finished and the
// folder lies within the cache folder; the other two cases each break one of these conditions.
void TestShowViewModel::cancelDeckImport()
{
    ShowViewModel model;
    model.loadStack(m_stack);
    const QString folder = cache() + QStringLiteral("/import");
    writeSlides(folder, 1);
    DeckImport import = deckImport(folder);
    import.isExporting = true;
    model.setDeckImport(import);
    model.cancelDeckImport();
    QVERIFY(!model.deckImport());
    QVERIFY(QFileInfo::exists(folder)); // the exporter still writes there

    import.isExporting = false;
    // The same folder again, now with nothing writing to it, so this cancel may remove it.
    model.setDeckImport(import);
    model.cancelDeckImport();
    QVERIFY(!QFileInfo::exists(folder));

    // A folder outside the cache folder is never removed on another component's word.
    const QString outside = m_environment->path(QStringLiteral("outside"));
    writeSlides(outside, 1);
    import.folder = outside;
    model.setDeckImport(import);
    model.cancelDeckImport();
    QVERIFY(!model.deckImport());
    QVERIFY(QFileInfo::exists(outside));
}

// Writes the CDD and the lineup straight into the cache, so the outcome depends on loading and key
// lookup and not on how an import was kept.
void TestShowViewModel::slidePictures()
{
    CDDDocument document;
    CDDItem intro;
    intro.id = 2;
    intro.title = QStringLiteral("Intro");
    CDDItem agenda;
    agenda.id = 5;
    // The spaces and the capital are deliberate: the lineup's key for this row is agenda#0, so
    // titles must be trimmed and lower-cased before they are compared.
    agenda.title = QStringLiteral(" Agenda ");
    document.items = {intro, agenda};
    document.fetched = QDateTime::fromMSecsSinceEpoch(1780000000000, QTimeZone::utc());
    QVERIFY(saveCDDCache(document, m_stack, cache()));
    DeckLineup lineup;
    lineup.deckName = QStringLiteral("Deck");
    lineup.imported = QDateTime::fromMSecsSinceEpoch(1780000000000, QTimeZone::utc());
    lineup.slideCount = 3;
    lineup.rows = {{QStringLiteral("intro#0"), 2}, {QStringLiteral("agenda#0"), 3}};
    writeFile(DeckLineup::filePath(m_stack, cache()), lineup.encode().value());

    ShowViewModel model;
    // Asking before any stack is loaded has to give an empty map.
    QVERIFY(model.slidePictureURLs().isEmpty());
    model.loadStack(m_stack);
    QCOMPARE(model.deck(), lineup);
    const QString deck = DeckLineup::folderPath(m_stack, cache());
    // No slide files were written for this deck, so the paths are built from the slide numbers
    // without looking for the pictures: row 2 has slide 2 and row 5 has slide 3.
    QCOMPARE(model.slidePictureURLs(),
             (QMap<qint64, QString> {{2, deck + QStringLiteral("/slide-002.jpg")},
                                     {5, deck + QStringLiteral("/slide-003.jpg")}}));
}

// Runs with a QCoreApplication and no GUI, so code reached from these tests can't rely on a GUI
// application. The .moc file is included after it because the Q_OBJECT class is declared in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestShowViewModel)
#include "tst_ShowViewModel.moc"
