// A child process (this binary, started with --edit-untitled or --edit-titled) holds a document
// with the real controller and its 30-second auto-save trigger, and takes commands on standard
// input: "edit <text>" adds a cue through the hub, "tick" lets the auto-save timer fire once now.
// The test edits, ticks, edits again without a tick, kills the child with SIGKILL and reads the
// recovery file: what the ticks wrote is there, whole. A titled child opens "Show.json" in
// its folder and says "missing" when the missing-file alert is raised for it.

#include "ControllerFixture.h"
#include "KilledChildTesting.h"

#include "document/AutoSaveTrigger.h"
#include "document/DocumentController.h"
#include "editing/CueEditorController.h"
#include "model/DataSyncManager.h"
#include "platform/UserDefaults.h"
#include "storage/DocumentStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

namespace {

// Protocol lines start with "@"; the controller prints lines of its own on the same output.
void report(const QByteArray &line)
{
    KilledChildTesting::writeLine('@' + line);
}

int editDocument(const QString &folder, bool titled)
{
    UserDefaults defaults(folder + QStringLiteral("/defaults.json"));
    DocumentStore store(defaults, folder + QStringLiteral("/support"), false);
    DataSyncManager data;
    CueEditorController editor(data);
    DocumentController controller(data, editor, store);
    FakePresenter ui;
    controller.setPresenter(&ui);
    if (titled) {
        const QString path = folder + QStringLiteral("/Show.json");
        ControllerFixture::writeShowFile(path, ControllerFixture::document({"Show"}));
        controller.openURL(path);
        QObject::connect(&controller, &DocumentController::showMissingFileAlertChanged, [&] {
            if (controller.showMissingFileAlert())
                report("missing");
        });
    } else {
        // As at a first launch without a remembered file: the default stack, untitled.
        controller.loadDefaultContent();
    }
    AutoSaveTrigger trigger(controller);

    // An untitled document's recovery write counts as its last save; a titled one's does not.
    const auto autosaved = [&] {
        // Back to the normal period: this tick is done.
        trigger.setInterval(AutoSaveTrigger::intervalMilliseconds);
        report("autosaved " + controller.lastRecoveryURL().value_or(QString()).toUtf8());
    };
    if (titled)
        QObject::connect(&controller, &DocumentController::lastRecoveryURLChanged, autosaved);
    else
        QObject::connect(&controller, &DocumentController::lastSaveDateChanged, autosaved);

    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            QCoreApplication::exit(1);
            return;
        }
        pending.append(buffer, qsizetype(n));
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray command = pending.left(end);
            pending.remove(0, end + 1);
            if (command.startsWith("edit ")) {
                QList<CueStack> stacks = data.cueStacks();
                Cue cue;
                cue.values = QList<QString>(stacks.first().columns.size());
                cue.values[1] = QString::fromUtf8(command.mid(5));
                stacks.first().cues << cue;
                data.setCueStacks(stacks);
                report("edited " + QByteArray(controller.isDirty() ? "dirty" : "clean"));
            } else if (command == "tick") {
                // The 30-second timer itself fires, on the next turn of the event loop.
                trigger.setInterval(0);
            }
        }
    });

    // The default content counts as loading until the main queue's next turn.
    QTimer::singleShot(0, [] { report("ready"); });
    return QCoreApplication::exec();
}

// The recovery file is in the recovery folder, named by the document and a time stamp, and its
// one stack holds cues with these descriptions.
void checkRecoveryFile(const QTemporaryDir &folder, const QString &recovery,
                       const QString &documentName, const QStringList &descriptions)
{
    const QFileInfo file(recovery);
    QCOMPARE(file.absolutePath(), QDir(folder.filePath(QStringLiteral("support/Recovery"))).path());
    QVERIFY2(
        QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(documentName)
                           + QStringLiteral("-\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.json$"))
            .match(file.fileName())
            .hasMatch(),
        qPrintable(file.fileName()));
    UserDefaults defaults(folder.filePath(QStringLiteral("reader.json")));
    DocumentStore store(defaults, folder.filePath(QStringLiteral("reader")), false);
    const auto loaded = store.load(recovery);
    QVERIFY2(loaded, qPrintable(loaded ? QString() : loaded.error().description()));
    QCOMPARE(loaded->savedData.cueStacks.size(), 1);
    QStringList texts;
    for (const Cue &cue : loaded->savedData.cueStacks.first().cues)
        texts << cue.values.value(1);
    QCOMPARE(texts, descriptions);
}

} // namespace

