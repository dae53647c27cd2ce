/*
 * Exercises the restore sheet against a real backup library built afresh for every test. Setup
 * writes one document and three backups with known ages, the sheet lists them on a worker thread,
 * and the tests read its labels and table and send it clicks and keys. Restoring, cancelling and
 * revealing end in callbacks that only record into members, so a test can check what was asked for
 * and how often. One test replaces the lister to control the order in which results arrive.
 * Listings use the manager, so they must be finished before it is destroyed.
 */
#include "IsolatedEnvironment.h"
#include "document/RestoreFromBackupView.h"
#include "model/SavedData.h"
#include "model/ShowFileCodec.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QThreadPool>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

namespace {

// A distinct stack name gives each file different content while it stays a valid show file.
QByteArray showBytes(const QString &stackName)
{
    SavedData document = SavedData::defaultDocument({});
    document.cueStacks.first().name = stackName;
    return ShowFileCodec::encodeShowFile(document).value();
}

// Creates missing parent folders, so callers can name any path. A failed check leaves only this
// helper: the test is marked as failed, but its caller runs on.
void writeFile(const QString &path, const QByteArray &bytes, const QDateTime &modified)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
    // Buffered bytes have to reach the file before its date is set; writing them on close would
    // move the modification time to now.
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

// Matches the whole text, including the ellipsis character in "Restore Selected…", and returns
// null if no button has it. Hidden buttons are found as well.
QPushButton *button(const QWidget &view, const QString &text)
{
    for (QPushButton *candidate : view.findChildren<QPushButton *>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

QStringList columnTexts(const QTreeWidget *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->topLevelItemCount(); ++row)
        texts << table->topLevelItem(row)->text(column);
    return texts;
}

void clickRow(QTreeWidget *table, int row)
{
    QTreeWidgetItem *item = table->topLevelItem(row);
    // Rows are drawn in the viewport and visualItemRect() uses its coordinates, so the click has
    // to go there and not to the table.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(item).center());
}

QStringList visibleLabelTexts(const QWidget &view)
{
    QStringList texts;
    for (const QLabel *label : view.findChildren<QLabel *>()) {
        // isVisibleTo() asks whether the label would show along with the view, so labels on a page
        // that is not current are left out.
        if (label->isVisibleTo(&view))
            texts << label->text();
    }
    return texts;
}

// A valid-looking entry with no file behind it, for tests that hand results to the sheet
// themselves. The path doubles as id, which keeps two entries distinguishable.
BackupManager::Snapshot fakeSnapshot(const QString &path)
{
    BackupManager::Snapshot snapshot;
    snapshot.id = path;
    snapshot.url = path;
    snapshot.tierLabel = BackupManager::libraryTierLabel;
    snapshot.date = QDateTime::currentDateTimeUtc();
    snapshot.isValid = true;
    return snapshot;
}

} // namespace

class TestRestoreFromBackupView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void listsStatusesAndSelectsTheNewest();
    void returnConfirmsAndRestoreCallsOnce();
    void escapeCancelsWithoutClosing();
    void untitledDocument();
    void openDocumentWithoutBackups();
    void emptyMessageShowsWhole_data();
    void emptyMessageShowsWhole();
    void storageBoxNamesTheRealFolders_data();
    void storageBoxNamesTheRealFolders();
    void onlyTheNewestListingCounts();
    void contextMenuRevealsAndCopies();
    void byteCount_data();
    void byteCount();

private:
    // A sheet for the document, shown and done scanning.
    std::unique_ptr<RestoreFromBackupView> showSheet(const std::optional<QString> &document);
    QTreeWidget *table(const RestoreFromBackupView &view) const
    {
        return view.findChild<QTreeWidget *>();
    }

