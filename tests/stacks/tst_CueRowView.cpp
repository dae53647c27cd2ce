/*
 * Checks a single cue row without a table: its timer column width, state chip, cell geometry, text
 * colours, spoken label, painting and context menu. Most slots build a cue or a small stack, turn
 * it into a CueRowGeometry and hand both to a CueRowView, with a Look that says which rows are
 * live, next or selected. Results are read straight from the row's methods; painting goes into an
 * image whose pixels are sampled, and the menu is triggered action by action. Column -1 stands for
 * the timer cell throughout.
 */
#include "StackFixtures.h"
#include "stacks/CueRowView.h"
#include "stacks/CueStateChip.h"
#include "stacks/UserEditMarks.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QtTest>
#include <cmath>

// Lets std::optional<int> travel through a test data column and QFETCH. The macro has to stand at
// global scope, before the type is first used there.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {
// The rule, measured here independently: bold timer texts and "0:00", semibold "TIMER" with
// kern 0.8 at max(size - 3, 10).
double expectedTimerWidth(const QStringList &texts, double fontSize)
{
    QFont bold = QApplication::font();
    bold.setPixelSize(qRound(fontSize));
    bold.setBold(true);
    QFont header = QApplication::font();
    // The header is three points smaller than the cells but not below 10: size 14 gives 11, while
    // size 12 would give 9 and gets 10.
    header.setPixelSize(qRound(std::max(fontSize - 3, 10.0)));
    header.setWeight(QFont::DemiBold);
    header.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    // Starting from "0:00" keeps a minimum width when there are no timers or only empty ones.
    qreal w = QFontMetricsF(bold).horizontalAdvance(QStringLiteral("0:00"));
    for (const QString &t : texts)
        w = std::max(w, QFontMetricsF(bold).horizontalAdvance(t));
    w = std::max(w, QFontMetricsF(header).horizontalAdvance(QStringLiteral("TIMER")));
    return std::ceil(w) + 14;
}

// Builds the geometry from the stack's own column widths and measures the timer column at the same
// font size of 14 that the row uses. The two sizes have to stay equal or the timer cell would not
// fit its text.
CueRowGeometry geometryFor(const CueStack &stack, double rowWidth = 700)
{
    CueRowGeometry g;
    g.fontSize = 14;
    for (const Column &c : stack.columns)
        g.cellWidths << c.width;
    g.timerWidth = timerColumnWidth(stack.cues, 14);
    g.rowWidth = rowWidth;
    return g;
}
} // namespace

class TestCueRowView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void timerWidth_data();
    void timerWidth();
    void chipTexts();
    void cellsNeverPassTheColumns();
    void textColours_data();
    void textColours();
    void accessibilityLabels_data();
    void accessibilityLabels();
    void paintsStateBarsAndTints_data();
    void paintsStateBarsAndTints();
    void contextMenuItemsInOrder_data();
    void contextMenuItemsInOrder();
};

void TestCueRowView::timerWidth_data()
{
    QTest::addColumn<QStringList>("timers");
    QTest::addColumn<double>("fontSize");
    QTest::newRow("all empty at 14") << QStringList {"", ""} << 14.0;
    QTest::newRow("header font floor at 12") << QStringList {} << 12.0;
    QTest::newRow("long timer wins") << QStringList {"", "12:30:00", "1:00"} << 14.0;
    QTest::newRow("large font") << QStringList {"1:00"} << 30.0;
}

void TestCueRowView::timerWidth()
{
    QFETCH(QStringList, timers);
    QFETCH(double, fontSize);
    QList<Cue> cues;
    for (const QString &t : timers) {
        Cue c;
        c.timerValue = t;
        cues << c;
    }
    // Both overloads, the one that takes cues and the one that takes bare texts, have to agree
    // with the same independent measure.
    QCOMPARE(timerColumnWidth(cues, fontSize), expectedTimerWidth(timers, fontSize));
    QCOMPARE(timerColumnWidth(QList<QString>(timers), fontSize),
             expectedTimerWidth(timers, fontSize));
}

void TestCueRowView::chipTexts()
{
    QCOMPARE(CueStateChip(CueRowState::live).text(), QStringLiteral("LIVE"));
    QCOMPARE(CueStateChip(CueRowState::next).text(), QStringLiteral("NEXT"));
    QCOMPARE(CueStateChip(CueRowState::cut).text(), QStringLiteral("CUT"));
    QCOMPARE(CueStateChip(CueRowState::none).text(), QString());
}

