// Saving when the disk is full. A child process (this binary, started with the child argument)
// writes an earlier version, then may not grow any file past a small size, which cuts writes
// short as a full disk does, and writes a new version; the test checks between the steps that
// the earlier file is untouched, that nothing was left beside it and that the reason given is the
// system's. Then the child gets its space back and writes again.

#include "FileSizeLimitedChild.h"
#include "StorageTestSupport.h"
#include "platform/UserDefaults.h"
#include "storage/BackupManager.h"
#include "storage/DocumentStore.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstring>

using namespace StorageTest;
using namespace FileSizeLimitedChild;
using KilledChildTesting::writeLine;

namespace {

constexpr rlim_t kLimit = 4096;
// Qt holds a write below this size in its buffer until the file is closed.
constexpr qsizetype kQtWriteBuffer = 16384;
const QString kSettingsKey = QStringLiteral("Notes");

// The writer's files below the child's folder.
QString showFolder(const QString &root)
{
    return root + QStringLiteral("/shows");
}
QString showPath(const QString &root)
{
    return showFolder(root) + QStringLiteral("/Show.cuestack");
}
QString supportFolder(const QString &root)
{
    return root + QStringLiteral("/support");
}
QString libraryFolder(const QString &root)
{
    return supportFolder(root) + QStringLiteral("/Backups");
}
QString recoveryFolder(const QString &root)
{
    return supportFolder(root) + QStringLiteral("/Recovery");
}
QString settingsFolder(const QString &root)
{
    return root + QStringLiteral("/settings");
}

// A show that encodes to at least `size` bytes: one cue holding that many letters.
SavedData showOfSize(const QString &name, int size)
{
    SavedData document = show(name);
    Cue cue;
    cue.id = QUuid::createUuidV5(QUuid(), name);
    cue.values = {QStringLiteral("1"), QString(size, QLatin1Char('n'))};
    document.cueStacks.first().cues.append(cue);
    return document;
}

// The child's side: one of the files the application writes, first in an earlier version, then
// in a new one of at least `size` bytes.
class Writer
{
public:
    Writer(const QString &kind, const QString &root, int size)
        : m_kind(kind),
          m_root(root),
          m_size(size),
          m_storeDefaults(root + QStringLiteral("/store-defaults.json")),
          m_store(m_storeDefaults, supportFolder(root), false),
          m_library(supportFolder(root))
    { }

    // The earlier version, with all the space there is.
    bool writeEarlier()
    {
        if (m_kind == QLatin1String("show file")) {
            QDir().mkpath(showFolder(m_root));
            const auto saved = m_store.save(show(QStringLiteral("Earlier")), showPath(m_root));
            if (saved)
                m_remembered = DocumentStore::DiskState {saved->modificationDate, saved->fileSize};
            return bool(saved);
        }
        if (m_kind == QLatin1String("library backup"))
            return backUp(showPath(m_root), show(QStringLiteral("Earlier")));
        if (m_kind == QLatin1String("manifest")) {
            // Enough shows backed up that the manifest reaches the size asked for.
            bool ok = true;
            for (int i = 0; ok && QFileInfo(manifestPath()).size() < m_size; ++i)
                ok = backUp(m_root + QStringLiteral("/Show %1.cuestack").arg(i),
                            show(QStringLiteral("Earlier")));
            return ok;
        }
        if (m_kind == QLatin1String("recovery file"))
            return bool(
                m_store.saveRecoveryCopy(show(QStringLiteral("Earlier")), QStringLiteral("Show")));
        settings().setValue(kSettingsKey, QStringLiteral("earlier"));
        return settings().lastWriteSucceeded();
    }

    // The size of what write() writes.
    qsizetype newSize()
    {
        if (m_kind == QLatin1String("manifest"))
            return QFileInfo(manifestPath()).size();
        if (m_kind == QLatin1String("settings"))
            return m_size;
        return bytesOf(newShow()).size();
    }

