/*
 * Drives the controller's autosave() by hand, standing in for the timer, and checks where the
 * edits end up: in the show's own file, in a copy under Recovery, or nowhere. A test brings a
 * fixture into some state, calls edit() where it needs a dirty document, runs one or more ticks,
 * then compares bytes on disk, the controller's flags and the alerts the fake presenter recorded.
 * Conflict, missing-file and backup alerts are flags on the controller, so they do not show up in
 * that list. Two tests use the real AutoSaveTrigger, and the last one covers the question asked
 * before the document may close.
 */
#include "ControllerFixture.h"
#include "DocumentFiles.h"
#include "ReadOnlyPath.h"

#include "document/AutoSaveTrigger.h"
#include "platform/NotificationCenter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {
// Names only, without the path. The list is also empty when the folder was never made, so
// isEmpty() means that no copy was written in either case.
QStringList recoveryFiles(const ControllerFixture &fixture)
{
    return QDir(QDir(fixture.supportFolder()).filePath(QStringLiteral("Recovery")))
        .entryList(QDir::Files);
}

// Opens a one-stack show in a folder of its own, "shows", and returns the show's path.
QString openShowInItsFolder(ControllerFixture &fixture, const QString &fileName)
{
    const QString folder = fixture.path(QStringLiteral("shows"));
    // QVERIFY cannot be used in a function that returns a value, so an empty path reports the
    // failure and callers must check it. mkdir also fails for an existing folder, which limits
    // this helper to one call per fixture.
    if (!QDir().mkdir(folder))
        return {};
    const QString path = folder + QLatin1Char('/') + fileName;
    ControllerFixture::writeShowFile(path, ControllerFixture::document({"A"}));
    fixture.open(path);
    return path;
}

// An open show with an edit, whose file another program then changed.
QString editShowChangedOutside(ControllerFixture &fixture)
{
    const QString path = fixture.path(QStringLiteral("Show.json"));
    ControllerFixture::writeShowFile(path, ControllerFixture::document({"A"}));
    fixture.open(path);
    fixture.edit();
    // The change comes after the edit, so memory and disk both differ from what was opened and
    // neither side can simply replace the other.
    ControllerFixture::changeOutside(path);
    // Zero leaves no time span in which the outside change could pass for the echo of our own
    // write.
    fixture.store->setSelfWriteSettleWindow(0);
    return path;
}
} // namespace

// Each test builds a fixture of its own, so no document, file or alert carries over from one to
// the next. A function ending in _data supplies rows, and QTest runs its partner once for each of
// them.
class TestDocumentControllerAutosave : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanDocumentIsLeftAlone();
    void titledDocumentIsSaved();
    void untitledDocumentGoesToItsRecoveryFile();
    void blankNameRecoversAsUntitled();
    void recoveryFailureIsOnlyPrinted();
    void outsideChangeRaisesTheConflictEachTime();
    void lastingSaveFailureIsReportedOnce();
    void failingSaveKeepsTheEditsInTheRecoveryFile();
    void outsideChangeWritesNoRecoveryCopy();
    void unwritableShowGainsOneSnapshot_data();
    void unwritableShowGainsOneSnapshot();
    void noAutosaveWhileOurAlertIsUp();
    void recoveryCopyWhileTheWindowAsksAboutTheFile_data();
    void recoveryCopyWhileTheWindowAsksAboutTheFile();
    void showRemovedAfterARecoveryCopyIsNoticed();
    void triggerRunsOnTimerAndRequest();
    void confirmSaveChanges_data();
    void confirmSaveChanges();
};

// Covers a clean document with a file and then one without. The Recovery folder is looked at only
// at the end, so that check speaks for both halves.
void TestDocumentControllerAutosave::cleanDocumentIsLeftAlone()
{
    ControllerFixture fixture;
    const QString path = fixture.path(QStringLiteral("Show.json"));
    ControllerFixture::writeShowFile(path, ControllerFixture::document({"A"}));
    fixture.open(path);
    // With the file gone, an autosave that wrote in spite of the clean state would bring it back
    // and be seen.
    QFile::remove(path);
    fixture.controller->autosave();
    QVERIFY(!QFile::exists(path));

    fixture.controller->newDocument();
    fixture.controller->autosave();
    QVERIFY(recoveryFiles(fixture).isEmpty());
}

