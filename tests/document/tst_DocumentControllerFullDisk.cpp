// Saving a show while its disk is full. A child process (this binary, started with the child
// argument) opens a show, edits it, and saves while no file may grow past a small size, as on a
// full disk; then with the space back it saves again, as the user presses Ctrl+S once more.

#include "ControllerFixture.h"
#include "DocumentFiles.h"
#include "FileSizeLimitedChild.h"

#include <QCoreApplication>
#include <QtTest>
#include <cerrno>
#include <cstring>

using namespace FileSizeLimitedChild;
using KilledChildTesting::writeLine;

namespace {

constexpr rlim_t kLimit = 4096;
// Qt holds a write below this size in its buffer until the file is closed.
constexpr qint64 kQtWriteBuffer = 16384;

QByteArray number(bool value)
{
    return QByteArray::number(value ? 1 : 0);
}

// The child: reports each alert's message as an error line, and after each save whether the
// file is as it was, the document still edited and the outside-change alert up.
int saveUnderTheLimit(int cues)
{
    ControllerFixture fixture;
    const QString path = fixture.path(QStringLiteral("Show.cuestack"));
    ControllerFixture::writeShowFile(path, ControllerFixture::document({"A"}, cues));
    fixture.open(path);
    const QByteArray before = bytesOf(path);
    fixture.edit();
    const QList<CueStack> edited = fixture.data.cueStacks();
    // Space is freed long after the failed save, past the moment a change counts as its echo.
    fixture.store->setSelfWriteSettleWindow(0);

    const auto report = [&](const char *step) {
        for (const DocumentPresenter::Alert &alert : std::as_const(fixture.ui.alerts))
            writeLine("error " + alert.title.toUtf8() + ": " + alert.message.toUtf8());
        fixture.ui.alerts.clear();
        writeLine(QByteArray(step) + "-unchanged " + number(bytesOf(path) == before));
        writeLine(QByteArray(step) + "-edited " + number(fixture.controller->isDirty()));
        writeLine(QByteArray(step) + "-conflict "
                  + number(fixture.controller->showConflictAlert()));
    };
    if (!limitFileSize(kLimit))
        return 3;
    fixture.controller->save();
    report("full");
    if (!liftFileSizeLimit())
        return 3;
    fixture.controller->save();
    report("freed");
    writeLine("saved-size " + QByteArray::number(QFileInfo(path).size()));
    writeLine("holds-the-edits "
              + number(ControllerFixture::readShowFile(path).cueStacks == edited));
    return 0;
}

} // namespace

class TestDocumentControllerFullDisk : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void saveAgainOnceSpaceIsFreed_data();
    void saveAgainOnceSpaceIsFreed();
};

void TestDocumentControllerFullDisk::saveAgainOnceSpaceIsFreed_data()
{
    QTest::addColumn<int>("cues");
    QTest::addColumn<bool>("buffered");
    QTest::newRow("buffered") << 12 << true;
    QTest::newRow("written at once") << 200 << false;
}

void TestDocumentControllerFullDisk::saveAgainOnceSpaceIsFreed()
{
    QFETCH(int, cues);
    QFETCH(bool, buffered);
    Run child({QString::number(cues)});
    QVERIFY2(child.finish(), qPrintable(child.transcript()));
    const KilledChildTesting::ChildReport report = child.report();

    // On the full disk: one alert with the system's reason; the file as it was, the edits kept.
    QCOMPARE(report.errors.size(), 1);
    QVERIFY2(report.errors.first().startsWith(QStringLiteral("error Error Saving File: ")),
             qPrintable(report.errors.first()));
    QVERIFY2(report.errors.first().endsWith(QStringLiteral(": ")
                                            + QString::fromLocal8Bit(std::strerror(EFBIG))),
             qPrintable(report.errors.first()));
    QCOMPARE(report.lastOf("full-unchanged"), std::optional<int>(1));
    QCOMPARE(report.lastOf("full-edited"), std::optional<int>(1));
    QCOMPARE(report.lastOf("full-conflict"), std::optional<int>(0));

    // With the space back the next save goes through, and no alert asks about an outside change.
    QCOMPARE(report.lastOf("freed-edited"), std::optional<int>(0));
    QCOMPARE(report.lastOf("freed-conflict"), std::optional<int>(0));
    QCOMPARE(report.lastOf("holds-the-edits"), std::optional<int>(1));
    // The show is of the size the row is for.
    const qint64 size = report.lastOf("saved-size").value_or(0);
    QVERIFY2(size > qint64(kLimit), qPrintable(QString::number(size)));
    QCOMPARE(size < kQtWriteBuffer, buffered);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (isChild(argc, argv) && argc == 3)
        return saveUnderTheLimit(QByteArray(argv[2]).toInt());
    TestDocumentControllerFullDisk test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DocumentControllerFullDisk.moc"