    // Declared before the manager, so the manager is destroyed first even without cleanup(), which
    // uses the same order.
    std::unique_ptr<IsolatedEnvironment> m_env;
    std::unique_ptr<BackupManager> m_manager;
    QString m_library;
    QString m_document;
    // Paths handed to the restore callback, in call order; a second call would show up as a second
    // entry.
    QStringList m_restored;
    int m_cancelled = 0;
    QStringList m_revealed;
};

// One test object runs every test, so the recorded callbacks are reset here along with the files.
// The environment is created before the home path is read, because every path below is built from
// it.
void TestRestoreFromBackupView::init()
{
    m_env = std::make_unique<IsolatedEnvironment>();
    const QString support = QDir::homePath() + QStringLiteral("/support");
    m_manager = std::make_unique<BackupManager>(support);
    m_library = support + QStringLiteral("/Backups");
    m_document = QDir::homePath() + QStringLiteral("/Shows/Show.cuestack");
    m_restored.clear();
    m_cancelled = 0;
    m_revealed.clear();

    // Newest first: the library copy (in the manifest), a pre-save snapshot, a damaged one.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    writeFile(m_document, showBytes(QStringLiteral("Current")), now);
    const QByteArray library = showBytes(QStringLiteral("Library"));
    QVERIFY(m_manager->writeLibraryTier(library, m_document).succeeded);
    // Writes the same bytes again only to set the date: the content still matches what the manager
    // stored, which the "Verified" status needs. The three backups are then 60, 3600 and 7200
    // seconds old, so their order is fixed.
    writeFile(m_library + QStringLiteral("/Show.backup.cuestack"), library, now.addSecs(-60));
    writeFile(m_library + QStringLiteral("/Show/2026-01-02_10-00-00.cuestack"),
              showBytes(QStringLiteral("Older")), now.addSecs(-3600));
    // Cut-off text that cannot be decoded, which gives the "Bad file" row.
    writeFile(m_library + QStringLiteral("/Show/2026-01-01_10-00-00.cuestack"), "{ truncated",
              now.addSecs(-7200));
}

void TestRestoreFromBackupView::cleanup()
{
    // Listings still running read the manager.
    QThreadPool::globalInstance()->waitForDone();
    // Delivers results that finished workers have already posted, while the manager and the
    // environment still exist.
    QCoreApplication::processEvents();
    m_manager.reset();
    m_env.reset();
}

// Returns the sheet even when waiting failed, because a value has to be returned; the failure is
// already recorded by then. The callbacks capture this test object, which outlives the sheet.
std::unique_ptr<RestoreFromBackupView>
TestRestoreFromBackupView::showSheet(const std::optional<QString> &document)
{
    auto view = std::make_unique<RestoreFromBackupView>(
        document, [this](const QString &path) { m_restored << path; }, [this] { ++m_cancelled; },
        nullptr, *m_manager);
    view->setRevealer([this](const QString &path) { m_revealed << path; });
    view->show();
    // The listing runs on a worker thread; its result arrives through the event loop.
    if (!QTest::qWaitForWindowExposed(view.get()))
        QTest::qFail("the sheet was never shown", __FILE__, __LINE__);
    else if (!QTest::qWaitFor([&view] { return !view->isLoading(); }, 10000))
        QTest::qFail("the backup listing never finished", __FILE__, __LINE__);
    return view;
}

