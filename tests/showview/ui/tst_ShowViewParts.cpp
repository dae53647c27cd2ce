// The CDD column and the deck review inside the real Show View window: firing cues in the hub
// marks the rows, a deck import in the model puts the review in place of the rows, and the
// slide column's share reaches the user defaults.
#include "FakeDesktopPanels.h"
#include "FakeShowViewScreens.h"
#include "IsolatedEnvironment.h"
#include "model/DataSyncManager.h"
#include "platform/SymbolIcon.h"
#include "platform/UserDefaults.h"
#include "showview/content/ShowViewModel.h"
#include "showview/ui/CDDHeaderBar.h"
#include "showview/ui/CDDRowArea.h"
#include "showview/ui/CDDRowList.h"
#include "showview/ui/ColumnDragHandle.h"
#include "showview/ui/DeckReviewView.h"
#include "showview/ui/ShowView.h"
#include "showview/ui/ShowViewParts.h"
#include "showview/ui/ShowViewWindow.h"

#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// The values follow the order of the columns set up in init(): number first, then text.
Cue cue(const QString &number, const QString &text)
{
    Cue made;
    made.values = {number, text};
    return made;
}

} // namespace

// Each test gets a new environment, defaults and hub from init(), and opens its own window through
// openWindow(). That helper is no slot, so QTest does not run it as a test.
class TestShowViewParts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SymbolIcon::installFallbackTheme(); }
    void init();
    void cleanup();
    void followsTheMainWindow();
    void deckReviewInPlaceOfTheRows();

private:
    void openWindow();

    // Members are destroyed in reverse order, so the window, declared after the defaults, panels
    // and screens it is built on, would go before them even without cleanup().
    std::unique_ptr<IsolatedEnvironment> m_environment;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<DataSyncManager> m_hub;
    FakeDesktopPanels m_panels;
    FakeShowViewScreens m_screens;
    std::unique_ptr<ShowViewWindow> m_owner;
    CueStack m_stack;
};

void TestShowViewParts::init()
{
    m_environment = std::make_unique<IsolatedEnvironment>();
    // The defaults file lies inside the isolated environment, so the environment has to be made
    // first. Shares stored by one test do not reach the next.
    m_defaults = std::make_unique<UserDefaults>(m_environment->path(QStringLiteral("d.json")));
    m_hub = std::make_unique<DataSyncManager>();
    m_stack = CueStack {};
    m_stack.name = QStringLiteral("Keynote");
    m_stack.columns = {Column {QUuid::createUuid(), QStringLiteral("Cue")},
                       Column {QUuid::createUuid(), QStringLiteral("What")}};
    // The wording matters: cues are matched to CDD rows by their text. The first has to match the
    // row with id 4 in the Gala file, which the tests rely on.
    m_stack.cues = {cue("1", "Agenda slide, what we will cover"),
                    cue("2", "Close: thank you all, house up")};
    m_hub->setCueStacks({m_stack}, 0);
    m_screens.list = {{QStringLiteral("Studio"), QRect(0, 0, 1280, 900)}};
    m_screens.main = 0;
}

void TestShowViewParts::cleanup()
{
    // The window goes first, since it was given references to the defaults and the hub. The
    // environment goes last because the defaults file lies in it.
    m_owner.reset();
    m_hub.reset();
    m_defaults.reset();
    m_environment.reset();
}

void TestShowViewParts::openWindow()
{
    m_owner = std::make_unique<ShowViewWindow>(*m_defaults, m_panels, m_screens);
    // The parts are set before show(), so that the column and the review are there when the tests
    // ask the view for them.
    m_owner->setViewParts(installShowViewParts);
    m_owner->show(*m_hub);
    QVERIFY(QTest::qWaitForWindowExposed(m_owner->window()));
}

