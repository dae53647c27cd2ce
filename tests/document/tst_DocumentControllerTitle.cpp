/*
 * Checks the window title the controller composes, along with the dirty flag and the backup
 * reports that feed into it. The title joins the display name, an edited or saved part, an
 * optional backup count and the application name with its version. Changes reach it through
 * setDirty, saving, opening, or a report posted to the notification centre. Reports are delivered
 * on a later turn of the event loop, so tests wait with QTRY macros for an expected effect and
 * settle before checking that nothing happened.
 */
#include "ControllerFixture.h"

#include "document/AppDisplayName.h"
#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

class TestDocumentControllerTitle : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init() before each test function and each data row. This restores the
    // process-wide version that appNameFollowsTheVersion changes, on which the exact titles below
    // depend.
    void init() { QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3")); }

    void appNameFollowsTheVersion_data();
    void appNameFollowsTheVersion();
    void displayName_data();
    void displayName();
    void untitledTitles();
    void noMainWindowLeavesTheTitleAlone();
    void titleAfterSaveAndBackupRun();
    void backupReports_data();
    void backupReports();
    void laterGoodReportKeepsTheWarning();
    void openingAnotherDocumentDropsTheBackupCount();
    void otherNotificationObjectsAreIgnored();
    void editsMarkDirtyUnlessLoading();
    void notesMarkDirtyUnlessLoading();
    void setDirtyRefreshesOnlyOnChange();
};

// With an empty version the separating space has to go as well, so the name ends without trailing
// blanks.
void TestDocumentControllerTitle::appNameFollowsTheVersion_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("expected");
    QTest::newRow("version") << "1.2.3"
                             << "Brevant Xeda 1.2.3";
    QTest::newRow("none") << ""
                          << "Brevant Xeda";
}

void TestDocumentControllerTitle::appNameFollowsTheVersion()
{
    QFETCH(QString, version);
    QFETCH(QString, expected);
    QCoreApplication::setApplicationVersion(version);
    QCOMPARE(appDisplayNameWithVersion(), expected);

    ControllerFixture fixture;
    // Refreshing composes the title from the version set just above, which shows that the title
    // and the helper function agree.
    fixture.controller->refreshWindow();
    QCOMPARE(fixture.ui.title, QStringLiteral("Untitled - ") + expected);
}

// Text from " (empty" onwards is cut first, then a single .cuestack or .json extension.
// "Gala.cuestack (empty …)" becomes "Gala.cuestack" and then "Gala"; in the opposite order the
// extension would not yet be at the end and would stay. Matching is case-sensitive, and
// "a.cuestack.json" loses just its last extension.
void TestDocumentControllerTitle::displayName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("show file") << "Show.cuestack"
                               << "Show";
    QTest::newRow("json") << "Notes.json"
                          << "Notes";
    QTest::newRow("one extension only") << "a.cuestack.json"
                                        << "a.cuestack";
    QTest::newRow("case-sensitive") << "Show.CUESTACK"
                                    << "Show.CUESTACK";
    QTest::newRow("empty marker") << "Gala.cuestack (empty — choose Save As to keep changes)"
                                  << "Gala";
    QTest::newRow("marker text only") << "x (empty"
                                      << "x";
    // The name consists of the extension alone, so an empty display name is the accepted result,
    // with no fallback to "Untitled".
    QTest::newRow("nothing left") << ".json"
                                  << "";
    QTest::newRow("no extension") << "Untitled"
                                  << "Untitled";
}

void TestDocumentControllerTitle::displayName()
{
    QFETCH(QString, fileName);
    QFETCH(QString, expected);
    ControllerFixture fixture;
    fixture.controller->setFileName(fileName);
    QCOMPARE(fixture.controller->displayFileName(), expected);
}