void TestRestoreFromBackupView::listsStatusesAndSelectsTheNewest()
{
    auto view = showSheet(m_document);
    QVERIFY(!view->isLoading());
    QTreeWidget *rows = table(*view);
    QVERIFY(rows && rows->isVisible());

    QCOMPARE(columnTexts(rows, 2),
             (QStringList {"Show.backup.cuestack", "2026-01-02_10-00-00.cuestack",
                           "2026-01-01_10-00-00.cuestack"}));
    // Three outcomes for three files: the copy known to the manifest, a readable snapshot without
    // an entry there, and one that does not decode.
    QCOMPARE(columnTexts(rows, 4), (QStringList {"Verified", "OK", "Bad file"}));
    QVERIFY(rows->topLevelItem(0)->text(1).startsWith(QStringLiteral("App backup library\n~/")));

    // The newest is selected and shown in the detail pane.
    QVERIFY(view->selected());
    QCOMPARE(view->selected()->url, m_library + QStringLiteral("/Show.backup.cuestack"));
    QPushButton *restore = button(*view, QStringLiteral("Restore Selected…"));
    QVERIFY(restore->isEnabled());
    const QStringList labels = visibleLabelTexts(*view);
    QVERIFY(labels.contains(QStringLiteral("Show.backup.cuestack")));
    QVERIFY(labels.contains(QStringLiteral("~/support/Backups/Show.backup.cuestack")));

    clickRow(rows, 2);
    QCOMPARE(view->selected()->url,
             m_library + QStringLiteral("/Show/2026-01-01_10-00-00.cuestack"));
    // A damaged backup can still be selected and inspected, but not restored. Selecting the next
    // good row enables the button again.
    QVERIFY(!restore->isEnabled());
    clickRow(rows, 1);
    QVERIFY(restore->isEnabled());
    // A snapshot taken before a save is described as one, as the storage box names it.
    const QStringList detail = visibleLabelTexts(*view);
    QVERIFY(detail.contains(QStringLiteral("2026-01-02_10-00-00.cuestack")));
    QVERIFY(detail.contains(
        QStringLiteral("Timestamped snapshot taken before a save, in Brevant's backup library.")));
    QVERIFY(detail.contains(QStringLiteral("Snapshots before each save")));
}

void TestRestoreFromBackupView::returnConfirmsAndRestoreCallsOnce()
{
    auto view = showSheet(m_document);
    QVERIFY(view->selected());
    // A copy, so later checks compare with the choice made before the confirmation opened.
    const BackupManager::Snapshot chosen = *view->selected();

    QTest::keyClick(view.get(), Qt::Key_Return);
    QTRY_VERIFY(view->confirmationAlert() && view->confirmationAlert()->isVisible());
    QMessageBox *alert = view->confirmationAlert();
    QCOMPARE(alert->windowTitle(), QStringLiteral("Restore this backup?"));
    QCOMPARE(alert->text(), QStringLiteral("Restore this backup?"));
    QCOMPARE(alert->informativeText(),
             QStringLiteral("Your current document will be saved to a recovery file first. Then "
                            "Show.backup.cuestack (saved ")
                 + RestoreFromBackupView::formatDate(chosen.date)
                 + QStringLiteral(") will be loaded from app backup library."));

    // Return in the confirmation is its Cancel: restoring replaces the open document.
    QTest::keyClick(alert->focusWidget() ? alert->focusWidget() : alert, Qt::Key_Return);
    QTRY_VERIFY(!view->confirmRestore());
    QVERIFY(m_restored.isEmpty());
    QVERIFY(view->isVisible());
    QCOMPARE(view->selected()->url, chosen.url);

    QTest::mouseClick(button(*view, QStringLiteral("Restore Selected…")), Qt::LeftButton);
    QTRY_VERIFY(view->confirmationAlert() && view->confirmationAlert()->isVisible());
    QTest::mouseClick(button(*view->confirmationAlert(), QStringLiteral("Restore")),
                      Qt::LeftButton);
    QTRY_VERIFY(!view->confirmRestore());
    QCOMPARE(m_restored, QStringList {chosen.url});
    // Cancelling the confirmation earlier returned to the sheet and must not count as cancelling
    // the sheet itself.
    QCOMPARE(m_cancelled, 0);
}

