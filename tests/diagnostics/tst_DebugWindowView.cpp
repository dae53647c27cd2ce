/*
 * Drives the debug console as a user would, with clicks and keys on widgets found by object name,
 * and compares labels, rows, clipboard and files with the store behind it. Most tests build a
 * Console, which joins a LogManager with a stepped clock to a DebugWindowView whose save dialog
 * and alerts are recording fakes. Lines go into the store, settle() delivers the posted calls, and
 * only then are the widgets read. The last two tests go through DebugWindow instead, to cover
 * focus on opening and the life of the window.
 */
#include "diagnostics/AlertPresenter.h"
#include "diagnostics/DebugWindow.h"
#include "diagnostics/DebugWindowView.h"
#include "diagnostics/ExportFileChooser.h"
#include "diagnostics/FilterButton.h"
#include "diagnostics/LogListModel.h"
#include "diagnostics/LogManager.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

namespace {

// An empty answer stands for a cancelled dialog. Each request adds the suggested name to proposed,
// so its size tells how often the console asked for a location.
struct FakeChooser : ExportFileChooser
{
    std::optional<QString> answer;
    QStringList proposed;
    std::optional<QString> chooseSaveLocation(QWidget *, const QString &name) override
    {
        proposed << name;
        return answer;
    }
};

// Title and message are joined into one string, so a single prefix check covers the title and the
// separator.
struct FakeAlerts : AlertPresenter
{
    QStringList shown;
    void showWarning(QWidget *, const QString &title, const QString &message) override
    {
        shown << title + QStringLiteral(" | ") + message;
    }
};

// Accepts the shortcut override of the given keys, as a line edit does for its own bindings.
struct LineKeysClaim : QObject
{
    explicit LineKeysClaim(QList<QKeySequence> keys) : m_keys(std::move(keys)) { }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!m_keys.contains(QKeySequence(key->keyCombination())))
            return false;
        // Qt offers a key to the focused widget as a ShortcutOverride before it looks for a
        // matching shortcut. Accepting it asks for the key to arrive as an ordinary key press
        // instead, and returning true keeps the event from the watched widget.
        event->accept();
        return true;
    }
    QList<QKeySequence> m_keys;
};

// The first call delivers queued calls to every receiver in this thread; the second handles the
// other pending events, such as layout and paint requests, which those calls may have caused.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::processEvents();
}

// A console over its own store, with the save panel and the alert replaced.
struct Console
{
    // Has to stay above manager, because the clock lambda reads and advances it. Each reading is 2
    // ms after the one before, so times are repeatable and never equal.
    QDateTime now = QDateTime(QDate(2024, 5, 6), QTime(9, 0));
    LogManager manager {[this] {
        now = now.addMSecs(2);
        return now;
    }};
    // Declared after manager, so it is built on a living store and destroyed before it.
    DebugWindowView view {&manager};
    // The view takes ownership of both fakes in the constructor. These pointers are kept just to
    // set answers and read records, and must not be deleted here.
    FakeChooser *chooser = new FakeChooser;
    FakeAlerts *alerts = new FakeAlerts;

    Console()
    {
        view.setFileChooser(std::unique_ptr<ExportFileChooser>(chooser));
        view.setAlertPresenter(std::unique_ptr<AlertPresenter>(alerts));
    }
    // Settles after the one line, so the widgets can be read on return. Tests that need many lines
    // in one delivery call manager.log directly.
    void log(const QString &line, LogLevel level)
    {
        manager.log(line, level);
        settle();
    }
    // Gives null for an unknown name or a wrong type, and the callers use the result unchecked, so
    // renaming a widget in the console breaks these tests.
    template<typename T> T *find(const char *name) const
    {
        return view.findChild<T *>(QString::fromLatin1(name));
    }
    QString text(const char *label) const { return find<QLabel>(label)->text(); }
    QListView *list() const { return find<QListView>("logList"); }
    // isVisibleTo asks whether the list would show if the view did, so the answer does not depend
    // on the window being on screen.
    bool showsEmptyState() const { return !list()->isVisibleTo(&view); }
    // The counts in the tests rest on this set: one info, one warning, two errors and one debug
    // line. "show" occurs in two of them, "backup" in one. The debug line comes last, so while it
    // is hidden the rows still match the store's positions.
    void fill()
    {
        log(QStringLiteral("✅ Saved show"), LogLevel::info);
        log(QStringLiteral("⚠️ Slow disk"), LogLevel::warning);
        log(QStringLiteral("❌ Could not open show"), LogLevel::error);
        log(QStringLiteral("❌ Backup failed"), LogLevel::error);
        log(QStringLiteral("🔍 Cue 4 updated"), LogLevel::debug);
    }
    void show()
    {
        view.show();
        view.activateWindow();
        // Window shortcuts fire just in the active window, so the key tests need this wait.
        QVERIFY(QTest::qWaitForWindowActive(&view));
    }
};

} // namespace

