/*
 * Exercises saving, saving under a new name and duplicating through the document controller, with
 * real files in the fixture's directory and a scripted user interface. Tests queue panel answers
 * in ui.saveAnswers before the call that opens the panel, and an empty queue acts as a cancelled
 * panel. Afterwards they read what the fake interface recorded (savePanels, alerts, title) and
 * compare it with the controller's state and the bytes on disk. The conflict tests depend on
 * order: open, edit, change the file from outside, shrink the own-write window to zero, and only
 * then save or duplicate.
 */
#include "ControllerFixture.h"
#include "DocumentFiles.h"

#include "model/SettingsManager.h"
#include "platform/Bookmark.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

class TestDocumentControllerSaving : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void saveOfUntitledAsksForALocation();
    void saveAsPanel_data();
    void saveAsPanel();
    void saveAsMovesTheDocumentToTheNewFile();
    void saveAsWithoutAWindow();
    void saveOfACleanDocumentWritesAgain();
    void saveOverAnOutsideChangeIsRefused();
    void ownSavesNeverConflict();
    void saveAsElsewhereIgnoresTheOutsideChange();
    void storeFailureChangesNothing();
    void savedDocumentCarriesTheSettingsRules();
    void duplicateName_data();
    void duplicateName();
    void duplicateOntoTheOpenFileIsRefused();
    void duplicateContinuesInTheCopy();
    void duplicateSavesADirtyDocumentFirst();
    void duplicateOfAChangedFileIsRefused();
};

// No answer is queued, so the panel counts as cancelled. The document has no file yet, which is
// why save() has to ask for one, and after the cancel it must be exactly as unsaved and unnamed as
// before.
void TestDocumentControllerSaving::saveOfUntitledAsksForALocation()
{
    ControllerFixture fixture;
    fixture.edit();
    fixture.controller->save();
    // A failing QCOMPARE returns from the test function, so first() below is not reached with an
    // empty list.
    QCOMPARE(fixture.ui.savePanels.size(), 1);
    const auto &panel = fixture.ui.savePanels.first();
    QCOMPARE(panel.title, QStringLiteral("Save Cue Stack"));
    QCOMPARE(panel.message, QStringLiteral("Choose a location to save your cue stack."));
    QCOMPARE(panel.proposedName, QStringLiteral("Untitled.cuestack"));
    QCOMPARE(panel.defaultSuffix, QStringLiteral("cuestack"));
    QVERIFY(panel.nameFilters.first().contains(QLatin1String("*.cuestack")));
    // Nothing has been opened or saved, so there is no folder of a current file to start in.
    QVERIFY(panel.startFolder.isEmpty());
    // Cancelled: still dirty and untitled.
    QVERIFY(fixture.controller->isDirty());
    QVERIFY(!fixture.controller->lastSavedURL());
    QCOMPARE(fixture.controller->fileName(), QStringLiteral("Untitled"));
}

// The reason selects the message and the open file selects the proposed name. "Show.json" loses
// its extension, gains " copy" and takes the cuestack suffix, giving "Show copy.cuestack". An
// empty openFile stands for an untitled document, which is proposed without " copy".
void TestDocumentControllerSaving::saveAsPanel_data()
{
    // The enum travels through the table as an int and is cast back to SaveAsReason when the panel
    // is requested.
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("openFile");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("proposedName");

    QTest::newRow("choose, untitled") << int(DocumentController::SaveAsReason::chooseLocation) << ""
                                      << "Choose a location to save your cue stack."
                                      << "Untitled.cuestack";
    QTest::newRow("before new, open json file")
        << int(DocumentController::SaveAsReason::beforeNewDocument) << "Show.json"
        << "Save your current cue stack before creating a new document."
        << "Show copy.cuestack";
    QTest::newRow("before opening, open show file")
        << int(DocumentController::SaveAsReason::beforeOpeningFile) << "Gala.cuestack"
        << "Save your current cue stack before opening another file."
        << "Gala copy.cuestack";
}

