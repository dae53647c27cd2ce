// The painted CDD rows and deck bands, and the row list's canvas: states, restyling and
// scrolling, without the model.
#include "showview/ui/CDDRowArea.h"
#include "showview/ui/CDDRowView.h"
#include "showview/ui/DeckExtraRow.h"
#include "showview/ui/ShowViewPalette.h"
#include "showview/ui/ShowViewPictureCache.h"
#include "showview/ui/ShowViewPictureSizes.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using State = CDDRowView::State;
using Form = CDDRowView::Form;

namespace {

// An empty title counts as none given, so id 12 without a title becomes "Row 12" and rows stay
// distinguishable. Fields not set here keep the defaults of CDDItem; a test sets screen, posters
// or notes on the result itself.
CDDItem item(qint64 id, CDDItem::Kind kind, const QString &title = {})
{
    CDDItem made;
    made.id = id;
    made.kind = kind;
    made.title = title.isEmpty() ? QStringLiteral("Row %1").arg(id) : title;
    return made;
}

CDDItem slide(qint64 id, const QString &title = {})
{
    return item(id, CDDItem::Kind::slide, title);
}

// The list order is the row order, so an item's index here is the index the row area's methods
// take, while setNowRowID takes the item's id.
CDDDocument documentOf(const QList<CDDItem> &items)
{
    CDDDocument document;
    document.sourceName = QStringLiteral("Gala");
    document.items = items;
    return document;
}

// QImage::save picks the format from the path's suffix, so a .png keeps the exact colour and a
// .jpg does not. A failed save fails the running test, but QVERIFY returns from this helper alone
// and the caller goes on.
void writePicture(const QString &path, QSize size, const QColor &color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QVERIFY(image.save(path));
}

// Paints a row alone into a picture of the list's width.
QImage render(const CDDRowView &row, ShowViewPictureCache &pictures, ShowViewPictureSizes &sizes,
              int width = 800)
{
    // Row heights can be fractional, so they are rounded up: 338.45 gives an image 339 high and
    // nothing is cut off at the bottom. The minimum of 1 below keeps the QImage from being null,
    // as a null image cannot be painted on.
    const int height = int(std::ceil(row.height(sizes)));
    QImage image(width, std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so without this fill the pixels the row leaves
    // unpainted would be random.
    image.fill(ShowViewPalette::background());
    QPainter painter(&image);
    row.paint(painter, QRectF(0, 0, width, height), pictures, sizes);
    painter.end();
    return image;
}

// Thresholds instead of an exact colour let tints and smoothed edges vary. A pixel of (50, 200,
// 90) passes; white fails because its red is 255, and pure red fails on both red and green.
bool isGreenish(QRgb pixel)
{
    return qGreen(pixel) > 120 && qRed(pixel) < 120 && qBlue(pixel) < 140;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the table
// for the slot of the same name without that ending. A new test has to be declared among these
// slots to be run.
class TestCDDRows : public QObject
{
    Q_OBJECT
private slots:
    void formByKindAndState_data();
    void formByKindAndState();
    void liveRowIsTintedAndBarred();
    void pictureOrScreenLine();
    void textsAddHeight();
    void deckSlideFiles();
    void deckBandKeepsItsTextWithoutPicture();

    void statesFollowTheLiveRow();
    void stepRestylesOnlyChangedRows();
    void scrollsToTheLiveRowsTarget_data();
    void scrollsToTheLiveRowsTarget();
    void noLiveRowDoesNotScroll();
    void nudgesStepFromTheLastNudge();
    void extraSlideBands();
    void rowAtPoint();
};

void TestCDDRows::formByKindAndState_data()
{
    // Enum values travel through the table as int, which needs no metatype registration; the test
    // casts them back.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("text");

    const int section = int(CDDItem::Kind::section);
    const int back = int(CDDItem::Kind::backpocket);
    const int slideKind = int(CDDItem::Kind::slide);
    // A section is a band in all four states, with neither symbol nor line text. The state's
    // number goes into the row name to keep the four names apart.
    for (State state : {State::past, State::previous, State::now, State::upcoming})
        QTest::addRow("section %d", int(state))
            << section << QString() << int(state) << int(Form::band) << QString() << QString();
    QTest::newRow("back pocket, no screen")
        << back << QString() << int(State::upcoming) << int(Form::line) << "tray"
        << "A";
    QTest::newRow("back pocket with screen")
        << back << "B" << int(State::past) << int(Form::line) << "tray"
        << "A · B";
    // Being live opens a back pocket row to the full form. Symbol and line text belong to the line
    // form, so both are empty here although a screen is set.
    QTest::newRow("back pocket live")
        << back << "B" << int(State::now) << int(Form::full) << QString() << QString();
    // The screen is set to "B" but the expected text is "A" alone: a past slide's line drops the
    // screen, unlike the back pocket's "A · B".
    QTest::newRow("past slide") << slideKind << "B" << int(State::past) << int(Form::line)
                                << "checkmark"
                                << "A";
    QTest::newRow("previous slide") << slideKind << QString() << int(State::previous)
                                    << int(Form::full) << QString() << QString();
    QTest::newRow("upcoming slide") << slideKind << QString() << int(State::upcoming)
                                    << int(Form::full) << QString() << QString();
}

void TestCDDRows::formByKindAndState()
{
    QFETCH(int, kind);
    QFETCH(QString, screen);
    QFETCH(int, state);
    QFETCH(int, form);
    QFETCH(QString, symbol);
    QFETCH(QString, text);

    CDDItem row = item(1, CDDItem::Kind(kind), QStringLiteral("A"));
    row.screen = screen;
    const CDDRowView view(row, State(state), std::nullopt, std::nullopt, ShowColumns(800, 0.36));
    QCOMPARE(int(view.form()), form);
    QCOMPARE(view.lineSymbol(), symbol);
    QCOMPARE(view.lineText(), text);
}

void TestCDDRows::liveRowIsTintedAndBarred()
{
    ShowViewPictureCache pictures;
    ShowViewPictureSizes sizes;
    const CDDItem row = slide(1, QStringLiteral("Opening"));
    const ShowColumns columns(800, 0.36);

    const QImage now
        = render(CDDRowView(row, State::now, std::nullopt, std::nullopt, columns), pictures, sizes);
    const QImage upcoming = render(
        CDDRowView(row, State::upcoming, std::nullopt, std::nullopt, columns), pictures, sizes);
    const QImage previous = render(
        CDDRowView(row, State::previous, std::nullopt, std::nullopt, columns), pictures, sizes);
    // The bar along the leading edge and the tint behind the row.
    QVERIFY(isGreenish(now.pixel(2, now.height() / 2)));
    QVERIFY(!isGreenish(upcoming.pixel(2, upcoming.height() / 2)));
    // The sample at (400, 5) lies in the padding above the texts, clear of the bar, so the
    // difference comes from the tint alone. The tint is too faint for isGreenish, hence the
    // comparison with the same pixel of an upcoming row.
    QVERIFY(qGreen(now.pixel(400, 5)) > qGreen(upcoming.pixel(400, 5)));
    // The tag adds a line under the slide column's screen line.
    QVERIFY(now.height() == previous.height());
    QVERIFY(now.height() >= upcoming.height());
}

void TestCDDRows::pictureOrScreenLine()
{
    QTemporaryDir folder;
    writePicture(folder.filePath("wide.png"), QSize(400, 300), Qt::red);
    ShowViewPictureCache pictures;
    ShowViewPictureSizes sizes;
    const ShowColumns columns(1200, 0.36); // usable 1135, slide 408.6
    CDDItem row = slide(1, QStringLiteral("Opening"));

    // A 4:3 picture fills the slide column's width: 306.45 high, plus the 32 of padding.
    const CDDRowView withPicture(row, State::upcoming, folder.filePath("wide.png"), std::nullopt,
                                 columns);
    // 408.6 × 0.75 + 32 = 338.45, so both sides round up to 339. Rounding leaves room for tiny
    // differences in the floating-point sums.
    QCOMPARE(std::ceil(withPicture.height(sizes)), std::ceil(columns.slide * 0.75 + 32));
    const QImage drawn = render(withPicture, pictures, sizes, 1200);
    // The picture starts at x 21, y 16, after the leading inset and half of the 32 of padding. 200
    // and 150 further in is near its middle, away from the outline.
    QCOMPARE(QColor(drawn.pixel(21 + 200, 16 + 150)), QColor(Qt::red));
    // The live row's outline is 3 points of green, every other 1 point of faint white.
    const QImage live
        = render(CDDRowView(row, State::now, folder.filePath("wide.png"), std::nullopt, columns),
                 pictures, sizes, 1200);
    // y 16 is the picture's topmost pixel row, where the outline lies over the red.
    QVERIFY(isGreenish(live.pixel(21 + 200, 16)));
    QVERIFY(!isGreenish(drawn.pixel(21 + 200, 16)));

    // A missing picture gives the screen line alone, "No slide picture" with an empty screen.
    const CDDRowView missing(row, State::upcoming, folder.filePath("gone.png"), std::nullopt,
                             columns);
    // With a 4:3 picture this row would be 339 high, so a height below 100 shows that no room is
    // held for a file that cannot be read.
    QVERIFY(missing.height(sizes) < 100);
    QCOMPARE(sizes.size(folder.filePath("gone.png")), QSize());
}

void TestCDDRows::textsAddHeight()
{
    ShowViewPictureSizes sizes;
    const ShowColumns columns(900, 0.36);
    CDDItem row = slide(1, QStringLiteral("Opening"));
    const double plain
        = CDDRowView(row, State::upcoming, std::nullopt, std::nullopt, columns).height(sizes);

    // Blanks alone count as no text, so neither a heading nor an empty line may add height.
    row.listenFor = QStringLiteral("   ");
    QCOMPARE(CDDRowView(row, State::upcoming, std::nullopt, std::nullopt, columns).height(sizes),
             plain);
    // One string carries three cues, and the row has to grow by more than 3 × 16 = 48 points, so
    // the cues cannot share a single line.
    row.listenFor = QStringLiteral("Cue 1: lights Cue 2: video Cue 3: walk");
    const double listen
        = CDDRowView(row, State::upcoming, std::nullopt, std::nullopt, columns).height(sizes);
    QVERIFY(listen > plain + 3 * 16);

    // Posters none of which can be read show the heading alone.
    row.listenFor.clear();
    row.posters = QList<QString> {QStringLiteral("gone.png")};
    const double posters
        = CDDRowView(row, State::upcoming, std::nullopt, QStringLiteral("/nonexistent"), columns)
              .height(sizes);
    QVERIFY(posters > plain && posters < plain + 40);

    // Posters are taken away again so that the growth measured next against the plain height comes
    // from the two notes alone, more than 2 × 15 = 30 points.
    row.posters.reset();
    row.notes = {{QStringLiteral("Camera"), QStringLiteral("wide")},
                 {QStringLiteral("Lights"), QStringLiteral("dim")}};
    QVERIFY(CDDRowView(row, State::upcoming, std::nullopt, std::nullopt, columns).height(sizes)
            > plain + 2 * 15);
}

void TestCDDRows::deckSlideFiles()
{
    // Numbers are padded with zeros to three digits, and longer ones are kept whole: 7 gives 007,
    // 1234 stays 1234.
    QCOMPARE(DeckExtraRow::slideFile(QStringLiteral("/deck"), 7),
             QStringLiteral("/deck/slide-007.jpg"));
    QCOMPARE(DeckExtraRow::slideFile(QStringLiteral("/deck"), 12),
             QStringLiteral("/deck/slide-012.jpg"));
    QCOMPARE(DeckExtraRow::slideFile(QStringLiteral("/deck"), 1234),
             QStringLiteral("/deck/slide-1234.jpg"));
}

void TestCDDRows::deckBandKeepsItsTextWithoutPicture()
{
    QTemporaryDir folder;
    // The path comes from slideFile itself, so the picture lies exactly where the band looks for
    // slide 3: slide-003.jpg in the temporary folder.
    writePicture(DeckExtraRow::slideFile(folder.path(), 3), QSize(400, 300), Qt::blue);
    ShowViewPictureCache pictures;
    ShowViewPictureSizes sizes;
    const ShowColumns columns(1200, 0.36);

    const DeckExtraRow one({12}, folder.path(), columns); // no picture file
    const DeckExtraRow two({3, 12}, folder.path(), columns);
    const double textOnly = one.height(sizes);
    QVERIFY(textOnly > 28 && textOnly < 80);
    // 3 has its 4:3 picture at the slide column's width, 10 points apart from 12.
    QCOMPARE(two.height(sizes), textOnly + columns.slide * 0.75 + 10);

    QImage image(1200, int(std::ceil(two.height(sizes))), QImage::Format_ARGB32_Premultiplied);
    image.fill(ShowViewPalette::background());
    QPainter painter(&image);
    two.paint(painter, QRectF(image.rect()), pictures, sizes);
    painter.end();
    QVERIFY(QColor(image.pixel(21 + 100, 14 + 100)).blue() > 240); // a JPEG
    // The yellow bar along the leading edge.
    const QColor bar(image.pixel(2, image.height() / 2));
    QVERIFY(bar.red() > 200 && bar.green() > 150 && bar.blue() < 80);
}

namespace {

// The edge cases' list: 10 slide, 11 section, 12 slide, 13 slide.
CDDRowArea::Content smallContent()
{
    CDDRowArea::Content content;
    content.document
        = documentOf({slide(10), item(11, CDDItem::Kind::section), slide(12), slide(13)});
    return content;
}

// Ids equal indexes, so one number serves for setNowRowID and for state or rowRect. Every tenth
// row, starting with 0, is a section: 30 is a section, 29 and 31 are slides.
CDDRowArea::Content longContent(int count)
{
    QList<CDDItem> items;
    for (int i = 0; i < count; ++i)
        items.append(i % 10 == 0 ? item(i, CDDItem::Kind::section) : slide(i));
    CDDRowArea::Content content;
    content.document = documentOf(items);
    return content;
}

QList<State> states(const CDDRowArea &area)
{
    QList<State> result;
    for (int i = 0; i < area.itemCount(); ++i)
        result.append(area.state(i));
    return result;
}

} // namespace

void TestCDDRows::statesFollowTheLiveRow()
{
    // The cache is declared before the area in these tests, so it is destroyed after the area that
    // was given a reference to it.
    ShowViewPictureCache pictures;
    CDDRowArea area(pictures);
    area.resize(800, 600);
    area.setContent(smallContent());
    QCOMPARE(states(area),
             (QList<State> {State::upcoming, State::upcoming, State::upcoming, State::upcoming}));

    // The row right above 12 is section 11, which cannot be previous; the search goes on up to
    // slide 10, and 11 counts as past.
    area.setNowRowID(12);
    QCOMPARE(states(area),
             (QList<State> {State::previous, State::past, State::now, State::upcoming}));
    // The first row is live: nothing above it.
    area.setNowRowID(10);
    QCOMPARE(states(area),
             (QList<State> {State::now, State::upcoming, State::upcoming, State::upcoming}));
    // A live row that no item carries leaves every row upcoming.
    area.setNowRowID(99);
    QCOMPARE(states(area),
             (QList<State> {State::upcoming, State::upcoming, State::upcoming, State::upcoming}));

    // A new CDD takes the live row that is already known.
    area.setNowRowID(13);
    area.setContent(smallContent());
    QCOMPARE(states(area), (QList<State> {State::past, State::past, State::previous, State::now}));
}

void TestCDDRows::stepRestylesOnlyChangedRows()
{
    ShowViewPictureCache pictures;
    CDDRowArea area(pictures);
    area.resize(900, 700);
    area.setContent(longContent(1000));
    area.setNowRowID(501);
    // Row 600 is a section below the live row, so its own height stays the same in each step and
    // any change of its top comes from the rows above.
    const QRectF before = area.rowRect(600);

    // 500 is a section, so 499 was previous; now it is past, 501 previous and 502 now.
    area.setNowRowID(502);
    // Three out of 1000 rows: a step must not rebuild the whole list, or long documents would pay
    // for every row each time.
    QCOMPARE(area.lastRestyledCount(), 3);
    QCOMPARE(area.state(499), State::past);
    QCOMPARE(area.state(501), State::previous);
    QCOMPARE(area.state(502), State::now);
    area.setNowRowID(503);
    QCOMPARE(area.lastRestyledCount(), 3); // 501 past, 502 previous, 503 now
    // The rows below moved by the height the passed row lost.
    QVERIFY(area.rowRect(600).top() < before.top());
    QCOMPARE(area.rowRect(600).height(), before.height());
}

void TestCDDRows::scrollsToTheLiveRowsTarget_data()
{
    QTest::addColumn<qint64>("now");
    QTest::addColumn<int>("target");

    QTest::newRow("the previous slide") << qint64(12) << 0;
    QTest::newRow("the first row itself") << qint64(10) << 0;
    QTest::newRow("the row above, without a slide above") << qint64(13) << 2;
}

void TestCDDRows::scrollsToTheLiveRowsTarget()
{
    QFETCH(qint64, now);
    QFETCH(int, target);

    ShowViewPictureCache pictures;
    CDDRowArea area(pictures);
    area.resize(800, 200);
    CDDRowArea::Content content = smallContent();
    if (now == 13) // a section right above 13, with no slide above it
        content.document = documentOf({item(11, CDDItem::Kind::section), slide(13)});
    area.setContent(content);
    area.show();
    // The window is exposed before the live row is set, so the step happens in a list already on
    // screen and is animated.
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    area.setNowRowID(now);
    // The two-row list has its section at index 0 and slide 13 at index 1, so the row above the
    // live one is index 0 here.
    if (now == 13)
        target = 0;
    // Row tops can be fractional while scroll bar values are whole, so the target is the nearest
    // integer: 338.45 becomes 338.
    QCOMPARE(area.scrollTarget(), int(std::lround(area.rowRect(target).top())));
    // The animation needs the event loop, so the value is polled. A short list may not scroll as
    // far as its target: with a target of 300 and a maximum of 250 the bar stops at 250.
    QTRY_COMPARE(area.verticalScrollBar()->value(),
                 std::min(area.scrollTarget(), area.verticalScrollBar()->maximum()));
}

void TestCDDRows::noLiveRowDoesNotScroll()
{
    ShowViewPictureCache pictures;
    CDDRowArea area(pictures);
    area.resize(800, 300);
    area.setContent(longContent(50));
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QCOMPARE(area.verticalScrollBar()->value(), 0);

    // Shown with a live row: at once, no animation.
    CDDRowArea second(pictures);
    second.resize(800, 300);
    // Setting the live row before the content and before showing means the first display already
    // has a target. Row 30 is a section, so the slide before 31 is 29.
    second.setNowRowID(31);
    second.setContent(longContent(50));
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    QCOMPARE(second.verticalScrollBar()->value(), int(std::lround(second.rowRect(29).top())));

    // A step animates: the first frame has not arrived yet.
    second.setNowRowID(41);
    // This must come straight after the step, before any event is processed. The target is now row
    // 39, since 40 is a section, and an immediate jump would already have reached it.
    QVERIFY(second.verticalScrollBar()->value() < second.scrollTarget());
    QTRY_COMPARE(second.verticalScrollBar()->value(), second.scrollTarget());
}

void TestCDDRows::nudgesStepFromTheLastNudge()
{
    ShowViewPictureCache pictures;
    CDDRowArea area(pictures);
    area.resize(800, 300);
    area.setContent(longContent(10));
    // With no live row and no earlier nudge, counting starts at row 0.
    area.nudge(3);
    QCOMPARE(area.nudgedTop(), 3);
    area.nudge(3);
    QCOMPARE(area.nudgedTop(), 6);
    // 6 + 30 would be 36, but the last of the ten rows has index 9, so the nudge stops there.
    // Likewise -100 from 9 stops at 0.
    area.nudge(30);
    QCOMPARE(area.nudgedTop(), 9);
    area.nudge(-100);
    QCOMPARE(area.nudgedTop(), 0);
    QCOMPARE(area.scrollTarget(), 0);
    // A new live row forgets the nudged place; the next nudge starts at the previous slide.
    area.setNowRowID(5);
    QCOMPARE(area.nudgedTop(), std::nullopt);
    // With 5 live the previous slide is 4, and one step from there gives 5. Had the old place been
    // kept at 0, the result would be 1.
    area.nudge(1);
    QCOMPARE(area.nudgedTop(), 5);
}

void TestCDDRows::extraSlideBands()
{
    QTemporaryDir deck;
    ShowViewPictureCache pictures;
    CDDRowArea area(pictures);
    area.resize(900, 600);
    CDDRowArea::Content content = smallContent();
    content.deckFolder = deck.path();
    // Each key is the id of the row the band follows, and -1 stands for the place before the first
    // row. The deck folder is empty, so these bands have their text but no pictures.
    content.extraSlides = {{-1, {1}}, {10, {3}}, {13, {7}}};
    area.setContent(content);
    QVERIFY(area.leadingBandHeight() > 0);
    QCOMPARE(area.rowRect(0).top(), area.leadingBandHeight());
    QVERIFY(area.hasExtraBand(0));
    QVERIFY(!area.hasExtraBand(1));
    // Once the live row passes row 10 its band goes; 10 is previous to 12, so it stays.
    area.setNowRowID(12);
    QVERIFY(area.hasExtraBand(0));
    // Now 12 is previous and 10 is past, so 10's band is dropped, while 13 keeps its own as the
    // live row.
    area.setNowRowID(13);
    QVERIFY(!area.hasExtraBand(0));
    // The dropped band must leave no gap: the next row starts exactly where row 0 ends.
    QCOMPARE(area.rowRect(1).top(), area.rowRect(0).bottom());
    QVERIFY(area.hasExtraBand(3));

    // Without a deck folder there are no bands at all.
    content.deckFolder.reset();
    // Row 13 is still live and kept its band a moment ago, so its absence below is due to the
    // missing folder and not to a change of state.
    area.setContent(content);
    QCOMPARE(area.leadingBandHeight(), 0.0);
    QVERIFY(!area.hasExtraBand(3));
}

void TestCDDRows::rowAtPoint()
{
    QTemporaryDir deck;
    ShowViewPictureCache pictures;
    CDDRowArea area(pictures);
    area.resize(900, 600);
    CDDRowArea::Content content = smallContent();
    content.deckFolder = deck.path();
    content.extraSlides = {{-1, {1}}};
    area.setContent(content);
    QCOMPARE(area.itemIndexAt(QPoint(100, 2)), std::nullopt); // the leading band
    // Converting the top to int drops less than one point, so adding 3 puts the point more than 2
    // points inside row 2, clear of the edge it shares with row 1.
    QCOMPARE(area.itemIndexAt(QPoint(100, int(area.rowRect(2).top()) + 3)), 2);
}

// QTEST_MAIN creates the application object that the widgets need before it runs the slots.
// Q_OBJECT stands in a .cpp file here, so the generated .moc has to be included below the class.
QTEST_MAIN(TestCDDRows)
#include "tst_CDDRows.moc"
