/*
 * Checks what a DocumentController loads at launch. restoreLastDocument leaves everything alone
 * when a file was opened explicitly; otherwise it goes for the remembered file, then on a first
 * launch the sample show, and failing that a default document with one stack. Several tests play
 * two launches: the fixture saves a file, the file is changed or removed, and a Relaunch restores
 * over the same store and user defaults. Those defaults carry the bookmark, the disk state, the
 * older location key and the sample show flag from one launch to the next. The relaunched hub
 * starts empty, so what it holds afterwards came from the restore.
 */
#include "ControllerFixture.h"
#include "DocumentFiles.h"
#include "StdoutCapture.h"

#include "model/ShowFileCodec.h"
#include "platform/Bookmark.h"

#include <QFile>
#include <QTest>

namespace {

// Set in the user defaults once the sample show has been loaded; while it is absent a launch may
// still show the sample.
const QString sampleKey = DocumentController::sampleShowOpenedKey;

// A later launch over the same store and user defaults: a fresh hub, editor and controller.
struct Relaunch
{
    // The store is borrowed from the fixture, which must therefore outlive this object. The
    // fixture's own controller stays alive beside the new one.
    explicit Relaunch(ControllerFixture &fixture)
        : editor(data), controller(data, editor, *fixture.store)
    {
        // Connected before any restore, so that alerts and titles of the later launch land in this
        // presenter and not in the fixture's.
        controller.setPresenter(&ui);
    }
    // The destructor body runs before the members are destroyed, so queued work finishes while the
    // hub, editor and controller still exist.
    ~Relaunch() { ControllerFixture::settle(); }

    // The order of these members matters: they are built from top to bottom, as editor and
    // controller take references to the hub, and destroyed from bottom to top, so the controller
    // goes before the presenter it points to.
    DataSyncManager data;
    CueEditorController editor;
    FakePresenter ui;
    DocumentController controller;
};

} // namespace

// Each test has its own fixture, and with it its own user defaults, so a sample show opened in one
// test does not count as opened in the next.
class TestDocumentControllerLaunch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sampleShowIsAValidShowFile();
    void firstLaunchShowsTheSampleShowThenTheDefaultDocument();
    void sampleShowSkipped_data();
    void sampleShowSkipped();
    void reopensTheRememberedFile_data();
    void reopensTheRememberedFile();
    void rememberedFileGone();
    void bookmarkThatCannotBeResolved();
    void rememberedFileUnreadable();
    void rememberedFileEmpty();
    void legacyLocationIsReopened();
    void explicitlyOpenedFileWins();
    void defaultContent();
};

void TestDocumentControllerLaunch::sampleShowIsAValidShowFile()
{
    QFile file(DocumentController::sampleShowPath());
    QVERIFY2(file.open(QIODevice::ReadOnly), "the sample show is compiled in");
    const auto decoded = ShowFileCodec::decode(file.readAll());
    // The message may be evaluated even when the check passes, so error() is asked for only when
    // decoding failed.
    QVERIFY2(decoded.ok(), decoded.ok() ? "" : qPrintable(decoded.error().description()));
    const SavedData &show = decoded.value();

    QVERIFY(show.cueStacks.size() >= 2 && show.cueStacks.size() <= 3);
    // Order counts here: the values of a cue are matched to columns by position, and index 1 is
    // read below as the description.
    const QStringList defaultColumns = {"#", "Description", "Preset", "Video", "LX", "Audio"};
    int struck = 0;
    int timed = 0;
    QStringList descriptions;
    for (const CueStack &stack : show.cueStacks) {
        QStringList columns;
        for (const Column &column : stack.columns)
            columns << column.name;
        QCOMPARE(columns, defaultColumns);
        QVERIFY(!stack.cues.isEmpty());
        for (const Cue &cue : stack.cues) {
            // One value for each column; this also makes at(1) on the next line valid.
            QCOMPARE(cue.values.size(), defaultColumns.size());
            descriptions << cue.values.at(1);
            struck += cue.isStruckThrough ? 1 : 0;
            timed += cue.timerValue.isEmpty() ? 0 : 1;
        }
    }
    // Both are totals over all stacks, not counts for a single one.
    QCOMPARE(struck, 1);
    QVERIFY(timed >= 5);

    // The default rules are taken into the settings when the sample show loads, and colour
    // some of its descriptions.
    QStringList keywords;
    for (const HighlightColorSetting &rule : show.highlightColors)
        keywords << rule.keyword;
    QCOMPARE(keywords, (QStringList {"video", "demo"}));
    // Case is ignored, so a description with "Video" satisfies the keyword "video". A rule that
    // matches no description fails.
    for (const QString &keyword : keywords)
        QVERIFY2(!descriptions.filter(keyword, Qt::CaseInsensitive).isEmpty(), qPrintable(keyword));
}

