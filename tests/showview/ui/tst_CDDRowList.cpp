// The CDD column over the real Show View model and document hub: the page it shows, the rows it
// marks as cues are fired in the main window, and the slide column's drag.
#include "IsolatedEnvironment.h"
#include "model/DataSyncManager.h"
#include "platform/SymbolIcon.h"
#include "showview/content/ShowViewModel.h"
#include "showview/ui/CDDHeaderBar.h"
#include "showview/ui/CDDRowArea.h"
#include "showview/ui/CDDRowList.h"
#include "showview/ui/ColumnDragHandle.h"
#include "showview/ui/ShowViewPictureCache.h"

#include <QBackingStore>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using State = CDDRowView::State;

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(BREVANT_TEST_DATA "/showview/") + name;
}

Cue cue(const QString &number, const QString &text)
{
    Cue made;
    made.values = {number, text};
    return made;
}

// Cues that follow the Gala CDD's keynote sheet.
CueStack galaStack()
{
    CueStack stack;
    stack.name = QStringLiteral("Keynote\nDay 1");
    stack.columns = {Column {QUuid::createUuid(), QStringLiteral("Cue")},
                     Column {QUuid::createUuid(), QStringLiteral("What")}};
    stack.cues = {cue("1", "Opening: welcome video, Dana Ruiz, good evening everyone"),
                  cue("2", "Agenda slide, what we will cover"),
                  cue("3", "Roadmap, Sam Lee, looking ahead to next year"),
                  cue("4", "Customer story video, meet our customer"),
                  cue("5", "Demo: let me show you"),
                  cue("6", "Close: thank you all, house up")};
    return stack;
}

// Counts paint events: those of the viewport by the area they cover, and any other widget's area
// outside the scroll bar (which repaints itself and what lies beneath it when its handle moves).
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QAbstractScrollArea &area) : m_area(area)
    {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        const QRegion region = static_cast<QPaintEvent *>(event)->region();
        if (widget == m_area.viewport()) {
            qint64 area = 0;
            for (const QRect &rect : region)
                area += qint64(rect.width()) * rect.height();
            viewportPaints.append(area);
            return false;
        }
        const QWidget *bar = m_area.verticalScrollBar();
        const QRect barRect(bar->mapTo(widget->window(), QPoint(0, 0)), bar->size());
        QRegion outside = region.translated(widget->mapTo(widget->window(), QPoint(0, 0)));
        outside -= barRect;
        if (!outside.isEmpty())
            others.append(QString::fromLatin1(widget->metaObject()->className()));
        return false;
    }

    QList<qint64> viewportPaints; // the area of each
    QStringList others;

private:
    QAbstractScrollArea &m_area;
};

bool hasLabel(const QWidget &widget, const QString &text)
{
    for (const QLabel *label : widget.findChildren<QLabel *>())
        if (label->text() == text && label->isVisibleTo(&widget))
            return true;
    return false;
}

