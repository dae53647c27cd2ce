/*
 * Drives a DocumentController through opening files, asking for a new document and the save guard
 * in front of both, then checks what reached the data, the editor history, the stored defaults,
 * the window title and the disk. Tests that need a controller build their own ControllerFixture,
 * whose recorded panels and alerts stand in for the user: answers are queued before the request
 * and the records are read after it. Loading finishes late, so a test settles the fixture before
 * it looks at the result. A second group of checks calls ensureUniqueIdentifiers directly, without
 * a controller.
 */
#include "ControllerFixture.h"
#include "DocumentFiles.h"

#include "document/AppDisplayName.h"
#include "platform/Bookmark.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {
// Every identifier of each kind unique across the whole list.
bool identifiersUnique(const QList<CueStack> &stacks)
{
    // A set drops repeats, so a set smaller than the number of inserted items means a duplicate:
    // two stacks sharing an id give 1 against 2. The three kinds are counted apart, so a cue may
    // carry the same id as a column and still pass.
    QSet<QUuid> stackIds, columnIds, cueIds;
    qsizetype columns = 0, cues = 0;
    for (const CueStack &stack : stacks) {
        stackIds.insert(stack.id);
        for (const Column &column : stack.columns)
            columnIds.insert(column.id);
        for (const Cue &cue : stack.cues)
            cueIds.insert(cue.id);
        columns += stack.columns.size();
        cues += stack.cues.size();
    }
    return stackIds.size() == stacks.size() && columnIds.size() == columns && cueIds.size() == cues;
}
} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row. The pair must keep matching names, and
// the column names and types must match the QFETCH calls.
class TestDocumentControllerOpening : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void openAttachesTheFile();
    void reopeningTheOpenFileKeepsTheSelection();
    void openErrors_data();
    void openErrors();
    void revealBackupsMakesTheFolder();
    void emptyFileIsKeptOutOfAutosave();
    void duplicatedIdentifiersGetFreshOnes();
    void uniqueIdentifiers_data();
    void uniqueIdentifiers();
    void rememberedStateIsTakenAfterTheRepair();
    void guard_data();
    void guard();
    void guardSaveFailureStops();
    void secondOpenWhileThePanelShows();
    void openPanelOptions();
    void newDocumentIsCleanAndUntitled();
};

