/*
 * Checks that recursive removal deletes folders below the show view cache and refuses whatever
 * lies outside it, whether the path is spelled that way or gets there through a link. The tests
 * build real files and links on disk, call the removal, then look at what is left. Files placed
 * outside the cache act as witnesses: they must survive both a refusal and a successful removal.
 */
#include "platform/AppPaths.h"
#include "platform/CacheFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestCacheFolder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void removesAFolderInsideTheCache();
    void missingFolderCountsAsRemoved();
    void refusesPathsOutsideTheCache_data();
    void refusesPathsOutsideTheCache();
    void refusesALinkedFolderAndLeavesItsTarget();
    void refusesAPathThroughALinkLeadingOut();
    void removesLinksInsideWithoutFollowingThem();

private:
    QString m_cache;
};

namespace {

// Creates the parent folders first, as opening a file for writing does not. A failed check here
// marks the test as failed but returns only from this helper.
void writeFile(const QString &path, const QByteArray &bytes = "slide")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Qt Test calls this before each test function and each data row, so files left by an earlier row
// cannot make a later one pass.
void TestCacheFolder::init()
{
    m_cache = AppPaths::showViewDirectory();
    QDir(m_cache).removeRecursively();
    QVERIFY(QDir().mkpath(m_cache));
}

void TestCacheFolder::removesAFolderInsideTheCache()
{
    const QString folder = m_cache + QStringLiteral("/ABC-deck");
    writeFile(folder + QStringLiteral("/slide-001.jpg"));
    writeFile(folder + QStringLiteral("/nested/row-1.png"));
    QVERIFY(CacheFolder::contains(folder));
    QVERIFY(CacheFolder::removeRecursively(folder));
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(QFileInfo(m_cache).isDir());
}

void TestCacheFolder::missingFolderCountsAsRemoved()
{
    QVERIFY(CacheFolder::removeRecursively(m_cache + QStringLiteral("/nothing-here")));
    // Here the parents "a" and "a/b" are missing as well, which still counts as success.
    QVERIFY(CacheFolder::removeRecursively(m_cache + QStringLiteral("/a/b/c")));
}

void TestCacheFolder::refusesPathsOutsideTheCache_data()
{
    QTest::addColumn<QString>("relative"); // to the cache folder; "ABS:" for an absolute path
    QTest::newRow("the cache folder itself") << QString();
    QTest::newRow("the cache with a slash") << QStringLiteral("/");
    QTest::newRow("dot") << QStringLiteral("/.");
    QTest::newRow("parent") << QStringLiteral("/..");
    // The first ".." cancels "x" and the second leaves the cache, so this means a "Backups" folder
    // beside it.
    QTest::newRow("climbing out") << QStringLiteral("/x/../../Backups");
    // Appended without a slash, this names a sibling folder whose path begins with the whole cache
    // path. A plain comparison of the start of the text would let it through.
    QTest::newRow("a sibling with the same start") << QStringLiteral(" 2/ABC");
    // The marker is cut off, which leaves "Show View/ABC", a path with no root to place it under
    // the cache.
    QTest::newRow("relative") << QStringLiteral("REL:Show View/ABC");
    QTest::newRow("elsewhere") << QStringLiteral("ABS:/tmp");
}

void TestCacheFolder::refusesPathsOutsideTheCache()
{
    QFETCH(QString, relative);
    QString path;
    // Both markers are four characters long, hence the same cut in both branches.
    if (relative.startsWith(QStringLiteral("ABS:")))
        path = relative.mid(4);
    else if (relative.startsWith(QStringLiteral("REL:")))
        path = relative.mid(4);
    else
        path = m_cache + relative;
    // Something to lose if the refusal failed.
    writeFile(m_cache + QStringLiteral("/keep/file.json"));
    // This folder lies beside the cache, where init() does not clear it, so the test removes it
    // itself at the end.
    writeFile(m_cache + QStringLiteral(" 2/ABC/file.json"));
    const Status<CacheFolderError> removed = CacheFolder::removeRecursively(path);
    QVERIFY(!removed);
    QCOMPARE(removed.error().kind, CacheFolderError::Kind::outsideCacheFolder);
    QVERIFY(removed.error().description().contains(QStringLiteral("not inside")));
    QVERIFY(QFileInfo::exists(m_cache + QStringLiteral("/keep/file.json")));
    QVERIFY(QFileInfo::exists(m_cache + QStringLiteral(" 2/ABC/file.json")));
    QDir(m_cache + QStringLiteral(" 2")).removeRecursively();
}

void TestCacheFolder::refusesALinkedFolderAndLeavesItsTarget()
{
    QTemporaryDir outside;
    writeFile(outside.filePath(QStringLiteral("precious.txt")));
    const QString link = m_cache + QStringLiteral("/ABC-deck");
    // The first argument is the target and the second the link to create, so the link sits in the
    // cache and points out of it.
    QVERIFY(QFile::link(outside.path(), link));
    const Status<CacheFolderError> removed = CacheFolder::removeRecursively(link);
    QVERIFY(!removed);
    QVERIFY(QFileInfo::exists(outside.filePath(QStringLiteral("precious.txt"))));
}

void TestCacheFolder::refusesAPathThroughALinkLeadingOut()
{
    QTemporaryDir outside;
    writeFile(outside.filePath(QStringLiteral("script/precious.txt")));
    QVERIFY(QFile::link(outside.path(), m_cache + QStringLiteral("/ABC-scripts")));
    // By its spelling this path is inside the cache, but "ABC-scripts" is a link, so the folder is
    // really in the outside one. Comparing the text alone would accept it.
    const QString path = m_cache + QStringLiteral("/ABC-scripts/script");
    QVERIFY(!CacheFolder::contains(path));
    const Status<CacheFolderError> removed = CacheFolder::removeRecursively(path);
    QVERIFY(!removed);
    QCOMPARE(removed.error().kind, CacheFolderError::Kind::outsideCacheFolder);
    QVERIFY(QFileInfo::exists(outside.filePath(QStringLiteral("script/precious.txt"))));
}

void TestCacheFolder::removesLinksInsideWithoutFollowingThem()
{
    QTemporaryDir outside;
    writeFile(outside.filePath(QStringLiteral("precious.txt")));
    const QString folder = m_cache + QStringLiteral("/ABC-scripts/DEF");
    writeFile(folder + QStringLiteral("/row-1.png"));
    // Unlike the refused cases, the links lie below the folder being removed, not on the path to
    // it. One leads to a folder and one to a file; both must go while their targets stay.
    QVERIFY(QFile::link(outside.path(), folder + QStringLiteral("/elsewhere")));
    QVERIFY(QFile::link(outside.filePath(QStringLiteral("precious.txt")),
                        folder + QStringLiteral("/row-2.png")));
    QVERIFY(CacheFolder::removeRecursively(folder));
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(QFileInfo::exists(outside.filePath(QStringLiteral("precious.txt"))));
}

QTEST_GUILESS_MAIN(TestCacheFolder)
#include "tst_CacheFolder.moc"