// Saves what the column looks like when BREVANT_SCREENSHOTS names a folder.
void screenshot(QWidget &widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("BREVANT_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QTest::qWait(450); // the scroll animation
    widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Whether the window shows, where the row list is, what its rows draw afresh there.
bool showsFreshPaint(QWidget &window, CDDRowArea &area)
{
    QWidget *viewport = area.viewport();
    // The window's own pixels (the offscreen screen grabs them cut to the window's size in
    // device-independent pixels), at the viewport.
    QPaintDevice *device = window.backingStore()->paintDevice();
    if (device->devType() != QInternal::Image)
        return false;
    const qreal ratio = viewport->devicePixelRatioF();
    const QRect cut(viewport->mapTo(&window, QPoint(0, 0)) * ratio, viewport->size() * ratio);
    const QImage shown
        = static_cast<QImage *>(device)->copy(cut).convertToFormat(QImage::Format_RGB32);
    const QImage fresh = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return shown.size() == fresh.size() && shown == fresh;
}

// A model holding the given rows of a stack, each row's picture in its own colour.
void storeRows(ShowViewModel &model, const CueStack &stack, const QList<CDDItem> &items)
{
    model.loadStack(stack.id);
    const QString folder = QDir(*ShowViewModel::cacheFolder()).filePath(uuidText(stack.id));
    QVERIFY(QDir().mkpath(folder));
    QImage picture(320, 180, QImage::Format_RGB32);
    for (const CDDItem &item : items) {
        if (!item.image)
            continue;
        picture.fill(QColor::fromHsv(int(item.id) * 12 % 360, 160, 200));
        QVERIFY(picture.save(QDir(folder).filePath(*item.image)));
    }
    model.rematchCues(stack.cues);
    model.storeDocument(
        CDDDocument {QStringLiteral("Rows"), items, QDateTime::currentDateTimeUtc()}, stack.id);
}

// A slide with its own picture, and a cue naming the slide's own word for the matcher to find.
void addSlide(QList<CDDItem> &items, CueStack &stack, qint64 id, const QString &word)
{
    CDDItem item;
    item.id = id;
    item.title = QStringLiteral("Slide %1 %2").arg(id).arg(word);
    item.speaker = QStringLiteral("Dana Ruiz");
    item.listenFor = QStringLiteral("let me show you");
    item.notes = {{QStringLiteral("Camera"), QStringLiteral("wide on the stage")}};
    item.image = QStringLiteral("row-%1.jpg").arg(id);
    items.append(item);
    Cue named;
    named.values = {word};
    stack.cues.append(named);
}

} // namespace

class TestCDDRowList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { SymbolIcon::installFallbackTheme(); }
    void init();
    void cleanup();

    void emptyState();
    void loadingFromGoogleDrive();
    void followsFiredCues();
    void keptDeckSlides();
    void animatedStepRepaintsWhatMoves();
    void scrollsMoveOnlyTheInk();
    void slideColumnDrag();
    void draggedFraction_data();
    void draggedFraction();

private:
    std::unique_ptr<IsolatedEnvironment> m_environment;
};

void TestCDDRowList::init()
{
    m_environment = std::make_unique<IsolatedEnvironment>();
}

void TestCDDRowList::cleanup()
{
    m_environment.reset();
}

void TestCDDRowList::emptyState()
{
    DataSyncManager hub;
    ShowViewModel model;
    ShowViewPictureCache pictures;
    hub.setCueStacks({galaStack()}, 0);
    CDDRowList list(&hub, model, pictures);
    list.resize(900, 700);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCOMPARE(list.page(), CDDRowList::Page::empty);
    QVERIFY(hasLabel(list, QStringLiteral("Follow the CDD here")));
    screenshot(list, QStringLiteral("empty"));

    auto *open = list.findChild<QPushButton *>(QStringLiteral("openCDDFile"));
    QVERIFY(open && open->isVisible());
    QCOMPARE(open->text(), QStringLiteral("Open CDD File…"));
    QSignalSpy requested(&list, &CDDRowList::openCDDFileRequested);
    QTest::mouseClick(open, Qt::LeftButton);
    QCOMPARE(requested.count(), 1);

    // No stack selected at all: the same empty state.
    hub.setSelectedCueStackIndex(5);
    QCOMPARE(list.page(), CDDRowList::Page::empty);
}

void TestCDDRowList::loadingFromGoogleDrive()
{
    DataSyncManager hub;
    ShowViewModel model;
    ShowViewPictureCache pictures;
    CueStack linked = galaStack();
    linked.linkedDocuments = QList<LinkedDriveDocument> {LinkedDriveDocument {}};
    CueStack empty = galaStack();
    empty.linkedDocuments = QList<LinkedDriveDocument> {};
    hub.setCueStacks({linked, empty}, 0);
    // Made before any main window handed its hub over, then following one.
    CDDRowList list(nullptr, model, pictures);
    list.resize(900, 700);
    list.show();
    QCOMPARE(list.page(), CDDRowList::Page::empty);
    list.setHub(&hub);
    QCOMPARE(list.page(), CDDRowList::Page::loading);
    QVERIFY(hasLabel(list, QStringLiteral("Loading the CDD from Google Drive…")));
    screenshot(list, QStringLiteral("loading"));
    // An empty list of linked documents is no document on its way.
    hub.setSelectedCueStackIndex(1);
    QCOMPARE(list.page(), CDDRowList::Page::empty);
    {
        DataSyncManager other;
        other.setCueStacks({linked}, 0);
        list.setHub(&other);
        QCOMPARE(list.page(), CDDRowList::Page::loading);
    }
    // The hub went away with its main window.
    QCOMPARE(list.page(), CDDRowList::Page::empty);
}

