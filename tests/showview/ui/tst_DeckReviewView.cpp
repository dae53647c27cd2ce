// The deck review over an import this test makes: a folder of slide pictures and a proposal per
// CDD row, driven through its real buttons, menu and keys.
#include "platform/SymbolIcon.h"
#include "showview/ui/DeckExtraRow.h"
#include "showview/ui/DeckPictureTile.h"
#include "showview/ui/DeckReviewView.h"
#include "showview/ui/ShowViewPalette.h"
#include "showview/ui/ShowViewPictureCache.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using Confidence = DeckMatcher::Confidence;
using Proposal = DeckMatcher::Proposal;

namespace {

// Writes a picture of one colour, in the format that the path's ending asks for. A failed QVERIFY
// marks the test as failed but returns only from this helper, so the caller runs on.
void writePicture(const QString &path, const QColor &color)
{
    QImage image(1280, 720, QImage::Format_RGB32);
    image.fill(color);
    QVERIFY(image.save(path));
}

// An image of nullopt makes a row without its own picture, which changes whether its match needs
// checking.
CDDItem row(qint64 id, const QString &title, std::optional<QString> image)
{
    CDDItem item;
    item.id = id;
    item.title = title;
    item.image = image;
    return item;
}

// A missing label gives a null QString, which QCOMPARE takes as equal to an empty one. The tests
// here compare with texts that are not empty, so a label that has gone fails them.
QString text(const QWidget *widget, const QString &name)
{
    const auto *label = widget->findChild<QLabel *>(name);
    return label ? label->text() : QString();
}

// Clicks the entry of the menu that pops up next, as a user would; the menu is as dark as the
// review it opens over.
void chooseFromNextPopup(const QString &entry)
{
    // Call this before the click that opens the menu: the timer then fires while the menu is open.
    // The entry is copied into the lambda because this function has returned by that time.
    QTimer::singleShot(0, [entry] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QVERIFY(menu->palette().color(QPalette::Window).lightnessF() < 0.25);
        QVERIFY(menu->palette().color(QPalette::WindowText).lightnessF() > 0.8);
        for (QAction *action : menu->actions())
            if (action->text() == entry) {
                // The entry's rectangle is in the menu's own coordinates. Clicking its centre
                // sends the choice through the menu's mouse handling instead of triggering the
                // action directly.
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        // The menu is closed before QFAIL, which returns from the lambda; a menu left open would
        // hold up the click that opened it.
        menu->close();
        QFAIL(qPrintable(QStringLiteral("no entry ") + entry));
    });
}

} // namespace

// The slots share the pictures, the document and the import that initTestCase sets up once, so a
// change to them would carry over into later tests. Each test that needs a view makes its own
// Review.
class TestDeckReviewView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void status_data();
    void status();
    void choose();
    void headerCounts();
    void rowsShowPicturesAndStatus();
    void arrowsAndNone();
    void unusedMenu();
    void onlyTheOnesToCheck();
    void keys();
    void working();

private:
    // Owns a review that publishes its own edits, as the main view does through the model.
    struct Review
    {
        // pictures stands before view because view is constructed from it. Members are built in
        // this order and destroyed in reverse, so view goes first.
        ShowViewPictureCache pictures;
        DeckReviewView view {pictures};
        CDDDocument document;
        std::optional<QString> cddPictures;
    };
    void open(Review &review, const DeckImport &import);

    // Removes the folder and its pictures when the test object is destroyed; m_slides and m_cdd
    // are paths inside it.
    QTemporaryDir m_dir;
    QString m_slides;
    QString m_cdd;
    DeckImport m_import;
    CDDDocument m_document;
};