// Starts from a document with non-default selection, active cue and multi-selection, so that each
// reset after the open shows up as a change rather than as a value that was already there.
void TestDocumentControllerOpening::openAttachesTheFile()
{
    ControllerFixture fixture;
    fixture.data.setCueStacks(
        ControllerFixture::document({"Old 1", "Old 2", "Old 3"}, 5).cueStacks);
    fixture.data.setSelectedCueStackIndex(2);
    fixture.data.setSelectedCueIndex(4);
    fixture.data.setActiveCueIndex(3);
    fixture.editor->setMultiSelectMode(true);
    fixture.editor->setSelectedCueIndices({1, 2});
    // Counters rather than flags, because both callbacks must fire exactly once per open; a second
    // call would fail the comparison with 1.
    int loaded = 0, notified = 0;
    fixture.controller->setOnDocumentLoaded([&] { ++loaded; });
    fixture.controller->setNotifyWebClients([&] { ++notified; });

    const QString path = fixture.path(QStringLiteral("Show.json"));
    SavedData document = ControllerFixture::document({"A", "B"});
    // Notes and the playlist flag are set to values that differ from an empty document, so the
    // later checks prove that they were read from the file along with the stacks.
    document.pdfNotes[QStringLiteral("deck")][1] = QStringLiteral("Note");
    document.countdownPlaylist.loopPlaylist = true;
    ControllerFixture::writeShowFile(path, document);
    // Called directly so that the loading flag can be checked between the call and the settling.
    // The flag must already be up when openURL returns and goes down only once pending work has
    // run.
    fixture.controller->openURL(path);
    QVERIFY(fixture.controller->isLoadingFromDisk());
    ControllerFixture::settle();
    QVERIFY(!fixture.controller->isLoadingFromDisk());

    QCOMPARE(fixture.data.cueStacks(), document.cueStacks);
    QCOMPARE(fixture.data.selectedCueStackIndex(), 0);
    // -1 means no cue. Both indices were valid in the old five-cue stacks, but they say nothing
    // about the cues of another file.
    QCOMPARE(fixture.data.selectedCueIndex(), -1);
    QCOMPARE(fixture.data.activeCueIndex(), -1);
    QVERIFY(fixture.editor->selectedCueIndices().isEmpty());
    QCOMPARE(fixture.controller->pdfNotes(), document.pdfNotes);
    QVERIFY(fixture.data.countdownPlaylist().loopPlaylist);
    QCOMPARE(fixture.controller->fileName(), QStringLiteral("Show.json"));
    QCOMPARE(fixture.controller->lastSavedURL(), std::optional<QString>(path));
    QVERIFY(!fixture.controller->isDirty());
    QVERIFY(fixture.controller->hasExplicitlyOpenedFile());
    QVERIFY(fixture.controller->fileWatcher());
    QCOMPARE(loaded, 1);
    QCOMPARE(notified, 1);
    // A single snapshot means that undo cannot step back into the document that was open before.
    QCOMPARE(fixture.editor->history().snapshots().size(), 1);
    // The time in the title comes from the file's modification time, not from the moment of
    // opening, and is formatted with the system locale just as the expected string is built here.
    QCOMPARE(fixture.ui.title,
             QStringLiteral("Show — Saved ")
                 + QLocale::system().toString(QFileInfo(path).lastModified().time(),
                                              QStringLiteral("h:mm:ss AP"))
                 + QStringLiteral(" - ") + appDisplayNameWithVersion());

    // The bookmark must resolve back to the same path. It is checked for presence first, since
    // QVERIFY leaves the test on failure and the dereference below then never sees an empty
    // optional.
    const auto bookmark = fixture.defaults->dataValue(DocumentStore::lastDocumentBookmarkKey);
    QVERIFY(bookmark);
    QCOMPARE(Bookmark::resolve(*bookmark).value().path, path);
    const auto remembered = fixture.store->rememberedDiskState();
    QVERIFY(remembered);
    // The remembered state must equal a fresh reading of the file, and the last save date is that
    // state's modification date. If the two parted, a later check could mistake the file for
    // changed.
    QCOMPARE(*remembered, fixture.store->diskState(path).value());
    QCOMPARE(fixture.controller->lastSaveDate(),
             std::optional<QDateTime>(remembered->modificationDate));
}

// Opening the file that is already open counts as a reload: the indices are kept as far as the new
// content allows, where opening another file resets them.
void TestDocumentControllerOpening::reopeningTheOpenFileKeepsTheSelection()
{
    ControllerFixture fixture;
    const QString path = fixture.path(QStringLiteral("Show.json"));
    ControllerFixture::writeShowFile(path, ControllerFixture::document({"A", "B", "C"}, 4));
    fixture.open(path);
    fixture.data.setSelectedCueStackIndex(2);
    fixture.data.setSelectedCueIndex(3);
    fixture.data.setActiveCueIndex(1);

    // The file shrinks from three stacks of four cues to two stacks of three. Stack index 2 is
    // therefore limited to 1, cue index 3 falls outside 0 to 2 and becomes -1, and active cue 1
    // still fits and stays.
    ControllerFixture::writeShowFile(path, ControllerFixture::document({"A", "B"}, 3));
    fixture.open(path);
    QCOMPARE(fixture.data.selectedCueStackIndex(), 1); // limited to the stacks there are
    QCOMPARE(fixture.data.selectedCueIndex(), -1); // cue 3 is gone
    QCOMPARE(fixture.data.activeCueIndex(), 1);

    // 2 is the last valid index in a three-cue stack, so this checks the upper edge: an index that
    // still exists must survive the reload.
    fixture.data.setSelectedCueIndex(2);
    fixture.open(path);
    QCOMPARE(fixture.data.selectedCueIndex(), 2);
}