void TestDocumentControllerTitle::untitledTitles()
{
    ControllerFixture fixture;
    fixture.controller->refreshWindow();
    QCOMPARE(fixture.ui.title, QStringLiteral("Untitled - Brevant Xeda 1.2.3"));
    QVERIFY(!fixture.ui.edited);

    // No refreshWindow() follows, so setDirty itself has to update both the title and the window's
    // edited mark.
    fixture.controller->setDirty(true);
    QCOMPARE(fixture.ui.title, QStringLiteral("Untitled — Edited - Brevant Xeda 1.2.3"));
    QVERIFY(fixture.ui.edited);
}

// Both routes to the title, the dirty change and the explicit refresh, have to stop when there is
// no main window. The counter stays at zero, which also rules out an update that set the same
// text.
void TestDocumentControllerTitle::noMainWindowLeavesTheTitleAlone()
{
    ControllerFixture fixture;
    fixture.ui.mainWindow = false;
    fixture.controller->setDirty(true);
    fixture.controller->refreshWindow();
    QCOMPARE(fixture.ui.titleUpdates, 0);
    QVERIFY(!fixture.ui.edited);
}

void TestDocumentControllerTitle::titleAfterSaveAndBackupRun()
{
    // This is the one test that passes true to the fixture, and the one that expects a report
    // after a save without posting it.
    ControllerFixture fixture(true);
    fixture.edit();
    QVERIFY(fixture.controller->saveToURL(fixture.path(QStringLiteral("Show.cuestack"))));
    // The pattern is anchored at both ends, so a title that already had a backup count would fail
    // here. The hour may have one or two digits because the time is in twelve-hour form.
    const QRegularExpression saved(
        QStringLiteral("^Show — Saved \\d{1,2}:\\d{2}:\\d{2} (AM|PM) - Brevant Xeda 1\\.2\\.3$"));
    QVERIFY2(saved.match(fixture.ui.title).hasMatch(), qPrintable(fixture.ui.title));

    // The backup run reports later, on the main thread, and the title takes its count.
    const QRegularExpression backedUp(QStringLiteral(
        "^Show — Saved \\d{1,2}:\\d{2}:\\d{2} (AM|PM) · 1 backups - Brevant Xeda 1\\.2\\.3$"));
    // The macro runs the event loop while it waits, which is what lets the report arrive and the
    // title change.
    QTRY_VERIFY2(backedUp.match(fixture.ui.title).hasMatch(), qPrintable(fixture.ui.title));
    QVERIFY(fixture.controller->latestBackupReport());
    QVERIFY(!fixture.controller->showBackupWarning());
}

namespace {
// Leaving out the error on a failed tier is allowed, and the warning text then has to say "unknown
// error" for it.
BackupManager::TierResult tier(const QString &name, bool succeeded,
                               std::optional<BackupManager::BackupError> error = std::nullopt)
{
    BackupManager::TierResult result;
    result.tier = name;
    result.succeeded = succeeded;
    result.error = error;
    return result;
}

// The counts are taken as given and not derived from the tiers, so each caller has to keep them in
// step, as in two written of three with one failed tier.
BackupManager::Report report(qint64 written, qint64 total, QList<BackupManager::TierResult> tiers)
{
    BackupManager::Report report;
    report.writtenCount = written;
    report.totalCount = total;
    report.tiers = tiers;
    return report;
}

// The report is wrapped in a QVariant with its own type, which lets the receiver tell it from
// other objects posted under the same name. Posting returns before the controller has handled it.
void post(const BackupManager::Report &report)
{
    NotificationCenter::defaultCenter().post(DocumentStore::backupsCompletedNotification,
                                             QVariant::fromValue(report));
}
} // namespace

