// A client workbook of many wide tabs (WideTabsWorkbook.h), each grid about 96 MB. The CDD
// loader reads every visible sheet before it chooses one; it may hold one such grid at a time,
// never one per tab.
//
// The memory is measured in a child process (this binary, started with --load) whose
// AddressSanitizer quarantine is off: the quarantine keeps up to 256 MB of freed memory
// resident, so a grid that is built and dropped would count as held, and the figure would
// depend on how much was freed before. Without it the figure is what the load holds at its
// peak, the sanitizer's shadow (an eighth) and redzones included.

#include "../../exchange/WideTabsWorkbook.h"
#include "PeakMemory.h"
#include "showview/content/CDDWorkbookLoader.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>

class TestWideSheetWorkbook : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cddBesideWideTabs_data();
    void cddBesideWideTabs();
};

namespace {

// One dense 4M-cell grid is about 96 MB; the five wide tabs held at once would be 480 MB.
constexpr qint64 boundMB = 256;
constexpr int wideTabs = 5;

const QUuid stackID = QUuid::fromString(QStringLiteral("9d3a6b20-51c4-4f0e-8e7a-2b6c9d1e4f35"));
const QString cddName = QStringLiteral("Client CDD");

Result<std::optional<CDDWorkbookLoad>, CDDLoadError> load(const QString &path, const QString &cache)
{
    return CDDParser::loadWorkbook(path, {}, cddName, stackID, cache);
}

// The child: loads the workbook and writes how many megabytes its peak rose.
int measureLoad(const QString &path, const QString &cache)
{
    std::optional<Result<std::optional<CDDWorkbookLoad>, CDDLoadError>> loaded;
    const qint64 rise = PeakMemory::riseFromResetMB([&] { loaded = load(path, cache); });
    if (!loaded->ok() || !loaded->value())
        return 2;
    std::printf("%lld\n", static_cast<long long>(rise));
    return 0;
}

} // namespace

void TestWideSheetWorkbook::cddBesideWideTabs_data()
{
    QTest::addColumn<bool>("wideCDD");
    QTest::newRow("wide tabs before the CDD") << false;
    QTest::newRow("the CDD sheet as wide as the tabs") << true;
}

void TestWideSheetWorkbook::cddBesideWideTabs()
{
    QFETCH(bool, wideCDD);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Client CDD.xlsx"));
    QVERIFY(WideTabsWorkbook::write(path, wideTabs, wideCDD));

    // The CDD sheet is found and read whole; the tabs count as sheets with text.
    {
        const auto loaded = load(path, dir.filePath(QStringLiteral("cache")));
        if (!loaded.ok())
            QFAIL(qPrintable(loaded.error().description()));
        QVERIFY(loaded.value());
        const CDDDocument &document = loaded.value()->document;
        QCOMPARE(document.sourceName,
                 cddName + QStringLiteral(" \u25B8 ") + WideTabsWorkbook::cddSheetName);
        QCOMPARE(document.items.size(), WideTabsWorkbook::rowCount);
        QCOMPARE(document.items.last().speaker,
                 QStringLiteral("Speaker %1").arg(WideTabsWorkbook::rowCount + 1));
    }

    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QStringLiteral("--load"), path, dir.filePath(QStringLiteral("cache"))});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    if (!sanitizer.isEmpty())
        sanitizer += QLatin1Char(':');
    environment.insert(
        QStringLiteral("ASAN_OPTIONS"),
        sanitizer + QStringLiteral("quarantine_size_mb=0:thread_local_quarantine_size_kb=0"));
    child.setProcessEnvironment(environment);
    child.start();
    QVERIFY(child.waitForFinished(120'000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, child.readAllStandardError().constData());
    bool ok = false;
    const qint64 rise = child.readAllStandardOutput().trimmed().toLongLong(&ok);
    QVERIFY(ok);
    qInfo("peak rose by %lld MB", static_cast<long long>(rise));
    QVERIFY2(rise < boundMB, qPrintable(QStringLiteral("peak rose by %1 MB").arg(rise)));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--load") == 0)
        return measureLoad(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestWideSheetWorkbook test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_WideSheetWorkbook.moc"