void TestDeckReviewView::initTestCase()
{
    SymbolIcon::installFallbackTheme();
    m_slides = m_dir.filePath("import");
    m_cdd = m_dir.filePath("cdd");
    QVERIFY(QDir().mkpath(m_slides) && QDir().mkpath(m_cdd));
    const QList<QColor> colours
        = {Qt::red, Qt::darkGreen, Qt::blue, Qt::darkCyan, Qt::magenta, Qt::darkYellow};
    // Slides are numbered from 1 while the colour list starts at 0, hence n - 1. slideFile
    // supplies the path, so the naming rule is not repeated here.
    for (int n = 1; n <= 6; ++n)
        writePicture(DeckExtraRow::slideFile(m_slides, n), colours.at(n - 1));
    writePicture(m_cdd + "/row-1.png", Qt::red);
    writePicture(m_cdd + "/row-3.png", Qt::gray);
    writePicture(m_cdd + "/row-4.png", Qt::magenta);

    m_document.sourceName = QStringLiteral("Gala");
    // Row 2 has a line separator in its title and no picture. Id 4 is there twice, the second time
    // without a picture, yet headerCounts expects its proposal to count once among those to check.
    m_document.items = {row(1, QStringLiteral("Opening"), QStringLiteral("row-1.png")),
                        row(2, QStringLiteral("Agenda\u2028for the day"), std::nullopt),
                        row(3, QStringLiteral("Roadmap"), QStringLiteral("row-3.png")),
                        row(4, QStringLiteral("Close"), QStringLiteral("row-4.png")),
                        row(4, QStringLiteral("Close again"), std::nullopt)};

    m_import.deckName = QStringLiteral("Keynote v7");
    m_import.folder = m_slides;
    m_import.slideCount = 6;
    // Each proposal holds a row id, a slide and a confidence, set by hand and not worked out from
    // the pictures. Slides 1, 3, 5 and 2 are taken, which leaves 4 and 6 of the six unused. Row 3
    // has no slide, and id 99 belongs to no row of the document.
    m_import.proposals = {Proposal {1, 1, Confidence::same}, Proposal {2, 3, Confidence::named},
                          Proposal {3, std::nullopt, Confidence::none},
                          Proposal {4, 5, Confidence::changed}, Proposal {99, 2, Confidence::same}};
    // Slide 6 is given before slide 4, while unusedMenu expects 4 first: the menu follows the
    // slide numbers, not the order here.
    m_import.slates = {{6, DeckMatcher::Slate::speaker}, {4, DeckMatcher::Slate::film}};
}

void TestDeckReviewView::open(Review &review, const DeckImport &import)
{
    // Both are set before the first setReview, because that call and the lambda below read them.
    review.document = m_document;
    review.cddPictures = m_cdd;
    // Feeds each edit back through setReview, so the next click works on the edited import. The
    // lambda holds review by reference; with view as the context object, the connection ends when
    // view is destroyed.
    QObject::connect(&review.view, &DeckReviewView::changed, &review.view,
                     [&review](const DeckImport &edited) {
                         review.view.setReview(edited, review.document, review.cddPictures);
                     });
    review.view.setReview(import, review.document, review.cddPictures);
    review.view.resize(1200, 800);
    review.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&review.view));
}

void TestDeckReviewView::status_data()
{
    QTest::addColumn<int>("confidence");
    QTest::addColumn<bool>("hasSlide");
    QTest::addColumn<bool>("ownPicture");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("check");

    // The confidence travels as an int to match its column, and status casts it back. The flags
    // after it say whether there is a slide and whether the row has its own picture; the last one
    // is the expected need for a check.
    const auto add
        = [](const char *name, Confidence c, bool slide, bool own, const char *text, bool check) {
              QTest::newRow(name) << int(c) << slide << own << QString::fromUtf8(text) << check;
          };
    add("same", Confidence::same, true, true, "Same slide", false);
    add("changed", Confidence::changed, true, false, "Looks different: check", true);
    add("moved", Confidence::moved, true, false, "Same slide, moved in the deck", true);
    // These two rows differ only in the row's own picture: with one, a match by words needs a
    // check, without one it does not. The two rows for none follow the same rule, but there the
    // text changes as well.
    add("named, own picture", Confidence::named, true, true, "Matched by the words on the slide",
        true);
    add("named, no picture", Confidence::named, true, false, "Matched by the words on the slide",
        false);
    add("none, own picture", Confidence::none, false, true, "Not found in the deck", true);
    add("none, no picture", Confidence::none, false, false, "No slide for this row", false);
    // Chosen needs no check, even with no slide and an own picture, the case in which none asks
    // for one.
    add("chosen, no slide", Confidence::chosen, false, true,
        "Chosen by you: keeps the CDD's picture", false);
    add("chosen, a slide", Confidence::chosen, true, true, "Chosen by you", false);
}