void TestShowViewParts::followsTheMainWindow()
{
    openWindow();
    ShowView *view = m_owner->window();
    // The cast gives null if another widget sits in the column's place, which the next check
    // catches.
    auto *column = qobject_cast<CDDRowList *>(view->cddColumn());
    QVERIFY(column);
    QCOMPARE(column->page(), CDDRowList::Page::empty);

    // "Open CDD File…" opens the view's own file choice.
    m_panels.openAnswer = QStringLiteral(BREVANT_TEST_DATA "/showview/Gala CDD.xlsx");
    QTest::mouseClick(column->findChild<QPushButton *>(QStringLiteral("openCDDFile")),
                      Qt::LeftButton);
    // Polls until the page changes or the time runs out, so the rows need not be there directly
    // after the click.
    QTRY_COMPARE(column->page(), CDDRowList::Page::rows);
    // A missing cue would give 0 here, so the comparison with 4 also proves that the first cue was
    // matched.
    QCOMPARE(view->model().cueRows().value(0), 4);

    m_hub->setSelectedCueIndex(0);
    CDDRowArea *area = column->rowArea();
    // The row area addresses rows by position, not by id, so the position of row 4 is looked up
    // first. It stays -1 if the document has no such row.
    int agenda = -1;
    for (int i = 0; i < area->itemCount(); ++i)
        if (view->model().document()->items.at(i).id == 4)
            agenda = i;
    QCOMPARE(area->state(agenda), CDDRowView::State::now);
    // Moving on to the second cue has to turn the agenda row from "now" to "past" without any
    // reload.
    m_hub->setSelectedCueIndex(1);
    QCOMPARE(area->state(agenda), CDDRowView::State::past);

    // The share of the slide column is the view's, kept in the user defaults.
    emit column->headerBar()->handle()->resetRequested();
    view->setSlideFraction(0.5);
    QCOMPARE(column->slideFraction(), 0.5);
    emit column->headerBar()->handle()->resetRequested();
    QCOMPARE(view->slideFraction(), 0.36);

    // Another main window's hub: the column follows it.
    DataSyncManager other;
    // The second hub has no stacks, so the column falls back to the empty page. The same column
    // pointer is used again, as the window is kept and not rebuilt.
    m_owner->show(other);
    QCOMPARE(column->page(), CDDRowList::Page::empty);
}

void TestShowViewParts::deckReviewInPlaceOfTheRows()
{
    openWindow();
    ShowView *view = m_owner->window();
    ShowViewModel &model = view->model();
    // The file goes straight to the model with the stack's id, as the choice through the panel is
    // covered by the other test.
    QVERIFY(
        model.openCDDFile(QStringLiteral(BREVANT_TEST_DATA "/showview/Gala CDD.xlsx"), m_stack.id)
            .ok());
    QVERIFY(!view->isShowingDeckReview());

    const QString slides = m_environment->path(QStringLiteral("import"));
    QVERIFY(QDir().mkpath(slides));
    for (int n = 1; n <= 3; ++n) {
        QImage slide(640, 360, QImage::Format_RGB32);
        // Hues of 90, 180 and 270 make the three slides easy to tell apart in the screenshots.
        slide.fill(QColor::fromHsv(n * 90, 200, 200));
        QVERIFY(
            slide.save(slides + QStringLiteral("/slide-%1.jpg").arg(n, 3, 10, QLatin1Char('0'))));
    }
    DeckImport import;
    import.deckName = QStringLiteral("Keynote v7");
    import.folder = slides;
    import.slideCount = 3;
    import.proposals = {DeckMatcher::Proposal { 4, 1, DeckMatcher::Confidence::changed }};
    // The import proposes slide 1 for row 4. Setting it in the model is enough to bring up the
    // review.
    model.setDeckImport(import);
    QVERIFY(view->isShowingDeckReview());
    auto *review = qobject_cast<DeckReviewView *>(view->deckReview());
    QVERIFY(review);
    QCOMPARE(review->deckImport(), import);

    // Screenshots are written just when this variable names a folder; otherwise the test leaves no
    // pictures behind.
    const QString folder = qEnvironmentVariable("BREVANT_SCREENSHOTS");
    if (!folder.isEmpty())
        view->grab().save(folder + QStringLiteral("/window-review.png"));

    // A correction goes through the model and comes back.
    QWidget *row = review->findChild<QWidget *>(QStringLiteral("proposal-4"));
    QTest::mouseClick(row->findChild<QToolButton *>(QStringLiteral("after")), Qt::LeftButton);
    // The "after" button moves the proposal from slide 1 to slide 2. The next check makes sure
    // that the review shows the model's import and not a copy of its own.
    QTRY_COMPARE(model.deckImport()->proposals.at(0).slide, 2);
    QCOMPARE(review->deckImport(), *model.deckImport());

    // Keeping it puts the rows back, with the kept slide.
    QTest::mouseClick(review->findChild<QPushButton *>(QStringLiteral("use")), Qt::LeftButton);
    QTRY_VERIFY(!view->isShowingDeckReview());
    QVERIFY(model.deck());
    auto *column = qobject_cast<CDDRowList *>(view->cddColumn());
    // Pictures are keyed by row id, so row 4 must now have one from the kept deck.
    QVERIFY(column->rowArea()->content().slidePictures.contains(4));
    if (!folder.isEmpty())
        view->grab().save(folder + QStringLiteral("/window-rows.png"));
}

QTEST_MAIN(TestShowViewParts)
#include "tst_ShowViewParts.moc"