// The first two rows fail while decoding and the last while reading. The message is compared by
// its start only, because the rest is detail from the failing step.
void TestDocumentControllerOpening::openErrors_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("descriptionStart");
    QTest::newRow("not JSON") << QByteArray("not a show file")
                              << "The file could not be decoded as a Brevant document: ";
    // Well-formed JSON that still must be refused: a missing cue stacks key is an error, unlike a
    // present but empty list, which opens as an empty file.
    QTest::newRow("missing cue stacks key")
        << QByteArray("{\"pdfNotes\":{}}")
        << "The file could not be decoded as a Brevant document: ";
    QTest::newRow("no file") << QByteArray() << "Could not read the file: ";
}

// A failed open must leave the current document as it was: same stacks, same save target and still
// dirty. The unsaved edit made first is what would be lost if the controller replaced data before
// decoding had succeeded.
void TestDocumentControllerOpening::openErrors()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, descriptionStart);

    ControllerFixture fixture;
    const QString current = fixture.path(QStringLiteral("Current.json"));
    ControllerFixture::writeShowFile(current, ControllerFixture::document({"Mine"}));
    fixture.open(current);
    fixture.edit();
    // Cleared by hand so that the check for true at the end shows that even a failed open sets it
    // again.
    fixture.controller->setHasExplicitlyOpenedFile(false);
    const QList<CueStack> before = fixture.data.cueStacks();

    const QString path = fixture.path(QStringLiteral("Broken.cuestack"));
    if (!content.isEmpty())
        writeBytes(path, content);
    fixture.open(path);

    QCOMPARE(fixture.ui.alertTitles(), QStringList {QStringLiteral("Error Opening File")});
    const auto &alert = fixture.ui.alerts.first();
    QVERIFY2(alert.message.startsWith(descriptionStart), qPrintable(alert.message));
    // The order of the buttons matters, because answers are given by position: 0 is OK and 1
    // reveals the backups. No answer is queued here, and nothing may be revealed.
    QCOMPARE(alert.buttons.size(), 2);
    QCOMPARE(alert.buttons.at(0).label, QStringLiteral("OK"));
    QCOMPARE(alert.buttons.at(0).role, DocumentPresenter::ButtonRole::Accept);
    QCOMPARE(alert.buttons.at(1).label, QStringLiteral("Reveal Backups in File Manager"));
    QVERIFY(fixture.ui.revealed.isEmpty());

    QCOMPARE(fixture.data.cueStacks(), before);
    QCOMPARE(fixture.controller->lastSavedURL(), std::optional<QString>(current));
    QVERIFY(fixture.controller->isDirty());
    QVERIFY(fixture.controller->hasExplicitlyOpenedFile());
    // The refused file must not be rewritten. In the row without a file, content is empty, so the
    // comparison expects no bytes at that path.
    QCOMPARE(bytesOf(path), content);
}

// The backup folder does not exist at first, which the test verifies, so finding it afterwards
// proves that the reveal created it before handing the path to the file manager.
void TestDocumentControllerOpening::revealBackupsMakesTheFolder()
{
    ControllerFixture fixture;
    const QString backups = QDir(fixture.supportFolder()).filePath(QStringLiteral("Backups"));
    QVERIFY(!QFileInfo::exists(backups));
    // Index 1 picks the second alert button, the one that reveals backups. It has to be queued
    // before the open, since the alert is answered while the open runs.
    fixture.ui.alertAnswers.push_back(1);
    fixture.open(fixture.path(QStringLiteral("Missing.cuestack")));
    QCOMPARE(fixture.ui.revealed, QStringList {backups});
    QVERIFY(QFileInfo(backups).isDir());
}

