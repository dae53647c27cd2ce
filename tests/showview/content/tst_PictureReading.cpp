/*
 * Feeds sound, damaged and oversized picture files to PictureReading and checks the size, the null
 * result or the verdict it gives back. The pictures are drawn in memory and encoded by Qt's own
 * writers, or patched from such bytes; tests that need a path put them in one temporary directory
 * shared by the whole run. For bad files the peak memory of the reads is measured as well as their
 * result. The raster check works on bytes alone and touches no file.
 */
#include "PeakMemory.h"
#include "showview/content/PictureReading.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

// Picture files from the client's packages decode within a bounded allocation, and a damaged or
// hostile one reads as a missing picture.
class TestPictureReading : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void readsPictures();
    void badPicturesAreMissing_data();
    void badPicturesAreMissing();
    void limitIsSetForEveryReader();
    void rasterPictures_data();
    void rasterPictures();

private:
    QString write(const QString &name, const QByteArray &bytes);
    QTemporaryDir m_dir;
};

namespace {

// Memory a bad picture may cost at most (the sanitizers' own bookkeeping included).
constexpr qint64 boundMB = 64;

QByteArray encoded(const QImage &image, const char *format)
{
    // A save that fails leaves this array empty, so a test then sees an empty picture file and not
    // an error.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, 128));
    return image;
}

// A real JPEG whose frame header claims other dimensions.
QByteArray jpegClaiming(int width, int height)
{
    // Only the size fields change, so the entropy-coded data still holds 16 x 16 pixels. For 60000
    // the two bytes become EA 60; 65535 is the largest value the 16-bit fields can carry. Without
    // an FF C0 marker the result is empty.
    QByteArray bytes = encoded(gradient(16, 16), "JPG");
    const qsizetype frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    if (frame < 0)
        return {};
    // Marker, length (2), precision (1), then height and width, big-endian.
    qToBigEndian<quint16>(quint16(height), bytes.data() + frame + 5);
    qToBigEndian<quint16>(quint16(width), bytes.data() + frame + 7);
    return bytes;
}

} // namespace

QString TestPictureReading::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    // QVERIFY returns without a value, which a function returning a QString cannot do, so a failed
    // write ends the process instead. The file is closed on return, before the caller reads it.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestPictureReading::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestPictureReading::readsPictures()
{
    const QString path = write("slide.png", encoded(gradient(1200, 600), "PNG"));
    QCOMPARE(PictureReading::fullPicture(path).size(), QSize(1200, 600));
    // The width is brought to 560 and the height follows: 600 * 560 / 1200 = 280. The 300 x 400
    // picture below keeps its size, so small pictures are not enlarged.
    QCOMPARE(PictureReading::thumbnailPicture(path).size(), QSize(560, 280));
    const QString small = write("small.jpg", encoded(gradient(300, 400), "JPG"));
    QCOMPARE(PictureReading::thumbnailPicture(small).size(), QSize(300, 400));
}

void TestPictureReading::badPicturesAreMissing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray png = encoded(gradient(400, 300), "PNG");
    QTest::newRow("truncated PNG") << "row-3.png" << png.left(png.size() / 2);
    // 33 bytes are the 8-byte signature plus the whole IHDR chunk (4 length, 4 type, 13 data, 4
    // checksum): the size is known but no pixel data follows.
    QTest::newRow("PNG header only") << "row-4.png" << png.left(33);
    // At 4 bytes a pixel this size would need 14.4 GB, far beyond boundMB, so a reader that
    // allocated before checking would fail on the memory bound.
    QTest::newRow("JPEG claiming 60000 x 60000") << "row-5.jpg" << jpegClaiming(60000, 60000);
    QTest::newRow("JPEG claiming 65535 x 65535") << "row-6.jpg" << jpegClaiming(65535, 65535);
    QTest::newRow("workbook XML in a picture member")
        << "row-7.png" << QByteArray(R"(<?xml version="1.0"?><worksheet><sheetData/></worksheet>)");
    QTest::newRow("empty file") << "row-8.png" << QByteArray();
    QTest::newRow("no file") << "" << QByteArray();
}

void TestPictureReading::badPicturesAreMissing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = name.isEmpty() ? m_dir.filePath("absent.png") : write(name, bytes);
    QImage full;
    QImage thumbnail;
    // Both reads fall within one measurement, so the bound holds for the two together.
    const qint64 rise = PeakMemory::riseMB([&] {
        full = PictureReading::fullPicture(path);
        thumbnail = PictureReading::thumbnailPicture(path);
    });
    QVERIFY(full.isNull());
    QVERIFY(thumbnail.isNull());
    QVERIFY2(rise < boundMB, qPrintable(QStringLiteral("peak rose by %1 MB").arg(rise)));
}

void TestPictureReading::limitIsSetForEveryReader()
{
    // The limit is static in QImageReader, and 0 switches it off. Even a read of an absent file
    // has to put it back, so it cannot depend on the file opening.
    QImageReader::setAllocationLimit(0);
    PictureReading::fullPicture(m_dir.filePath("absent.png"));
    QCOMPARE(QImageReader::allocationLimit(), PictureReading::allocationLimitMB);
    // 7680 x 4320 at 4 bytes a pixel is about 127 MB and must fit. A size with a zero side is
    // refused although it would need no memory.
    QVERIFY(PictureReading::fitsAllocationLimit(QSize(7680, 4320)));
    QVERIFY(!PictureReading::fitsAllocationLimit(QSize(60000, 60000)));
    QVERIFY(!PictureReading::fitsAllocationLimit(QSize(0, 100)));
}

void TestPictureReading::rasterPictures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("raster");
    const QByteArray png = encoded(gradient(40, 30), "PNG");
    QTest::newRow("PNG") << png << true;
    QTest::newRow("JPEG") << encoded(gradient(40, 30), "JPG") << true;
    // Qt's GIF plugin only reads, so encoded() cannot make this one.
    QTest::newRow("GIF") << QByteArray::fromHex(
        "47494638396101000100800000ff00000000002c00000000010001000002024401003b")
                         << true;
    QTest::newRow("BMP") << encoded(gradient(40, 30), "BMP") << true;
    // A format whose plugin is installed but that no client package uses for a picture: the list
    // decides, as it does for SVG where that plugin is installed.
    QTest::newRow("icon") << encoded(gradient(16, 16), "ICO") << false;
    QTest::newRow("SVG document") << QByteArray(
        R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" )"
        R"(width="8" height="6"/>)")
                                  << false;
    QTest::newRow("Word document part")
        << QByteArray(R"(<?xml version="1.0"?><w:document xmlns:w="x"><w:body/></w:document>)")
        << false;
    QTest::newRow("PNG signature without a header") << png.left(8) << false;
    QTest::newRow("text") << QByteArray("not a picture") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestPictureReading::rasterPictures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, raster);
    QCOMPARE(PictureReading::isRasterPicture(bytes), raster);
}

// A QCoreApplication is enough here, as QImage and QImageReader need no window system.
QTEST_GUILESS_MAIN(TestPictureReading)
#include "tst_PictureReading.moc"