void TestDocumentControllerLaunch::firstLaunchShowsTheSampleShowThenTheDefaultDocument()
{
    ControllerFixture fixture;
    // Nothing is remembered and the sample flag is not set, which is what makes this a first
    // launch.
    fixture.controller->restoreLastDocument();
    fixture.settle();

    DocumentController &controller = *fixture.controller;
    QCOMPARE(controller.fileName(), QStringLiteral("Sample Show"));
    QVERIFY(fixture.ui.title.startsWith(QStringLiteral("Sample Show - ")));
    QCOMPARE(fixture.defaults->boolValue(sampleKey), std::optional<bool>(true));
    // The sample show is content without a file: no saved path, no watcher and no bookmark, so the
    // next launch has nothing to reopen.
    QVERIFY(!controller.lastSavedURL());
    QVERIFY(!controller.isDirty());
    QVERIFY(!controller.fileWatcher());
    QVERIFY(!fixture.defaults->contains(DocumentStore::lastDocumentBookmarkKey));
    QVERIFY(fixture.data.cueStacks().size() >= 2);
    // "Cue Stack 1" is the name in the default document; its absence shows that the stacks came
    // from the sample.
    QVERIFY(!stackNames(fixture.data.cueStacks()).contains(QStringLiteral("Cue Stack 1")));

    // An edit of the sample show goes to a recovery file, never into the resource.
    fixture.edit();
    controller.autosave();
    QVERIFY(controller.lastRecoveryURL());
    QVERIFY(controller.lastRecoveryURL()->contains(QStringLiteral("/Recovery/Sample Show-")));

    // The flag is now in the shared defaults, so the second launch passes over the sample and
    // gives the default document. The recovery file just written does not change that.
    Relaunch later(fixture);
    later.controller.restoreLastDocument();
    QCOMPARE(stackNames(later.data.cueStacks()), QStringList {QStringLiteral("Cue Stack 1")});
    QCOMPARE(later.data.selectedCueIndex(), -1);
    QCOMPARE(later.controller.fileName(), QStringLiteral("Untitled"));
    QVERIFY(!later.controller.lastSavedURL());
}

void TestDocumentControllerLaunch::sampleShowSkipped_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::newRow("missing") << QByteArray();
    // Valid JSON, but with a number in place of the list of stacks, so the decoder has to refuse
    // it by type and not by syntax.
    QTest::newRow("not a show file") << QByteArray("{ \"cueStacks\": 12 }");
}

void TestDocumentControllerLaunch::sampleShowSkipped()
{
    QFETCH(QByteArray, content);
    ControllerFixture fixture;
    const QString path = fixture.path(QStringLiteral("Sample Show.cuestack"));
    if (!content.isEmpty())
        writeBytes(path, content);
    // Must be set before the restore, which looks for the sample at this path. In the "missing"
    // row nothing was written there.
    fixture.controller->setSampleShowLocation(path);
    fixture.controller->restoreLastDocument();

    // Silently the default document; the next launch tries again.
    QCOMPARE(stackNames(fixture.data.cueStacks()), QStringList {QStringLiteral("Cue Stack 1")});
    QCOMPARE(fixture.controller->fileName(), QStringLiteral("Untitled"));
    QVERIFY(!fixture.defaults->contains(sampleKey));
    QVERIFY(fixture.ui.alerts.isEmpty());
}

void TestDocumentControllerLaunch::reopensTheRememberedFile_data()
{
    QTest::addColumn<QString>("outsideChange");
    QTest::addColumn<bool>("reportsChange");
    // A change is reported when the size or the whole second of the modification time differs.
    // Fractions of a second do not count, so the last row goes unreported.
    QTest::newRow("untouched") << "none" << false;
    QTest::newRow("rewritten with another size") << "size" << true;
    QTest::newRow("same size, another second") << "second" << true;
    QTest::newRow("same size, same second") << "fraction" << false;
}