// The normal case: a tick on an edited show saves to its own path, clears the dirty flag and
// leaves no recovery copy behind.
void TestDocumentControllerAutosave::titledDocumentIsSaved()
{
    ControllerFixture fixture;
    const QString path = fixture.path(QStringLiteral("Show.json"));
    ControllerFixture::writeShowFile(path, ControllerFixture::document({"A"}));
    fixture.open(path);
    fixture.edit();
    fixture.controller->autosave();
    QCOMPARE(ControllerFixture::readShowFile(path).cueStacks, fixture.data.cueStacks());
    QVERIFY(!fixture.controller->isDirty());
    QVERIFY(recoveryFiles(fixture).isEmpty());
}

// The fixture starts with a document that has no file, so edit() alone is enough to make an
// untitled one with changes.
void TestDocumentControllerAutosave::untitledDocumentGoesToItsRecoveryFile()
{
    ControllerFixture fixture;
    fixture.edit();
    fixture.controller->autosave();
    const QString expected
        = QDir(fixture.supportFolder())
              .filePath(QStringLiteral("Recovery/Untitled-") + fixture.store->recoverySessionStamp()
                        + QStringLiteral(".json"));
    QCOMPARE(fixture.controller->lastRecoveryURL(), std::optional<QString>(expected));
    QCOMPARE(ControllerFixture::readShowFile(expected).cueStacks, fixture.data.cueStacks());
    // A recovery write sets the last save date but is not a save by the user: the document stays
    // dirty and still has no saved path.
    QVERIFY(fixture.controller->isDirty());
    QVERIFY(fixture.controller->lastSaveDate());
    QVERIFY(!fixture.controller->lastSavedURL());
    QVERIFY2(fixture.ui.title.startsWith(QStringLiteral("Untitled — Edited - ")),
             qPrintable(fixture.ui.title));

    // Every later call writes the same file again, until the document gets a file.
    fixture.edit();
    fixture.controller->autosave();
    // The stamp stays the same for the session, so the second tick hits the same name. Comparing
    // the whole listing also proves that no second file appeared beside it.
    QCOMPARE(recoveryFiles(fixture), QStringList {QFileInfo(expected).fileName()});
    QCOMPARE(ControllerFixture::readShowFile(expected).cueStacks, fixture.data.cueStacks());

    // Gaining a real file ends the recovery state: the controller forgets the recovery path,
    // although the copy stays on disk.
    QVERIFY(fixture.controller->saveToURL(fixture.path(QStringLiteral("Show.cuestack"))));
    QVERIFY(!fixture.controller->lastRecoveryURL());
    QVERIFY(QFile::exists(expected)); // the recovery file itself stays
}

// A name of three spaces must not reach the disk as "   -<stamp>.json"; it falls back to the same
// "Untitled" as a document that was never named.
void TestDocumentControllerAutosave::blankNameRecoversAsUntitled()
{
    ControllerFixture fixture;
    fixture.edit();
    fixture.controller->setFileName(QStringLiteral("   "));
    fixture.controller->autosave();
    // Must come before the next check, which dereferences the optional.
    QVERIFY(fixture.controller->lastRecoveryURL());
    QCOMPARE(QFileInfo(*fixture.controller->lastRecoveryURL()).fileName(),
             QStringLiteral("Untitled-") + fixture.store->recoverySessionStamp()
                 + QStringLiteral(".json"));
}

// Unlike a failing save of a titled show, a failing recovery write raises no alert, neither on the
// first tick nor on the second, and it does not count as a save.
void TestDocumentControllerAutosave::recoveryFailureIsOnlyPrinted()
{
    ControllerFixture fixture;
    fixture.controller->setDirty(true); // a document without cue stacks, which the store refuses
    fixture.controller->autosave();
    fixture.controller->autosave();
    QVERIFY(!fixture.controller->lastRecoveryURL());
    QVERIFY(!fixture.controller->lastSaveDate());
    QVERIFY(recoveryFiles(fixture).isEmpty());
    QVERIFY(fixture.ui.alerts.isEmpty());
    QVERIFY(fixture.controller->isDirty());
}