// Opening a file without cue stacks keeps the stacks in memory but detaches them from any file.
// The notes do come from the empty file, so the result is a mix: old stacks and history, new
// notes, no save target.
void TestDocumentControllerOpening::emptyFileIsKeptOutOfAutosave()
{
    ControllerFixture fixture;
    const QString current = fixture.path(QStringLiteral("Current.json"));
    ControllerFixture::writeShowFile(current, ControllerFixture::document({"Mine"}));
    fixture.open(current);
    // Snapshots on both sides of the edit give the history something to lose; its size must be the
    // same after the empty file is opened.
    fixture.editor->pushHistory();
    fixture.edit();
    fixture.editor->pushHistory();
    const QList<CueStack> mine = fixture.data.cueStacks();
    const int historySize = fixture.editor->history().snapshots().size();

    const QString empty = fixture.path(QStringLiteral("Gala.cuestack"));
    SavedData document = ControllerFixture::document({});
    document.pdfNotes[QStringLiteral("deck")][1] = QStringLiteral("From the empty file");
    ControllerFixture::writeShowFile(empty, document);
    fixture.open(empty);

    QCOMPARE(fixture.data.cueStacks(), mine);
    QCOMPARE(fixture.controller->fileName(),
             QStringLiteral("Gala.cuestack (empty — choose Save As to keep changes)"));
    QCOMPARE(fixture.controller->displayFileName(), QStringLiteral("Gala"));
    // With no save target, no watcher and no stored bookmark, disk state or URL, neither an
    // automatic save nor the next launch is pointed at the empty file or at the one opened before
    // it.
    QVERIFY(!fixture.controller->lastSavedURL());
    QVERIFY(!fixture.controller->fileWatcher());
    QVERIFY(!fixture.defaults->contains(DocumentStore::lastDocumentBookmarkKey));
    QVERIFY(!fixture.defaults->contains(DocumentStore::diskStateDefaultsKey));
    QVERIFY(!fixture.defaults->contains(DocumentStore::lastSavedURLKey));
    QCOMPARE(fixture.controller->pdfNotes(), document.pdfNotes);
    QCOMPARE(fixture.editor->history().snapshots().size(), historySize);
    // The edit above had made the document dirty, yet opening the empty file leaves it clean. A
    // new edit is therefore needed below before autosave has something to write.
    QVERIFY(!fixture.controller->isDirty());

    // Auto-save goes to a recovery file, never into the empty file.
    const QByteArray emptyBytes = bytesOf(empty);
    // The bytes were read after the open, so a rewrite done by the open itself cannot be confused
    // with one done by autosave.
    fixture.edit();
    fixture.controller->autosave();
    QCOMPARE(bytesOf(empty), emptyBytes);
    QVERIFY(fixture.controller->lastRecoveryURL());
    // The recovery file takes its name from the empty file's base name, Gala, without the
    // explanatory suffix that fileName carries.
    QVERIFY(QFileInfo(*fixture.controller->lastRecoveryURL())
                .fileName()
                .startsWith(QStringLiteral("Gala-")));
}

// Repeats ids within one stack and across stacks, for all three kinds, and checks that loading
// repairs them and that saving makes the repair permanent.
void TestDocumentControllerOpening::duplicatedIdentifiersGetFreshOnes()
{
    ControllerFixture fixture;
    SavedData document = ControllerFixture::document({"A", "B"}, 3);
    document.cueStacks[1].id = document.cueStacks[0].id;
    // Column 0 of the second stack copies column 2 of the first. The whole first stack is visited
    // earlier, so its column is the one that keeps the id, whatever the positions within the
    // stacks.
    document.cueStacks[1].columns[0].id = document.cueStacks[0].columns[2].id;
    document.cueStacks[1].cues[2].id = document.cueStacks[0].cues[0].id;
    document.cueStacks[0].cues[1].id = document.cueStacks[0].cues[0].id;
    const QString path = fixture.path(QStringLiteral("Show.json"));
    ControllerFixture::writeShowFile(path, document);
    fixture.open(path);

    const QList<CueStack> &stacks = fixture.data.cueStacks();
    QVERIFY(identifiersUnique(stacks));
    // The first holder of an id keeps it and only later ones are replaced, so references to the
    // first holder stay valid.
    QCOMPARE(stacks[0].id, document.cueStacks[0].id);
    QCOMPARE(stacks[0].cues[0].id, document.cueStacks[0].cues[0].id);
    QCOMPARE(stacks[0].columns[2].id, document.cueStacks[0].columns[2].id);

    fixture.controller->save();
    QVERIFY(identifiersUnique(ControllerFixture::readShowFile(path).cueStacks));
    // Comparing the saved file with the stacks in memory shows that the fresh ids were written
    // out, so the next load finds nothing left to repair.
    QCOMPARE(ControllerFixture::readShowFile(path).cueStacks, stacks);
}