void TestDeckReviewView::status()
{
    QFETCH(int, confidence);
    QFETCH(bool, hasSlide);
    QFETCH(bool, ownPicture);
    QFETCH(QString, text);
    QFETCH(bool, check);

    // Row 7 and slide 3 are fillers: the table varies whether there is a slide, not which one.
    const Proposal proposal {7, hasSlide ? std::optional<qint64>(3) : std::nullopt,
                             Confidence(confidence)};
    const DeckReviewView::Status status = DeckReviewView::status(proposal, ownPicture);
    QCOMPARE(status.text, text);
    QCOMPARE(status.needsChecking, check);
    // The colour is compared for named only. Yellow goes with the row that needs a check and green
    // with the one that does not.
    if (Confidence(confidence) == Confidence::named)
        QCOMPARE(status.color, ownPicture ? ShowViewPalette::yellow() : ShowViewPalette::green());
}

void TestDeckReviewView::choose()
{
    // A number past the end is held to the last slide: 40 becomes 6, the slideCount. Slide 6 is a
    // speaker slate, so slates can be chosen too.
    const std::optional<DeckImport> later = DeckReviewView::choose(m_import, 3, 40);
    QVERIFY(later);
    QCOMPARE(later->proposals.at(2), (Proposal {3, 6, Confidence::chosen}));
    // The lower end is held as well: -2 becomes 1. Row 1 already has slide 1, so two rows may
    // share a slide.
    QCOMPARE(DeckReviewView::choose(m_import, 3, -2)->proposals.at(2).slide, 1);
    // No slide is a choice of its own: the confidence becomes chosen and not none, which spares
    // the row a check.
    QCOMPARE(DeckReviewView::choose(m_import, 1, std::nullopt)->proposals.at(0),
             (Proposal {1, std::nullopt, Confidence::chosen}));
    // A row id without a proposal gives an empty optional; no proposal is added for it.
    QVERIFY(!DeckReviewView::choose(m_import, 42, 1));
}

void TestDeckReviewView::headerCounts()
{
    Review review;
    open(review, m_import);
    // Lined up: 1, 2, 4 and 99 have slides. To check: 3 (no slide, own picture) and 4.
    // Unused 4 and 6: 6 is a speaker slate, left out; 4 is a film slate, extra.
    QCOMPARE(text(&review.view, QStringLiteral("lined up")), QStringLiteral("4"));
    // Row 2 is matched by words but has no picture of its own, so it is not counted here.
    QCOMPARE(text(&review.view, QStringLiteral("to check")), QStringLiteral("2"));
    QCOMPARE(text(&review.view, QStringLiteral("not in the CDD")), QStringLiteral("1"));
    QVERIFY(review.view.findChild<QWidget *>(QStringLiteral("extraSlides")));
    QVERIFY(review.view.findChild<QWidget *>(QStringLiteral("leftOutSlates")));
    // A proposal for a row the CDD does not have takes no place.
    QVERIFY(!review.view.findChild<QWidget *>(QStringLiteral("proposal-99")));

    // The picture of the review is saved only when the variable names a folder. The folder has to
    // exist, as save does not create it, and a failed save does not fail the test.
    const QString folder = qEnvironmentVariable("BREVANT_SCREENSHOTS");
    if (!folder.isEmpty())
        review.view.grab().save(folder + QStringLiteral("/deck-review.png"));
}

void TestDeckReviewView::rowsShowPicturesAndStatus()
{
    Review review;
    open(review, m_import);
    QWidget *opening = review.view.findChild<QWidget *>(QStringLiteral("proposal-1"));
    QWidget *roadmap = review.view.findChild<QWidget *>(QStringLiteral("proposal-3"));
    QWidget *agenda = review.view.findChild<QWidget *>(QStringLiteral("proposal-2"));
    QVERIFY(opening && roadmap && agenda);
    QVERIFY(opening->findChild<DeckPictureTile *>(QStringLiteral("cddPicture"))->hasPicture());
    QVERIFY(opening->findChild<DeckPictureTile *>(QStringLiteral("deckSlide"))->hasPicture());
    QCOMPARE(text(opening, QStringLiteral("slideNumber")), QStringLiteral("Deck slide 1"));
    QCOMPARE(text(opening, QStringLiteral("text")), QStringLiteral("Same slide"));
    // Without a slide: the dashed placeholder and no "None".
    const auto *noSlide = roadmap->findChild<DeckPictureTile *>(QStringLiteral("deckSlide"));
    QVERIFY(!noSlide->hasPicture());
    QCOMPARE(noSlide->placeholder(), QStringLiteral("No deck slide"));
    QCOMPARE(text(roadmap, QStringLiteral("slideNumber")), QStringLiteral("No deck slide"));
    QVERIFY(!roadmap->findChild<QToolButton *>(QStringLiteral("none")));
    // The row without its own picture, its title on one line with a space for the separator.
    QVERIFY(!agenda->findChild<DeckPictureTile *>(QStringLiteral("cddPicture"))->hasPicture());
    bool titled = false;
    // Searches all labels of the row by text, so the check does not depend on the title label's
    // object name.
    for (const QLabel *label : agenda->findChildren<QLabel *>())
        titled = titled || label->text() == QStringLiteral("Agenda for the day");
    QVERIFY(titled);
}