void TestCDDRowList::followsFiredCues()
{
    DataSyncManager hub;
    ShowViewModel model;
    ShowViewPictureCache pictures;
    const CueStack stack = galaStack();
    hub.setCueStacks({stack}, 0);
    CDDRowList list(&hub, model, pictures);
    list.resize(1000, 640);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    model.loadStack(stack.id);
    const Status<CDDOpenError> opened = model.openCDDFile(fixture("Gala CDD.xlsx"), stack.id);
    QVERIFY2(opened.ok(), qPrintable(opened.ok() ? QString() : opened.error().description()));
    model.rematchCues(stack.cues);
    QCOMPARE(list.page(), CDDRowList::Page::rows);
    CDDRowArea *area = list.rowArea();
    const QList<CDDItem> &items = model.document()->items;
    QCOMPARE(area->itemCount(), items.size());
    for (int i = 0; i < area->itemCount(); ++i)
        QCOMPARE(area->state(i), State::upcoming);
    screenshot(list, QStringLiteral("rows-no-cue"));

    const QMap<int, qint64> cueRows = model.cueRows();
    QVERIFY2(cueRows.size() >= 4, qPrintable(QString::number(cueRows.size())));
    for (auto it = cueRows.cbegin(); it != cueRows.cend(); ++it) {
        hub.setSelectedCueIndex(it.key());
        QCOMPARE(list.nowRowID(), std::optional<qint64>(it.value()));
        int nowIndex = -1;
        for (int i = 0; i < items.size() && nowIndex < 0; ++i)
            if (items.at(i).id == it.value())
                nowIndex = i;
        QVERIFY(nowIndex >= 0);
        const std::optional<qint64> previous = model.document()->previousSlideID(it.value());
        for (int i = 0; i < items.size(); ++i) {
            State expected = i < nowIndex ? State::past : State::upcoming;
            if (i == nowIndex)
                expected = State::now;
            else if (previous && items.at(i).id == *previous)
                expected = State::previous;
            QCOMPARE(area->state(i), expected);
        }
        // A step restyles the rows around the live row only.
        QVERIFY(area->lastRestyledCount() <= 4);
        QTRY_COMPARE(area->verticalScrollBar()->value(),
                     std::min(area->scrollTarget(), area->verticalScrollBar()->maximum()));
        screenshot(list, QStringLiteral("rows-cue-%1").arg(it.key() + 1));
    }

    // No cue selected: every row upcoming again.
    hub.setSelectedCueIndex(-1);
    for (int i = 0; i < area->itemCount(); ++i)
        QCOMPARE(area->state(i), State::upcoming);
}

void TestCDDRowList::keptDeckSlides()
{
    DataSyncManager hub;
    ShowViewModel model;
    ShowViewPictureCache pictures;
    const CueStack stack = galaStack();
    hub.setCueStacks({stack}, 0);
    model.loadStack(stack.id);
    QVERIFY(model.openCDDFile(fixture("Gala CDD.xlsx"), stack.id).ok());
    model.rematchCues(stack.cues);
    CDDRowList list(&hub, model, pictures);
    list.resize(1000, 900);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    // A deck import as a producer would leave it: four slide pictures, Agenda (row 4) on 2.
    const QString slides = m_environment->path(QStringLiteral("import"));
    QVERIFY(QDir().mkpath(slides));
    const QList<QColor> colours = {Qt::darkCyan, Qt::darkMagenta, Qt::darkGreen, Qt::darkBlue};
    for (int n = 1; n <= 4; ++n) {
        QImage slide(1280, 720, QImage::Format_RGB32);
        slide.fill(colours.at(n - 1));
        QVERIFY(
            slide.save(slides + QStringLiteral("/slide-%1.jpg").arg(n, 3, 10, QLatin1Char('0'))));
    }
    DeckImport import;
    import.deckName = QStringLiteral("Keynote v7");
    import.folder = slides;
    import.slideCount = 4;
    import.proposals = {DeckMatcher::Proposal { 4, 2, DeckMatcher::Confidence::same }};
    model.keepDeckImport(import);
    QVERIFY(model.deck());

    CDDRowArea *area = list.rowArea();
    QVERIFY(area->content().slidePictures.contains(4));
    // Slide 1 comes before every kept slide; 3 and 4 follow Agenda's.
    QVERIFY(area->leadingBandHeight() > 0);
    QCOMPARE(area->verticalScrollBar()->value(), 0);
    int agenda = -1;
    for (int i = 0; i < model.document()->items.size(); ++i)
        if (model.document()->items.at(i).id == 4)
            agenda = i;
    QVERIFY(agenda >= 0 && area->hasExtraBand(agenda));
    screenshot(list, QStringLiteral("rows-deck"));

    // Past Agenda its band goes.
    const auto close = std::find_if(model.cueRows().cbegin(), model.cueRows().cend(),
                                    [](qint64 id) { return id > 6; });
    QVERIFY(close != model.cueRows().cend());
    hub.setSelectedCueIndex(close.key());
    QVERIFY(!area->hasExtraBand(agenda));
}