// Expected changes are positions in one flat list. With two stacks of six columns and two cues
// each, stack ids take 0 to 1, column ids 2 to 13 and cue ids 14 to 17.
void TestDocumentControllerOpening::uniqueIdentifiers_data()
{
    QTest::addColumn<QList<CueStack>>("stacks");
    QTest::addColumn<QList<int>>(
        "changed"); // flat positions: stack ids, then column ids, then cue ids

    const QList<CueStack> plain = ControllerFixture::document({"A", "B"}, 2).cueStacks;
    QTest::newRow("empty list") << QList<CueStack>() << QList<int>();
    QTest::newRow("nothing repeated") << plain << QList<int>();

    // Each case starts again from plain, so that a repeat planted for one row does not leak into
    // the next.
    QList<CueStack> stacks = plain;
    stacks[1].id = stacks[0].id;
    QTest::newRow("stack repeated") << stacks << QList<int> {1};

    stacks = plain;
    // Column 5 of the second stack is number 6 + 5 = 11 among the columns, and the two stack ids
    // come before it, which gives position 13.
    stacks[1].columns[5].id = stacks[0].columns[0].id;
    QTest::newRow("column across stacks") << stacks << QList<int> {2 + 11};

    stacks = plain;
    // One id held by three cues. The first, at position 14, keeps it; the second cue of stack 0 at
    // 15 and the first cue of stack 1 at 16 must both change.
    stacks[0].cues[1].id = stacks[0].cues[0].id;
    stacks[1].cues[0].id = stacks[0].cues[0].id;
    QTest::newRow("cue three times") << stacks << QList<int> {2 + 12 + 1, 2 + 12 + 2};

    stacks = plain;
    // A cue and a stack take the id of a column. Uniqueness is required within a kind only, so no
    // position may change.
    stacks[0].cues[0].id = stacks[0].columns[0].id;
    stacks[1].id = stacks[0].columns[0].id;
    QTest::newRow("other kinds may share") << stacks << QList<int>();
}

void TestDocumentControllerOpening::uniqueIdentifiers()
{
    QFETCH(QList<CueStack>, stacks);
    QFETCH(QList<int>, changed);

    // Walks the list three times, once per kind, to produce the order that the expected positions
    // rely on. Changing the order of these loops would break the numbers in the data table.
    const auto flatten = [](const QList<CueStack> &list) {
        QList<QUuid> ids;
        for (const CueStack &stack : list)
            ids << stack.id;
        for (const CueStack &stack : list)
            for (const Column &column : stack.columns)
                ids << column.id;
        for (const CueStack &stack : list)
            for (const Cue &cue : stack.cues)
                ids << cue.id;
        return ids;
    };
    const QList<CueStack> result = ensureUniqueIdentifiers(stacks);
    QCOMPARE(result.size(), stacks.size());
    const QList<QUuid> before = flatten(stacks);
    const QList<QUuid> after = flatten(result);
    // Collects the positions whose id changed. Comparing the whole list catches both a duplicate
    // that was left alone and an id that was replaced without need.
    QList<int> differing;
    for (int i = 0; i < before.size(); ++i) {
        if (before[i] != after[i])
            differing << i;
    }
    QCOMPARE(differing, changed);
    // A null id would count as changed above and so pass for a repair; this rules it out as a
    // replacement.
    QVERIFY(!after.contains(QUuid()));
    for (int i = 0; i < result.size(); ++i) {
        QCOMPARE(result[i].name, stacks[i].name);
        QCOMPARE(result[i].cues.size(), stacks[i].cues.size());
    }
}

// Checks the order inside an open: repair first, then record the disk state.
void TestDocumentControllerOpening::rememberedStateIsTakenAfterTheRepair()
{
    // The first open of a show file rewrites it to repair its indexed type; the state
    // remembered must be the rewritten file's, or the next check sees a change of our own.
    ControllerFixture fixture;
    const QString path = fixture.path(QStringLiteral("Show.cuestack"));
    ControllerFixture::writeShowFile(path, ControllerFixture::document({"A"}));
    // Sets the file an hour back, so that a rewrite during the open is certain to give a different
    // modification time, even on a file system with coarse timestamps.
    setModified(path, QDateTime::currentDateTimeUtc().addSecs(-3600));
    const QDateTime written = QFileInfo(path).lastModified();
    fixture.open(path);
    QVERIFY2(QFileInfo(path).lastModified() != written, "the repair did not rewrite the file");

    QCOMPARE(*fixture.store->rememberedDiskState(), fixture.store->diskState(path).value());
    // With no settle window, the answer below has to come from comparing the disk state, not from
    // the write having been recent.
    fixture.store->setSelfWriteSettleWindow(0);
    QVERIFY(!fixture.controller->fileChangedOnDisk(path));
    fixture.controller->checkForOutsideChanges();
    QVERIFY(!fixture.controller->showConflictAlert());
    // A save after an edit must also go through, which shows that the controller does not take its
    // own repair for a conflict at that point either.
    fixture.edit();
    QVERIFY(fixture.controller->saveToURL(path));
}