// Equal counts give " · 1 backups", always in the plural, and unequal ones give " · 2 of 3
// backups". The warning detail has one bullet for each failed tier, joined by line breaks with
// none at the end, and leaves out the tiers that succeeded. The error's own description() supplies
// the expected text, so its wording is not fixed here.
void TestDocumentControllerTitle::backupReports_data()
{
    QTest::addColumn<BackupManager::Report>("report");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("warning");
    QTest::addColumn<QString>("detail");

    BackupManager::BackupError diskFull;
    diskFull.kind = BackupManager::BackupError::Kind::writeFailed;
    diskFull.tier = QStringLiteral("Desktop");
    diskFull.underlying = QStringLiteral("disk full");

    QTest::newRow("no tiers") << report(0, 0, {}) << " · 0 backups" << false << "";
    QTest::newRow("one written, still plural")
        << report(1, 1, {tier("Library", true)}) << " · 1 backups" << false << "";
    QTest::newRow("one of three failed")
        << report(2, 3,
                  {tier("Library", true), tier("Desktop", false, diskFull), tier("Sibling", true)})
        << " · 2 of 3 backups" << true << "• Desktop: " + diskFull.description();
    QTest::newRow("failure without an error")
        << report(0, 2, {tier("Library", false), tier("Desktop", false, diskFull)})
        << " · 0 of 2 backups" << true
        << "• Library: unknown error\n• Desktop: " + diskFull.description();
}

void TestDocumentControllerTitle::backupReports()
{
    QFETCH(BackupManager::Report, report);
    QFETCH(QString, status);
    QFETCH(bool, warning);
    QFETCH(QString, detail);

    ControllerFixture fixture;
    fixture.edit();
    QVERIFY(fixture.controller->saveToURL(fixture.path(QStringLiteral("Show.cuestack"))));
    // Created after the save, so it counts just what the report causes. A good report leaves the
    // flag at false and must not emit at all.
    QSignalSpy warned(fixture.controller.get(), &DocumentController::showBackupWarningChanged);
    post(report);
    QVERIFY(!fixture.controller->latestBackupReport()); // delivered on the next turn
    QTRY_VERIFY(fixture.controller->latestBackupReport());
    QVERIFY2(fixture.ui.title.endsWith(status + QStringLiteral(" - Brevant Xeda 1.2.3")),
             qPrintable(fixture.ui.title));
    QCOMPARE(fixture.controller->showBackupWarning(), warning);
    QCOMPARE(warned.count(), warning ? 1 : 0);
    QCOMPARE(fixture.controller->backupWarningDetail(), detail);
}

// The backup count describes the document that was saved, so opening another one has to drop the
// report. The anchored pattern at the end fails if any count is left in the title.
void TestDocumentControllerTitle::openingAnotherDocumentDropsTheBackupCount()
{
    ControllerFixture fixture;
    fixture.edit();
    QVERIFY(fixture.controller->saveToURL(fixture.path(QStringLiteral("Show.cuestack"))));
    post(report(2, 2, {tier("Library", true), tier("Desktop", true)}));
    QTRY_VERIFY(fixture.controller->latestBackupReport());
    QVERIFY2(fixture.ui.title.contains(QStringLiteral(" · 2 backups")),
             qPrintable(fixture.ui.title));

    const QString other = fixture.path(QStringLiteral("Other.cuestack"));
    ControllerFixture::writeShowFile(other, ControllerFixture::document({"B"}));
    fixture.open(other);
    QVERIFY(!fixture.controller->latestBackupReport());
    const QRegularExpression title(
        QStringLiteral("^Other — Saved \\d{1,2}:\\d{2}:\\d{2} (AM|PM) - Brevant Xeda 1\\.2\\.3$"));
    QVERIFY2(title.match(fixture.ui.title).hasMatch(), qPrintable(fixture.ui.title));
}

// A warning stays until something dismisses it: a later complete run updates the count in the
// title but clears neither the flag nor its text. Otherwise a failure could vanish before the user
// had read it.
void TestDocumentControllerTitle::laterGoodReportKeepsTheWarning()
{
    ControllerFixture fixture;
    fixture.edit();
    QVERIFY(fixture.controller->saveToURL(fixture.path(QStringLiteral("Show.cuestack"))));
    post(report(2, 3, {tier("Library", true), tier("Desktop", false), tier("Sibling", true)}));
    QTRY_VERIFY(fixture.controller->showBackupWarning());
    const QString detail = fixture.controller->backupWarningDetail();

    post(report(3, 3, {tier("Library", true), tier("Desktop", true), tier("Sibling", true)}));
    // Waits for the title because the warning flag is already true and could not show that the
    // second report has arrived.
    QTRY_VERIFY(fixture.ui.title.endsWith(QStringLiteral(" · 3 backups - Brevant Xeda 1.2.3")));
    QVERIFY(fixture.controller->showBackupWarning());
    QCOMPARE(fixture.controller->backupWarningDetail(), detail);
}

