/*
 * Checks that writeDeckFolder puts a folder of slides and its lineup file into the cache as one
 * unit: either both are replaced or the old pair stays. A test builds a source folder with
 * slides(), hands it over with a matching lineup(), then looks at the cache through entries(),
 * readAll() and the paths DeckLineup gives. The failure tests first keep an "Old" deck, then make
 * a second call fail and look for the old one. The cache is emptied before each test, while the
 * work folder holding the sources lasts for the whole run.
 */
#include "ContentFiles.h"
#include "platform/AppPaths.h"
#include "showview/content/DeckFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

class TestDeckFolder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void keepsAFreshDeck();
    void replacesTheOldDeckWhole();
    void copiesWhenTheFolderCannotBeMoved();
    void missingSourceLeavesTheOldDeck();
    void failedLineupWritePutsEverythingBack();
    void leftoversOfAnEarlierKeepAreCleared();

private:
    QString m_cache;
    QTemporaryDir m_work;
    // Written in lower case, while the file names expected in keepsAFreshDeck are upper case and
    // have no braces.
    const QUuid m_stack = QUuid::fromString(QStringLiteral("a1b2c3d4-e5f6-4a1b-8c2d-3e4f5a6b7c8d"));
};

namespace {

// Writes plain text rather than real JPEG data, with the slide's number in it, so a test can tell
// both the deck and the slide: slides(f, 3, "new") puts "new2" into slide-002.jpg. It returns the
// folder so that the call can stand inside the arguments of writeDeckFolder.
QString slides(const QString &folder, int count, const QByteArray &tag)
{
    for (int n = 1; n <= count; ++n)
        writeFile(folder + QStringLiteral("/slide-%1.jpg").arg(n, 3, 10, QLatin1Char('0')),
                  tag + QByteArray::number(n));
    return folder;
}

DeckLineup lineup(const QString &name, qint64 count)
{
    DeckLineup made;
    made.deckName = name;
    // A fixed time makes two calls with the same arguments equal, which the comparison with
    // DeckLineup::load relies on.
    made.imported = QDateTime::fromMSecsSinceEpoch(1780000000000, QTimeZone::utc());
    made.slideCount = count;
    made.rows = {{QStringLiteral("intro#0"), 1}};
    return made;
}

// Hidden entries are listed too, so a leftover dot file would upset the counts. Sorting by name
// lets the result be compared with a literal list.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

} // namespace

void TestDeckFolder::init()
{
    m_cache = AppPaths::showViewDirectory();
    // Qt Test runs init before each test function. The exact entry counts below depend on starting
    // with nothing in the cache.
    QDir(m_cache).removeRecursively();
}

void TestDeckFolder::keepsAFreshDeck()
{
    const QString source = slides(m_work.filePath(QStringLiteral("fresh")), 3, "new");
    QVERIFY(writeDeckFolder(lineup(QStringLiteral("Show"), 3), source, m_stack, m_cache));
    const QString deck = m_cache + QStringLiteral("/A1B2C3D4-E5F6-4A1B-8C2D-3E4F5A6B7C8D-deck");
    QCOMPARE(DeckLineup::folderPath(m_stack, m_cache), deck);
    QCOMPARE(readAll(deck + QStringLiteral("/slide-002.jpg")), QByteArray("new2"));
    QVERIFY(!QFileInfo::exists(source)); // moved, not copied
    QCOMPARE(DeckLineup::load(m_stack, m_cache), lineup(QStringLiteral("Show"), 3));
    // The slide folder and the lineup file are the only two entries a finished call may leave.
    QCOMPARE(entries(m_cache),
             (QStringList {"A1B2C3D4-E5F6-4A1B-8C2D-3E4F5A6B7C8D-deck",
                           "A1B2C3D4-E5F6-4A1B-8C2D-3E4F5A6B7C8D-deck.json"}));
}

void TestDeckFolder::replacesTheOldDeckWhole()
{
    QVERIFY(writeDeckFolder(lineup(QStringLiteral("Old"), 3),
                            slides(m_work.filePath(QStringLiteral("old")), 3, "old"), m_stack,
                            m_cache));
    QVERIFY(writeDeckFolder(lineup(QStringLiteral("New"), 2),
                            slides(m_work.filePath(QStringLiteral("new")), 2, "new"), m_stack,
                            m_cache));
    const QString deck = DeckLineup::folderPath(m_stack, m_cache);
    // The old deck had three slides and the new one has two. If the folders were merged instead of
    // swapped, slide-003.jpg would still be here.
    QCOMPARE(entries(deck), (QStringList {"slide-001.jpg", "slide-002.jpg"}));
    QCOMPARE(readAll(deck + QStringLiteral("/slide-001.jpg")), QByteArray("new1"));
    QCOMPARE(DeckLineup::load(m_stack, m_cache)->deckName, QStringLiteral("New"));
    QCOMPARE(entries(m_cache).size(), 2); // no staging or old folder left
}