// Builds ten rows: five starting states for each of the two commands. An empty panelMessage means
// that no save panel may appear; a dirty titled document is saved without asking, while an
// untitled one needs the panel to get a path.
void TestDocumentControllerOpening::guard_data()
{
    QTest::addColumn<bool>("opening");
    QTest::addColumn<QString>("state"); // clean, untitled, untitled-saved, titled, changed
    QTest::addColumn<bool>("proceeds");
    QTest::addColumn<QStringList>("alerts");
    QTest::addColumn<QString>("panelMessage");

    for (bool opening : {true, false}) {
        const QString command = opening ? QStringLiteral("open, ") : QStringLiteral("new, ");
        const QString message = opening
            ? QStringLiteral("Save your current cue stack before opening another file.")
            : QStringLiteral("Save your current cue stack before creating a new document.");
        QTest::newRow(qPrintable(command + "clean"))
            << opening << "clean" << true << QStringList() << "";
        QTest::newRow(qPrintable(command + "dirty untitled, panel cancelled"))
            << opening << "untitled" << false << QStringList() << message;
        QTest::newRow(qPrintable(command + "dirty untitled, saved"))
            << opening << "untitled-saved" << true << QStringList() << message;
        QTest::newRow(qPrintable(command + "dirty titled"))
            << opening << "titled" << true << QStringList() << "";
        QTest::newRow(qPrintable(command + "changed outside"))
            << opening << "changed" << false
            << QStringList {opening ? QStringLiteral("Can't Open Another File Yet")
                                    : QStringLiteral("Can't Create a New Document Yet")}
            << "";
    }
}