void TestDocumentControllerAutosave::outsideChangeRaisesTheConflictEachTime()
{
    ControllerFixture fixture;
    const QString path = editShowChangedOutside(fixture);
    const QByteArray outside = bytesOf(path);

    fixture.controller->autosave();
    QVERIFY(fixture.controller->showConflictAlert());
    fixture.controller->setShowConflictAlert(false); // the user closed the alert with Cancel
    // Closing the alert settles nothing, since the file on disk still differs. The next tick
    // therefore has to raise the flag again and still leave the other program's bytes alone.
    fixture.controller->autosave();
    QVERIFY(fixture.controller->showConflictAlert());
    QCOMPARE(bytesOf(path), outside);
    QVERIFY(fixture.controller->isDirty());
    QVERIFY(fixture.ui.alerts.isEmpty());
}

void TestDocumentControllerAutosave::lastingSaveFailureIsReportedOnce()
{
    ControllerFixture fixture;
    const QString path = openShowInItsFolder(fixture, QStringLiteral("Show.json"));
    QVERIFY(!path.isEmpty());
    const QString folder = QFileInfo(path).path();
    fixture.edit();
    // Without its folder the show cannot be written, so each tick from here on fails until the
    // folder is made again.
    QVERIFY(QDir(folder).removeRecursively());

    for (int tick = 0; tick < 4; ++tick)
        fixture.controller->autosave();
    // Four failing ticks, one alert: a timer must not bury the user in the same message.
    QCOMPARE(fixture.ui.alertTitles(), QStringList {QStringLiteral("Error Saving File")});

    // The user asking to save is always answered.
    fixture.controller->save();
    QCOMPARE(fixture.ui.alerts.size(), 2);
    // The alert from save() does not make the ticks speak up again, so the count stays at two.
    fixture.controller->autosave();
    QCOMPARE(fixture.ui.alerts.size(), 2);

    // Once a save succeeds, a new failure is reported again.
    QVERIFY(QDir().mkdir(folder));
    // The edits were still pending, so this tick saves them, and that success is what arms the
    // report again.
    fixture.controller->autosave();
    QVERIFY(!fixture.controller->isDirty());
    QCOMPARE(fixture.ui.alerts.size(), 2);
    fixture.edit();
    QVERIFY(QDir(folder).removeRecursively());
    fixture.controller->autosave();
    fixture.controller->autosave();
    // Two ticks fail in the new outage but only the first is reported: two earlier alerts plus
    // one.
    QCOMPARE(fixture.ui.alerts.size(), 3);
}

// A show whose folder takes no new file (full, read-only): each tick's edits go to its recovery
// file, so a crash before the disk is fixed loses none of them.
void TestDocumentControllerAutosave::failingSaveKeepsTheEditsInTheRecoveryFile()
{
    ControllerFixture fixture;
    const QString path = openShowInItsFolder(fixture, QStringLiteral("Show.json"));
    QVERIFY(!path.isEmpty());
    const QString folder = QFileInfo(path).path();
    // Read before the folder is locked, to show later that the failed saves left the show's bytes
    // as they were.
    const QByteArray before = bytesOf(path);
    const ReadOnlyPath locked(folder);
    if (!locked.usable())
        QSKIP("cannot make the folder read-only here");

    // The copy is named after the document without its suffix, so "Show.json" becomes
    // "Show-<stamp>.json".
    const QString recovery
        = QStringLiteral("Show-") + fixture.store->recoverySessionStamp() + QStringLiteral(".json");
    const QString recoveryPath
        = QDir(fixture.supportFolder()).filePath(QStringLiteral("Recovery/") + recovery);
    // The second round has an edit of its own, which proves that the copy is rewritten on later
    // ticks and not just made once. The failure is reported on the first round only.
    for (int tick = 0; tick < 2; ++tick) {
        fixture.edit();
        fixture.controller->autosave();
        QCOMPARE(recoveryFiles(fixture), QStringList {recovery});
        QCOMPARE(ControllerFixture::readShowFile(recoveryPath).cueStacks, fixture.data.cueStacks());
        QCOMPARE(fixture.controller->lastRecoveryURL(), std::optional<QString>(recoveryPath));
    }
    QCOMPARE(bytesOf(path), before);
    QVERIFY(fixture.controller->isDirty());
    // The recovery copy does not take over as the document's file; a later save still aims at the
    // show.
    QCOMPARE(fixture.controller->lastSavedURL(), std::optional<QString>(path));
    QCOMPARE(fixture.ui.alertTitles(), QStringList {QStringLiteral("Error Saving File")});
}