class TestDebugWindowView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void emptyStates_data();
    void emptyStates();
    void searchAndFiltersDriveTheList();
    void filterButtonsShowCounts();
    void pauseSwitchesStoreAndStatus();
    void clearEmptiesListAndCounts();
    void copyAndCopyAll();
    void exportWritesKeptLines_data();
    void exportWritesKeptLines();
    void failedExportShowsAlert_data();
    void failedExportShowsAlert();
    void autoScrollFollowsNewest();
    void searchFieldKeepsOnlyCopy_data();
    void searchFieldKeepsOnlyCopy();
    void windowOwnerKeepsOneConsole();
};

void TestDebugWindowView::emptyStates_data()
{
    QTest::addColumn<bool>("withEntries");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("hint");
    QTest::addColumn<QString>("status");
    QTest::newRow("nothing logged") << false << ""
                                    << "doc.text"
                                    << "No logs yet" << false << "0 of 0 logs";
    // The total in the status is the store's, not that of the levels shown: 0 of 5, although the
    // debug line is hidden anyway.
    QTest::newRow("search without match") << true << "no such line"
                                          << "magnifyingglass"
                                          << "No logs match your search" << true << "0 of 5 logs";
}

void TestDebugWindowView::emptyStates()
{
    QFETCH(bool, withEntries);
    QFETCH(QString, search);
    QFETCH(QString, symbol);
    QFETCH(QString, title);
    QFETCH(bool, hint);
    QFETCH(QString, status);
    Console c;
    c.show();
    if (withEntries)
        c.fill();
    // With an empty search this types nothing, and the field is left as it was.
    QTest::keyClicks(c.find<QLineEdit>("searchField"), search);
    QVERIFY(c.showsEmptyState());
    QCOMPARE(c.find<QLabel>("emptySymbol")->property("symbol").toString(), symbol);
    QCOMPARE(c.text("emptyTitle"), title);
    QCOMPARE(c.find<QLabel>("emptyHint")->isVisible(), hint);
    if (hint)
        QCOMPARE(c.text("emptyHint"), QStringLiteral("Try adjusting your search or filters"));
    QCOMPARE(c.text("countLabel"), status);
    QCOMPARE(c.find<QLabel>("resultsLabel")->isVisible(), !search.isEmpty());
    QCOMPARE(c.find<QToolButton>("clearSearchButton")->isVisible(), !search.isEmpty());
    if (!search.isEmpty()) {
        QCOMPARE(c.text("resultsLabel"), QStringLiteral("0 results"));
        // Clearing through the button has to empty the view's search text and bring the list back
        // at once, with no settle() in between.
        QTest::mouseClick(c.find<QToolButton>("clearSearchButton"), Qt::LeftButton);
        QCOMPARE(c.view.searchText(), QString());
        QVERIFY(!c.showsEmptyState());
    }
}

