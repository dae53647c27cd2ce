#include "platform/SymbolIcon.h"

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QtTest>

// Every symbol the windows ask for must draw something, also headless where no desktop theme
// is set: the themed ones from the fallback theme, the rest painted.
class tst_SymbolIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SymbolIcon::installFallbackTheme(); }

    void drawsKnownSymbols_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("themed");
        QTest::newRow("gearshape") << "gearshape" << true;
        QTest::newRow("magnifyingglass") << "magnifyingglass" << true;
        QTest::newRow("exclamationmark.triangle.fill") << "exclamationmark.triangle.fill" << true;
        QTest::newRow("plus.circle.fill") << "plus.circle.fill" << true;
        QTest::newRow("tablecells") << "tablecells" << true;
        QTest::newRow("music.note") << "music.note" << true;
        // The settings window's tabs.
        QTest::newRow("paintpalette") << "paintpalette" << true;
        QTest::newRow("clock") << "clock" << true;
        QTest::newRow("highlighter") << "highlighter" << true;
        QTest::newRow("keyboard") << "keyboard" << true;
        // The Show View's note and header symbols.
        for (const char *symbol : {"film", "video", "photo", "laptopcomputer", "tv", "mic",
                                   "lightbulb", "timer", "doc.text", "exclamationmark.triangle"})
            QTest::newRow(symbol) << QString::fromLatin1(symbol) << true;
        QTest::newRow("sidebar.left painted") << "sidebar.left" << false;
        QTest::newRow("checkmark painted") << "checkmark" << false;
        QTest::newRow("chevron.down painted") << "chevron.down" << false;
        QTest::newRow("arrow.up.arrow.down.circle.fill painted")
            << "arrow.up.arrow.down.circle.fill" << false;
    }

    void drawsKnownSymbols()
    {
        QFETCH(QString, symbol);
        QFETCH(bool, themed);
        QVERIFY(SymbolIcon::isKnown(symbol));
        QCOMPARE(!SymbolIcon::themeIconName(symbol).isEmpty(), themed);
        if (themed) {
            // The fallback theme must really have it, or the icon would silently be blank.
            QVERIFY2(QIcon::hasThemeIcon(SymbolIcon::themeIconName(symbol)),
                     qPrintable(SymbolIcon::themeIconName(symbol)));
        }
        const QIcon icon = SymbolIcon::icon(symbol);
        QVERIFY(!icon.isNull());
        const QImage image = icon.pixmap(QSize(24, 24)).toImage();
        QVERIFY(!image.isNull());
        bool anyInk = false;
        for (int y = 0; y < image.height() && !anyInk; ++y) {
            for (int x = 0; x < image.width() && !anyInk; ++x)
                anyInk = qAlpha(image.pixel(x, y)) > 0;
        }
        QVERIFY2(anyInk, "the icon draws nothing");
    }

    // Symbols whose nearest theme icon reads as something else are painted: in the one colour
    // of the text, across the square, as the symbol's own outline.
    void paintsSymbolsTheThemeDrawsPoorly_data()
    {
        QTest::addColumn<QString>("symbol");
        for (const char *symbol :
             {"ear", "rectangle.stack", "checkmark.icloud", "rectangle.on.rectangle"})
            QTest::newRow(symbol) << QString::fromLatin1(symbol);
    }

    void paintsSymbolsTheThemeDrawsPoorly()
    {
        QFETCH(QString, symbol);
        QVERIFY(SymbolIcon::isKnown(symbol));
        QCOMPARE(SymbolIcon::themeIconName(symbol), QString());
        const QImage image = SymbolIcon::icon(symbol)
                                 .pixmap(QSize(32, 32))
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(32, 32));
        const QColor ink = QGuiApplication::palette().color(QPalette::WindowText);
        QRect inked;
        int covered = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() == 0)
                    continue;
                ++covered;
                inked |= QRect(x, y, 1, 1);
                if (pixel.alpha() > 96) {
                    const int distance = std::abs(pixel.red() - ink.red())
                        + std::abs(pixel.green() - ink.green())
                        + std::abs(pixel.blue() - ink.blue());
                    QVERIFY2(
                        distance < 24,
                        qPrintable(QStringLiteral("%1 at %2,%3").arg(pixel.name()).arg(x).arg(y)));
                }
            }
        }
        // Not a dot or a blob: the strokes reach across most of the square and leave most of it
        // empty.
        QVERIFY2(inked.width() >= 20 && inked.height() >= 20,
                 qPrintable(QStringLiteral("%1x%2").arg(inked.width()).arg(inked.height())));
        QVERIFY2(covered < 32 * 32 / 2, qPrintable(QString::number(covered)));
    }

    void unknownSymbolGivesNullIcon()
    {
        QVERIFY(!SymbolIcon::isKnown(QStringLiteral("no.such.symbol")));
        QVERIFY(SymbolIcon::icon(QStringLiteral("no.such.symbol")).isNull());
    }
};

QTEST_MAIN(tst_SymbolIcon)
#include "tst_SymbolIcon.moc"