// The tick that finds an outside change leaves everything to the conflict alert's answer.
void TestDocumentControllerAutosave::outsideChangeWritesNoRecoveryCopy()
{
    ControllerFixture fixture;
    editShowChangedOutside(fixture);

    fixture.controller->autosave();
    QVERIFY(fixture.controller->showConflictAlert());
    QVERIFY(recoveryFiles(fixture).isEmpty());
    QVERIFY(!fixture.controller->lastRecoveryURL());
}

void TestDocumentControllerAutosave::unwritableShowGainsOneSnapshot_data()
{
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("read-only file") << false;
    QTest::newRow("read-only folder") << true;
}

// Runs many failing saves against a clock that races ahead and checks that they leave a single
// backup snapshot, not one for each attempt or stretch of time.
void TestDocumentControllerAutosave::unwritableShowGainsOneSnapshot()
{
    QFETCH(bool, readOnlyFolder);
    ControllerFixture fixture;
    const QString path = openShowInItsFolder(fixture, QStringLiteral("Show.cuestack"));
    QVERIFY(!path.isEmpty());
    const QString folder = QFileInfo(path).path();
    fixture.edit();
    const QByteArray before = bytesOf(path);
    const ReadOnlyPath locked(readOnlyFolder ? folder : path);
    if (!locked.usable())
        QSKIP("cannot make the show unwritable here");

    // Every save reads the store's clock a few times; each reading is half a minute on.
    int clockReads = 0;
    const QDateTime start = QDateTime::currentDateTimeUtc();
    // The first reading is 30 seconds after the start and the sixtieth 1800, so the wait below
    // spans half an hour of the store's time.
    fixture.store->setClock([&] { return start.addSecs(30 * ++clockReads); });
    AutoSaveTrigger trigger(*fixture.controller);
    // One millisecond lets the ticks run while the wait below turns the event loop.
    trigger.setInterval(1);
    QTRY_VERIFY_WITH_TIMEOUT(clockReads >= 60, 20000);
    trigger.setInterval(AutoSaveTrigger::intervalMilliseconds);

    const QDir snapshots(QDir(fixture.supportFolder()).filePath(QStringLiteral("Backups/Show")));
    QCOMPARE(snapshots.entryList(QDir::Files).size(), 1);
    // The snapshot holds the show as it was on disk, not the edits that could not be saved.
    QCOMPARE(bytesOf(snapshots.filePath(snapshots.entryList(QDir::Files).first())), before);
    QCOMPARE(bytesOf(path), before);
    QVERIFY(fixture.controller->isDirty());
    QCOMPARE(fixture.ui.alertTitles(), QStringList {QStringLiteral("Error Saving File")});
}

