/*
 * Checks which receiver gets the edit, undo, redo and full-screen commands, depending on the
 * active window and the focused widget. The fixture subscribes to the command notifications and
 * keeps their names, so a test can tell a command taken by a text field (nothing recorded) from
 * one that was posted (its name recorded). The routing tests set the focus, call a routing
 * function, then read the widget's text or selection, the clipboard or that record. Since the
 * outcome hangs on window activation, a test that moves to another window waits for it to become
 * active before routing.
 */
#include "app/AppCommandNames.h"
#include "app/CommandRouting.h"
#include "app/MainWindowCloseInterceptor.h"
#include "platform/NotificationCenter.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QVBoxLayout>
#include <QtTest>

// A main window with a text field and a list, as the cue window has; the commands that
// reach the window are counted.
class Fixture
{
public:
    Fixture()
    {
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        field = new QLineEdit;
        list = new QListWidget;
        layout->addWidget(field);
        layout->addWidget(list);
        window.setCentralWidget(content);
        new MainWindowCloseInterceptor(&window, {}, {});
        for (const QString &name :
             {AppCommandNames::cut, AppCommandNames::copy, AppCommandNames::paste,
              AppCommandNames::deleteCommand, AppCommandNames::selectAll, AppCommandNames::undo,
              AppCommandNames::redo}) {
            // The name is taken from the notification itself, so posted shows what arrived and in
            // which order, duplicates included.
            NotificationCenter::defaultCenter().observe(
                name, &context, [this](const Notification &n) { posted.append(n.name); });
        }
        window.show();
        // Tests may rely on the window being active once the fixture is built; mainWindowKey()
        // checks it without any further wait.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    QMainWindow window;
    QLineEdit *field = nullptr;
    QListWidget *list = nullptr;
    QObject context;
    QStringList posted;
};

// The offscreen platform does not always move activation to a newly shown window; a window
// manager would.
void activate(QWidget *window)
{
    // The first call asks the platform, the second sets Qt's own active window, and the wait keeps
    // the test from going on too early.
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

class tst_CommandRouting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mainWindowKey()
    {
        Fixture f;
        QVERIFY(isMainWindowKey());

        // A sheet on the main window.
        QDialog sheet(&f.window);
        sheet.setWindowModality(Qt::WindowModal);
        sheet.show();
        // Being exposed is enough here: an open sheet stops the main window from counting as key
        // even before the sheet is activated.
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QVERIFY(!isMainWindowKey());
        activate(&f.window);
        QVERIFY(!isMainWindowKey()); // the sheet is still attached
        sheet.hide();
        activate(&f.window);
        QVERIFY(isMainWindowKey());

        // Another window is key.
        QWidget other;
        other.show();
        activate(&other);
        QVERIFY(!isMainWindowKey());
    }

    // The inner block creates and destroys a fixture, so a window has been tracked and is gone
    // again. With nothing tracked, isMainWindowKey() answers true until an application-modal
    // dialog opens.
    void withoutTrackedWindowOnlyModalWindowsCount()
    {
        {
            Fixture f;
        }
        QCOMPARE(trackedMainWindow(), nullptr);
        QVERIFY(isMainWindowKey());
        QDialog modal;
        modal.setWindowModality(Qt::ApplicationModal);
        modal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&modal));
        QVERIFY(!isMainWindowKey());
    }

    void copyGoesToTheFieldBeingEdited()
    {
        Fixture f;
        f.field->setText(QStringLiteral("Cue 12 GO"));
        f.field->setFocus();
        f.field->selectAll();
        // Cleared first, so text left on the clipboard by something else cannot satisfy the
        // comparison.
        QGuiApplication::clipboard()->clear();
        routeEditAction(EditAction::copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Cue 12 GO"));
        QVERIFY(f.posted.isEmpty());
    }

    void editCommandsBecomeNotificationsOtherwise_data()
    {
        // The enum travels as an int column and is cast back in the test.
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("name");
        QTest::newRow("cut") << int(EditAction::cut) << AppCommandNames::cut;
        QTest::newRow("copy") << int(EditAction::copy) << AppCommandNames::copy;
        QTest::newRow("paste") << int(EditAction::paste) << AppCommandNames::paste;
        QTest::newRow("delete") << int(EditAction::deleteSelection)
                                << AppCommandNames::deleteCommand;
        QTest::newRow("select all") << int(EditAction::selectAll) << AppCommandNames::selectAll;
    }

    void editCommandsBecomeNotificationsOtherwise()
    {
        QFETCH(int, action);
        QFETCH(QString, name);
        Fixture f;
        // A list does not edit text, so the action has to go out as a notification. Comparing the
        // whole record also catches a command posted twice.
        f.list->setFocus();
        routeEditAction(EditAction(action));
        QCOMPARE(f.posted, QStringList {name});
    }

    void editCommandInAnotherWindowStaysThere()
    {
        Fixture f;
        QWidget other;
        auto *otherField = new QLineEdit(&other);
        otherField->setText(QStringLiteral("settings text"));
        other.show();
        activate(&other);
        otherField->setFocus();
        routeEditAction(EditAction::selectAll);
        QCOMPARE(otherField->selectedText(), QStringLiteral("settings text"));
        QVERIFY(f.posted.isEmpty());
        // Without a text responder there, nothing reaches the cue editor either.
        otherField->clearFocus();
        // Edit actions and undo are routed by separate functions, so both are tried.
        routeEditAction(EditAction::copy);
        routeUndoCommand();
        QVERIFY(f.posted.isEmpty());
    }

    void undoPrefersTheFieldThenTheCueEditor()
    {
        Fixture f;
        f.field->setFocus();
        // The text is typed, because QLineEdit::setText() clears the undo history and would leave
        // routeUndoCommand() nothing to undo.
        QTest::keyClicks(f.field, QStringLiteral("abc"));
        routeUndoCommand();
        QVERIFY(f.field->text().isEmpty());
        QVERIFY(f.posted.isEmpty());
        routeRedoCommand();
        QCOMPARE(f.field->text(), QStringLiteral("abc"));
        // Nothing left to redo in the field: the command falls through to the cue editor.
        routeRedoCommand();
        QCOMPARE(f.posted, QStringList {AppCommandNames::redo});
        f.posted.clear();
        f.list->setFocus();
        routeUndoCommand();
        QCOMPARE(f.posted, QStringList {AppCommandNames::undo});
    }

    void undoWithSheetGoesToTheSheet()
    {
        Fixture f;
        QDialog sheet(&f.window);
        sheet.setWindowModality(Qt::WindowModal);
        auto *sheetField = new QLineEdit(&sheet);
        sheet.show();
        activate(&sheet);
        sheetField->setFocus();
        QTest::keyClicks(sheetField, QStringLiteral("x"));
        routeUndoCommand();
        QVERIFY(sheetField->text().isEmpty());
        QVERIFY(f.posted.isEmpty());
    }

    void fullScreenTogglesTheKeyWindow()
    {
        Fixture f;
        toggleFullScreen();
        // The window state may change only after further events, so it is polled.
        QTRY_VERIFY(f.window.isFullScreen());
        toggleFullScreen();
        QTRY_VERIFY(!f.window.isFullScreen());
    }
};

QTEST_MAIN(tst_CommandRouting)
#include "tst_CommandRouting.moc"