void TestDeckReviewView::arrowsAndNone()
{
    Review review;
    open(review, m_import);
    QSignalSpy changed(&review.view, &DeckReviewView::changed);
    // Finds the button anew on each call, because a change runs setReview and buttons can go, as
    // "none" does below. A missing row or button gives null, which the check on "none" relies on.
    const auto button = [&](qint64 rowID, const char *name) {
        QWidget *proposal
            = review.view.findChild<QWidget *>(QStringLiteral("proposal-%1").arg(rowID));
        return proposal ? proposal->findChild<QToolButton *>(QString::fromLatin1(name)) : nullptr;
    };

    // Row 3 has no slide: "before" is off; "after" takes the one after the row above's (3).
    QVERIFY(!button(3, "before")->isEnabled());
    QCOMPARE(button(3, "after")->toolTip(), QStringLiteral("Use the slide after the row above's"));
    // The row above is row 2 with slide 3, so this row gets 3 + 1 = 4. Being chosen by hand, it
    // leaves the rows to check, which fall from 2 to 1.
    QTest::mouseClick(button(3, "after"), Qt::LeftButton);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(review.view.deckImport().proposals.at(2), (Proposal {3, 4, Confidence::chosen}));
    QCOMPARE(text(&review.view, QStringLiteral("to check")), QStringLiteral("1"));

    // Slide 2 for the first row after "after"; then "before" twice stops at 1.
    QTest::mouseClick(button(1, "after"), Qt::LeftButton);
    QCOMPARE(review.view.deckImport().proposals.at(0).slide, 2);
    QTest::mouseClick(button(1, "before"), Qt::LeftButton);
    QCOMPARE(review.view.deckImport().proposals.at(0).slide, 1);
    QVERIFY(!button(1, "before")->isEnabled());

    // "None" keeps the CDD's picture; the button goes.
    QTest::mouseClick(button(4, "none"), Qt::LeftButton);
    QCOMPARE(review.view.deckImport().proposals.at(3),
             (Proposal {4, std::nullopt, Confidence::chosen}));
    QVERIFY(!button(4, "none"));
    QWidget *close = review.view.findChild<QWidget *>(QStringLiteral("proposal-4"));
    QCOMPARE(text(close, QStringLiteral("text")),
             QStringLiteral("Chosen by you: keeps the CDD's picture"));

    // On the deck's last slide "after" is off.
    QTest::mouseClick(button(3, "after"), Qt::LeftButton);
    // Row 3 goes from 4 to 5 and then to 6, the slideCount, where there is nothing after it.
    QTest::mouseClick(button(3, "after"), Qt::LeftButton);
    QCOMPARE(review.view.deckImport().proposals.at(2).slide, 6);
    QVERIFY(!button(3, "after")->isEnabled());
}

void TestDeckReviewView::unusedMenu()
{
    Review review;
    open(review, m_import);
    QWidget *roadmap = review.view.findChild<QWidget *>(QStringLiteral("proposal-3"));
    auto *unused = roadmap->findChild<QToolButton *>(QStringLiteral("unused"));
    QVERIFY(unused);
    QStringList entries;
    // The menu is filled before it opens, so its entries can be read without a click. Both slates
    // are listed, although headerCounts leaves the speaker slate out of the extra slides.
    for (const QAction *action : unused->menu()->actions())
        entries.append(action->text());
    QCOMPARE(entries,
             (QStringList {QStringLiteral("Slide 4 (film slate)"),
                           QStringLiteral("Slide 6 (speaker slate)")}));

    // Armed before the click, since the click opens the menu that the timer looks for. The results
    // are polled because the edit may arrive after the click has returned.
    chooseFromNextPopup(QStringLiteral("Slide 6 (speaker slate)"));
    QTest::mouseClick(unused, Qt::LeftButton);
    QTRY_COMPARE(review.view.deckImport().proposals.at(2), (Proposal {3, 6, Confidence::chosen}));
    // The slate is used now: no section of left-out slates.
    QTRY_VERIFY(!review.view.findChild<QWidget *>(QStringLiteral("leftOutSlates")));
}