// Runs each row with a panel that is cancelled. The proposal here is "Show copy", whereas
// duplicating the same file proposes "Copy of Show", so the two naming rules must stay separate.
void TestDocumentControllerSaving::saveAsPanel()
{
    QFETCH(int, reason);
    QFETCH(QString, openFile);
    QFETCH(QString, message);
    QFETCH(QString, proposedName);

    ControllerFixture fixture;
    if (!openFile.isEmpty()) {
        ControllerFixture::writeShowFile(fixture.path(openFile),
                                         ControllerFixture::document({QStringLiteral("A")}));
        fixture.open(fixture.path(openFile));
    }
    // The result starts as the opposite of what is expected, so a callback that never ran could
    // not pass. The counter catches a callback that runs twice.
    int calls = 0;
    bool result = true;
    fixture.controller->showSaveAsPanel(DocumentController::SaveAsReason(reason), [&](bool saved) {
        ++calls;
        result = saved;
    });
    QCOMPARE(fixture.ui.savePanels.size(), 1);
    const auto &panel = fixture.ui.savePanels.first();
    QCOMPARE(panel.message, message);
    QCOMPARE(panel.proposedName, proposedName);
    // With a file open, the panel starts in that file's folder, so the new version lands beside it
    // by default.
    QCOMPARE(panel.startFolder, openFile.isEmpty() ? QString() : fixture.dir.path());
    QCOMPARE(calls, 1);
    QVERIFY(!result);
}

// The complete successful path: one panel answer leads to a written file, a new document location,
// a clean state, a running watcher and a remembered bookmark. The callback is checked straight
// after the call, so it must run before showSaveAsPanel returns.
void TestDocumentControllerSaving::saveAsMovesTheDocumentToTheNewFile()
{
    ControllerFixture fixture;
    fixture.edit();
    const QString target = fixture.path(QStringLiteral("Gala.cuestack"));
    fixture.ui.saveAnswers.push_back(target);
    // Connected before the save, so the count of one covers the whole move from no file to the
    // target. A second emission for the same save would fail the test.
    QSignalSpy watched(fixture.controller.get(), &DocumentController::lastSavedURLChanged);
    int calls = 0;
    bool result = false;
    fixture.controller->showSaveAsPanel(DocumentController::SaveAsReason::chooseLocation,
                                        [&](bool saved) {
                                            ++calls;
                                            result = saved;
                                        });
    QCOMPARE(calls, 1);
    QVERIFY(result);
    // The stacks are read back from disk, which shows that the edit was really written and not
    // just marked as saved.
    QCOMPARE(ControllerFixture::readShowFile(target).cueStacks, fixture.data.cueStacks());
    QCOMPARE(fixture.controller->lastSavedURL(), std::optional<QString>(target));
    QCOMPARE(fixture.controller->fileName(), QStringLiteral("Gala.cuestack"));
    QVERIFY(!fixture.controller->isDirty());
    QVERIFY(fixture.controller->lastSaveDate());
    QCOMPARE(watched.count(), 1);
    QVERIFY(fixture.controller->fileWatcher());
    QVERIFY(fixture.controller->fileWatcher()->isWatching());

    // The file is remembered for the next launch, with its disk state.
    const auto bookmark = fixture.defaults->dataValue(DocumentStore::lastDocumentBookmarkKey);
    QVERIFY(bookmark);
    QCOMPARE(Bookmark::resolve(*bookmark).value().path, target);
    const auto remembered = fixture.store->rememberedDiskState();
    QVERIFY(remembered);
    // The remembered size has to be that of the file just written. A stale state would make the
    // next save look like a conflict with an outside change.
    QCOMPARE(remembered->fileSize, QFileInfo(target).size());
    // The title shows the name without its extension, then the save time, of which just the fixed
    // start can be compared.
    QVERIFY(fixture.ui.title.startsWith(QStringLiteral("Gala — Saved ")));
}

