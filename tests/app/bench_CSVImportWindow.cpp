#include "BenchmarkSize.h"
#include "ShellFixture.h"
#include "exchange/CSVImportAction.h"

#include <QtTest>

// The main window after a CSV import of thousands of stacks, until it has taken them in and
// drawn itself: the time it does not answer. Run with -median N for steadier numbers.
class BenchCSVImportWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void importManyStacks();

private:
    QList<CueStack> m_imported;
};

namespace {
const int stackCount = benchmarkSize(5000, 200);
}

void BenchCSVImportWindow::initTestCase()
{
    for (int i = 0; i < stackCount; ++i) {
        CueStack stack;
        stack.name = QStringLiteral("Session %1").arg(i + 1);
        stack.columns = {Column {QUuid::createUuid(), QStringLiteral("#"), 60},
                         Column {QUuid::createUuid(), QStringLiteral("Description"), 200}};
        for (int c = 0; c < 3; ++c) {
            Cue cue;
            cue.values = {QString::number(c + 1), QStringLiteral("Cue %1").arg(c + 1)};
            stack.cues.append(cue);
        }
        m_imported.append(stack);
    }
}

void BenchCSVImportWindow::importManyStacks()
{
    ShellFixture f;
    f.show();
    f.loadStack(3);
    const QList<CueStack> before = f.hub().cueStacks();
    QBENCHMARK
    {
        f.content().applyCSVImport(CSVImportAction {CSVImportAction::AddStacks {}}, m_imported);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        f.window()->repaint();
        // Back to one stack for the next round; the figure holds both.
        f.hub().setCueStacks(before, 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        f.window()->repaint();
    }
    QVERIFY(f.window()->isVisible());
}

QTEST_MAIN(BenchCSVImportWindow)
#include "bench_CSVImportWindow.moc"
