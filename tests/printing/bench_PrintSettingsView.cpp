#include "BenchmarkSize.h"
#include "FakePrintDialogRunner.h"
#include "StackFixtures.h"
#include "platform/UserDefaults.h"
#include "printing/PrintPreviewPane.h"
#include "printing/PrintSettingsView.h"

#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

// Opening the print sheet on a 5,000-cue stack: the layout is built once and only the visible
// pages are painted, however long the show.
class BenchPrintSettingsView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void openOnFiveThousandCues();
};

void BenchPrintSettingsView::openOnFiveThousandCues()
{
    QList<QStringList> rows;
    for (int i = 0; i < benchmarkSize(5000, 300); ++i)
        rows.append(
            {QString::number(i + 1),
             QStringLiteral("Standby lights %1, house to half as the presenter walks on").arg(i),
             i % 3 ? QString() : QStringLiteral("VT %1").arg(i % 40)});
    const CueStack stack = makeStack(
        {QStringLiteral("#"), QStringLiteral("Description"), QStringLiteral("Video")}, rows);
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
    FakePrintDialogRunner runner;
    int pages = 0;
    QBENCHMARK
    {
        PrintSettingsView view({stack}, stack.id, QStringLiteral("Show"), {}, {}, {}, defaults,
                               runner, nullptr);
        view.show();
        view.preview()->viewport()->repaint();
        pages = int(view.layout()->pages.size());
        view.preview()->verticalScrollBar()->setValue(view.preview()->verticalScrollBar()->maximum()
                                                      / 2);
        view.preview()->viewport()->repaint();
        QVERIFY(view.preview()->lastPaintedPages().size() <= 3);
    }
    qInfo("%d cues: %d pages in the preview", benchmarkSize(5000, 300), pages);
}

QTEST_MAIN(BenchPrintSettingsView)
#include "bench_PrintSettingsView.moc"