void TestDebugWindowView::searchAndFiltersDriveTheList()
{
    Console c;
    c.show();
    c.fill();
    QCOMPARE(c.list()->model()->rowCount(), 4); // debug hidden at first
    QCOMPARE(c.text("countLabel"), QStringLiteral("4 of 5 logs"));

    QTest::mouseClick(c.find<FilterButton>("debugFilter"), Qt::LeftButton);
    QVERIFY(c.view.showDebug());
    QCOMPARE(c.text("countLabel"), QStringLiteral("5 of 5 logs"));

    // Five rows less the two errors leaves three, while the store keeps its five entries.
    QTest::mouseClick(c.find<FilterButton>("errorsFilter"), Qt::LeftButton);
    QVERIFY(!c.view.showErrors());
    QCOMPARE(c.text("countLabel"), QStringLiteral("3 of 5 logs"));
    QCOMPARE(c.manager.logs().size(), 5);

    // Typed in capitals to show that case is ignored. With errors hidden just "Saved show"
    // matches; showing errors again adds "Could not open show", which makes two.
    QTest::keyClicks(c.find<QLineEdit>("searchField"), QStringLiteral("SHOW"));
    QCOMPARE(c.text("resultsLabel"), QStringLiteral("1 results"));
    QCOMPARE(c.text("countLabel"), QStringLiteral("1 of 5 logs"));
    QTest::mouseClick(c.find<FilterButton>("errorsFilter"), Qt::LeftButton);
    QCOMPARE(c.text("resultsLabel"), QStringLiteral("2 results"));

    // A new matching line joins the shown list at once.
    c.log(QStringLiteral("📂 Opened show"), LogLevel::info);
    QCOMPARE(c.text("countLabel"), QStringLiteral("3 of 6 logs"));

    // Filters that hide everything with no search read "No logs yet".
    c.find<QLineEdit>("searchField")->clear();
    // All four levels are on by now, debug after one click and errors after two, so one more click
    // on each turns everything off.
    for (const char *name : {"infoFilter", "warningsFilter", "errorsFilter", "debugFilter"})
        QTest::mouseClick(c.find<FilterButton>(name), Qt::LeftButton);
    QVERIFY(c.showsEmptyState());
    QCOMPARE(c.text("emptyTitle"), QStringLiteral("No logs yet"));
}

void TestDebugWindowView::filterButtonsShowCounts()
{
    Console c;
    c.fill();
    QTest::keyClicks(c.find<QLineEdit>("searchField"), QStringLiteral("backup"));
    // Counts cover the whole store, regardless of search and flags; none shows no count.
    QCOMPARE(c.find<FilterButton>("infoFilter")->labelText(), QStringLiteral("Info (1)"));
    QCOMPARE(c.find<FilterButton>("warningsFilter")->labelText(), QStringLiteral("Warnings (1)"));
    QCOMPARE(c.find<FilterButton>("errorsFilter")->labelText(), QStringLiteral("Errors (2)"));
    QCOMPARE(c.find<FilterButton>("debugFilter")->labelText(), QStringLiteral("Debug (1)"));
    // The debug button carries its count even though the level starts hidden.
    QVERIFY(!c.find<FilterButton>("debugFilter")->isChecked());
    c.manager.clearLogs();
    settle();
    QCOMPARE(c.find<FilterButton>("errorsFilter")->labelText(), QStringLiteral("Errors"));
}

void TestDebugWindowView::pauseSwitchesStoreAndStatus()
{
    Console c;
    c.show();
    auto *pause = c.find<QToolButton>("pauseButton");
    QCOMPARE(pause->toolTip(), QStringLiteral("Pause capturing logs"));
    QCOMPARE(c.text("captureStateLabel"), QStringLiteral("Capturing"));
    QTest::mouseClick(pause, Qt::LeftButton);
    QVERIFY(c.manager.isPaused());
    QCOMPARE(pause->toolTip(), QStringLiteral("Resume capturing logs"));
    QCOMPARE(c.text("captureStateLabel"), QStringLiteral("Paused"));
    // A line that arrives during a pause is dropped, not held back: the store is still empty here.
    c.log(QStringLiteral("lost"), LogLevel::info);
    QVERIFY(c.manager.logs().isEmpty());
    // The shortcut has to flip the same state as the button, so it resumes what the click paused.
    QTest::keyClick(&c.view, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!c.manager.isPaused());
    QCOMPARE(c.text("captureStateLabel"), QStringLiteral("Capturing"));
    // Pausing belongs to the store: a new console over it reads "Paused".
    c.manager.setPaused(true);
    // Built after the pause, with no events handled before the check, so the label can be right
    // only if the constructor reads the store's state.
    DebugWindowView again(&c.manager);
    QCOMPARE(again.findChild<QLabel *>(QStringLiteral("captureStateLabel"))->text(),
             QStringLiteral("Paused"));
}

