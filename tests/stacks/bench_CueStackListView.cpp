#include "BenchmarkSize.h"
#include "SidebarOwner.h"

#include <QLineEdit>
#include <QtTest>

// Figures for a show with thousands of stacks, as a CSV import can bring: the sidebar taking
// them in and drawing, a click that selects one and one keystroke of a rename. Run with
// -median N for steadier numbers.
class BenchCueStackListView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void takeInManyStacks();
    void selectAStack();
    void renameKeystroke();

private:
    // Lets the sidebar lay itself out and draws it, as the event loop would.
    static void settle(CueStackListView &view);

    QList<CueStack> m_many;
};

namespace {
const int stackCount = benchmarkSize(5000, 200);
}

void BenchCueStackListView::initTestCase()
{
    QStringList names;
    for (int i = 0; i < stackCount; ++i)
        names << (i % 7 == 0 ? QStringLiteral("Breakout session %1 with a name long enough to wrap")
                             : QStringLiteral("Stack %1"))
                     .arg(i + 1);
    m_many = namedStacks(names);
}

void BenchCueStackListView::settle(CueStackListView &view)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    view.repaint();
}

void BenchCueStackListView::takeInManyStacks()
{
    SidebarOwner owner(namedStacks({QStringLiteral("Main")}));
    owner.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner.view));
    settle(owner.view);
    const QList<CueStack> one = owner.hub.cueStacks();
    QBENCHMARK
    {
        owner.hub.setCueStacks(m_many, 0);
        settle(owner.view);
        owner.hub.setCueStacks(one, 0);
        settle(owner.view);
    }
}

void BenchCueStackListView::selectAStack()
{
    SidebarOwner owner(m_many);
    owner.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner.view));
    settle(owner.view);
    int n = 0;
    QBENCHMARK
    {
        owner.view.selectStack(++n % 8);
        settle(owner.view);
    }
}

void BenchCueStackListView::renameKeystroke()
{
    SidebarOwner owner(m_many);
    owner.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner.view));
    owner.view.startRename(1);
    settle(owner.view);
    QTRY_VERIFY(owner.view.renameField());
    int n = 0;
    QBENCHMARK
    {
        if (n++ % 2)
            QTest::keyClick(owner.view.renameField(), Qt::Key_Backspace);
        else
            QTest::keyClick(owner.view.renameField(), 'a');
        settle(owner.view);
    }
    QTest::keyClick(owner.view.renameField(), Qt::Key_Return);
}

QTEST_MAIN(BenchCueStackListView)
#include "bench_CueStackListView.moc"
