/*
 * Checks that three functions of WrappedText agree on the same text, font, width and line limit:
 * shownLines gives the rows, textHeight their height, and drawText paints them. One data-driven
 * test takes the rows from shownLines as its reference, compares the measured height with their
 * number, and then paints onto a transparent image to find where the ink ends.
 */
#include "platform/WrappedText.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

const QString sentence = QStringLiteral(
    "Main Keynote Session, Day Two, Hall A, with the Awards, the Closing Remarks and the Walk-out");

// The bottom row holding any ink, or -1 for none.
int lowestInk(const QImage &image)
{
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return y;
        }
    }
    return -1;
}

} // namespace

class TestWrappedText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The lines shown, the height measured and the ink painted agree: a row measured for two
    // lines never paints a third, nor loses the rest of its text unseen.
    void linesHeightAndPaintingAgree_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("widthInEms");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<bool>("cut");
        QTest::newRow("fits") << "Walk-in" << 20.0 << 2 << false;
        // A maxLines of 0 means no limit.
        QTest::newRow("wrapped without a limit") << sentence << 8.0 << 0 << false;
        QTest::newRow("cut at two lines") << sentence << 8.0 << 2 << true;
        QTest::newRow("one long word cut") << QString(60, QLatin1Char('m')) << 8.0 << 2 << true;
        QTest::newRow("typed lines within the limit") << "Act One\nScene Two" << 20.0 << 2 << false;
        // Three typed lines must fit two rows without a cut, so their breaks have to give way and
        // words share a row.
        QTest::newRow("typed lines past the limit")
            << "Act One\nScene Two\nThe Walk-out" << 20.0 << 2 << false;
    }

    void linesHeightAndPaintingAgree()
    {
        QFETCH(QString, text);
        QFETCH(double, widthInEms);
        QFETCH(int, maxLines);
        QFETCH(bool, cut);
        QFont font = QGuiApplication::font();
        font.setPixelSize(14);
        // Widths are multiples of the font's own M, so the cases scale with whatever font is
        // installed.
        const double width = QFontMetricsF(font).horizontalAdvance(QLatin1Char('M')) * widthInEms;

        const QStringList lines = WrappedText::shownLines(font, text, width, maxLines);
        QVERIFY(!lines.isEmpty());
        if (maxLines > 0)
            QVERIFY(lines.size() <= maxLines);
        const QChar ellipsis(0x2026);
        QCOMPARE(lines.last().endsWith(ellipsis), cut);
        for (const QString &line : lines)
            QVERIFY2(QFontMetricsF(font).horizontalAdvance(line) <= width + 0.5, qPrintable(line));
        if (!cut) {
            // Nothing lost: the lines hold every word.
            QCOMPARE(lines.join(QLatin1Char(' ')).simplified(), QString(text).simplified());
        }

        const double oneLine = WrappedText::textHeight(font, QStringLiteral("M"), width, 1);
        const double height = WrappedText::textHeight(font, text, width, maxLines);
        QCOMPARE(height, oneLine * lines.size());

        // Four spare lines below the measured height leave room for a surplus line to show up as
        // ink instead of falling off the image.
        QImage image(int(width) + 20, int(height + 4 * oneLine), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            WrappedText::drawText(painter, QRectF(0, 0, width, image.height()), font, Qt::black,
                                  text, maxLines);
        }
        const int ink = lowestInk(image);
        // The lowest ink must lie in the last measured line: with two lines of 20 pixels, height
        // is 40 and ink must be from 20 to 39.
        QVERIFY2(ink >= height - oneLine && ink < height, qPrintable(QString::number(ink)));
    }
};

QTEST_MAIN(TestWrappedText)
#include "tst_WrappedText.moc"