// Cancelling only tells the owner; the sheet stays open until dismiss() is called, and dismiss()
// must not report a second cancel. Escape brings the count to 1, and the Cancel button of another
// sheet brings it to 2.
void TestRestoreFromBackupView::escapeCancelsWithoutClosing()
{
    auto view = showSheet(m_document);
    QTest::keyClick(view.get(), Qt::Key_Escape);
    QCOMPARE(m_cancelled, 1);
    // The owner closes the sheet.
    QVERIFY(view->isVisible());
    view->dismiss();
    QVERIFY(!view->isVisible());
    QCOMPARE(m_cancelled, 1);

    auto other = showSheet(m_document);
    QTest::mouseClick(button(*other, QStringLiteral("Cancel")), Qt::LeftButton);
    QCOMPARE(m_cancelled, 2);
    QVERIFY(m_restored.isEmpty());
}

void TestRestoreFromBackupView::untitledDocument()
{
    auto view = showSheet(std::nullopt);
    QVERIFY(!view->isLoading());
    QVERIFY(visibleLabelTexts(*view).contains(
        QStringLiteral("No document is currently open. Showing backups from Brevant's library.")));
    // The library holds three backups, but without a document none of them is in scope, so the
    // empty message takes the table's place.
    QVERIFY(!table(*view)->isVisible());
    QVERIFY(visibleLabelTexts(*view).contains(RestoreFromBackupView::emptyMessage(std::nullopt)));
    QVERIFY(!button(*view, QStringLiteral("Restore Selected…"))->isEnabled());

    QTest::mouseClick(button(*view, QStringLiteral("Reveal Backups Folder")), Qt::LeftButton);
    QCOMPARE(m_revealed, QStringList {m_library});

    // The toggle lists the whole library.
    QTest::mouseClick(view->findChild<QCheckBox *>(), Qt::LeftButton);
    QVERIFY(view->includeOtherDocuments());
    // Flipping the toggle starts another listing, so the rows can be read only after loading has
    // ended again.
    QTRY_VERIFY(!view->isLoading());
    QVERIFY(table(*view)->isVisible());
    QCOMPARE(table(*view)->topLevelItemCount(), 3);
    QCOMPARE(columnTexts(table(*view), 4), (QStringList {"Verified", "OK", "Bad file"}));
}

// The backups on disk all belong to Show.cuestack, so another document has to see the empty state
// and not somebody else's files.
void TestRestoreFromBackupView::openDocumentWithoutBackups()
{
    const QString other = QDir::homePath() + QStringLiteral("/Shows/Other.cuestack");
    writeFile(other, showBytes(QStringLiteral("Other")), QDateTime::currentDateTimeUtc());
    auto view = showSheet(other);
    QVERIFY(!table(*view)->isVisible());
    QVERIFY(visibleLabelTexts(*view).contains(QStringLiteral(
        "Brevant creates backup files automatically every time you save. If you've never saved "
        "this document, there are no backups yet.")));
    QVERIFY(visibleLabelTexts(*view).contains(QStringLiteral("No backups found")));
}

void TestRestoreFromBackupView::emptyMessageShowsWhole_data()
{
    QTest::addColumn<bool>("untitled");
    QTest::newRow("no document open") << true;
    QTest::newRow("never saved") << false;
}

// The message wraps; every line of it fits in the label, at the sheet's smallest size too.
void TestRestoreFromBackupView::emptyMessageShowsWhole()
{
    QFETCH(bool, untitled);
    const QString other = QDir::homePath() + QStringLiteral("/Shows/Other.cuestack");
    writeFile(other, showBytes(QStringLiteral("Other")), QDateTime::currentDateTimeUtc());
    auto view = showSheet(untitled ? std::nullopt : std::optional<QString>(other));
    auto *label = view->findChild<QLabel *>(QStringLiteral("emptyMessage"));
    QVERIFY(label);
    // Both sizes are read before the loop starts, so the first pass uses the size at which the
    // sheet opened, and the second its minimum.
    for (const QSize size : {view->size(), view->minimumSize()}) {
        view->resize(size);
        QTRY_COMPARE(view->size(), size);
        // Lets the layout pass the new size on to the label before its rectangle is measured.
        QCoreApplication::processEvents();
        QVERIFY(label->isVisible());
        const QRect room = label->contentsRect();
        // Measures the text wrapped at the label's real width. The height of 100000 is just ample
        // room, so the result is the height the text needs and can be compared with the height it
        // has.
        const QRect needed = label->fontMetrics().boundingRect(
            QRect(0, 0, room.width(), 100000), int(label->alignment()) | Qt::TextWordWrap,
            label->text());
        // A message that fits one line would pass the checks below without proving anything about
        // wrapping.
        QVERIFY2(needed.height() > label->fontMetrics().height(), "the message fits one line");
        QVERIFY2(
            needed.height() <= room.height(),
            qPrintable(
                QStringLiteral("%1 px of text in %2 px").arg(needed.height()).arg(room.height())));
        QVERIFY(needed.width() <= room.width());
    }
}