void TestCueRowView::cellsNeverPassTheColumns()
{
    // The cue holds three values for two columns. The stray third one must get no cell, no
    // rectangle and no place in the tab order.
    CueStack stack = makeStack({"#", "Description"}, {{"1", "Intro", "stray"}});
    const CueRowGeometry g = geometryFor(stack);
    const CueRowView row(stack.cues.first(), 0, g);
    QCOMPARE(row.valueCellCount(), 2);
    // Tab goes through the value columns from left to right and ends on the timer cell.
    QCOMPARE(row.tabOrder(), (QList<int> {0, 1, -1}));
    const QRectF rect(0, 0, 700, 35);
    QVERIFY(row.cellRect(rect, 2).isNull());
    // Value cells follow the chip, the timer cell sits at the trailing edge.
    QVERIFY(row.cellRect(rect, 0).left() > 40);
    QCOMPARE(row.cellRect(rect, -1).right(), rect.right() - 8);
    // cellRect and cellAt have to be inverses: the centre of cell 1 leads back to column 1, while
    // x = 2 lies before the first cell and gives no column.
    QCOMPARE(row.cellAt(rect, row.cellRect(rect, 1).center()), std::optional<int>(1));
    QCOMPARE(row.cellAt(rect, QPointF(2, 10)), std::optional<int>());
    // An index past the cue's values gives an empty text, so a cue shorter than the column list
    // can still be drawn.
    QCOMPARE(CueRowView::cellText(stack.cues.first(), 5), QString());
}

void TestCueRowView::textColours_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<std::optional<int>>("selected");
    QTest::addColumn<QColor>("highlight");
    QTest::addColumn<QColor>("expected");
    const QColor red(255, 0, 0);
    // Row 0 is live and a highlight is set, yet the timer cell takes neither colour.
    QTest::newRow("timer cell uses the label colour")
        << -1 << std::optional<int>(0) << red << CueRowView::labelColor();
    // The live row's near-white comes before the highlight colour; the next row shows the
    // highlight once the row is no longer selected.
    QTest::newRow("live row near-white")
        << 0 << std::optional<int>(0) << red << QColor::fromRgbF(0.97f, 0.97f, 0.97f, 1.0f);
    QTest::newRow("highlight colour") << 0 << std::optional<int>() << red << red;
    QTest::newRow("no colour falls back")
        << 0 << std::optional<int>() << QColor() << CueRowView::labelColor();
}

void TestCueRowView::textColours()
{
    QFETCH(int, column);
    QFETCH(std::optional<int>, selected);
    QFETCH(QColor, highlight);
    QFETCH(QColor, expected);
    const CueStack stack = makeStack({"#"}, {{"1"}});
    const CueRowGeometry g = geometryFor(stack);
    CueRowView::Look look;
    look.selectedIndex = selected;
    look.highlightColor = highlight;
    QCOMPARE(CueRowView(stack.cues.first(), 0, g).cellTextColor(column, look), expected);
}

void TestCueRowView::accessibilityLabels_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("struck");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("expected");
    // The fixture makes index 0 live and index 1 next, so the row index alone picks the first two
    // labels. Index 3 is neither and owes its label to the strike, and index 4 is plain.
    QTest::newRow("live") << 0 << false << QStringList {"7"} << "Live, cue 7";
    QTest::newRow("up next") << 1 << false << QStringList {"8"} << "Up next, cue 8";
    QTest::newRow("cut") << 3 << true << QStringList {"9"} << "Cut, cue 9";
    QTest::newRow("plain") << 4 << false << QStringList {"10"} << "Cue 10";
    // Without a first value the number is left empty, and the trailing space stays.
    QTest::newRow("no values") << 4 << false << QStringList {} << "Cue ";
}

void TestCueRowView::accessibilityLabels()
{
    QFETCH(int, index);
    QFETCH(bool, struck);
    QFETCH(QStringList, values);
    QFETCH(QString, expected);
    Cue cue;
    cue.values = values;
    cue.isStruckThrough = struck;
    const CueRowGeometry g;
    CueRowView::Look look;
    look.selectedIndex = 0;
    look.upNextIndex = 1;
    QCOMPARE(CueRowView(cue, index, g).accessibilityLabel(look), expected);
}

void TestCueRowView::paintsStateBarsAndTints_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<int>>("multi");
    QTest::addColumn<QColor>("edgeColour"); // the 4-point bar at the leading edge
    QTest::addColumn<bool>("blueTint");
    QTest::newRow("live: green bar") << 0 << QList<int> {} << liveRowColor() << false;
    QTest::newRow("up next: yellow bar") << 1 << QList<int> {} << upNextRowColor() << false;
    // The blue tint of a multi-selection lies over the row while the bar at the edge keeps the
    // live colour.
    QTest::newRow("live in a multi-selection: blue tint and bar")
        << 0 << QList<int> {0, 2} << liveRowColor() << true;
    // A set with a single index does not count as a multi-selection, so the edge pixel shows the
    // plain table background.
    QTest::newRow("single selected index: no tint")
        << 2 << QList<int> {2} << QColor(40, 40, 40) << false;
}