void TestDocumentControllerOpening::guard()
{
    QFETCH(bool, opening);
    QFETCH(QString, state);
    QFETCH(bool, proceeds);
    QFETCH(QStringList, alerts);
    QFETCH(QString, panelMessage);

    ControllerFixture fixture;
    const QString path = fixture.path(QStringLiteral("Show.json"));
    const QString saveAsTarget = fixture.path(QStringLiteral("Saved.cuestack"));
    // The two untitled states differ only in the queued answer. Without one the save panel counts
    // as cancelled, and the command must stop there.
    if (state == QLatin1String("untitled") || state == QLatin1String("untitled-saved")) {
        fixture.edit();
        if (state == QLatin1String("untitled-saved"))
            fixture.ui.saveAnswers.push_back(saveAsTarget);
    } else {
        ControllerFixture::writeShowFile(path, ControllerFixture::document({"A"}));
        fixture.open(path);
        if (state != QLatin1String("clean"))
            fixture.edit();
        // The file changes on disk while memory holds an unsaved edit, so both sides differ and
        // saving would overwrite the outside change. The zero window keeps the controller from
        // taking that change for its own write.
        if (state == QLatin1String("changed")) {
            ControllerFixture::changeOutside(path);
            fixture.store->setSelfWriteSettleWindow(0);
        }
    }
    const QByteArray fileBefore = bytesOf(path);
    const QList<CueStack> stacksBefore = fixture.data.cueStacks();

    if (opening)
        fixture.controller->requestOpenDocument();
    else
        fixture.controller->requestNewDocument();
    ControllerFixture::settle();

    QCOMPARE(fixture.ui.alertTitles(), alerts);
    if (panelMessage.isEmpty()) {
        QVERIFY(fixture.ui.savePanels.isEmpty());
    } else {
        QCOMPARE(fixture.ui.savePanels.size(), 1);
        QCOMPARE(fixture.ui.savePanels.first().message, panelMessage);
    }
    // Opening has gone ahead once an open panel was shown. For a new document the name alone
    // proves little, since an untitled document is called Untitled beforehand too, so the single
    // default stack is checked as well.
    const bool proceeded = opening ? !fixture.ui.openPanels.isEmpty()
                                   : fixture.controller->fileName() == QLatin1String("Untitled")
            && fixture.data.cueStacks().size() == 1
            && fixture.data.cueStacks().first().name == QLatin1String("Cue Stack 1");
    QCOMPARE(proceeded, proceeds);

    // In the states that save first, the file must hold the stacks as they were before the
    // command; saving after the data had been replaced would write the wrong content.
    if (state == QLatin1String("titled"))
        QCOMPARE(ControllerFixture::readShowFile(path).cueStacks, stacksBefore);
    if (state == QLatin1String("untitled-saved"))
        QCOMPARE(ControllerFixture::readShowFile(saveAsTarget).cueStacks, stacksBefore);
    // On a conflict nothing is touched on either side: the file keeps the outside change and
    // memory keeps the edit, while the conflict is raised for the user to settle.
    if (state == QLatin1String("changed")) {
        QCOMPARE(bytesOf(path), fileBefore);
        QCOMPARE(fixture.data.cueStacks(), stacksBefore);
        QVERIFY(fixture.controller->documentChangedExternally());
        QVERIFY(fixture.controller->showConflictAlert());
        QCOMPARE(fixture.controller->pendingConflictURL(), std::optional<QString>(path));
        QCOMPARE(fixture.ui.alerts.first().message,
                 opening ? QStringLiteral("Save your changes before opening another file. This "
                                          "file was modified outside of Brevant — resolve the "
                                          "conflict, then try again.")
                         : QStringLiteral("Save your changes first. This file was modified outside "
                                          "of Brevant — resolve the conflict, then try again."));
    }
    if (state == QLatin1String("untitled"))
        QVERIFY(fixture.controller->isDirty());
}

void TestDocumentControllerOpening::guardSaveFailureStops()
{
    ControllerFixture fixture;
    QVERIFY(QDir(fixture.dir.path()).mkdir(QStringLiteral("shows")));
    const QString path = fixture.path(QStringLiteral("shows/Show.json"));
    ControllerFixture::writeShowFile(path, ControllerFixture::document({"A"}));
    fixture.open(path);
    fixture.edit();
    // Removing the folder that holds the open file makes the guard's save fail. The command must
    // then end with the save error and no open panel, because going on would drop the unsaved
    // edit.
    QVERIFY(QDir(fixture.path(QStringLiteral("shows"))).removeRecursively());

    fixture.controller->requestOpenDocument();
    QCOMPARE(fixture.ui.alertTitles(), QStringList {QStringLiteral("Error Saving File")});
    QVERIFY(fixture.ui.openPanels.isEmpty());
    QVERIFY(fixture.controller->isDirty());
}

void TestDocumentControllerOpening::secondOpenWhileThePanelShows()
{
    ControllerFixture fixture;
    bool openingMeanwhile = false;
    // Runs while the panel is up and asks for another open from inside the first. The nested
    // request must be dropped, so the count of panels stays at 1.
    fixture.ui.whileOpenPanelUp = [&] {
        openingMeanwhile = fixture.controller->isOpeningFile();
        fixture.controller->requestOpenDocument();
    };
    fixture.controller->requestOpenDocument();
    QCOMPARE(fixture.ui.openPanels.size(), 1);
    QVERIFY(openingMeanwhile);
    QVERIFY(!fixture.controller->isOpeningFile());

    // A later request must work again. The second panel proves that the opening flag was cleared
    // when the first panel closed, even though no file was chosen.
    fixture.ui.whileOpenPanelUp = nullptr;
    fixture.controller->requestOpenDocument();
    QCOMPARE(fixture.ui.openPanels.size(), 2);
}