void TestRestoreFromBackupView::storageBoxNamesTheRealFolders_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("snapshots");
    QTest::newRow("plain name") << "Show.cuestack"
                                << "~/support/Backups/Show";
    // A leading dot would name a hidden folder; the backups never go there.
    QTest::newRow("name starting with a dot") << ".Show.cuestack"
                                              << "~/support/Backups/_.Show";
}

void TestRestoreFromBackupView::storageBoxNamesTheRealFolders()
{
    QFETCH(QString, document);
    QFETCH(QString, snapshots);
    auto other = showSheet(QDir::homePath() + QStringLiteral("/Shows/") + document);
    QStringList otherPaths;
    for (const QLabel *label : other->findChildren<QLabel *>(QStringLiteral("storagePath")))
        otherPaths << label->text();
    // Both path labels share one object name; the library folder is expected first and the
    // document's snapshot folder second. For ".Show.cuestack" the latter is "_.Show", with the dot
    // kept behind an underscore.
    QCOMPARE(otherPaths, (QStringList {QStringLiteral("~/support/Backups"), snapshots}));

    auto view = showSheet(m_document);
    // Nothing is written to the desktop, so the sheet does not say so.
    for (const QLabel *label : view->findChildren<QLabel *>())
        QVERIFY2(!label->text().contains(QStringLiteral("Desktop")), qPrintable(label->text()));
    QVERIFY(RestoreFromBackupView::subtitle(m_document)
                .startsWith(QStringLiteral("Backups of Show.cuestack, newest first.")));
}

// Results can arrive in any order, and only the latest request may fill the list. The test holds
// each completion and calls them in the order second, third, first.
void TestRestoreFromBackupView::onlyTheNewestListingCounts()
{
    struct Pending
    {
        bool includeOthers;
        BackupManager::SnapshotsCompletion completion;
    };
    // Declared before the view, so the list outlives the lister that refers to it.
    QList<Pending> pending;
    RestoreFromBackupView view(m_document, {}, {}, nullptr, *m_manager);
    // Has to be set before show(), since showing the sheet requests the first listing.
    view.setLister(
        [&pending](bool includeOthers, QObject *, BackupManager::SnapshotsCompletion completion) {
            pending.append({includeOthers, std::move(completion)});
        });
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(pending.size(), 1);

    // Flipped on and off quickly: three listings outstanding, the last for this document.
    QCheckBox *toggle = view.findChild<QCheckBox *>();
    QTest::mouseClick(toggle, Qt::LeftButton);
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(pending.size(), 3);
    QCOMPARE(pending.at(1).includeOthers, true);
    QCOMPARE(pending.at(2).includeOthers, false);
    QVERIFY(view.isLoading());

    const auto mine = fakeSnapshot(QStringLiteral("/backups/Show.backup.cuestack"));
    const auto everyone = fakeSnapshot(QStringLiteral("/backups/Other.backup.cuestack"));
    pending.at(1).completion({everyone}); // the older scope, still running
    // An outdated result is dropped whole: it neither fills the list nor ends the loading state,
    // because the third request is still open.
    QVERIFY(view.isLoading());
    QVERIFY(view.snapshots().isEmpty());
    pending.at(2).completion({mine});
    QVERIFY(!view.isLoading());
    QCOMPARE(view.snapshots(), QList<BackupManager::Snapshot> {mine});
    // The first request finishes last, when nothing is loading any more, and still must not
    // replace the newer result or its selection.
    pending.at(0).completion({everyone});
    QCOMPARE(view.snapshots(), QList<BackupManager::Snapshot> {mine});
    QCOMPARE(view.selected()->id, mine.id);
}