void TestCueRowView::paintsStateBarsAndTints()
{
    QFETCH(int, index);
    QFETCH(QList<int>, multi);
    QFETCH(QColor, edgeColour);
    QFETCH(bool, blueTint);
    const CueStack stack = makeStack({"#", "Description"}, {{"1", "A"}});
    const CueRowGeometry g = geometryFor(stack, 400);
    CueRowView::Look look;
    look.selectedIndex = 0;
    look.upNextIndex = 1;
    look.selectedIndices = QSet<int>(multi.cbegin(), multi.cend());
    look.tableBackgroundColor = QColor(40, 40, 40);
    QImage image(400, 35, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    {
        // The inner scope ends the painter before the image is read, since pixels should not be
        // read while a painter is still active on the image.
        QPainter painter(&image);
        CueRowView(stack.cues.first(), index, g)
            .paint(painter, QRectF(0, 0, 400, 35), look, Qt::blue);
    }
    // x = 2 lies inside the 4-point bar and y = 17 is half of the row height of 35.
    QCOMPARE(image.pixelColor(2, 17).rgb(), edgeColour.rgb());
    // A point far from the bar shows the row's tint. It is compared by channel, not by exact
    // colour, because the tint is blended with what lies below: blue must lead green by more than
    // 20, or by no more than 5 without a tint.
    const QColor middle = image.pixelColor(300, 30);
    if (blueTint)
        QVERIFY2(middle.blue() > middle.green() + 20, qPrintable(middle.name()));
    else
        QVERIFY2(middle.blue() <= middle.green() + 5, qPrintable(middle.name()));
}

void TestCueRowView::contextMenuItemsInOrder_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("expectedCall");
    QTest::newRow("above") << "Add Cue Above"
                           << "above 3";
    QTest::newRow("below") << "Add Cue Below"
                           << "below 3";
    QTest::newRow("up") << "Move Up"
                        << "move 3 -1";
    QTest::newRow("down") << "Move Down"
                          << "move 3 1";
    QTest::newRow("delete") << "Delete Cue"
                            << "delete 3";
    QTest::newRow("copy") << "Copy Cue"
                          << "copy 3";
    QTest::newRow("paste") << "Paste Cue"
                           << "paste 3";
    QTest::newRow("strike") << "Strike Through"
                            << "strike 3";
}

void TestCueRowView::contextMenuItemsInOrder()
{
    QFETCH(QString, item);
    QFETCH(QString, expectedCall);
    QStringList calls;
    // Makes a callback that notes its name and the row it was given, such as "above 3". The name
    // is copied into the callback because the argument is gone by the time the menu runs it.
    auto record = [&](const QString &what) {
        return [&calls, what](int i) {
            calls << what + QLatin1Char(' ') + QString::number(i);
        };
    };
    CueRowView::MenuActions actions;
    actions.onAddCueAbove = record(QStringLiteral("above"));
    actions.onAddCueBelow = record(QStringLiteral("below"));
    actions.onMoveBy = [&](int i, int step) {
        calls << QStringLiteral("move %1 %2").arg(i).arg(step);
    };
    actions.onDelete = record(QStringLiteral("delete"));
    actions.onCopy = record(QStringLiteral("copy"));
    actions.onPaste = record(QStringLiteral("paste"));
    actions.onToggleStrikeThrough = record(QStringLiteral("strike"));
    const Cue cue;
    const CueRowGeometry g;
    // The menu has no parent here, so the unique_ptr has to delete it. The cue and the geometry
    // are named variables that outlive the menu.
    std::unique_ptr<QMenu> menu(CueRowView(cue, 3, g).contextMenu(nullptr, actions));

    QStringList shown;
    for (QAction *action : menu->actions()) {
        // Separators are written as "-", so the comparison fixes the grouping as well as the order
        // of the items.
        shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QVERIFY(action->isEnabled() && action->isVisible());
    }
    QCOMPARE(shown,
             (QStringList {"Add Cue Above", "Add Cue Below", "-", "Move Up", "Move Down", "-",
                           "Delete Cue", "Copy Cue", "Paste Cue", "Strike Through"}));
    for (QAction *action : menu->actions()) {
        if (action->text() == item)
            action->trigger();
    }
    // Comparing the whole list also proves that the item ran one callback only, and with the row's
    // index 3.
    QCOMPARE(calls, QStringList {expectedCall});
}

QTEST_MAIN(TestCueRowView)
#include "tst_CueRowView.moc"