// Without a main window no panel is shown, yet the callback must still run once with false.
// Otherwise a caller waiting to create or open another document would never hear back.
void TestDocumentControllerSaving::saveAsWithoutAWindow()
{
    ControllerFixture fixture;
    fixture.ui.mainWindow = false;
    fixture.edit();
    int calls = 0;
    bool result = true;
    fixture.controller->showSaveAsPanel(DocumentController::SaveAsReason::chooseLocation,
                                        [&](bool saved) {
                                            ++calls;
                                            result = saved;
                                        });
    QCOMPARE(calls, 1);
    QVERIFY(!result);
    QVERIFY(fixture.ui.savePanels.isEmpty());
}

void TestDocumentControllerSaving::saveOfACleanDocumentWritesAgain()
{
    ControllerFixture fixture;
    const QString target = fixture.path(QStringLiteral("Show.cuestack"));
    ControllerFixture::writeShowFile(target, ControllerFixture::document({QStringLiteral("A")}));
    fixture.open(target);
    QVERIFY(!fixture.controller->isDirty());
    // Removing the file makes the write visible: it can exist afterwards only if save() wrote it,
    // although the document is clean. With the file left in place, a save that did nothing would
    // pass too.
    QFile::remove(target);
    fixture.controller->save();
    QVERIFY(QFile::exists(target));
    QVERIFY(fixture.ui.savePanels.isEmpty());
}

// A save onto the open file must not overwrite what another program put there. The refusal leaves
// the outside bytes alone, keeps the document dirty and records the conflict for the main window
// to show.
void TestDocumentControllerSaving::saveOverAnOutsideChangeIsRefused()
{
    ControllerFixture fixture;
    const QString target = fixture.path(QStringLiteral("Show.cuestack"));
    ControllerFixture::writeShowFile(target, ControllerFixture::document({QStringLiteral("A")}));
    fixture.open(target);
    fixture.edit();
    ControllerFixture::changeOutside(target);
    // With a window of zero, the fresh modification cannot be put down to a write of our own and
    // has to count as an outside change.
    fixture.store->setSelfWriteSettleWindow(0);
    // Taken after the outside change, so the later comparison proves that this content survived,
    // not the content that was opened.
    const QByteArray outside = bytesOf(target);

    QVERIFY(!fixture.controller->saveToURL(target));
    QCOMPARE(bytesOf(target), outside);
    QVERIFY(fixture.controller->isDirty());
    QVERIFY(fixture.controller->documentChangedExternally());
    QVERIFY(fixture.controller->showConflictAlert());
    // The refused location is kept, so resolving the conflict later still knows which file was
    // meant.
    QCOMPARE(fixture.controller->pendingConflictURL(), std::optional<QString>(target));
    QVERIFY(fixture.ui.alerts.isEmpty()); // the main window shows the conflict alert
}

// Saves the same file five times in a row. Each save has to renew the remembered disk state,
// because the next one is checked against it and would be refused if it still described the
// previous version.
void TestDocumentControllerSaving::ownSavesNeverConflict()
{
    ControllerFixture fixture;
    const QString target = fixture.path(QStringLiteral("Show.cuestack"));
    fixture.edit();
    QVERIFY(fixture.controller->saveToURL(target));
    for (int i = 0; i < 3; ++i) {
        fixture.edit();
        QVERIFY(fixture.controller->saveToURL(target));
    }
    // Even with no own-write window at all, the remembered state is the saved file's.
    fixture.store->setSelfWriteSettleWindow(0);
    fixture.edit();
    QVERIFY(fixture.controller->saveToURL(target));
    QTest::qWait(400); // let the watcher report whatever it saw of our writes
    // Asks for the check directly, so the test does not depend on the watcher having reported
    // anything. Settling comes before the negative checks, since a late report would otherwise go
    // unnoticed.
    fixture.controller->checkForOutsideChanges();
    ControllerFixture::settle();
    QVERIFY(!fixture.controller->documentChangedExternally());
    QVERIFY(!fixture.controller->showConflictAlert());
    QVERIFY(!fixture.controller->showMissingFileAlert());
    QVERIFY(fixture.ui.alerts.isEmpty());
}

