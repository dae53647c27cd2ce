/*
 * Drives the Show View from the main window with Ctrl+Alt+V. One test follows the window through
 * opening, closing and minimising and requires the same object throughout; the other edits a cell
 * while the Show View is open, once per data row. The main window has to be shown first, because
 * the ShowViewWindow has no data until then.
 */
#include "ShellFixture.h"
#include "app/MainWindowLayout.h"
#include "showview/content/ShowViewModel.h"
#include "showview/ui/ShowView.h"
#include "showview/ui/ShowViewWindow.h"
#include "stacks/CellTextField.h"
#include "stacks/CellTextFieldWrapper.h"
#include "stacks/CueRowList.h"
#include "stacks/CueStackDetailView.h"

#include <QtTest>

class TestShowViewCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keyOpensAndClosesTheShowView()
    {
        ShellFixture f;
        ShowViewWindow &owner = f.app->showViewWindow();
        QVERIFY(!owner.data());
        f.show();
        f.loadStack(3);
        // The main window handed its hub over when it came on screen.
        QCOMPARE(owner.data(), &f.hub());
        // Having the hub does not create the window; the first key press does.
        QVERIFY(!owner.window());

        QTest::keyClick(f.window(), Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(owner.window());
        QVERIFY(QTest::qWaitForWindowExposed(owner.window()));
        QVERIFY(owner.isWindowVisible());
        QCOMPARE(owner.window()->titleLabel()->text(), QStringLiteral("Main"));
        QCOMPARE(owner.model().stackID(), std::optional<QUuid>(f.hub().cueStacks().at(0).id));
        // Kept to prove that closing only hides the window: the later comparisons and
        // showMinimized() need this object to stay alive.
        ShowView *window = owner.window();

        // The Show View may have become the active window, so the main window is activated again
        // before it gets the keys.
        activate(f.window());
        QTest::keyClick(f.window(), Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(!owner.isWindowVisible());
        QCOMPARE(owner.window(), window);

        // Minimised counts as closed: the command brings it back.
        activate(f.window());
        QTest::keyClick(f.window(), Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(owner.isWindowVisible());
        window->showMinimized();
        // The window system may apply the state later, so it is polled. If a minimised window
        // counted as visible, the next key press would hide it instead of bringing it back.
        QTRY_VERIFY(window->isMinimized());
        activate(f.window());
        QTest::keyClick(f.window(), Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
        QTRY_VERIFY(owner.isWindowVisible());
        QCOMPARE(owner.window(), window);
    }

    // Qt Test pairs this with the test of the same name and runs that once per row. The key
    // travels as an int and is cast back where it is pressed.
    void cellKeysEndTheEditBesideTheShowView_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("withScript");
        QTest::newRow("Return, script card") << int(Qt::Key_Return) << true;
        QTest::newRow("Escape, script card") << int(Qt::Key_Escape) << true;
        QTest::newRow("Return, CDD alone") << int(Qt::Key_Return) << false;
    }

    // The Show View beside the main window, following a Word script or not: the keys typed in
    // a cell of the main window reach its editor and end the edit with the typed text kept.
    void cellKeysEndTheEditBesideTheShowView()
    {
        QFETCH(int, key);
        QFETCH(bool, withScript);
        ShellFixture f;
        f.show();
        f.loadStack(50);
        QList<CueStack> stacks = f.hub().cueStacks();
        // stacks is a copy, so the hub sees these edits only through setCueStacks below.
        stacks[0].cues[1].values[1] = QStringLiteral("DEMO Search");
        stacks[0].cues[2].values[1] = QStringLiteral("demo search results [look for shoes]");
        f.hub().setCueStacks(stacks);

        ShowViewWindow &owner = f.app->showViewWindow();
        QTest::keyClick(f.window(), Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(owner.window());
        QVERIFY(QTest::qWaitForWindowExposed(owner.window()));
        if (withScript) {
            owner.model().addScripts(
                {QStringLiteral(BREVANT_TEST_DATA "/showview/talk-screen.docx")},
                {QStringLiteral("Search")});
            // A failed comparison leaves the test here, so at(0) below is never reached with an
            // empty list.
            QCOMPARE(owner.model().scripts().size(), 1);
            owner.model().assignScriptToDemo(QStringLiteral("Search"),
                                             owner.model().scripts().at(0).id);
        }
        f.hub().setSelectedCueIndex(2);
        // Compares presence with the row's flag: rows with a script wait for the card, the row
        // without one requires that there is none.
        QTRY_COMPARE(owner.window()->scriptCard() != nullptr, withScript);

        activate(f.window());
        CueStackDetailView *table = f.content().mainWindowLayout()->cueTable();
        QWidget *rows = table->rowList()->viewport();
        // The live cue's own cell: a click on another cue would take the card away.
        const QPoint cell = table->cellRect(2, 1).center().toPoint();
        QTest::mouseClick(rows, Qt::LeftButton, {}, cell);
        QTest::mouseDClick(rows, Qt::LeftButton, {}, cell);
        CellTextField *field = table->cellEditor()->field();
        QTRY_VERIFY(field->hasFocus());
        // Through the window, as the keyboard sends them.
        QWindow *window = f.window()->windowHandle();
        // End puts the caret behind the text and drops any selection, so the x is appended and
        // does not replace the text.
        QTest::keyClick(window, Qt::Key_End);
        QTest::keyClick(window, Qt::Key_X);
        const QString typed = QStringLiteral("demo search results [look for shoes]x");
        QCOMPARE(field->text(), typed);
        // Escape is held to the same result as Return: it ends the edit without reverting it.
        QTest::keyClick(window, Qt::Key(key));
        QTRY_VERIFY(!field->isVisible());
        QCOMPARE(f.content().editingCueIndex(), std::nullopt);
        // Read from the hub, since the field's own text would not prove that the edit was stored.
        QCOMPARE(f.hub().cueStacks().at(0).cues.at(2).values.at(1), typed);
        QCOMPARE(owner.window()->scriptCard() != nullptr, withScript);
    }
};

QTEST_MAIN(TestShowViewCommand)
#include "tst_ShowViewCommand.moc"
