/*
 * Checks a picture cache that reads image files by path and keeps full pictures and thumbnails in
 * two separate stores. The tests write small files into a temporary folder shared by the whole
 * class, ask the cache for them, and look at size, colour and the number of entries kept. They
 * cover what is not kept, namely failed reads and pictures above the byte limit, and that a
 * replaced file shows after clear(). The last test checks which names may be joined to a cache
 * folder.
 */
#include "showview/ui/ShowViewPictureCache.h"

#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

class TestShowViewPictureCache : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The file type follows from the suffix in the name. An existing file of the same name is
    // overwritten, which the test for replaced files depends on.
    QString writePicture(const QString &name, QSize size, QColor color)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString path = m_dir.filePath(name);
        QImageWriter writer(path);
        // QVERIFY returns without a value and so cannot be used in a method that returns a path; a
        // failed write ends the whole run instead.
        if (!writer.write(image))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private Q_SLOTS:
    void fullAndThumbnailAreApart()
    {
        ShowViewPictureCache cache;
        const QString path = writePicture(QStringLiteral("big.png"), {1200, 600}, Qt::red);
        const QImage full = cache.fullPicture(path);
        const QImage thumb = cache.thumbnailPicture(path);
        QCOMPARE(full.size(), QSize(1200, 600));
        // The longer side is brought down to 560 and the other follows: 600 x 560 / 1200 = 280.
        QCOMPARE(thumb.size(), QSize(560, 280));
        // One file, asked for in both sizes, makes one entry in each store.
        QCOMPARE(cache.fullCount(), 1);
        QCOMPARE(cache.thumbnailCount(), 1);

        // A small picture is never enlarged.
        const QString small = writePicture(QStringLiteral("small.png"), {200, 100}, Qt::blue);
        QCOMPARE(cache.thumbnailPicture(small).size(), QSize(200, 100));
    }

    void missingOrUnreadableIsNeverCached()
    {
        ShowViewPictureCache cache;
        const QString missing = m_dir.filePath(QStringLiteral("missing.png"));
        const QString broken = m_dir.filePath(QStringLiteral("broken.jpg"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();
        // The second round would show a failed read being answered from the cache. Both counts
        // must still be 0 afterwards.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(cache.fullPicture(missing).isNull());
            QVERIFY(cache.thumbnailPicture(missing).isNull());
            QVERIFY(cache.fullPicture(broken).isNull());
            QVERIFY(cache.thumbnailPicture(broken).isNull());
            QVERIFY(cache.fullPicture(QString()).isNull());
        }
        QCOMPARE(cache.fullCount(), 0);
        QCOMPARE(cache.thumbnailCount(), 0);

        // Once the file is there it is read.
        writePicture(QStringLiteral("missing.png"), {10, 10}, Qt::green);
        QCOMPARE(cache.fullPicture(missing).size(), QSize(10, 10));
    }

    void replacedFileShowsAfterClear()
    {
        ShowViewPictureCache cache;
        const QString path = writePicture(QStringLiteral("slide.png"), {40, 20}, Qt::red);
        QCOMPARE(cache.fullPicture(path).pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(cache.thumbnailPicture(path).pixelColor(0, 0), QColor(Qt::red));
        writePicture(QStringLiteral("slide.png"), {40, 20}, Qt::blue);
        // The file is blue by now, but the entry is found by its path and the change on disk is
        // not noticed. Code that replaces a picture has to call clear().
        QCOMPARE(cache.fullPicture(path).pixelColor(0, 0), QColor(Qt::red));
        cache.clear();
        QCOMPARE(cache.fullCount(), 0);
        QCOMPARE(cache.thumbnailCount(), 0);
        QCOMPARE(cache.fullPicture(path).pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(cache.thumbnailPicture(path).pixelColor(0, 0), QColor(Qt::blue));
    }

    void orientationIsApplied()
    {
        // A JPEG whose EXIF orientation says "turn 90 degrees clockwise" (value 6): an APP1
        // segment with one IFD entry, put right after the start-of-image marker.
        const QString plain = writePicture(QStringLiteral("plain.jpg"), {800, 400}, Qt::gray);
        QFile in(plain);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray jpeg = in.readAll();
        const QByteArray tiff = QByteArray::fromHex("4d4d002a00000008" // big-endian header
                                                    "0001" // one entry
                                                    "011200030000000100060000" // orientation 6
                                                    "00000000"); // no next IFD
        QByteArray app1 = QByteArray("Exif", 4) + QByteArray(2, '\0') + tiff;
        // The segment's length counts its own two bytes but not the marker: 6 bytes of identifier
        // plus 26 of data plus 2 make 34.
        const int length = app1.size() + 2;
        // Prepending builds the front backwards: low length byte, high length byte, then the
        // marker. The file therefore has the marker first and the length with its high byte first.
        app1.prepend(char(length & 0xff)).prepend(char(length >> 8)).prepend("\xff\xe1", 2);
        // The start-of-image marker takes up two bytes, so the segment goes in at offset 2.
        jpeg.insert(2, app1);
        const QString path = m_dir.filePath(QStringLiteral("turned.jpg"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(jpeg);
        out.close();

        QImageReader raw(path);
        raw.setAutoTransform(false);
        // The stored pixels are still 800 x 400. The turn exists just in the metadata, so the
        // swapped sides below have to come from the cache applying it.
        QCOMPARE(raw.size(), QSize(800, 400));
        ShowViewPictureCache cache;
        QCOMPARE(cache.fullPicture(path).size(), QSize(400, 800));
        // The limit of 560 applies to the longer side after the turn, which is now the height.
        QCOMPARE(cache.thumbnailPicture(path).size(), QSize(280, 560));
    }

    void boundedByBytes()
    {
        // Room for about two pictures of 100 x 100 x 4 bytes.
        ShowViewPictureCache cache(90 * 1024, 90 * 1024);
        for (int i = 0; i < 5; ++i) {
            const QString path
                = writePicture(QStringLiteral("p%1.png").arg(i), {100, 100}, Qt::yellow);
            QVERIFY(!cache.fullPicture(path).isNull());
        }
        QVERIFY(cache.fullCount() <= 2);
        // Larger than the whole cache: served, not kept.
        const QString huge = writePicture(QStringLiteral("huge.png"), {400, 400}, Qt::cyan);
        // Emptied first, so that the count below speaks of the large picture alone. It needs 400 x
        // 400 x 4 = 640000 bytes, far above the limit.
        cache.clear();
        QCOMPARE(cache.fullPicture(huge).size(), QSize(400, 400));
        QCOMPARE(cache.fullCount(), 0);
    }

    void pictureFileStaysInItsFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << QStringLiteral("row-12.png") << true;
        // Dots and spaces inside a name are fine; just the names "." and ".." as a whole are
        // refused.
        QTest::newRow("spaces and dots") << QStringLiteral("Slide 3 .v2.jpg") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("dot") << QStringLiteral(".") << false;
        QTest::newRow("dot dot") << QStringLiteral("..") << false;
        QTest::newRow("parent") << QStringLiteral("../other/p.png") << false;
        QTest::newRow("absolute") << QStringLiteral("/etc/passwd") << false;
        QTest::newRow("sub folder") << QStringLiteral("a/p.png") << false;
        // A backslash is refused on every platform, also where it would be an ordinary character
        // in a file name.
        QTest::newRow("backslash") << QStringLiteral("..\\p.png") << false;
    }

    void pictureFileStaysInItsFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        // The path is put together from folder and name; the accepted rows pass although the test
        // creates no such file.
        const std::optional<QString> file
            = ShowViewPictureCache::pictureFile(QStringLiteral("/cache/STACK"), name);
        QCOMPARE(file.has_value(), accepted);
        if (accepted)
            QCOMPARE(*file, QStringLiteral("/cache/STACK/") + name);
        // Without a folder even a good name gives nothing, as the result would otherwise point
        // outside the cache.
        QVERIFY(!ShowViewPictureCache::pictureFile(QString(), QStringLiteral("p.png")));
    }
};

// Images can be read and written without a window system, so a core application is enough here.
QTEST_GUILESS_MAIN(TestShowViewPictureCache)
#include "tst_ShowViewPictureCache.moc"
