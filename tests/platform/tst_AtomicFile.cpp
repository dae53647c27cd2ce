// Atomic writes on a disk that runs out of space: the writing child (this binary, started with
// the child argument) may not grow any file past a small size, which cuts writes short as a full
// disk does.

#include "FileSizeLimitedChild.h"
#include "platform/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstring>

using namespace FileSizeLimitedChild;
using KilledChildTesting::writeLine;

namespace {

constexpr rlim_t kLimit = 2048;

QByteArray contentOf(char fill, int size)
{
    QByteArray bytes(size, fill);
    bytes.prepend("version ");
    return bytes;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The child: writes `size` bytes under the limit, then again once the parent lets it go on and
// the limit is lifted.
int writeUnderTheLimit(const QString &path, int size)
{
    const QByteArray bytes = contentOf('n', size);
    if (!limitFileSize(kLimit))
        return 3;
    if (const Status<QString> written = AtomicFile::write(path, bytes); !written)
        writeLine("error " + written.error().toUtf8());
    writeLine("attempted 1");
    awaitParent();
    if (!liftFileSizeLimit())
        return 3;
    if (const Status<QString> written = AtomicFile::write(path, bytes); !written) {
        writeLine("error " + written.error().toUtf8());
        return 2;
    }
    writeLine("written 1");
    return 0;
}

} // namespace

class TestAtomicFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writeOnAFullDisk_data();
    void writeOnAFullDisk();
};

void TestAtomicFile::writeOnAFullDisk_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("existed");

    // Qt holds a write under 16 KB in its buffer until the file is closed; a larger one goes
    // straight to the system, which cuts it short at the limit.
    QTest::newRow("fits") << 1000 << true;
    QTest::newRow("past the limit, buffered") << 5000 << true;
    QTest::newRow("past the limit, written at once") << 20000 << true;
    QTest::newRow("past the limit, no earlier file") << 5000 << false;
}

void TestAtomicFile::writeOnAFullDisk()
{
    QFETCH(int, size);
    QFETCH(bool, existed);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = root.filePath(QStringLiteral("shows"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Show.json");
    const QByteArray before = contentOf('o', 300);
    if (existed) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(before) == before.size());
    }
    const QDir::Filters everything
        = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    const QStringList entriesBefore = QDir(folder).entryList(everything);

    Run child({path, QString::number(size)});
    QVERIFY2(child.waitFor("attempted"), qPrintable(child.transcript()));
    const bool fits = qsizetype(contentOf('n', size).size()) <= qsizetype(kLimit);
    if (fits) {
        QVERIFY2(child.report().errors.isEmpty(), qPrintable(child.transcript()));
        QCOMPARE(readAll(path), contentOf('n', size));
    } else {
        // The earlier file stays byte for byte, nothing is left beside it, and the reason is the
        // system's.
        QCOMPARE(QFile::exists(path), existed);
        if (existed)
            QCOMPARE(readAll(path), before);
        QCOMPARE(QDir(folder).entryList(everything), entriesBefore);
        const QStringList errors = child.report().errors;
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first(),
                 QStringLiteral("error ") + QString::fromLocal8Bit(std::strerror(EFBIG)));
    }

    // With space again the same write goes through.
    child.resume();
    QVERIFY2(child.finish(), qPrintable(child.transcript()));
    QCOMPARE(child.report().lastOf("written"), std::optional<int>(1));
    QCOMPARE(readAll(path), contentOf('n', size));
    QCOMPARE(QDir(folder).entryList(everything), QStringList {QStringLiteral("Show.json")});
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (isChild(argc, argv) && argc == 4)
        return writeUnderTheLimit(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    TestAtomicFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_AtomicFile.moc"