void TestDeckReviewView::onlyTheOnesToCheck()
{
    Review review;
    open(review, m_import);
    auto *only = review.view.findChild<QCheckBox *>(QStringLiteral("onlyToCheck"));
    QVERIFY(only);
    // Clicks near the left edge, where the box is drawn. The default position is the widget's
    // centre, which can lie beyond the box and its text when the widget is wide.
    QTest::mouseClick(only, Qt::LeftButton, {}, QPoint(8, only->height() / 2));
    QTRY_VERIFY(review.view.onlyToCheck());
    QTRY_VERIFY(!review.view.findChild<QWidget *>(QStringLiteral("proposal-1")));
    QVERIFY(review.view.findChild<QWidget *>(QStringLiteral("proposal-3")));
    QVERIFY(review.view.findChild<QWidget *>(QStringLiteral("proposal-4")));
    // A corrected row needs no more checking and leaves the list.
    QWidget *close = review.view.findChild<QWidget *>(QStringLiteral("proposal-4"));
    // Moves row 4 from slide 5 to 4, which turns its confidence from changed to chosen. The row is
    // looked up after the filter took effect, because filtering can rebuild the list.
    QTest::mouseClick(close->findChild<QToolButton *>(QStringLiteral("before")), Qt::LeftButton);
    QTRY_VERIFY(!review.view.findChild<QWidget *>(QStringLiteral("proposal-4")));
}

void TestDeckReviewView::keys()
{
    Review review;
    open(review, m_import);
    // Qt runs key shortcuts only in the active window, so the view is activated and waited for
    // before keys are sent.
    QApplication::setActiveWindow(&review.view);
    QVERIFY(QTest::qWaitForWindowActive(&review.view));
    QSignalSpy used(&review.view, &DeckReviewView::used);
    QSignalSpy cancelled(&review.view, &DeckReviewView::cancelled);
    QTest::keyClick(&review.view, Qt::Key_Return);
    QCOMPARE(used.count(), 1);
    // Nothing was edited, so the signal must carry an import equal to the one that was opened.
    QCOMPARE(used.first().first().value<DeckImport>(), m_import);
    QTest::keyClick(&review.view, Qt::Key_Escape);
    QCOMPARE(cancelled.count(), 1);
    QTest::mouseClick(review.view.findChild<QPushButton *>(QStringLiteral("use")), Qt::LeftButton);
    QCOMPARE(used.count(), 2);
}

void TestDeckReviewView::working()
{
    // A copy, so the working state does not reach the shared m_import.
    DeckImport import = m_import;
    import.isWorking = true;
    import.stage = QStringLiteral("Saving slides");
    import.total = 0;
    Review review;
    open(review, import);
    auto *bar = review.view.findChild<QProgressBar *>(QStringLiteral("progress"));
    QVERIFY(bar);
    QCOMPARE(bar->maximum(), 0); // indeterminate
    // With a total of 0 there is no count to show, so the stage is followed by an ellipsis only.
    QCOMPARE(text(&review.view, QStringLiteral("stage")), QStringLiteral("Saving slides…"));

    import.done = 7;
    import.total = 5;
    // 7 done of 5 is shown as 5 of 5: the text and the bar both hold the count at the total.
    review.view.setReview(import, m_document, m_cdd);
    QCOMPARE(text(&review.view, QStringLiteral("stage")), QStringLiteral("Saving slides: 5 of 5"));
    // Looked up again, since setReview may have built a new bar.
    bar = review.view.findChild<QProgressBar *>(QStringLiteral("progress"));
    QCOMPARE(bar->value(), 5);

    QApplication::setActiveWindow(&review.view);
    QVERIFY(QTest::qWaitForWindowActive(&review.view));
    QSignalSpy cancelled(&review.view, &DeckReviewView::cancelled);
    QSignalSpy used(&review.view, &DeckReviewView::used);
    QTest::keyClick(&review.view, Qt::Key_Return); // not while working
    QCOMPARE(used.count(), 0);
    // Escape still cancels while work is running, unlike Return, which is ignored.
    QTest::keyClick(&review.view, Qt::Key_Escape);
    QCOMPARE(cancelled.count(), 1);
}

QTEST_MAIN(TestDeckReviewView)
#include "tst_DeckReviewView.moc"
