#include "BenchmarkSize.h"
#include "ShellFixture.h"
#include "app/AppCommandNames.h"
#include "app/MainWindowSheets.h"
#include "editing/CueEditorController.h"
#include "editing/FindReplaceView.h"
#include "platform/NotificationCenter.h"

#include <QLineEdit>
#include <QPointer>
#include <QtTest>

// Apply of Find and Replace on a stack in which every cue matches, through the main window:
// from the click until the window has taken the new stacks in and drawn itself, the time it
// does not answer. Run with -median N for steadier numbers.
class BenchFindReplaceWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void apply_data();
    void apply();
};

void BenchFindReplaceWindow::apply_data()
{
    QTest::addColumn<int>("cues");
    for (int cues : {benchmarkSize(5000, 200), benchmarkSize(20000, 500)})
        QTest::newRow(qPrintable(QString::number(cues) + " matching cues")) << cues;
}

void BenchFindReplaceWindow::apply()
{
    QFETCH(int, cues);
    ShellFixture f;
    f.show();
    f.loadStack(cues);
    f.content().editor().pushHistory();
    NotificationCenter::defaultCenter().post(AppCommandNames::showFindReplace);
    QPointer<FindReplaceView> sheet = f.content().sheets()->findReplaceSheet();
    QVERIFY(sheet);
    sheet->findChild<QLineEdit *>(QStringLiteral("findField"))->setText(QStringLiteral("Cue"));
    sheet->findChild<QLineEdit *>(QStringLiteral("replaceField"))->setText(QStringLiteral("Scene"));
    QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("findButton")),
                      Qt::LeftButton);
    QCOMPARE(sheet->edits().size(), cues);
    QPushButton *applyButton = sheet->findChild<QPushButton *>(QStringLiteral("applyButton"));
    QBENCHMARK_ONCE
    {
        QTest::mouseClick(applyButton, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        f.window()->repaint();
    }
    QCOMPARE(f.hub().cueStacks().at(0).cues.last().values.at(1),
             QStringLiteral("Scene %1").arg(cues));
}

QTEST_MAIN(BenchFindReplaceWindow)
#include "bench_FindReplaceWindow.moc"