void TestDocumentControllerLaunch::reopensTheRememberedFile()
{
    QFETCH(QString, outsideChange);
    QFETCH(bool, reportsChange);

    ControllerFixture fixture;
    const QString path = fixture.path(QStringLiteral("Keynote.cuestack"));
    fixture.data.setCueStacks(ControllerFixture::document({"Saved"}).cueStacks);
    QVERIFY(fixture.controller->saveToURL(path));
    const auto remembered = fixture.store->rememberedDiskState();
    QVERIFY(remembered);

    const qint64 second = remembered->modificationDate.toSecsSinceEpoch();
    if (outsideChange == QLatin1String("size")) {
        ControllerFixture::writeShowFile(path, ControllerFixture::document({"Newer", "Also"}));
    } else if (outsideChange == QLatin1String("second")) {
        // Rewritten with the content it already has, to keep the size. The time is set afterwards
        // because the write itself changes it.
        ControllerFixture::writeShowFile(path, ControllerFixture::readShowFile(path));
        // One minute earlier, not later: with 1000 remembered the file now says 940. A different
        // second is enough, even an older one, although the message speaks of a newer version.
        setModified(path, QDateTime::fromSecsSinceEpoch(second - 60, Qt::UTC));
    } else if (outsideChange == QLatin1String("fraction")) {
        // Stays within the remembered second: 1000 becomes 1000.999, which is still second 1000.
        setModified(path, QDateTime::fromMSecsSinceEpoch(second * 1000 + 999, Qt::UTC));
    }
    // Read after the outside change, so the stacks expected below are right for every row.
    const QList<CueStack> onDisk = ControllerFixture::readShowFile(path).cueStacks;

    Relaunch later(fixture);
    StdoutCapture capture;
    later.controller.restoreLastDocument();
    // Capture ends before the checks, so that their own output goes to the real stdout and not
    // into these lines.
    const QStringList lines = capture.finish();

    const QString changedLine = QStringLiteral(
        "ℹ️ Keynote.cuestack changed while the app was closed. Loading the newer version.");
    QCOMPARE(lines.contains(changedLine), reportsChange);
    QVERIFY(lines.contains(QStringLiteral("📂 Restoring last document: Keynote.cuestack")));
    // The stacks come from the disk whether or not a change was reported; the report affects the
    // message only.
    QCOMPARE(stackNames(later.data.cueStacks()), stackNames(onDisk));
    QCOMPARE(later.controller.lastSavedURL(), std::optional<QString>(path));
    QCOMPARE(later.controller.fileName(), QStringLiteral("Keynote.cuestack"));
    QVERIFY(!later.controller.isDirty());
    QVERIFY(later.controller.fileWatcher());
    QVERIFY(later.ui.alerts.isEmpty());
    QCOMPARE(later.editor.history().snapshots().size(), 1);
    // The file's present state is what later outside-change tests compare with.
    QVERIFY(fixture.store->rememberedDiskState() == fixture.store->diskState(path).value());
    QVERIFY(!later.controller.fileChangedOnDisk(path));
}

void TestDocumentControllerLaunch::rememberedFileGone()
{
    ControllerFixture fixture;
    const QString path = fixture.path(QStringLiteral("Gone.cuestack"));
    fixture.data.setCueStacks(ControllerFixture::document({"Saved"}).cueStacks);
    QVERIFY(fixture.controller->saveToURL(path));
    // The save above stored the bookmark, so there is a value here to dereference. It is copied to
    // compare with after the launch.
    const QByteArray bookmark
        = *fixture.defaults->dataValue(DocumentStore::lastDocumentBookmarkKey);
    QVERIFY(QFile::remove(path));

    Relaunch later(fixture);
    StdoutCapture capture;
    later.controller.restoreLastDocument();
    const QStringList lines = capture.finish();

    QVERIFY(lines.contains(QStringLiteral("❌ Last saved file no longer exists: Gone.cuestack")));
    QVERIFY(later.controller.showMissingFileAlert());
    // The pending path tells the alert which file is missing, while the saved path stays empty.
    QCOMPARE(later.controller.pendingConflictURL(), std::optional<QString>(path));
    // The default document stands behind the alert, untitled and clean.
    QCOMPARE(stackNames(later.data.cueStacks()), QStringList {QStringLiteral("Cue Stack 1")});
    QCOMPARE(later.controller.fileName(), QStringLiteral("Untitled"));
    QVERIFY(!later.controller.lastSavedURL());
    QVERIFY(!later.controller.isDirty());
    // The memory stays until the user answers the alert; no sample show either.
    QCOMPARE(fixture.defaults->dataValue(DocumentStore::lastDocumentBookmarkKey),
             std::optional<QByteArray>(bookmark));
    QVERIFY(fixture.store->rememberedDiskState());
    QVERIFY(!fixture.defaults->contains(sampleKey));
}