void TestDocumentControllerOpening::openPanelOptions()
{
    ControllerFixture fixture;
    QVERIFY(QDir(fixture.dir.path()).mkdir(QStringLiteral("shows")));
    const QString path = fixture.path(QStringLiteral("shows/Show.json"));
    ControllerFixture::writeShowFile(path, ControllerFixture::document({"A"}));
    const QString other = fixture.path(QStringLiteral("Other.cuestack"));
    ControllerFixture::writeShowFile(other, ControllerFixture::document({"B", "C"}));

    // No file is open yet, so the panel gets no start folder. Nothing is queued as an answer
    // either, so this request ends without opening anything.
    fixture.controller->requestOpenDocument();
    QVERIFY(fixture.ui.openPanels.first().startFolder.isEmpty());
    fixture.open(path);
    fixture.ui.openAnswers.push_back(other);
    fixture.controller->requestOpenDocument();
    ControllerFixture::settle();
    // The panel was set up while shows/Show.json was still open, so it starts in that file's
    // folder, although the file chosen in it lies elsewhere and is the open one by now.
    const auto &panel = fixture.ui.openPanels.last();
    QCOMPARE(panel.startFolder, fixture.path(QStringLiteral("shows")));
    QCOMPARE(panel.nameFilters.size(), 1);
    QVERIFY(panel.nameFilters.first().contains(QLatin1String("*.cuestack")));
    QVERIFY(panel.nameFilters.first().contains(QLatin1String("*.json")));
    QCOMPARE(fixture.controller->lastSavedURL(), std::optional<QString>(other));
    QCOMPARE(fixture.data.cueStacks().size(), 2);
}

void TestDocumentControllerOpening::newDocumentIsCleanAndUntitled()
{
    ControllerFixture fixture;
    const QString path = fixture.path(QStringLiteral("Show.json"));
    ControllerFixture::writeShowFile(path, ControllerFixture::document({"A", "B"}));
    fixture.open(path);
    // Gives the controller a backup report and clears the opened flag, so that the checks below
    // see both of them change.
    fixture.controller->setLatestBackupReport(BackupManager::Report {});
    fixture.controller->setHasExplicitlyOpenedFile(false);
    fixture.data.setActiveCueIndex(1);
    int created = 0;
    fixture.controller->setOnNewDocument([&] { ++created; });

    fixture.controller->requestNewDocument();
    QVERIFY(fixture.controller->isLoadingFromDisk());
    ControllerFixture::settle();
    QVERIFY(!fixture.controller->isLoadingFromDisk());

    QCOMPARE(fixture.data.cueStacks().size(), 1);
    QCOMPARE(fixture.data.cueStacks().first().name, QStringLiteral("Cue Stack 1"));
    QVERIFY(fixture.data.cueStacks().first().cues.isEmpty());
    QCOMPARE(fixture.data.selectedCueStackIndex(), 0);
    // The new stack has no cues, yet the selected index is 0 and not -1; the active index set
    // above is carried over, whereas opening another file resets it to -1.
    QCOMPARE(fixture.data.selectedCueIndex(), 0);
    QCOMPARE(fixture.data.activeCueIndex(), 1);
    QCOMPARE(fixture.controller->fileName(), QStringLiteral("Untitled"));
    QVERIFY(!fixture.controller->lastSavedURL());
    QVERIFY(!fixture.controller->lastSaveDate());
    QVERIFY(!fixture.controller->latestBackupReport());
    QVERIFY(!fixture.controller->fileWatcher());
    QVERIFY(!fixture.controller->isDirty());
    QVERIFY(fixture.controller->hasExplicitlyOpenedFile());
    // The stored bookmark and disk state of the earlier file must go too, or they would still
    // refer to a file that the untitled document has nothing to do with.
    QVERIFY(!fixture.defaults->contains(DocumentStore::lastDocumentBookmarkKey));
    QVERIFY(!fixture.defaults->contains(DocumentStore::diskStateDefaultsKey));
    QCOMPARE(created, 1);
    QCOMPARE(fixture.editor->history().snapshots().size(), 1);
    QCOMPARE(fixture.ui.title, QStringLiteral("Untitled - ") + appDisplayNameWithVersion());
}

// Runs the tests with a QCoreApplication and no GUI, which is enough because panels and alerts go
// through the fixture. The moc file has to be included below since the Q_OBJECT class is declared
// in this source file.
QTEST_GUILESS_MAIN(TestDocumentControllerOpening)
#include "tst_DocumentControllerOpening.moc"