void TestCDDRowList::animatedStepRepaintsWhatMoves()
{
    // Thirty slides, each with its own picture and a cue that names its own word.
    QList<CDDItem> items;
    CueStack stack;
    stack.columns = {Column {QUuid::createUuid(), QStringLiteral("Cue")}};
    for (int i = 0; i < 30; ++i)
        addSlide(items, stack, i + 1,
                 QStringLiteral("word") + QChar(u'a' + i % 26) + QChar(u'a' + i / 26));
    DataSyncManager hub;
    hub.setCueStacks({stack}, 0);
    ShowViewModel model;
    storeRows(model, stack, items);
    QCOMPARE(model.cueRows().size(), 30);

    ShowViewPictureCache pictures;
    CDDRowList list(&hub, model, pictures);
    list.resize(1000, 700);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    CDDRowArea *area = list.rowArea();
    const auto settle = [area] {
        QTRY_VERIFY(!area->isScrolling());
        QTest::qWait(50); // the last frame's repaint
    };
    hub.setSelectedCueIndex(10);
    settle();

    const int drawnBefore = area->drawnRowCount();
    PaintWatch watch(*area);
    hub.setSelectedCueIndex(11);
    QVERIFY(area->isScrolling());
    settle();
    QCOMPARE(area->verticalScrollBar()->value(), area->scrollTarget());

    // Nothing around the rows is painted again, and the rows are scrolled, not redrawn: once
    // the restyled rows are shown, each frame paints only the strip it uncovers.
    QCOMPARE(watch.others, QStringList());
    QVERIFY(watch.viewportPaints.size() > 2);
    const int height = area->viewport()->height();
    const qint64 half = qint64(area->viewport()->width()) * height / 2;
    int wholePaints = 0;
    for (const qint64 painted : std::as_const(watch.viewportPaints))
        wholePaints += painted > half ? 1 : 0;
    QVERIFY2(wholePaints <= 1, qPrintable(QString::number(wholePaints)));
    // The rows that kept their state keep their picture: only the restyled rows and those the
    // scroll brought into view are drawn.
    QVERIFY2(area->drawnRowCount() - drawnBefore <= area->lastRestyledCount() + 2,
             qPrintable(QString::number(area->drawnRowCount() - drawnBefore)));

    // What the window shows is what the rows draw afresh at that place.
    QVERIFY(showsFreshPaint(list, *area));

    // So too at the end, where the scroll uncovers the empty space below the last row.
    hub.setSelectedCueIndex(29);
    settle();
    QVERIFY(area->verticalScrollBar()->value() + height > area->contentHeight());
    QVERIFY(showsFreshPaint(list, *area));
}