    // The new version; a failure's reason, or nothing when it was written.
    std::optional<QString> write()
    {
        if (m_kind == QLatin1String("show file")) {
            const auto saved = m_store.save(newShow(), showPath(m_root));
            return saved ? std::nullopt : std::optional(saved.error().description());
        }
        if (m_kind == QLatin1String("library backup") || m_kind == QLatin1String("manifest")) {
            // For the manifest a small show, so that only the manifest outgrows the limit; the
            // manifest's failure is only logged.
            const bool manifest = m_kind == QLatin1String("manifest");
            const auto tier = m_library.writeLibraryTier(
                bytesOf(manifest ? show(QStringLiteral("New")) : newShow()),
                manifest ? m_root + QStringLiteral("/Show 0.cuestack") : showPath(m_root));
            return tier.succeeded ? std::nullopt : std::optional(tier.error->description());
        }
        if (m_kind == QLatin1String("recovery file")) {
            const auto saved = m_store.saveRecoveryCopy(newShow(), QStringLiteral("Show"));
            return saved ? std::nullopt : std::optional(saved.error().description());
        }
        // A value unlike the last one asked for, or the settings would see nothing to write.
        ++m_attempts;
        settings().setValue(kSettingsKey,
                            QString(m_size, QLatin1Char('n')) + QString::number(m_attempts));
        return settings().lastWriteSucceeded()
            ? std::nullopt
            : std::optional(QStringLiteral("the settings were not written"));
    }

    // Whether the show file no longer matches the state remembered at its last save, which
    // would refuse the next save as an outside change.
    bool showFileChangedSinceItsSave() const
    {
        const auto state = m_store.diskState(showPath(m_root));
        return !state || !m_remembered || !(*state == *m_remembered);
    }

private:
    SavedData newShow() const { return showOfSize(QStringLiteral("New"), m_size); }
    QString manifestPath() const
    {
        return libraryFolder(m_root) + QLatin1Char('/') + BackupManager::manifestFileName;
    }
    bool backUp(const QString &documentPath, const SavedData &document)
    {
        return m_library.writeLibraryTier(bytesOf(document), documentPath).succeeded;
    }
    UserDefaults &settings()
    {
        if (!m_settings)
            m_settings = std::make_unique<UserDefaults>(settingsFolder(m_root)
                                                        + QStringLiteral("/UserDefaults.json"));
        return *m_settings;
    }

    QString m_kind;
    QString m_root;
    int m_size;
    UserDefaults m_storeDefaults;
    DocumentStore m_store;
    BackupManager m_library;
    std::unique_ptr<UserDefaults> m_settings;
    std::optional<DocumentStore::DiskState> m_remembered;
    int m_attempts = 0;
};

void reportFailure(const std::optional<QString> &reason)
{
    if (reason)
        writeLine("error " + reason->toUtf8());
}

// The child: the earlier version, then the new one under the limit, then once more with the
// space back; it waits for the parent after each of the first two.
int writeUnderTheLimit(const QString &kind, const QString &root, int size)
{
    Writer writer(kind, root, size);
    if (!writer.writeEarlier()) {
        writeLine("error the earlier version was not written");
        return 2;
    }
    writeLine("size " + QByteArray::number(writer.newSize()));
    writeLine("ready 1");
    awaitParent();

    if (!limitFileSize(kLimit))
        return 3;
    reportFailure(writer.write());
    writeLine("attempted 1");
    awaitParent();

    if (!liftFileSizeLimit())
        return 3;
    if (kind == QLatin1String("show file"))
        writeLine("changed " + QByteArray::number(writer.showFileChangedSinceItsSave() ? 1 : 0));
    const std::optional<QString> again = writer.write();
    reportFailure(again);
    if (again)
        return 2;
    writeLine("written 1");
    return 0;
}

// Every name below the folder, hidden ones included, each with its bytes.
QMap<QString, QByteArray> folderContents(const QString &folder)
{
    QMap<QString, QByteArray> contents;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        contents.insert(QDir(folder).relativeFilePath(path),
                        it.fileInfo().isFile() ? readAll(path) : QByteArray());
    }
    return contents;
}

} // namespace