void TestRestoreFromBackupView::contextMenuRevealsAndCopies()
{
    auto view = showSheet(m_document);
    QCOMPARE(view->snapshots().size(), 3);
    QTreeWidget *rows = table(*view);
    const BackupManager::Snapshot second = view->snapshots().at(1);

    // Sends the context menu event straight to the viewport and returns the popup it opened, or
    // null if there is none. This works only while the menu opens without blocking; otherwise
    // sendEvent() would not return until the menu closed.
    const auto openMenu = [rows](int row) -> QMenu * {
        const QPoint position = rows->visualItemRect(rows->topLevelItem(row)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, position,
                                rows->viewport()->mapToGlobal(position));
        QApplication::sendEvent(rows->viewport(), &event);
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    };
    // Returns as soon as the menu is closed and does not touch it again, so it does not matter
    // whether closing deletes it. False means that no action has that text.
    const auto trigger = [](QMenu *menu, const QString &text) {
        for (QAction *action : menu->actions()) {
            if (action->text() == text) {
                action->trigger();
                menu->close();
                return true;
            }
        }
        return false;
    };

    QMenu *menu = openMenu(1);
    QVERIFY(menu);
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << action->text();
    QCOMPARE(texts, (QStringList {"Reveal in File Manager", "Copy Path"}));
    QVERIFY(trigger(menu, QStringLiteral("Copy Path")));
    // The copied path is shortened with "~", whereas the reveal callback below receives the full
    // path.
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("~/support/Backups/Show/2026-01-02_10-00-00.cuestack"));

    menu = openMenu(1);
    QVERIFY(menu);
    QVERIFY(trigger(menu, QStringLiteral("Reveal in File Manager")));
    QCOMPARE(m_revealed, QStringList {second.url});
    // The menu acted on its row; the selection did not move.
    QCOMPARE(view->selected()->url, view->snapshots().first().url);
}

// Units are decimal, with 1000 bytes to a KB. KB values are rounded to whole numbers, but one byte
// still shows as 1 KB. 999499 gives 999 KB, while 999500 would round to 1000 KB and so moves on to
// 1 MB.
void TestRestoreFromBackupView::byteCount_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << qint64(0) << "Zero KB";
    QTest::newRow("one byte") << qint64(1) << "1 KB";
    QTest::newRow("just under 1.5 KB") << qint64(1499) << "1 KB";
    QTest::newRow("1.5 KB") << qint64(1500) << "2 KB";
    QTest::newRow("largest in KB") << qint64(999499) << "999 KB";
    QTest::newRow("rounds to a megabyte") << qint64(999500) << "1 MB";
    // 1.25 lies exactly between two results and has to go up to 1.3; rounding halves to the even
    // digit would give 1.2. A zero decimal is dropped, so the next row reads "2 MB".
    QTest::newRow("decimal megabytes") << qint64(1250000) << "1.3 MB";
    QTest::newRow("whole megabytes") << qint64(2000000) << "2 MB";
    // There is no larger unit, so 1234567890 bytes stay in megabytes.
    QTest::newRow("large") << qint64(1234567890) << "1234.6 MB";
}

void TestRestoreFromBackupView::byteCount()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(RestoreFromBackupView::formatByteCount(bytes), text);
}

QTEST_MAIN(TestRestoreFromBackupView)
#include "tst_RestoreFromBackupView.moc"