// While one of the controller's own modal alerts is open, ticks must do nothing. This is stricter
// than for the conflict, missing-file and backup flags, where a recovery copy is still written.
void TestDocumentControllerAutosave::noAutosaveWhileOurAlertIsUp()
{
    ControllerFixture fixture;
    fixture.edit();
    bool showing = false;
    fixture.ui.whileAlertUp = [&](const DocumentPresenter::Alert &) {
        showing = fixture.controller->isShowingAlert();
        fixture.controller->autosave(); // the timer firing inside the alert's event loop
    };
    // Answers are button indexes in the order Save…, Cancel, Don't Save.
    fixture.ui.alertAnswers.push_back(1); // Cancel
    fixture.controller->confirmSaveChanges([](bool) {});
    // Proves that the hook really ran inside the alert; otherwise the checks after it would pass
    // without testing anything.
    QVERIFY(showing);
    QVERIFY(!fixture.controller->lastRecoveryURL());
    QVERIFY(recoveryFiles(fixture).isEmpty());
    QVERIFY(!fixture.controller->isShowingAlert());

    // A failing save's own alert: the ticks inside it neither save nor stack another alert.
    const QString folder = fixture.path(QStringLiteral("shows"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/Show.json");
    // Gives the untitled document a file, so that the next failure takes the titled path and ends
    // in the error alert.
    QVERIFY(fixture.controller->saveToURL(path));
    fixture.edit();
    QVERIFY(QDir(folder).removeRecursively());
    int ticks = 0;
    fixture.ui.whileAlertUp = [&](const DocumentPresenter::Alert &) {
        for (; ticks < 3; ++ticks)
            fixture.controller->autosave();
    };
    fixture.controller->save();
    QCOMPARE(ticks, 3);
    // The first title is compared with itself, so what this pins down is that there are exactly
    // two alerts and that the second is the save error.
    QCOMPARE(fixture.ui.alertTitles(),
             (QStringList {fixture.ui.alerts.first().title, QStringLiteral("Error Saving File")}));
}

void TestDocumentControllerAutosave::recoveryCopyWhileTheWindowAsksAboutTheFile_data()
{
    QTest::addColumn<QString>("alert");
    QTest::newRow("missing file") << "missing";
    QTest::newRow("outside change") << "conflict";
    QTest::newRow("backup warning") << "backup";
}

void TestDocumentControllerAutosave::recoveryCopyWhileTheWindowAsksAboutTheFile()
{
    QFETCH(QString, alert);
    ControllerFixture fixture;
    const QString path = fixture.path(QStringLiteral("Show.json"));
    ControllerFixture::writeShowFile(path, ControllerFixture::document({"A"}));
    fixture.open(path);
    fixture.edit();
    fixture.store->setSelfWriteSettleWindow(0);
    if (alert == QLatin1String("missing")) {
        QVERIFY(QFile::remove(path));
        // The test raises the alert by hand instead of waiting for the removal to be noticed, so
        // it sets the path that belongs to the alert as well.
        fixture.controller->setPendingConflictURL(path);
        fixture.controller->setShowMissingFileAlert(true);
    } else if (alert == QLatin1String("conflict")) {
        fixture.controller->setShowConflictAlert(true);
    } else {
        fixture.controller->setShowBackupWarning(true);
    }
    // False only in the missing-file row, where a tick must not create the file again. In the
    // other two rows its bytes must stay the same.
    const bool existed = QFileInfo::exists(path);
    const QByteArray before = existed ? bytesOf(path) : QByteArray();

    // Nothing is written to the file itself; the edits go to the recovery file as an untitled
    // document's would, and the document stays dirty.
    fixture.controller->autosave();
    QCOMPARE(QFileInfo::exists(path), existed);
    if (existed)
        QCOMPARE(bytesOf(path), before);
    QVERIFY(fixture.controller->isDirty());
    QCOMPARE(fixture.controller->lastSavedURL(), std::optional<QString>(path));
    const QString recovery
        = QStringLiteral("Show-") + fixture.store->recoverySessionStamp() + QStringLiteral(".json");
    QCOMPARE(recoveryFiles(fixture), QStringList {recovery});
    const QString recoveryPath
        = QDir(fixture.supportFolder()).filePath(QStringLiteral("Recovery/") + recovery);
    QCOMPARE(ControllerFixture::readShowFile(recoveryPath).cueStacks, fixture.data.cueStacks());
    QCOMPARE(fixture.controller->lastRecoveryURL(), std::optional<QString>(recoveryPath));
    QVERIFY(fixture.ui.alerts.isEmpty());

    // A later edit during the same alert reaches the same recovery file.
    fixture.edit();
    fixture.controller->autosave();
    QCOMPARE(recoveryFiles(fixture), QStringList {recovery});
    QCOMPARE(ControllerFixture::readShowFile(recoveryPath).cueStacks, fixture.data.cueStacks());
    QCOMPARE(QFileInfo::exists(path), existed);
    if (existed)
        QCOMPARE(bytesOf(path), before);

    // Once the alert is answered the next tick saves again.
    fixture.controller->setShowMissingFileAlert(false);
    fixture.controller->setShowConflictAlert(false);
    fixture.controller->setShowBackupWarning(false);
    // The row with the missing file stops here, because its show is no longer on disk to be saved
    // over.
    if (alert != QLatin1String("missing")) {
        fixture.controller->autosave();
        QVERIFY(!fixture.controller->isDirty());
        QCOMPARE(ControllerFixture::readShowFile(path).cueStacks, fixture.data.cueStacks());
    }
}

// The recovery file is not the show's file: writing it must not make a change to the show look
// like the echo of our own save.
void TestDocumentControllerAutosave::showRemovedAfterARecoveryCopyIsNoticed()
{
    ControllerFixture fixture;
    const QString path = fixture.path(QStringLiteral("Show.json"));
    ControllerFixture::writeShowFile(path, ControllerFixture::document({"A"}));
    fixture.open(path);
    fixture.edit();
    // Sends the next tick to the recovery file while the show itself stays in place, ready to be
    // removed.
    fixture.controller->setShowBackupWarning(true);
    fixture.controller->autosave();
    QVERIFY(fixture.controller->lastRecoveryURL());
    QVERIFY(QFile::remove(path));
    // The removal is noticed through the event loop, so this has to wait. The settle window keeps
    // its default here: at zero the test could not tell whether the recovery write had been taken
    // for a save of the show.
    QTRY_VERIFY(fixture.controller->showMissingFileAlert());
    QCOMPARE(fixture.controller->pendingConflictURL(), std::optional<QString>(path));
}

void TestDocumentControllerAutosave::triggerRunsOnTimerAndRequest()
{
    ControllerFixture fixture;
    AutoSaveTrigger trigger(*fixture.controller);
    QCOMPARE(trigger.interval(), 30'000);
    fixture.edit();
    // The request is handled before post() returns, as the next line checks the result without
    // running the event loop.
    NotificationCenter::defaultCenter().post(QStringLiteral("autoSaveRequested"));
    QVERIFY(fixture.controller->lastRecoveryURL());

    // With the first copy deleted, its return can only come from the timer. The document is still
    // dirty, so a tick has something to write.
    QFile::remove(*fixture.controller->lastRecoveryURL());
    trigger.setInterval(20);
    QTRY_VERIFY(QFile::exists(*fixture.controller->lastRecoveryURL()));
}

// Besides the states listed below there is "nowindow", an untitled document whose presenter has no
// main window. Closing the alert without a button counts as Don't Save, while an outside change
// refuses without asking.
void TestDocumentControllerAutosave::confirmSaveChanges_data()
{
    QTest::addColumn<QString>("state"); // clean, titled, changed, untitled
    QTest::addColumn<int>("answer"); // the alert's button, -1 for none
    QTest::addColumn<bool>("choosesFile");
    QTest::addColumn<bool>("mayTerminate");
    QTest::addColumn<bool>("asks");

    QTest::newRow("clean") << "clean" << -1 << false << true << false;
    QTest::newRow("titled, saved silently") << "titled" << -1 << false << true << false;
    QTest::newRow("titled, changed outside") << "changed" << -1 << false << false << false;
    QTest::newRow("untitled, Cancel") << "untitled" << 1 << false << false << true;
    QTest::newRow("untitled, Don't Save") << "untitled" << 2 << false << true << true;
    QTest::newRow("untitled, alert closed") << "untitled" << -1 << false << true << true;
    QTest::newRow("untitled, Save… then cancel") << "untitled" << 0 << false << false << true;
    QTest::newRow("untitled, Save… then save") << "untitled" << 0 << true << true << true;
    QTest::newRow("untitled, Save… without window") << "nowindow" << 0 << true << false << true;
}

void TestDocumentControllerAutosave::confirmSaveChanges()
{
    QFETCH(QString, state);
    QFETCH(int, answer);
    QFETCH(bool, choosesFile);
    QFETCH(bool, mayTerminate);
    QFETCH(bool, asks);

    ControllerFixture fixture;
    const QString path = fixture.path(QStringLiteral("Show.json"));
    const QString chosen = fixture.path(QStringLiteral("Chosen.cuestack"));
    if (state == QLatin1String("clean") || state == QLatin1String("titled")
        || state == QLatin1String("changed")) {
        ControllerFixture::writeShowFile(path, ControllerFixture::document({"A"}));
        fixture.open(path);
    }
    if (state != QLatin1String("clean"))
        fixture.edit();
    if (state == QLatin1String("changed")) {
        ControllerFixture::changeOutside(path);
        fixture.store->setSelfWriteSettleWindow(0);
    }
    if (state == QLatin1String("nowindow"))
        fixture.ui.mainWindow = false;
    // For an untitled document -1 is queued too, as an alert closed without a button. In the other
    // rows it means that no question is expected, so nothing is queued.
    if (answer >= 0 || state == QLatin1String("untitled"))
        fixture.ui.alertAnswers.push_back(answer);
    if (choosesFile)
        fixture.ui.saveAnswers.push_back(chosen);
    const QList<CueStack> stacks = fixture.data.cueStacks();

    int calls = 0;
    // Starts as the opposite of the expected answer, so a callback that never runs cannot look
    // like a pass.
    bool result = !mayTerminate;
    fixture.controller->confirmSaveChanges([&](bool mayGoOn) {
        ++calls;
        result = mayGoOn;
    });
    // Gives a late or repeated callback the chance to arrive before the calls are counted.
    ControllerFixture::settle();
    QCOMPARE(calls, 1);
    QCOMPARE(result, mayTerminate);

    if (asks) {
        QCOMPARE(fixture.ui.alerts.size(), 1);
        const auto &alert = fixture.ui.alerts.first();
        QCOMPARE(alert.title, QStringLiteral("Do you want to save the changes to “Untitled”?"));
        QCOMPARE(alert.message,
                 QStringLiteral("Your changes will be lost if you don't save them."));
        QCOMPARE(alert.buttons.size(), 3);
        QCOMPARE(alert.buttons[0].label, QStringLiteral("Save…"));
        QCOMPARE(alert.buttons[0].role, DocumentPresenter::ButtonRole::Accept);
        QCOMPARE(alert.buttons[1].label, QStringLiteral("Cancel"));
        QCOMPARE(alert.buttons[1].role, DocumentPresenter::ButtonRole::Cancel);
        QCOMPARE(alert.buttons[2].label, QStringLiteral("Don't Save"));
        QCOMPARE(alert.buttons[2].role, DocumentPresenter::ButtonRole::Destructive);
    } else {
        QVERIFY(fixture.ui.alerts.isEmpty());
    }
    if (state == QLatin1String("titled"))
        QCOMPARE(ControllerFixture::readShowFile(path).cueStacks, stacks);
    // True only for "Save… then save". The row without a window queues a file as well, but it may
    // not terminate and the file must not appear.
    QCOMPARE(QFile::exists(chosen), choosesFile && mayTerminate);
    if (choosesFile && mayTerminate)
        QCOMPARE(ControllerFixture::readShowFile(chosen).cueStacks, stacks);
    // Dirty remains unless there was no edit or a save went through. For Don't Save this gives
    // true: the controller lets the program go on but does not drop the edits.
    QCOMPARE(fixture.controller->isDirty(),
             state != QLatin1String("clean") && !(choosesFile && mayTerminate)
                 && state != QLatin1String("titled"));
}

// No GUI application is needed, since the fake presenter answers in place of real windows.
QTEST_GUILESS_MAIN(TestDocumentControllerAutosave)
#include "tst_DocumentControllerAutosave.moc"