class TestSaveOnFullDisk : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void earlierFileStaysWhole_data();
    void earlierFileStaysWhole();
};

void TestSaveOnFullDisk::earlierFileStaysWhole_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("size"); // at least this many bytes are written
    QTest::addColumn<QString>("reasonIn"); // "report", "log" or "none" (the writer keeps none)

    const QList<std::pair<const char *, const char *>> writers {{"show file", "report"},
                                                                {"library backup", "report"},
                                                                {"manifest", "log"},
                                                                {"recovery file", "report"},
                                                                {"settings", "none"}};
    for (const auto &[kind, reasonIn] : writers) {
        QTest::addRow("%s, buffered", kind)
            << QString::fromLatin1(kind) << 8000 << QString::fromLatin1(reasonIn);
        QTest::addRow("%s, written at once", kind)
            << QString::fromLatin1(kind) << 24000 << QString::fromLatin1(reasonIn);
    }
}

void TestSaveOnFullDisk::earlierFileStaysWhole()
{
    QFETCH(QString, kind);
    QFETCH(int, size);
    QFETCH(QString, reasonIn);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = kind == QLatin1String("show file") ? showFolder(root.path())
        : kind == QLatin1String("recovery file")              ? recoveryFolder(root.path())
        : kind == QLatin1String("settings")                   ? settingsFolder(root.path())
                                                              : libraryFolder(root.path());

    Run child({kind, root.path(), QString::number(size)});
    QVERIFY2(child.waitFor("ready"), qPrintable(child.transcript()));
    const qsizetype written = child.report().lastOf("size").value_or(0);
    QVERIFY2(written > qsizetype(kLimit), qPrintable(QString::number(written)));
    QCOMPARE(written < kQtWriteBuffer, size < kQtWriteBuffer);
    const QMap<QString, QByteArray> before = folderContents(folder);
    QVERIFY(!before.isEmpty());

    child.resume();
    QVERIFY2(child.waitFor("attempted"), qPrintable(child.transcript()));
    const QMap<QString, QByteArray> after = folderContents(folder);
    if (kind == QLatin1String("manifest")) {
        // The small backup itself went through; the manifest and the names are as they were.
        const QString manifest = BackupManager::manifestFileName;
        QCOMPARE(after.value(manifest), before.value(manifest));
        QCOMPARE(after.keys(), before.keys());
    } else {
        QCOMPARE(after.keys(), before.keys());
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QCOMPARE(after.value(it.key()), it.value());
    }
    const QString givesTheReason
        = QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(EFBIG));
    const QStringList errors = child.report().errors;
    if (reasonIn == QLatin1String("report")) {
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().endsWith(givesTheReason), qPrintable(errors.first()));
    } else if (reasonIn == QLatin1String("log")) {
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        const QStringList logged = child.errorLines().filter(QStringLiteral("Manifest.json"));
        QCOMPARE(logged.size(), 1);
        QVERIFY2(logged.first().endsWith(givesTheReason), qPrintable(logged.first()));
    } else {
        QCOMPARE(errors, QStringList {QStringLiteral("error the settings were not written")});
    }

    // With the space back the next write goes through; the show file still matches what its
    // last save remembered, so that save is no outside change.
    child.resume();
    QVERIFY2(child.finish(), qPrintable(child.transcript()));
    QCOMPARE(child.report().lastOf("written"), std::optional<int>(1));
    if (kind == QLatin1String("show file")) {
        QCOMPARE(child.report().lastOf("changed"), std::optional<int>(0));
        QCOMPARE(readAll(showPath(root.path())), bytesOf(showOfSize(QStringLiteral("New"), size)));
    }
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (isChild(argc, argv) && argc == 5)
        return writeUnderTheLimit(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                                  QByteArray(argv[4]).toInt());
    TestSaveOnFullDisk test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SaveOnFullDisk.moc"