void TestDebugWindowView::clearEmptiesListAndCounts()
{
    Console c;
    c.show();
    c.fill();
    QTest::keyClick(&c.view, Qt::Key_K, Qt::ControlModifier);
    settle();
    QVERIFY(c.showsEmptyState());
    QCOMPARE(c.text("countLabel"), QStringLiteral("0 of 0 logs"));
    // Shows that the console still takes lines after a clear, and gives the button below something
    // to remove.
    c.log(QStringLiteral("📂 Opened again"), LogLevel::info);
    QCOMPARE(c.text("countLabel"), QStringLiteral("1 of 1 logs"));
    QTest::mouseClick(c.find<QToolButton>("clearButton"), Qt::LeftButton);
    settle();
    QCOMPARE(c.text("countLabel"), QStringLiteral("0 of 0 logs"));
}

void TestDebugWindowView::copyAndCopyAll()
{
    Console c;
    c.show();
    c.fill();
    QListView *list = c.list();
    // Row 1 of the list is entry 1 of the store, because the one hidden entry comes after both.
    const QRect second = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(c.view.selectedLogId(), c.manager.logs().at(1).id);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(c.view.selectedLogId(), c.manager.logs().at(1).id); // stays selected

    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), c.manager.logs().at(1).formattedLine());

    // "Copy All" from the row's menu copies every entry, even with a search active.
    QTest::keyClicks(c.find<QLineEdit>("searchField"), QStringLiteral("backup"));
    QStringList menuItems;
    // Set up before the menu event is sent, because the items are compared right after sendEvent
    // returns. The timer therefore has to fire while the menu is open inside that call, which also
    // keeps the captured locals alive.
    QTimer::singleShot(50, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions())
            menuItems << action->text();
        // "Copy All" is taken by position; the comparison of menuItems below confirms that it is
        // the last action.
        menu->actions().last()->trigger();
        menu->close();
    });
    const QPoint row = list->visualRect(list->model()->index(0, 0)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, row, list->viewport()->mapToGlobal(row));
    QCoreApplication::sendEvent(list->viewport(), &event);
    QCOMPARE(menuItems, (QStringList {"Copy", "Copy All"}));
    QCOMPARE(QGuiApplication::clipboard()->text(), c.manager.exportText());
    // Five entries joined by line breaks give four of them and none at the end. The search leaves
    // one row and the debug line is hidden, so copying just the rows would fail here.
    QCOMPARE(QGuiApplication::clipboard()->text().count(QLatin1Char('\n')), 4);
}

void TestDebugWindowView::exportWritesKeptLines_data()
{
    QTest::addColumn<bool>("withEntries");
    QTest::newRow("entries") << true;
    QTest::newRow("no entries gives an empty file") << false;
}