class TestAutosaveRecovery : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void killedUntitledDocumentKeepsItsAutosave();
    void killedDuringMissingFileAlertKeepsTheEdits();

private:
    // Reads the child's protocol lines until one starts with `prefix`; returns the rest of it.
    QString awaitLine(QProcess &child, const QByteArray &prefix);

    QByteArray m_output;
};

QString TestAutosaveRecovery::awaitLine(QProcess &child, const QByteArray &prefix)
{
    const QByteArray marker = '@' + prefix;
    for (;;) {
        qsizetype start = 0;
        while (start < m_output.size()) {
            const qsizetype end = m_output.indexOf('\n', start);
            if (end < 0)
                break;
            const QByteArray line = m_output.mid(start, end - start);
            start = end + 1;
            if (line.startsWith(marker)) {
                m_output.remove(0, start);
                return QString::fromUtf8(line.mid(marker.size()).trimmed());
            }
        }
        m_output.remove(0, start);
        if (!child.waitForReadyRead(20000))
            return QStringLiteral("<no line \"%1\"; the child said: %2>")
                .arg(QString::fromLatin1(prefix), QString::fromUtf8(child.readAllStandardError()));
        m_output += child.readAllStandardOutput();
    }
}

void TestAutosaveRecovery::killedUntitledDocumentKeepsItsAutosave()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QStringLiteral("--edit-untitled"), folder.path()});
    child.start();
    QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
    QCOMPARE(awaitLine(child, "ready"), QString());

    child.write("edit Lighting cue 1\n");
    QCOMPARE(awaitLine(child, "edited "), QStringLiteral("dirty"));
    child.write("tick\n");
    const QString recovery = awaitLine(child, "autosaved ");

    // The document stays dirty, so the next tick writes the next edit into the same file.
    child.write("edit Lighting cue 2\n");
    QCOMPARE(awaitLine(child, "edited "), QStringLiteral("dirty"));
    child.write("tick\n");
    QCOMPARE(awaitLine(child, "autosaved "), recovery);

    // An edit after the last tick is what a kill costs.
    child.write("edit Unsaved cue 3\n");
    QCOMPARE(awaitLine(child, "edited "), QStringLiteral("dirty"));
    child.kill();
    QVERIFY(child.waitForFinished(20000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    checkRecoveryFile(folder, recovery, QStringLiteral("Untitled"),
                      {QStringLiteral("Lighting cue 1"), QStringLiteral("Lighting cue 2")});
}

void TestAutosaveRecovery::killedDuringMissingFileAlertKeepsTheEdits()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString show = folder.filePath(QStringLiteral("Show.json"));
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QStringLiteral("--edit-titled"), folder.path()});
    child.start();
    QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
    QCOMPARE(awaitLine(child, "ready"), QString());

    child.write("edit Before the file went\n");
    QCOMPARE(awaitLine(child, "edited "), QStringLiteral("dirty"));
    // Another program takes the show file away; the alert about it waits for an answer.
    QVERIFY(QFile::remove(show));
    QCOMPARE(awaitLine(child, "missing"), QString());
    child.write("edit While the alert is up\n");
    QCOMPARE(awaitLine(child, "edited "), QStringLiteral("dirty"));
    child.write("tick\n");
    const QString recovery = awaitLine(child, "autosaved ");
    QVERIFY2(!recovery.startsWith(QLatin1Char('<')), qPrintable(recovery));
    child.kill();
    QVERIFY(child.waitForFinished(20000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    // Nothing went back to the show's own path.
    QVERIFY(!QFileInfo::exists(show));
    checkRecoveryFile(folder, recovery, QStringLiteral("Show"),
                      {QString(), QString(), QStringLiteral("Before the file went"),
                       QStringLiteral("While the alert is up")});
}

int main(int argc, char **argv)
{
    const bool untitled = argc == 3 && qstrcmp(argv[1], "--edit-untitled") == 0;
    if (untitled || (argc == 3 && qstrcmp(argv[1], "--edit-titled") == 0)) {
        QGuiApplication app(argc, argv);
        return editDocument(QString::fromLocal8Bit(argv[2]), !untitled);
    }
    QGuiApplication app(argc, argv);
    TestAutosaveRecovery test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_AutosaveRecovery.moc"
