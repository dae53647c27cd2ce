/*
 * Checks how FlowLayout breaks children into lines, using Box widgets whose sizes are known
 * exactly. arrange runs the calculation alone from a table of widths; placesChildren then checks
 * that the size functions and setGeometry agree with it. Both gaps are 5 throughout, so each
 * position can be worked out by hand.
 */
#include "showview/ui/FlowLayout.h"

#include <QLabel>
#include <QWidget>
#include <QtTest>

namespace {

// A child with a fixed ideal size that, like a wrapping text, grows taller when narrowed.
class Box : public QWidget
{
public:
    Box(QSize ideal, QWidget *parent) : QWidget(parent), m_ideal(ideal)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    QSize sizeHint() const override { return m_ideal; }
    bool hasHeightForWidth() const override { return true; }
    // Below the ideal width the height grows by whole lines, rounded up: 100 by 20 at width 40
    // gives (100 + 39) / 40 = 3 lines, so 60. A width of 0 or less returns the ideal height and
    // avoids dividing by zero.
    int heightForWidth(int width) const override
    {
        if (width >= m_ideal.width() || width <= 0)
            return m_ideal.height();
        return m_ideal.height() * ((m_ideal.width() + width - 1) / width);
    }

private:
    QSize m_ideal;
};

} // namespace

using Sizes = QList<QSize>;
using Points = QList<QPoint>;

class TestFlowLayout : public QObject
{
    Q_OBJECT
private slots:
    void arrange_data();
    void arrange();
    void placesChildren();
};

void TestFlowLayout::arrange_data()
{
    QTest::addColumn<Sizes>("children");
    QTest::addColumn<int>("width");
    QTest::addColumn<Points>("positions");
    QTest::addColumn<QSize>("size");

    const Sizes three = {{40, 20}, {40, 20}, {40, 30}};
    QTest::newRow("no children") << Sizes {} << 100 << Points {} << QSize(0, 0);
    // Two children take 40 + 5 + 40 = 85; a third would need 130. The height is 20 + 5 + 30 = 55.
    QTest::newRow("wraps the third")
        << three << 100 << Points {{0, 0}, {45, 0}, {0, 25}} << QSize(85, 55);
    QTest::newRow("ends exactly at the line's end")
        << three << 85 << Points {{0, 0}, {45, 0}, {0, 25}} << QSize(85, 55);
    // The second child would end at 85, one past the width, so each child gets its own line: 20 +
    // 5 + 20 + 5 + 30 = 80.
    QTest::newRow("one short of the end")
        << three << 84 << Points {{0, 0}, {0, 25}, {0, 50}} << QSize(40, 80);
    QTest::newRow("unlimited width")
        << three << -1 << Points {{0, 0}, {45, 0}, {90, 0}} << QSize(130, 30);
    // The reported width is held to the 0 given, although the children are 40 wide.
    QTest::newRow("width 0: a line each")
        << three << 0 << Points {{0, 0}, {0, 25}, {0, 50}} << QSize(0, 80);
    // Measured at the line's width: 100 wide at 20 high wraps to three lines at 40.
    QTest::newRow("too wide: measured at the line width")
        << Sizes {{20, 10}, {100, 20}, {20, 10}} << 40 << Points {{0, 0}, {0, 15}, {0, 80}}
        << QSize(40, 90);
}

void TestFlowLayout::arrange()
{
    QFETCH(Sizes, children);
    QFETCH(int, width);
    QFETCH(Points, positions);
    QFETCH(QSize, size);

    QWidget container;
    auto *layout = new FlowLayout(&container, 5, 5);
    for (const QSize &child : children)
        layout->addWidget(new Box(child, &container));

    // arrange only returns positions and a size, so the container need not be shown.
    const FlowLayout::Arrangement arrangement = layout->arrange(width);
    QCOMPARE(arrangement.positions, positions);
    QCOMPARE(arrangement.size, size);
}

void TestFlowLayout::placesChildren()
{
    QWidget container;
    auto *layout = new FlowLayout(&container, 5, 5);
    QList<Box *> boxes;
    for (const QSize size : {QSize(40, 20), QSize(40, 20), QSize(40, 30)}) {
        boxes.append(new Box(size, &container));
        layout->addWidget(boxes.last());
    }
    QVERIFY(layout->hasHeightForWidth());
    QCOMPARE(layout->heightForWidth(100), 55);
    // The size hint is the arrangement on one unlimited line: 3 × 40 + 2 × 5 = 130.
    QCOMPARE(layout->sizeHint(), QSize(130, 30));

    // Positions are offset by the rectangle's corner: the second box lands at 10 + 45 = 55, the
    // third at 20 + 25 = 45 down.
    layout->setGeometry(QRect(10, 20, 100, 200));
    QCOMPARE(boxes.at(0)->geometry(), QRect(10, 20, 40, 20));
    QCOMPARE(boxes.at(1)->geometry(), QRect(55, 20, 40, 20));
    QCOMPARE(boxes.at(2)->geometry(), QRect(10, 45, 40, 30));

    // A hidden child takes no place.
    boxes.at(1)->hide();
    // The third box moves up to x 45, so neither the hidden box nor a gap for it is counted.
    layout->setGeometry(QRect(0, 0, 100, 200));
    QCOMPARE(boxes.at(2)->geometry().topLeft(), QPoint(45, 0));
}

QTEST_MAIN(TestFlowLayout)
#include "tst_FlowLayout.moc"