// A conflict belongs to the file that changed, not to the document in memory. Writing to a
// different path endangers nothing in the changed file, so the save goes through and the document
// leaves the conflict behind with the old location.
void TestDocumentControllerSaving::saveAsElsewhereIgnoresTheOutsideChange()
{
    ControllerFixture fixture;
    const QString original = fixture.path(QStringLiteral("Show.cuestack"));
    ControllerFixture::writeShowFile(original, ControllerFixture::document({QStringLiteral("A")}));
    fixture.open(original);
    fixture.edit();
    ControllerFixture::changeOutside(original);
    fixture.store->setSelfWriteSettleWindow(0);
    // No save or check has run since the outside change, so the flag is raised by hand to start
    // from a detected conflict.
    fixture.controller->setDocumentChangedExternally(true);

    const QString copy = fixture.path(QStringLiteral("Elsewhere.cuestack"));
    QVERIFY(fixture.controller->saveToURL(copy));
    QCOMPARE(fixture.controller->lastSavedURL(), std::optional<QString>(copy));
    QVERIFY(!fixture.controller->documentChangedExternally());
    QVERIFY(!fixture.controller->pendingConflictURL());
}

// A failed write must leave location, name, save date and dirty flag as they were, so the user
// still has the old file and knows the edit is unsaved. The failure is reported both by an alert
// and by false in the callback.
void TestDocumentControllerSaving::storeFailureChangesNothing()
{
    ControllerFixture fixture;
    const QString original = fixture.path(QStringLiteral("Show.cuestack"));
    ControllerFixture::writeShowFile(original, ControllerFixture::document({QStringLiteral("A")}));
    fixture.open(original);
    fixture.edit();
    // Read after opening and before the failed save, so a date set too early in the save would
    // show up as a difference.
    const auto saveDate = fixture.controller->lastSaveDate();

    // The folder "gone" is not created by the test, so the write has no directory to go to.
    const QString unreachable = fixture.path(QStringLiteral("gone/Show.cuestack"));
    fixture.ui.saveAnswers.push_back(unreachable);
    bool result = true;
    fixture.controller->showSaveAsPanel(DocumentController::SaveAsReason::chooseLocation,
                                        [&](bool saved) { result = saved; });
    QVERIFY(!result);
    QCOMPARE(fixture.ui.alertTitles(), QStringList {QStringLiteral("Error Saving File")});
    const auto &alert = fixture.ui.alerts.first();
    // Just the fixed beginning is compared, since the reason that follows can vary. The whole
    // message is printed if the check fails.
    QVERIFY2(alert.message.startsWith(QLatin1String("Could not write the file: ")),
             qPrintable(alert.message));
    QCOMPARE(alert.buttons.size(), 1);
    QCOMPARE(alert.buttons.first().label, QStringLiteral("OK"));
    QCOMPARE(fixture.controller->lastSavedURL(), std::optional<QString>(original));
    QCOMPARE(fixture.controller->fileName(), QStringLiteral("Show.cuestack"));
    QCOMPARE(fixture.controller->lastSaveDate(), saveDate);
    QVERIFY(fixture.controller->isDirty());
    QVERIFY(!QFile::exists(unreachable));
}

