/*
 * Checks the round trip from a path to bookmark data and back, and the typed errors that come back
 * when the data is damaged or the file is gone. The tests that create a bookmark use a small real
 * file in a temporary folder, because creating one for a missing file is refused. The bad data
 * rows skip creation and hand raw bytes straight to resolving.
 */
#include "platform/Bookmark.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestBookmark : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void resolvesToTheSameFile();
    void refusesBadData_data();
    void refusesBadData();
    void fileGoneAfterwards();
};

namespace {
// Hands the path back so that a test can make the file and name it in one expression.
QString touch(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("{}");
    return path;
}
} // namespace

void TestBookmark::resolvesToTheSameFile()
{
    QTemporaryDir dir;
    const QString path = touch(dir.filePath(QStringLiteral("Gala Show.cuestack")));
    const auto data = Bookmark::create(path);
    QVERIFY(data);
    const auto resolved = Bookmark::resolve(data.value());
    QVERIFY(resolved);
    QCOMPARE(resolved->path, path);
    QVERIFY(!resolved->isStale);

    // A relative path is kept as the absolute one.
    const QString before = QDir::currentPath();
    // The current folder belongs to the whole process, so it is put back before the checks, which
    // leave the function on failure.
    QDir::setCurrent(dir.path());
    const auto relative = Bookmark::create(QStringLiteral("Gala Show.cuestack"));
    QDir::setCurrent(before);
    QVERIFY(relative);
    QCOMPARE(Bookmark::resolve(relative.value())->path, path);

    const auto missing = Bookmark::create(dir.filePath(QStringLiteral("none.cuestack")));
    QVERIFY(!missing);
    QCOMPARE(missing.error().kind, BookmarkError::Kind::notAFile);
}

void TestBookmark::refusesBadData_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("kind");
    QTest::newRow("empty") << QByteArray() << int(BookmarkError::Kind::malformedData);
    // The explicit length of 10 keeps the zero byte and the one after it; without it the text
    // would end after the 8 letters.
    QTest::newRow("foreign bytes")
        << QByteArray("bookmark\0\1", 10) << int(BookmarkError::Kind::malformedData);
    QTest::newRow("magic only") << QByteArray("BRVBMK\x01")
                                << int(BookmarkError::Kind::malformedData);
    // The seventh byte is 2 where the other rows have 1, and the path is absolute, so the version
    // alone decides the kind.
    QTest::newRow("newer version")
        << QByteArray("BRVBMK\x02/tmp/x.cuestack") << int(BookmarkError::Kind::unsupportedVersion);
    QTest::newRow("relative path")
        << QByteArray("BRVBMK\x01x.cuestack") << int(BookmarkError::Kind::malformedData);
}

void TestBookmark::refusesBadData()
{
    QFETCH(QByteArray, data);
    QFETCH(int, kind);
    const auto resolved = Bookmark::resolve(data);
    QVERIFY(!resolved);
    QCOMPARE(int(resolved.error().kind), kind);
    QVERIFY(!resolved.error().description().isEmpty());
}

void TestBookmark::fileGoneAfterwards()
{
    QTemporaryDir dir;
    const QString path = touch(dir.filePath(QStringLiteral("Gala.cuestack")));
    const auto data = Bookmark::create(path);
    // Removed only after the bookmark was made, so the data is well formed and the missing file is
    // the one reason left to fail.
    QVERIFY(QFile::remove(path));
    const auto resolved = Bookmark::resolve(data.value());
    QVERIFY(!resolved);
    QCOMPARE(resolved.error().kind, BookmarkError::Kind::fileMissing);
    QCOMPARE(resolved.error().description(),
             QStringLiteral("The bookmarked file no longer exists at ") + path);
}

QTEST_GUILESS_MAIN(TestBookmark)
#include "tst_Bookmark.moc"