void TestCDDRowList::scrollsMoveOnlyTheInk()
{
    // Short rows, where only the picture and text columns move, among rows whose text runs
    // the whole width, a section and the live row's tint across the window.
    QList<CDDItem> items;
    CueStack stack;
    stack.columns = {Column {QUuid::createUuid(), QStringLiteral("Cue")}};
    for (int i = 0; i < 24; ++i) {
        if (i % 7 == 3) {
            CDDItem section;
            section.id = i + 1;
            section.kind = CDDItem::Kind::section;
            section.title = QStringLiteral("Part %1").arg(i);
            items.append(section);
            continue;
        }
        addSlide(items, stack, i + 1, QStringLiteral("word") + QChar(u'a' + i));
        if (i % 5 == 1)
            items.last().detail
                = QStringLiteral("Walk to centre stage and hold for the applause ").repeated(6);
    }
    DataSyncManager hub;
    hub.setCueStacks({stack}, 0);
    ShowViewModel model;
    storeRows(model, stack, items);
    ShowViewPictureCache pictures;
    CDDRowList list(&hub, model, pictures);
    list.resize(1200, 640);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    CDDRowArea *area = list.rowArea();
    hub.setSelectedCueIndex(6);
    QTRY_VERIFY(!area->isScrolling());

    // Moves of every size either way, from a pixel to a jump past a screen, onto rows of both
    // kinds; after each the window shows what the rows draw afresh.
    QScrollBar *bar = area->verticalScrollBar();
    const int height = area->viewport()->height();
    const QList<int> moves {7,
                            23,
                            1,
                            -11,
                            240,
                            -150,
                            333,
                            height + 5,
                            -(height - 1),
                            64,
                            -64,
                            bar->maximum(),
                            -37,
                            -bar->maximum()};
    int narrow = 0;
    for (const int move : moves) {
        const int from = bar->value();
        bar->setValue(from + move);
        QTest::qWait(30);
        QVERIFY2(showsFreshPaint(list, *area),
                 qPrintable(QStringLiteral("after %1 from %2").arg(move).arg(from)));
        narrow += area->lastMovedWidth() < area->viewport()->width() ? 1 : 0;
    }
    // Most moves keep the plain part of the window where it is.
    QVERIFY2(narrow > moves.size() / 2, qPrintable(QString::number(narrow)));
}

void TestCDDRowList::slideColumnDrag()
{
    DataSyncManager hub;
    ShowViewModel model;
    ShowViewPictureCache pictures;
    const CueStack stack = galaStack();
    hub.setCueStacks({stack}, 0);
    model.loadStack(stack.id);
    QVERIFY(model.openCDDFile(fixture("Gala CDD.csv"), stack.id).ok());
    CDDRowList list(&hub, model, pictures);
    list.resize(1200, 600);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCOMPARE(list.page(), CDDRowList::Page::rows);
    const double width = list.rowArea()->viewport()->width();
    const double usable = width - 65;
    QSignalSpy changed(&list, &CDDRowList::slideFractionChanged);

    ColumnDragHandle *handle = list.headerBar()->handle();
    emit handle->dragged(-1000);
    QCOMPARE(list.slideFraction(), 140 / usable);
    // The second movement of the same drag starts from the share the drag began with.
    emit handle->dragged(100);
    QCOMPARE(list.slideFraction(), (0.36 * usable + 100) / usable);
    QCOMPARE(list.rowArea()->columns(), ShowColumns(width, list.slideFraction()));
    emit handle->dragEnded();
    emit handle->dragged(-1000);
    QCOMPARE(list.slideFraction(), 140 / usable);
    emit handle->dragEnded();
    emit handle->resetRequested();
    QCOMPARE(list.slideFraction(), 0.36);
    QCOMPARE(changed.count(), 4);
}

void TestCDDRowList::draggedFraction_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("fraction"); // below 0: nothing

    QTest::newRow("raised to 140") << 0.36 << -1000.0 << 1200.0 << 140 / 1135.0;
    QTest::newRow("text column keeps 260") << 0.36 << 1000.0 << 1200.0 << 875 / 1135.0;
    QTest::newRow("in between") << 0.36 << 10.0 << 1200.0 << (0.36 * 1135 + 10) / 1135;
    QTest::newRow("no usable width") << 0.36 << 10.0 << 65.0 << -1.0;
}

void TestCDDRowList::draggedFraction()
{
    QFETCH(double, start);
    QFETCH(double, dx);
    QFETCH(double, width);
    QFETCH(double, fraction);

    const std::optional<double> result = CDDRowList::draggedFraction(start, dx, width);
    if (fraction < 0) {
        QVERIFY(!result);
        return;
    }
    QVERIFY(result);
    QVERIFY2(qAbs(*result - fraction) < 1e-12, qPrintable(QString::number(*result)));
}

QTEST_MAIN(TestCDDRowList)
#include "tst_CDDRowList.moc"