// A saved file gathers data from several owners: highlight rules as the settings manager holds
// them, notes from the controller, and the countdown playlist from the document data. Each part is
// read back from disk and compared with its owner.
void TestDocumentControllerSaving::savedDocumentCarriesTheSettingsRules()
{
    ControllerFixture fixture;
    UserDefaults settingsDefaults(fixture.path(QStringLiteral("settings.json")));
    SettingsManager settings(settingsDefaults);
    fixture.controller->setSettingsManager(&settings);
    HighlightColorSetting hubRule;
    hubRule.keyword = QStringLiteral("hub only");
    fixture.data.setHighlightColors({hubRule});
    fixture.edit();
    SavedData::Notes notes;
    // Notes are nested, first by a name and then by a number. Indexing creates the missing inner
    // map on the way.
    notes[QStringLiteral("deck")][3] = QStringLiteral("Note");
    fixture.controller->setPdfNotes(notes);

    const QString target = fixture.path(QStringLiteral("Show.cuestack"));
    QVERIFY(fixture.controller->saveToURL(target));
    const SavedData written = ControllerFixture::readShowFile(target);
    QCOMPARE(written.highlightColors, settings.settings().highlightColors);
    QCOMPARE(written.pdfNotes, notes);
    QCOMPARE(written.countdownPlaylist, fixture.data.countdownPlaylist());
}

// The extension is dropped and cuestack is put in its place. A name that already has "copy" as a
// separate word, in either case, is kept, so "Show COPY.json" becomes "Show COPY.cuestack".
// "Photocopy" has no such word and becomes "Copy of Photocopy.cuestack". "Untitled" and a blank
// name both give "Untitled copy.cuestack".
void TestDocumentControllerSaving::duplicateName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("show") << "Show.cuestack"
                          << "Copy of Show.cuestack";
    QTest::newRow("already a copy") << "Show copy.cuestack"
                                    << "Show copy.cuestack";
    QTest::newRow("copy in capitals") << "Show COPY.json"
                                      << "Show COPY.cuestack";
    QTest::newRow("untitled") << "Untitled"
                              << "Untitled copy.cuestack";
    QTest::newRow("blank") << "  "
                           << "Untitled copy.cuestack";
    // Just the exact spelling "Untitled" is the placeholder. A lower-case name is treated as one
    // the user chose.
    QTest::newRow("lower-case untitled") << "untitled"
                                         << "Copy of untitled.cuestack";
    QTest::newRow("copy inside a word") << "Photocopy.cuestack"
                                        << "Copy of Photocopy.cuestack";
}

void TestDocumentControllerSaving::duplicateName()
{
    QFETCH(QString, fileName);
    QFETCH(QString, expected);
    ControllerFixture fixture;
    // No file is opened, so the suggestion has to come from the name alone.
    fixture.controller->setFileName(fileName);
    QCOMPARE(fixture.controller->suggestedDuplicateName(), expected);
}

// Duplicating must not write over the file it is meant to preserve. The answer differs from the
// open path as text but names the same file, so a plain string comparison would let it through.
// Unchanged bytes and an unchanged save date show that nothing was written.
void TestDocumentControllerSaving::duplicateOntoTheOpenFileIsRefused()
{
    ControllerFixture fixture;
    const QString original = fixture.path(QStringLiteral("Show.cuestack"));
    ControllerFixture::writeShowFile(original, ControllerFixture::document({QStringLiteral("A")}));
    fixture.open(original);
    const QByteArray before = bytesOf(original);
    const auto saveDate = fixture.controller->lastSaveDate();

    // A redundant path component still names the open file.
    fixture.ui.saveAnswers.push_back(fixture.dir.path() + QStringLiteral("/./Show.cuestack"));
    fixture.controller->duplicate();
    QCOMPARE(fixture.ui.savePanels.size(), 1);
    QCOMPARE(fixture.ui.alertTitles(), QStringList {QStringLiteral("Choose a Different Name")});
    QCOMPARE(fixture.ui.alerts.first().message,
             QStringLiteral("Duplicating requires a new file name so your original show file is "
                            "preserved."));
    QCOMPARE(bytesOf(original), before);
    QCOMPARE(fixture.controller->lastSaveDate(), saveDate);
}

