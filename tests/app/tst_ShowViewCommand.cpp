#include "ShellFixture.h"
#include "showview/content/ShowViewModel.h"
#include "showview/ui/ShowView.h"
#include "showview/ui/ShowViewWindow.h"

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
        QVERIFY(!owner.window());

        QTest::keyClick(f.window(), Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(owner.window());
        QVERIFY(QTest::qWaitForWindowExposed(owner.window()));
        QVERIFY(owner.isWindowVisible());
        QCOMPARE(owner.window()->titleLabel()->text(), QStringLiteral("Main"));
        QCOMPARE(owner.model().stackID(), std::optional<QUuid>(f.hub().cueStacks().at(0).id));
        ShowView *window = owner.window();

        activate(f.window());
        QTest::keyClick(f.window(), Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(!owner.isWindowVisible());
        QCOMPARE(owner.window(), window);

        // Minimised counts as closed: the command brings it back.
        activate(f.window());
        QTest::keyClick(f.window(), Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(owner.isWindowVisible());
        window->showMinimized();
        QTRY_VERIFY(window->isMinimized());
        activate(f.window());
        QTest::keyClick(f.window(), Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
        QTRY_VERIFY(owner.isWindowVisible());
        QCOMPARE(owner.window(), window);
    }
};

QTEST_MAIN(TestShowViewCommand)
#include "tst_ShowViewCommand.moc"
