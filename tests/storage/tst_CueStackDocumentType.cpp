/*
 * Checks which paths count as the user's own documents, which file names are suggested, which
 * types are offered, and how a show file is rewritten once to repair its content type. The naming
 * tests are plain calls on text, driven by data rows. The repair tests work on real files in an
 * isolated environment with their own UserDefaults, where a stored version number tells whether
 * the repair has been done. A changed inode number serves as the sign of a rewrite.
 */
#include "IsolatedEnvironment.h"
#include "StorageTestSupport.h"
#include "platform/UserDefaults.h"
#include "storage/CueStackDocumentType.h"

#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using namespace StorageTest;

class TestCueStackDocumentType : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void userDocuments_data();
    void userDocuments();
    void suggestedNames_data();
    void suggestedNames();
    void typesOffered();
    void repairRewritesOnceThenOnlyIndexes();
    void repairLeavesOtherFilesAlone();
    void repairFailuresChangeNothing();
};

// Two things decide: the last extension must be cuestack or json in any letter case, and neither
// the file name nor a folder above it may mark the path as a backup.
void TestCueStackDocumentType::userDocuments_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("show file") << "/shows/Gala.cuestack" << true;
    QTest::newRow("capital extension") << "/shows/Gala.CUESTACK" << true;
    QTest::newRow("plain JSON") << "/shows/Gala.json" << true;
    QTest::newRow("capital JSON") << "/shows/Gala.JSON" << true;
    QTest::newRow("other extension") << "/shows/Gala.cuestack.txt" << false;
    QTest::newRow("no extension") << "/shows/Gala" << false;
    QTest::newRow("library backup") << "/x/Backups/Gala.backup.cuestack" << false;
    QTest::newRow("library backup any case") << "/x/Gala.BACKUP.json" << false;
    QTest::newRow("manifest") << "/x/Backups/Manifest.json" << false;
    QTest::newRow("manifest in capitals") << "/x/MANIFEST.JSON" << false;
    QTest::newRow("older history folder") << "/shows/Show.backups/Gala.cuestack" << false;
    QTest::newRow("history folder deeper up") << "/shows/Show.backups/old/Gala.json" << false;
    // Folder names ending in .backups are matched by letter case, unlike the file names above,
    // where BACKUP and MANIFEST are caught too.
    QTest::newRow("history folder case counts") << "/shows/Show.Backups/Gala.cuestack" << true;
    // A folder called just Backups rejects nothing, so dated snapshots are accepted; the library
    // copies in it are caught by their .backup name.
    QTest::newRow("snapshot folder")
        << "/data/Brevant/Backups/Gala/2024-01-01_10-00-00.cuestack" << true;
}

void TestCueStackDocumentType::userDocuments()
{
    QFETCH(QString, path);
    QFETCH(bool, accepted);
    QCOMPARE(CueStackDocumentType::isUserDocument(path), accepted);
}

// The name is trimmed first, and an empty result becomes Untitled. Then .cuestack is appended
// unless the name already ends in .cuestack or .json in any letter case, so Gala.txt becomes
// Gala.txt.cuestack rather than losing its extension.
void TestCueStackDocumentType::suggestedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("suggested");
    QTest::newRow("empty") << ""
                           << "Untitled.cuestack";
    QTest::newRow("blank") << " \t\n "
                           << "Untitled.cuestack";
    QTest::newRow("Untitled") << "Untitled"
                              << "Untitled.cuestack";
    QTest::newRow("untitled small") << "untitled"
                                    << "untitled.cuestack";
    QTest::newRow("blanks around") << "  Gala  "
                                   << "Gala.cuestack";
    QTest::newRow("JSON kept") << "Gala.JSON"
                               << "Gala.JSON";
    QTest::newRow("show file kept") << "Gala.cuestack "
                                    << "Gala.cuestack";
    QTest::newRow("capital extension kept") << "Gala.CueStack"
                                            << "Gala.CueStack";
    QTest::newRow("Duplicate of an open file") << "Show copy"
                                               << "Show copy.cuestack";
    QTest::newRow("other extension") << "Gala.txt"
                                     << "Gala.txt.cuestack";
}

void TestCueStackDocumentType::suggestedNames()
{
    QFETCH(QString, name);
    QFETCH(QString, suggested);
    QCOMPARE(CueStackDocumentType::suggestedFileName(name), suggested);
}

