#include "platform/SymbolIcon.h"

#include <QGuiApplication>
#include <QImage>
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
        for (const char *symbol :
             {"film", "video", "photo", "laptopcomputer", "tv", "mic", "lightbulb", "timer",
              "checkmark.icloud", "rectangle.stack", "doc.text", "exclamationmark.triangle"})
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

    void unknownSymbolGivesNullIcon()
    {
        QVERIFY(!SymbolIcon::isKnown(QStringLiteral("no.such.symbol")));
        QVERIFY(SymbolIcon::icon(QStringLiteral("no.such.symbol")).isNull());
    }
};

QTEST_MAIN(tst_SymbolIcon)
#include "tst_SymbolIcon.moc"