// After a duplicate the controller works on the copy, and the original keeps the bytes it had when
// opened. The edit exists only in memory, so it must appear in the copy and not in the original.
void TestDocumentControllerSaving::duplicateContinuesInTheCopy()
{
    ControllerFixture fixture;
    const QString original = fixture.path(QStringLiteral("Show.cuestack"));
    ControllerFixture::writeShowFile(original, ControllerFixture::document({QStringLiteral("A")}));
    fixture.open(original);
    const QByteArray before = bytesOf(original);
    // Pushing before and after the edit puts more than one state in the undo history. The single
    // snapshot expected at the end then proves that history was restarted with the copy's content.
    fixture.editor->pushHistory();
    fixture.edit();
    fixture.editor->pushHistory();
    fixture.controller->setDirty(false); // a clean document goes straight to the panel
    // Cleared first, so the check at the end shows that duplicating set it and not the earlier
    // open.
    fixture.controller->setHasExplicitlyOpenedFile(false);

    const QString copy = fixture.path(QStringLiteral("Copy of Show.cuestack"));
    fixture.ui.saveAnswers.push_back(copy);
    fixture.controller->duplicate();
    const auto &panel = fixture.ui.savePanels.first();
    QCOMPARE(panel.title, QStringLiteral("Duplicate Cue Stack"));
    QCOMPARE(panel.message,
             QStringLiteral("Save a copy under a new name for your next event. The "
                            "original file stays unchanged."));
    QCOMPARE(panel.proposedName, QStringLiteral("Copy of Show.cuestack"));
    QCOMPARE(panel.startFolder, fixture.dir.path());

    QCOMPARE(fixture.controller->lastSavedURL(), std::optional<QString>(copy));
    QCOMPARE(ControllerFixture::readShowFile(copy).cueStacks, fixture.data.cueStacks());
    QCOMPARE(bytesOf(original), before);
    QVERIFY(fixture.controller->hasExplicitlyOpenedFile());
    QCOMPARE(fixture.editor->history().snapshots().size(), 1);
    QCOMPARE(fixture.editor->history().snapshots().first(), fixture.data.cueStacks());
}

// Unsaved edits go into the original before the panel appears. Cancelling the panel does not undo
// that: the original holds the edit and the document is clean.
void TestDocumentControllerSaving::duplicateSavesADirtyDocumentFirst()
{
    ControllerFixture fixture;
    const QString original = fixture.path(QStringLiteral("Show.cuestack"));
    ControllerFixture::writeShowFile(original, ControllerFixture::document({QStringLiteral("A")}));
    fixture.open(original);
    fixture.edit();
    fixture.controller->duplicate(); // the panel is cancelled
    QCOMPARE(ControllerFixture::readShowFile(original).cueStacks, fixture.data.cueStacks());
    QCOMPARE(fixture.ui.savePanels.size(), 1);
    QVERIFY(!fixture.controller->isDirty());
}

// The save that precedes a duplicate meets the outside change and is refused, so duplicating stops
// before any panel. The usual conflict state is set as for a direct save, and an extra alert
// explains why no copy was made.
void TestDocumentControllerSaving::duplicateOfAChangedFileIsRefused()
{
    ControllerFixture fixture;
    const QString original = fixture.path(QStringLiteral("Show.cuestack"));
    ControllerFixture::writeShowFile(original, ControllerFixture::document({QStringLiteral("A")}));
    fixture.open(original);
    fixture.edit();
    ControllerFixture::changeOutside(original);
    fixture.store->setSelfWriteSettleWindow(0);

    fixture.controller->duplicate();
    QVERIFY(fixture.ui.savePanels.isEmpty());
    QCOMPARE(fixture.ui.alertTitles(), QStringList {QStringLiteral("Can't Duplicate Yet")});
    QCOMPARE(fixture.ui.alerts.first().message,
             QStringLiteral("Save your changes to the original file first. It was modified outside "
                            "of Brevant — resolve the conflict, then try again."));
    QVERIFY(fixture.controller->documentChangedExternally());
    QVERIFY(fixture.controller->showConflictAlert());
    QCOMPARE(fixture.controller->pendingConflictURL(), std::optional<QString>(original));
    QVERIFY(fixture.controller->isDirty());
}

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc file is
// included after it because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestDocumentControllerSaving)
#include "tst_DocumentControllerSaving.moc"