// One notification carries no object and the other a string. The controller has to check for a
// real report before using it, and neither post may touch the title.
void TestDocumentControllerTitle::otherNotificationObjectsAreIgnored()
{
    ControllerFixture fixture;
    NotificationCenter::defaultCenter().post(DocumentStore::backupsCompletedNotification);
    NotificationCenter::defaultCenter().post(DocumentStore::backupsCompletedNotification,
                                             QStringLiteral("report"));
    ControllerFixture::settle();
    QVERIFY(!fixture.controller->latestBackupReport());
    QCOMPARE(fixture.ui.titleUpdates, 0);
}

// Cue stacks and the countdown playlist each mark the document dirty when changed, but not while
// it is being loaded, or every opened file would start out as edited.
void TestDocumentControllerTitle::editsMarkDirtyUnlessLoading()
{
    ControllerFixture fixture;
    fixture.controller->setLoadingFromDisk(true);
    fixture.edit();
    CountdownPlaylist playlist = fixture.data.countdownPlaylist();
    playlist.loopPlaylist = !playlist.loopPlaylist;
    fixture.data.setCountdownPlaylist(playlist);
    QVERIFY(!fixture.controller->isDirty());

    fixture.controller->setLoadingFromDisk(false);
    // Flipping the local copy again makes it differ from the value stored during loading, so this
    // is a real change and not a repeat.
    playlist.loopPlaylist = !playlist.loopPlaylist;
    fixture.data.setCountdownPlaylist(playlist);
    QVERIFY(fixture.controller->isDirty());

    // Reset so that the cue stack edit has to raise the flag by itself, without help from the
    // playlist change before it.
    fixture.controller->setDirty(false);
    fixture.edit();
    QVERIFY(fixture.controller->isDirty());
}

// Notes set during loading are stored without marking the document dirty. That is why setting the
// same map afterwards counts as no change, while one added note does.
void TestDocumentControllerTitle::notesMarkDirtyUnlessLoading()
{
    ControllerFixture fixture;
    SavedData::Notes notes;
    notes[QStringLiteral("deck")][1] = QStringLiteral("Opening");

    fixture.controller->setLoadingFromDisk(true);
    fixture.controller->setPdfNotes(notes);
    QVERIFY(!fixture.controller->isDirty());

    fixture.controller->setLoadingFromDisk(false);
    fixture.controller->setPdfNotes(notes); // the same map
    QVERIFY(!fixture.controller->isDirty());
    notes[QStringLiteral("deck")][2] = QStringLiteral("Demo");
    fixture.controller->setPdfNotes(notes);
    QVERIFY(fixture.controller->isDirty());
}

// A new document is already clean, so the first call changes nothing and must not touch the title.
// The following calls go to true twice, and just the first of them may emit the signal and update
// the window.
void TestDocumentControllerTitle::setDirtyRefreshesOnlyOnChange()
{
    ControllerFixture fixture;
    QSignalSpy changed(fixture.controller.get(), &DocumentController::isDirtyChanged);
    fixture.controller->setDirty(false);
    QCOMPARE(fixture.ui.titleUpdates, 0);
    fixture.controller->setDirty(true);
    QCOMPARE(fixture.ui.titleUpdates, 1);
    fixture.controller->setDirty(true);
    QCOMPARE(fixture.ui.titleUpdates, 1);
    QCOMPARE(changed.count(), 1);
}

// Report delivery needs an event loop, which the QCoreApplication made by this main provides
// without a display.
QTEST_GUILESS_MAIN(TestDocumentControllerTitle)
#include "tst_DocumentControllerTitle.moc"
