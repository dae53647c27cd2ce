/*
 * Checks how ShowColumns divides a width between the slide and the details, with a table of widths
 * and fractions that reaches each limit.
 */
#include "showview/ui/ShowColumns.h"

#include <QtTest>

class TestShowColumns : public QObject
{
    Q_OBJECT
private slots:
    void widths_data();
    void widths();
};

void TestShowColumns::widths_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("fraction");
    QTest::addColumn<double>("slide");
    QTest::addColumn<double>("details");

    // The columns share the width less 65: 500 leaves 435, and 0.36 of it is 156.6. The slide
    // gives way to keep 260 for the details, but not below 140.
    QTest::newRow("fraction of the usable width") << 500.0 << 0.36 << 156.6 << 278.4;
    QTest::newRow("raised to 140") << 400.0 << 0.36 << 140.0 << 195.0;
    QTest::newRow("text column keeps 260") << 1200.0 << 0.9 << 875.0 << 260.0;
    QTest::newRow("no usable width") << 60.0 << 0.36 << 140.0 << 0.0;
    QTest::newRow("negative usable width") << 10.0 << 0.36 << 140.0 << 0.0;
    QTest::newRow("usable 400 exactly") << 465.0 << 0.9 << 140.0 << 260.0;
    QTest::newRow("fraction 0") << 1200.0 << 0.0 << 140.0 << 995.0;
}

void TestShowColumns::widths()
{
    QFETCH(double, width);
    QFETCH(double, fraction);
    QFETCH(double, slide);
    QFETCH(double, details);

    const ShowColumns columns(width, fraction);
    // The tolerance allows for rounding, as 0.36 has no exact double.
    QVERIFY2(qAbs(columns.slide - slide) < 1e-9, qPrintable(QString::number(columns.slide)));
    QVERIFY2(qAbs(columns.details - details) < 1e-9, qPrintable(QString::number(columns.details)));
}

QTEST_GUILESS_MAIN(TestShowColumns)
#include "tst_ShowColumns.moc"