void TestDeckFolder::copiesWhenTheFolderCannotBeMoved()
{
    // A folder on another file system cannot be renamed into the cache.
    struct stat shm
    {
    }, cache {};
    // init has removed the cache folder, and stat needs it to exist to tell its device.
    QDir().mkpath(m_cache);
    // Equal device numbers mean a plain rename would work, so the copying path would not be
    // reached and the test would prove nothing.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(QFile::encodeName(m_cache).constData(), &cache) != 0
        || shm.st_dev == cache.st_dev)
        QSKIP("needs /dev/shm on a file system of its own");
    QTemporaryDir elsewhere(QStringLiteral("/dev/shm/brevant-deck-XXXXXX"));
    QVERIFY(elsewhere.isValid());
    const QString source = slides(elsewhere.filePath(QStringLiteral("export")), 2, "copy");
    // A file in a subfolder shows that the copy goes below the top level.
    writeFile(source + QStringLiteral("/thumbs/t1.jpg"), "thumb");
    QVERIFY(writeDeckFolder(lineup(QStringLiteral("Copied"), 2), source, m_stack, m_cache));
    const QString deck = DeckLineup::folderPath(m_stack, m_cache);
    QCOMPARE(entries(deck), (QStringList {"slide-001.jpg", "slide-002.jpg", "thumbs"}));
    QCOMPARE(readAll(deck + QStringLiteral("/thumbs/t1.jpg")), QByteArray("thumb"));
    // Unlike a move, a copy leaves the source folder complete.
    QCOMPARE(entries(source), (QStringList {"slide-001.jpg", "slide-002.jpg", "thumbs"}));
}

void TestDeckFolder::missingSourceLeavesTheOldDeck()
{
    QVERIFY(writeDeckFolder(lineup(QStringLiteral("Old"), 3),
                            slides(m_work.filePath(QStringLiteral("old")), 3, "old"), m_stack,
                            m_cache));
    // Kept as raw bytes, so that even a rewrite with equal content in another form would show.
    const QByteArray oldFile = readAll(DeckLineup::filePath(m_stack, m_cache));
    // The folder "gone" is not created anywhere in the work folder, so the call fails over the
    // slides and the lineup must stay untouched.
    const Status<DeckFolderError> kept
        = writeDeckFolder(lineup(QStringLiteral("New"), 2), m_work.filePath(QStringLiteral("gone")),
                          m_stack, m_cache);
    QVERIFY(!kept);
    QCOMPARE(kept.error().kind, DeckFolderError::Kind::copySlides);
    QVERIFY(kept.error().description().contains(QStringLiteral("\u201Cgone\u201D")));
    QCOMPARE(entries(DeckLineup::folderPath(m_stack, m_cache)).size(), 3);
    QCOMPARE(readAll(DeckLineup::filePath(m_stack, m_cache)), oldFile);
    QCOMPARE(entries(m_cache).size(), 2);
}

void TestDeckFolder::failedLineupWritePutsEverythingBack()
{
    QVERIFY(writeDeckFolder(lineup(QStringLiteral("Old"), 3),
                            slides(m_work.filePath(QStringLiteral("old")), 3, "old"), m_stack,
                            m_cache));
    // A folder where the deck file goes makes the atomic write fail.
    const QString deckFile = DeckLineup::filePath(m_stack, m_cache);
    QVERIFY(QFile::remove(deckFile));
    QVERIFY(QDir().mkdir(deckFile));
    // With a file inside, the blocking folder cannot be removed by a simple rmdir either.
    writeFile(deckFile + QStringLiteral("/in-the-way"), "x");

    const QString source = slides(m_work.filePath(QStringLiteral("new")), 2, "new");
    const Status<DeckFolderError> kept
        = writeDeckFolder(lineup(QStringLiteral("New"), 2), source, m_stack, m_cache);
    QVERIFY(!kept);
    QCOMPARE(kept.error().kind, DeckFolderError::Kind::writeLineup);
    // The old slides are back in place and the import's folder is where it was.
    const QString deck = DeckLineup::folderPath(m_stack, m_cache);
    QCOMPARE(readAll(deck + QStringLiteral("/slide-003.jpg")), QByteArray("old3"));
    QCOMPARE(entries(source), (QStringList {"slide-001.jpg", "slide-002.jpg"}));
    // The two entries are the restored slide folder and the blocking folder that stands under the
    // lineup file's name.
    QCOMPARE(entries(m_cache).size(), 2);
}

void TestDeckFolder::leftoversOfAnEarlierKeepAreCleared()
{
    const QString deck = DeckLineup::folderPath(m_stack, m_cache);
    // These are sibling folders of the deck with .new and .old added to its name. Were the stale
    // slide in them not cleared, it could end up in the new deck or as a third cache entry.
    slides(deck + QStringLiteral(".new"), 1, "stale");
    slides(deck + QStringLiteral(".old"), 1, "stale");
    QVERIFY(writeDeckFolder(lineup(QStringLiteral("Show"), 2),
                            slides(m_work.filePath(QStringLiteral("s")), 2, "new"), m_stack,
                            m_cache));
    QCOMPARE(entries(m_cache).size(), 2);
    QCOMPARE(readAll(deck + QStringLiteral("/slide-001.jpg")), QByteArray("new1"));
}

QTEST_GUILESS_MAIN(TestDeckFolder)
#include "tst_DeckFolder.moc"
