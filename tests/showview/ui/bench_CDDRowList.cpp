// Figures for the CDD row list over 1,000 rows with pictures: laying the rows out, one step of
// the live cue (restyling the rows whose state changed, with and without the repaint that
// follows), and whole cue steps in the real Show View window at 1920x1080, each through its
// animated scroll to the live row. Reports times; asserts no timings.
#include "BenchmarkSize.h"
#include "FakeDesktopPanels.h"
#include "FakeShowViewScreens.h"
#include "IsolatedEnvironment.h"
#include "model/DataSyncManager.h"
#include "platform/SymbolIcon.h"
#include "platform/UserDefaults.h"
#include "showview/content/ShowViewModel.h"
#include "showview/ui/CDDRowArea.h"
#include "showview/ui/CDDRowList.h"
#include "showview/ui/ShowView.h"
#include "showview/ui/ShowViewParts.h"
#include "showview/ui/ShowViewPictureCache.h"
#include "showview/ui/ShowViewWindow.h"

#include <QDir>
#include <QImage>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <ctime>
#include <memory>

namespace {

constexpr int rowCount = 1000;

// A word of letters only the row of that number has, for the cue matching to find it by.
QString rowWord(int number)
{
    QString word = QStringLiteral("row");
    for (int rest = number; word.size() < 6; rest /= 26)
        word.append(QChar(u'a' + rest % 26));
    return word;
}

CDDRowArea::Content makeContent(const QString &folder)
{
    QList<CDDItem> items;
    for (int i = 0; i < rowCount; ++i) {
        CDDItem item;
        item.id = i;
        if (i % 25 == 0) {
            item.kind = CDDItem::Kind::section;
            item.title = QStringLiteral("Section %1").arg(i / 25);
        } else {
            item.kind = i % 97 == 0 ? CDDItem::Kind::backpocket : CDDItem::Kind::slide;
            item.title
                = QStringLiteral("Slide %1: the %2 roadmap for next year").arg(i).arg(rowWord(i));
            item.speaker = QStringLiteral("Dana Ruiz");
            item.detail = QStringLiteral("Walk to centre stage, hold for applause");
            item.listenFor
                = QStringLiteral("Cue %1: \"let me show you\" Cue %2: lights").arg(i).arg(i + 1);
            item.notes = {{QStringLiteral("Camera"), QStringLiteral("wide on the stage")},
                          {QStringLiteral("Lights"), QStringLiteral("dim the house")}};
            item.image = QStringLiteral("row-%1.jpg").arg(i);
        }
        items.append(item);
    }
    CDDRowArea::Content content;
    content.document
        = CDDDocument {QStringLiteral("Bench"), items, QDateTime::currentDateTimeUtc()};
    content.cddFolder = folder;
    return content;
}

// The CPU time of the whole process (Qt's worker threads too), or of the calling thread.
double cpuMilliseconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
{
    timespec now {};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Counts the paint events of every widget and the area they cover, and how much of it was
// outside the row list's viewport.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *viewport) : m_viewport(viewport) { }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            qint64 area = 0;
            for (const QRect &rect : static_cast<QPaintEvent *>(event)->region())
                area += qint64(rect.width()) * rect.height();
            ++paints;
            pixels += area;
            if (watched != m_viewport)
                otherPixels += area;
        }
        return false;
    }

    int paints = 0;
    qint64 pixels = 0;
    qint64 otherPixels = 0;

private:
    QWidget *m_viewport;
};

} // namespace

class BenchCDDRowList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void layOutAllRows();
    void stepRestyle();
    void stepRestyleAndRepaint();
    void stepShowViewWindow();

private:
    QTemporaryDir m_folder;
    CDDRowArea::Content m_content;
};

void BenchCDDRowList::initTestCase()
{
    QImage picture(640, 360, QImage::Format_RGB32);
    for (int i = 0; i < rowCount; ++i) {
        picture.fill(QColor::fromHsv(i % 360, 160, 200));
        QVERIFY(picture.save(m_folder.filePath(QStringLiteral("row-%1.jpg").arg(i)), "JPEG", 80));
    }
    m_content = makeContent(m_folder.path());
}

void BenchCDDRowList::layOutAllRows()
{
    ShowViewPictureCache pictures;
    CDDRowArea area(pictures);
    area.resize(1280, 820);
    QBENCHMARK
    {
        area.setContent(CDDRowArea::Content {});
        area.setContent(m_content);
    }
    QCOMPARE(area.itemCount(), rowCount);
}

void BenchCDDRowList::stepRestyle()
{
    ShowViewPictureCache pictures;
    CDDRowArea area(pictures);
    area.resize(1280, 820);
    area.setContent(m_content);
    qint64 live = 1;
    int restyled = 0;
    int steps = 0;
    QBENCHMARK
    {
        live = live % (rowCount - 1) + 1;
        area.setNowRowID(live);
        restyled += area.lastRestyledCount();
        ++steps;
    }
    static bool reported = false; // QBENCHMARK runs the function more than once
    if (!reported)
        qInfo("rows restyled per step: %.2f of %d", double(restyled) / steps, rowCount);
    reported = true;
}