void TestDocumentControllerLaunch::bookmarkThatCannotBeResolved()
{
    ControllerFixture fixture;
    // Bytes that are no bookmark at all: resolving fails before any file is looked for, unlike a
    // good bookmark to a removed file.
    fixture.defaults->setValue(DocumentStore::lastDocumentBookmarkKey, QByteArray("garbage"));

    StdoutCapture capture;
    fixture.controller->restoreLastDocument();
    const QStringList lines = capture.finish();

    // Matched by its beginning, since the reason that follows is not fixed by this test.
    QVERIFY(lines.filter(QStringLiteral("❌ Could not resolve last document bookmark: ")).size()
            == 1);
    // As with nothing remembered: the first launch gets the sample show.
    QCOMPARE(fixture.controller->fileName(), QStringLiteral("Sample Show"));
    QVERIFY(!fixture.controller->showMissingFileAlert());
    // The bad bookmark is left in place, not cleared.
    QVERIFY(fixture.defaults->contains(DocumentStore::lastDocumentBookmarkKey));
}

void TestDocumentControllerLaunch::rememberedFileUnreadable()
{
    ControllerFixture fixture;
    const QString path = fixture.path(QStringLiteral("Broken.cuestack"));
    fixture.data.setCueStacks(ControllerFixture::document({"Saved"}).cueStacks);
    QVERIFY(fixture.controller->saveToURL(path));
    // Overwritten after the save, so the bookmark still leads to the file and the failure comes
    // from decoding it.
    writeBytes(path, "not json at all");

    Relaunch later(fixture);
    StdoutCapture capture;
    later.controller.restoreLastDocument();
    const QStringList lines = capture.finish();

    QCOMPARE(lines.filter(QStringLiteral("❌ Error loading last file: ")).size(), 1);
    QCOMPARE(later.ui.alertTitles(), QStringList {QStringLiteral("Error Opening File")});
    QCOMPARE(stackNames(later.data.cueStacks()), QStringList {QStringLiteral("Cue Stack 1")});
    // No path is kept, so the default document shown instead is not tied to the broken file.
    QVERIFY(!later.controller.lastSavedURL());
}

void TestDocumentControllerLaunch::rememberedFileEmpty()
{
    ControllerFixture fixture;
    const QString path = fixture.path(QStringLiteral("Empty.cuestack"));
    fixture.data.setCueStacks(ControllerFixture::document({"Saved"}).cueStacks);
    QVERIFY(fixture.controller->saveToURL(path));
    // A well-formed show file with no stacks. It decodes without error, so this is a case of its
    // own and not an unreadable file.
    SavedData empty = ControllerFixture::document({});
    ControllerFixture::writeShowFile(path, empty);

    Relaunch later(fixture);
    later.controller.restoreLastDocument();

    QCOMPARE(later.controller.fileName(),
             QStringLiteral("Empty.cuestack (empty — choose Save As to keep changes)"));
    QVERIFY(!later.controller.lastSavedURL());
    QCOMPARE(stackNames(later.data.cueStacks()), QStringList {QStringLiteral("Cue Stack 1")});
    // In contrast to a missing file, whose memory waits for the user's answer, an empty one is
    // forgotten at once.
    for (const QString &key : {DocumentStore::lastDocumentBookmarkKey,
                               DocumentStore::diskStateDefaultsKey, DocumentStore::lastSavedURLKey})
        QVERIFY2(!fixture.defaults->contains(key), qPrintable(key));
}