void TestCueStackDocumentType::typesOffered()
{
    const auto &types = CueStackDocumentType::readableTypes();
    QCOMPARE(types.size(), 2);
    QCOMPARE(types.at(0).identifier, QStringLiteral("com.zentrova.brevant.cuestack"));
    QCOMPARE(types.at(0).preferredFilenameExtension, QStringLiteral("cuestack"));
    QCOMPARE(types.at(1).preferredFilenameExtension, QStringLiteral("json"));
    QCOMPARE(CueStackDocumentType::defaultFileName, QStringLiteral("Untitled.cuestack"));
}

namespace {
// Tells a replaced file from an untouched one. A file written beside the old one and renamed over
// it has another inode number, since both exist at once, while comparing bytes would not show the
// exchange. The path must name an existing file.
ino_t inodeOf(const QString &path)
{
    struct stat status
    {
    };
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_ino;
}
} // namespace

// The first call returns true and replaces the file, with equal bytes, because no repair version
// is stored yet; it then stores 2. The second call finds that version, returns false and keeps the
// inode.
void TestCueStackDocumentType::repairRewritesOnceThenOnlyIndexes()
{
    IsolatedEnvironment env;
    UserDefaults defaults(env.path(QStringLiteral("defaults.json")));
    const QString path = env.path(QStringLiteral("Gala.CUESTACK"));
    const QByteArray bytes = bytesOf(show(QStringLiteral("A")));
    QVERIFY(writeFile(path, bytes));
    const ino_t before = inodeOf(path);

    // The type is right by its extension, but the version is still absent: rewritten.
    QVERIFY(CueStackDocumentType::repairContentTypeIfNeeded(path, defaults));
    QVERIFY(inodeOf(path) != before);
    QCOMPARE(readAll(path), bytes);
    QCOMPARE(defaults.integerValue(CueStackDocumentType::repairVersionKey),
             std::optional<qint64>(2));

    const ino_t after = inodeOf(path);
    QVERIFY(!CueStackDocumentType::repairContentTypeIfNeeded(path, defaults));
    QCOMPARE(inodeOf(path), after);
}

// A .json file is no candidate for the repair. The version must stay absent as well, since a
// stored 2 would keep the first show file opened later from being repaired.
void TestCueStackDocumentType::repairLeavesOtherFilesAlone()
{
    IsolatedEnvironment env;
    UserDefaults defaults(env.path(QStringLiteral("defaults.json")));
    const QString path = env.path(QStringLiteral("Gala.json"));
    QVERIFY(writeFile(path, bytesOf(show(QStringLiteral("A")))));
    const ino_t before = inodeOf(path);
    QVERIFY(!CueStackDocumentType::repairContentTypeIfNeeded(path, defaults));
    QCOMPARE(inodeOf(path), before);
    QVERIFY(!defaults.contains(CueStackDocumentType::repairVersionKey));
}

// Covers a missing file and a file whose folder is locked. In both cases the call returns false
// and stores no version, so a later call can try again.
void TestCueStackDocumentType::repairFailuresChangeNothing()
{
    IsolatedEnvironment env;
    UserDefaults defaults(env.path(QStringLiteral("defaults.json")));
    const QString missing = env.path(QStringLiteral("Gone.cuestack"));
    QVERIFY(!CueStackDocumentType::repairContentTypeIfNeeded(missing, defaults));
    QVERIFY(!QFile::exists(missing));
    QVERIFY(!defaults.contains(CueStackDocumentType::repairVersionKey));

    // A rewrite that cannot happen is logged and leaves file and version as they were.
    const QString folder = env.path(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Gala.cuestack");
    QVERIFY(writeFile(path, "{}"));
    ReadOnlyFolder locked(folder);
    if (!locked.usable())
        QSKIP("cannot make a folder read-only here");
    // Started after the missing-file case, so the single line expected below belongs to the locked
    // folder alone.
    StderrCapture capture;
    QVERIFY(!CueStackDocumentType::repairContentTypeIfNeeded(path, defaults));
    const QStringList lines = capture.lines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(
                 QStringLiteral("CueStackDocumentType: failed to repair content type for ") + path
                 + QStringLiteral(": ")),
             qPrintable(lines.first()));
    QCOMPARE(readAll(path), QByteArray("{}"));
    QVERIFY(!defaults.contains(CueStackDocumentType::repairVersionKey));
}

QTEST_GUILESS_MAIN(TestCueStackDocumentType)
#include "tst_CueStackDocumentType.moc"