void BenchCDDRowList::stepRestyleAndRepaint()
{
    ShowViewPictureCache pictures;
    CDDRowArea area(pictures);
    area.resize(1280, 820);
    area.setContent(m_content);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    qint64 live = 1;
    QBENCHMARK
    {
        live = live % (rowCount - 1) + 1;
        area.setNowRowID(live);
        area.viewport()->repaint();
    }
}

void BenchCDDRowList::stepShowViewWindow()
{
    SymbolIcon::installFallbackTheme();
    IsolatedEnvironment environment;
    UserDefaults defaults(environment.path(QStringLiteral("d.json")));
    FakeDesktopPanels panels;
    FakeShowViewScreens screens;
    screens.list = {{QStringLiteral("Studio"), QRect(0, 0, 1920, 1080)}};
    screens.main = 0;

    // One cue per slide or back-pocket row, each naming its row's own word.
    CueStack stack;
    stack.id = QUuid::createUuid();
    stack.name = QStringLiteral("Keynote");
    stack.columns = {Column {QUuid::createUuid(), QStringLiteral("Cue")},
                     Column {QUuid::createUuid(), QStringLiteral("What")}};
    const QList<CDDItem> &items = m_content.document->items;
    for (const CDDItem &item : items) {
        if (item.kind == CDDItem::Kind::section)
            continue;
        Cue cue;
        cue.id = QUuid::createUuid();
        cue.values = {QString::number(stack.cues.size() + 1), rowWord(int(item.id))};
        stack.cues.append(cue);
    }
    DataSyncManager hub;
    hub.setCueStacks({stack}, 0);

    ShowViewWindow owner(defaults, panels, screens);
    owner.setViewParts(installShowViewParts);
    owner.show(hub);
    ShowView *view = owner.window();
    view->setGeometry(QRect(0, 0, 1920, 1080));
    QVERIFY(QTest::qWaitForWindowExposed(view));

    // The rows' pictures where the Show View keeps the stack's CDD.
    const std::optional<QString> cache = ShowViewModel::cacheFolder();
    QVERIFY(cache);
    const QString folder = QDir(*cache).filePath(uuidText(stack.id));
    QVERIFY(QDir().mkpath(folder));
    for (const CDDItem &item : items) {
        if (item.image)
            QVERIFY(
                QFile::copy(m_folder.filePath(*item.image), QDir(folder).filePath(*item.image)));
    }
    view->model().storeDocument(*m_content.document, stack.id);
    auto *column = qobject_cast<CDDRowList *>(view->cddColumn());
    QVERIFY(column);
    QCOMPARE(column->page(), CDDRowList::Page::rows);
    CDDRowArea *area = column->rowArea();
    QCOMPARE(area->itemCount(), rowCount);
    QVERIFY(view->model().cueRows().size() > stack.cues.size() * 9 / 10);

    // The application's own event loop runs the animation; it stops 30 ms after the last
    // frame, once that frame's repaint is done.
    const auto settle = [area] {
        QEventLoop loop;
        QTimer poll;
        int idle = 0;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            idle = area->isScrolling() ? 0 : idle + 1;
            if (idle >= 6)
                loop.quit();
        });
        poll.start(5);
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
    };
    // A quarter into the CDD, where every step has rows above and below.
    int cue = int(stack.cues.size()) / 4;
    hub.setSelectedCueIndex(cue);
    settle();

    PaintCounter counter(area->viewport());
    qApp->installEventFilter(&counter);
    const int steps = benchmarkSize(40, 4);
    int scrolls = 0;
    qint64 movedColumns = 0;
    // After the area's own handler: the columns that scroll moved.
    const QMetaObject::Connection scrolled
        = QObject::connect(area->verticalScrollBar(), &QScrollBar::valueChanged, [&] {
              ++scrolls;
              movedColumns += area->lastMovedWidth();
          });
    const int drawnBefore = area->drawnRowCount();
    double cpu = 0;
    double mainCPU = 0;
    int animated = 0;
    for (int step = 0; step < steps; ++step) {
        const double before = cpuMilliseconds();
        const double mainBefore = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        hub.setSelectedCueIndex(++cue);
        // A step onto a back-pocket row keeps the list where it is.
        animated += area->isScrolling() ? 1 : 0;
        settle();
        cpu += cpuMilliseconds() - before;
        mainCPU += cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - mainBefore;
    }
    qApp->removeEventFilter(&counter);
    QObject::disconnect(scrolled);
    QCOMPARE(area->verticalScrollBar()->value(), area->scrollTarget());
    qInfo("1920x1080 Show View, %d rows: %.2f ms CPU per cue step with its animation (%.2f ms of "
          "it on the main thread; %d of %d steps animated); per step %.1f scroll moves (%.0f of "
          "%d columns moved), %.1f rows drawn, %.1f paint events over %.0f kilopixels, %.0f of "
          "them outside the rows",
          rowCount, cpu / steps, mainCPU / steps, animated, steps, double(scrolls) / steps,
          double(movedColumns) / std::max(scrolls, 1), area->viewport()->width(),
          double(area->drawnRowCount() - drawnBefore) / steps, double(counter.paints) / steps,
          double(counter.pixels) / steps / 1000, double(counter.otherPixels) / steps / 1000);
}

QTEST_MAIN(BenchCDDRowList)
#include "bench_CDDRowList.moc"