void TestDocumentControllerLaunch::legacyLocationIsReopened()
{
    ControllerFixture fixture;
    const QString path = fixture.path(QStringLiteral("Old.cuestack"));
    ControllerFixture::writeShowFile(path, ControllerFixture::document({"Legacy"}));
    // The older key holds a file URL as text, with no bookmark beside it, so the restore has to
    // turn it back into a local path.
    fixture.defaults->setValue(DocumentStore::lastSavedURLKey,
                               QUrl::fromLocalFile(path).toString());

    fixture.controller->restoreLastDocument();

    QCOMPARE(stackNames(fixture.data.cueStacks()), QStringList {QStringLiteral("Legacy")});
    QCOMPARE(fixture.controller->lastSavedURL(), std::optional<QString>(path));
    // Once the file is open the older key is removed, so it serves for one launch.
    QVERIFY(!fixture.defaults->contains(DocumentStore::lastSavedURLKey));
}

void TestDocumentControllerLaunch::explicitlyOpenedFileWins()
{
    ControllerFixture fixture;
    const QString remembered = fixture.path(QStringLiteral("Remembered.cuestack"));
    fixture.data.setCueStacks(ControllerFixture::document({"Remembered"}).cueStacks);
    QVERIFY(fixture.controller->saveToURL(remembered));
    const auto bookmark = fixture.defaults->dataValue(DocumentStore::lastDocumentBookmarkKey);

    Relaunch later(fixture);
    // Has to be set before the restore, which reads it to decide whether to do anything.
    later.controller.setHasExplicitlyOpenedFile(true);
    later.controller.restoreLastDocument();

    // Not even the default content: the launch step leaves everything to the explicit open.
    QVERIFY(later.data.cueStacks().isEmpty());
    QVERIFY(!later.controller.showMissingFileAlert());
    // The remembered file is neither opened nor forgotten.
    QCOMPARE(fixture.defaults->dataValue(DocumentStore::lastDocumentBookmarkKey), bookmark);
    QVERIFY(!fixture.defaults->contains(sampleKey));
}

void TestDocumentControllerLaunch::defaultContent()
{
    ControllerFixture fixture;
    DocumentController &controller = *fixture.controller;

    // Stacks present: nothing changes.
    const QList<CueStack> stacks = ControllerFixture::document({"Mine"}).cueStacks;
    fixture.data.setCueStacks(stacks);
    fixture.data.setSelectedCueIndex(1);
    // Filling the hub may itself mark the document edited; clearing the flag first means that any
    // dirt seen later comes from loadDefaultContent.
    controller.setDirty(false);
    controller.loadDefaultContent();
    QCOMPARE(fixture.data.cueStacks(), stacks);
    QCOMPARE(fixture.data.selectedCueIndex(), 1);

    // An empty hub gets the one default stack and nothing else: no file fields, no dirt.
    fixture.data.setCueStacks({});
    controller.setDirty(false);
    controller.setFileName(QStringLiteral("Kept.cuestack"));
    CountdownPlaylist playlist = fixture.data.countdownPlaylist();
    // Flipped away from its starting value, so a load that reset the playlist along with the
    // stacks would be noticed below.
    playlist.loopPlaylist = !playlist.loopPlaylist;
    fixture.data.setCountdownPlaylist(playlist);
    controller.setDirty(false);
    // Counted just before the call, as the set-up above may already have updated the title.
    const int titleUpdates = fixture.ui.titleUpdates;
    controller.loadDefaultContent();
    // Lets queued work run first, so that a late change to the dirty flag, title or history would
    // still be caught.
    fixture.settle();

    QCOMPARE(stackNames(fixture.data.cueStacks()), QStringList {QStringLiteral("Cue Stack 1")});
    QCOMPARE(fixture.data.selectedCueStackIndex(), 0);
    QCOMPARE(fixture.data.selectedCueIndex(), -1);
    QCOMPARE(fixture.data.countdownPlaylist(), playlist);
    QCOMPARE(controller.fileName(), QStringLiteral("Kept.cuestack"));
    QVERIFY(!controller.isDirty());
    QVERIFY(!controller.isLoadingFromDisk());
    QCOMPARE(fixture.ui.titleUpdates, titleUpdates);
    // A single snapshot, the default stack itself: undo cannot lead back to the empty hub.
    QCOMPARE(fixture.editor->history().snapshots().size(), 1);
}

QTEST_GUILESS_MAIN(TestDocumentControllerLaunch)
#include "tst_DocumentControllerLaunch.moc"