void TestDebugWindowView::exportWritesKeptLines()
{
    QFETCH(bool, withEntries);
    QTemporaryDir dir;
    Console c;
    c.show();
    if (withEntries)
        c.fill();
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    {
        // The inner scope closes the file before the export opens it. The old text must vanish
        // even when there is nothing to export, which shows that the export replaces the content
        // and does not append.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("older content that must go");
    }
    c.chooser->answer = path;
    QTest::keyClick(&c.view, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(c.chooser->proposed.size(), 1);
    // Pins the shape of the proposed name, a date and a time with dashes between the parts, but
    // not which moment it names.
    QVERIFY(QRegularExpression(
                QStringLiteral("^Brevant-Debug-\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.txt$"))
                .match(c.chooser->proposed.first())
                .hasMatch());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QCOMPARE(written, c.manager.exportText().toUtf8());
    QCOMPARE(written.isEmpty(), !withEntries);
    // A line break after the last entry would make a sixth, empty part.
    if (withEntries)
        QCOMPARE(written.split('\n').size(), 5);
    QVERIFY(c.alerts->shown.isEmpty());

    // Cancelling writes nothing.
    c.chooser->answer.reset();
    QTest::mouseClick(c.find<QToolButton>("exportButton"), Qt::LeftButton);
    // The second request proves that the dialog was reached and its empty answer respected, not
    // that the click did nothing.
    QCOMPARE(c.chooser->proposed.size(), 2);
    QVERIFY(c.alerts->shown.isEmpty());
}

void TestDebugWindowView::failedExportShowsAlert_data()
{
    QTest::addColumn<bool>("paused");
    QTest::newRow("taking lines") << false;
    QTest::newRow("paused") << true;
}

void TestDebugWindowView::failedExportShowsAlert()
{
    QFETCH(bool, paused);
    QTemporaryDir dir;
    Console c;
    // Logged before the pause, or the paused row would have no entry and last() below would read
    // from an empty list.
    c.log(QStringLiteral("✅ Saved show"), LogLevel::info);
    c.manager.setPaused(paused);
    // The parent folders do not exist, so opening the file fails whatever rights the user running
    // the test has.
    c.chooser->answer = dir.filePath(QStringLiteral("missing/folder/out.txt"));
    c.view.exportLogs();
    settle();
    QCOMPARE(c.alerts->shown.size(), 1);
    QVERIFY(c.alerts->shown.first().startsWith(QStringLiteral("Failed to Export Logs | ")));
    const QString last = c.manager.logs().last().message;
    // The alert is due in both rows. The log line about the failure obeys the pause like other
    // lines, so just the first entry remains.
    if (paused) {
        QCOMPARE(c.manager.logs().size(), 1);
    } else {
        QVERIFY(last.startsWith(QStringLiteral("Failed to export logs: ")));
        QCOMPARE(c.manager.logs().last().level, LogLevel::error);
    }
}

void TestDebugWindowView::autoScrollFollowsNewest()
{
    Console c;
    c.show();
    QScrollBar *bar = c.list()->verticalScrollBar();
    // Puts 300 lines in the store before any is delivered, then runs the event loop for another 20
    // ms so that layout and short timers can act before the bar is read.
    const auto burst = [&](int from) {
        for (int i = from; i < from + 300; ++i)
            c.manager.log(QStringLiteral("📦 Packed item %1").arg(i), LogLevel::info);
        settle();
        QTest::qWait(20);
    };
    burst(0);
    // Without overflow the next check would pass as 0 == 0.
    QTRY_VERIFY(bar->maximum() > 0);
    QTRY_COMPARE(bar->value(), bar->maximum());

    QSignalSpy changed(&c.view, &DebugWindowView::autoScrollChanged);
    QTest::keyClick(&c.view, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(changed.size(), 1);
    QVERIFY(!c.view.autoScroll());
    // Away from the end, so that any scrolling caused by the next burst would show.
    bar->setValue(0);
    burst(300);
    QCOMPARE(bar->value(), 0);

    QTest::mouseClick(c.find<QToolButton>("autoScrollButton"), Qt::LeftButton);
    QVERIFY(c.view.autoScroll());
    // Switching auto-scroll on has to jump to the end by itself, with no new line to set it off.
    QTRY_COMPARE(bar->value(), bar->maximum());

    // Once the store is full, new lines still pull the list down.
    burst(600);
    burst(900);
    burst(1200);
    burst(1500);
    burst(1800);
    QCOMPARE(c.manager.logs().size(), LogManager::defaultLogLimit);
    // The seven bursts so far make 2,100 lines and the store is full. Another 300 push out as
    // many, so the row count ends where it began, and a view that waits for the scroll range to
    // grow would stay halfway.
    bar->setValue(bar->maximum() / 2);
    burst(2100);
    QTRY_COMPARE(bar->value(), bar->maximum());
}

void TestDebugWindowView::searchFieldKeepsOnlyCopy_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // Names the one thing the key may do. The test checks every outcome for each row, so a key
    // with a second effect fails as well.
    QTest::addColumn<QString>("effect");
    QTest::newRow("Ctrl+C copies the field's text")
        << int(Qt::Key_C) << int(Qt::ControlModifier) << QStringLiteral("copy");
    QTest::newRow("Ctrl+Shift+P pauses")
        << int(Qt::Key_P) << int(Qt::ControlModifier | Qt::ShiftModifier)
        << QStringLiteral("pause");
    QTest::newRow("Ctrl+Shift+A stops auto-scroll")
        << int(Qt::Key_A) << int(Qt::ControlModifier | Qt::ShiftModifier)
        << QStringLiteral("auto-scroll");
    QTest::newRow("Ctrl+K clears")
        << int(Qt::Key_K) << int(Qt::ControlModifier) << QStringLiteral("clear");
    QTest::newRow("Ctrl+E exports")
        << int(Qt::Key_E) << int(Qt::ControlModifier) << QStringLiteral("export");
}

// The search field has the focus when the console opens; of the console's keys it keeps only
// Copy, which copies its own text.
void TestDebugWindowView::searchFieldKeepsOnlyCopy()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, effect);
    LogManager manager;
    DebugWindow owner(&manager);
    owner.show();
    DebugWindowView *view = owner.window();
    QVERIFY(view);
    // Left without an answer, so the export row ends as a cancelled dialog: one name is proposed
    // and no file is written.
    auto *chooser = new FakeChooser;
    view->setFileChooser(std::unique_ptr<ExportFileChooser>(chooser));
    manager.log(QStringLiteral("⚠️ Slow disk"), LogLevel::warning);
    settle();
    QVERIFY(QTest::qWaitForWindowActive(view));
    auto *search = view->findChild<QLineEdit *>(QStringLiteral("searchField"));
    QTRY_COMPARE(QApplication::focusWidget(), search);
    // A line edit claims its cursor keys as shortcut overrides; on X11 they include Ctrl+E (end
    // of line), which the offscreen platform's bindings lack.
    LineKeysClaim endOfLine({QKeySequence(Qt::CTRL | Qt::Key_E)});
    // Sits on the field itself, so the Ctrl+E row passes only if the console exports although the
    // field has claimed the key.
    search->installEventFilter(&endOfLine);
    // With a row selected, the console's Copy would copy that row.
    auto *list = view->findChild<QListView *>(QStringLiteral("logList"));
    const QRect row = list->visualRect(list->model()->index(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(view->selectedLogId(), manager.logs().at(0).id);
    QTest::mouseClick(search, Qt::LeftButton);
    QTRY_VERIFY(search->hasFocus());

    // The search still matches the one entry, so its row stays in the list. The typed text is then
    // selected, and a key that leaked in as typing would replace it and fail the text check below.
    QTest::keyClicks(search, QStringLiteral("disk"));
    search->selectAll();
    // Text left by an earlier test would otherwise pass for a copy.
    QApplication::clipboard()->clear();
    QTest::keyClick(search, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    settle();
    QCOMPARE(QApplication::clipboard()->text(),
             effect == QStringLiteral("copy") ? QStringLiteral("disk") : QString());
    QCOMPARE(manager.isPaused(), effect == QStringLiteral("pause"));
    QCOMPARE(view->autoScroll(), effect != QStringLiteral("auto-scroll"));
    QCOMPARE(manager.logs().isEmpty(), effect == QStringLiteral("clear"));
    QCOMPARE(chooser->proposed.size(), effect == QStringLiteral("export") ? 1 : 0);
    QCOMPARE(search->text(), QStringLiteral("disk"));
    QVERIFY(search->hasFocus());
}

void TestDebugWindowView::windowOwnerKeepsOneConsole()
{
    LogManager manager;
    DebugWindow owner(&manager);
    owner.show();
    // QPointer turns null when the window is destroyed, which a plain pointer could not show.
    QPointer<DebugWindowView> first = owner.window();
    QVERIFY(first);
    QCOMPARE(first->windowTitle(), QStringLiteral("Debug Console"));
    QCOMPARE(first->objectName(), QStringLiteral("debug-console"));
    QCOMPARE(first->size(), QSize(900, 600));
    QVERIFY(first->isWindow());
    owner.show();
    QCOMPARE(owner.window(), first.data());

    first->close();
    // Closing has to destroy the window, not just hide it. The retry allows for a deletion that
    // waits for the event loop.
    QTRY_VERIFY(!first);
    QVERIFY(!owner.window());
    owner.show();
    QVERIFY(owner.window());
    QVERIFY(owner.window()->isVisible());
}

// Supplies the QApplication that widgets, focus and clipboard need.
QTEST_MAIN(TestDebugWindowView)
#include "tst_DebugWindowView.moc"
