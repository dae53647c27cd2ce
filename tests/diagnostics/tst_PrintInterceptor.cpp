/*
 * Tests how printed lines are given a level or dropped as noise, and how both output streams of a
 * process are captured into the log store while still being echoed. Levels and noise are checked
 * directly from tables. For the streams, runChild() starts this executable with a flag, a result
 * path and a scenario, main() hands over to runCaptureChild(), and the entries come back through
 * the result file into a ChildRun. The two sides share the argument order and the file's line
 * format, so these must change together.
 */
#include "diagnostics/LogManager.h"
#include "diagnostics/PrintInterceptor.h"

#include <QtTest>

#include <cstdio>
#include <iostream>
#include <unistd.h>

// The capture rewires descriptors 1 and 2 of the whole process, so it is tested in a child:
// this executable re-runs itself with a flag, prints into its captured streams and writes what
// its log store received to a file; the parent checks that file and the child's real output.

namespace {

const char *const childFlag = "--capture-child";

// Writes straight to the descriptor, past the stdio buffers, so that a line or a character can be
// cut at a chosen byte.
void writeRaw(int fd, const QByteArray &bytes)
{
    const ssize_t written = ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size()));
    Q_UNUSED(written);
}

// Blocks the thread without running Qt events. Between two raw writes it gives the capture time to
// read the first piece by itself.
void pause(int ms)
{
    ::usleep(static_cast<useconds_t>(ms) * 1000);
}

// Expects the result path in argv[2] and an optional scenario in argv[3]. It returns 0 when the
// entries were written and 3 when the result file cannot be opened.
int runCaptureChild(int argc, char **argv)
{
    const QString resultPath = QString::fromLocal8Bit(argv[2]);
    const QByteArray scenario = argc > 3 ? QByteArray(argv[3]) : QByteArray("echo");
    if (scenario == "no-stdout")
        ::close(STDOUT_FILENO); // the saved duplicate then fails: lines are logged, not echoed

    QCoreApplication app(argc, argv);
    LogManager &store = LogManager::shared(); // starts capture
    PrintInterceptor::shared().startIntercepting(); // a second start changes nothing
    int expected = 0;

    if (scenario == "no-stdout") {
        std::printf("📂 Opened show\n");
        expected = 1;
    } else {
        // Nothing flushes this line, yet the parent expects it ahead of the raw writes below. That
        // holds only if stdout is line buffered during capture, although the child's output is no
        // terminal.
        std::printf("✅ Saved show\n");
        std::fprintf(stderr, "DocumentStore: warning: disk slow\n");
        // The first piece has no line end, so it must be held back and joined with the second into
        // one entry.
        writeRaw(1, "\xE2\x9D\x8C Failed ");
        pause(100);
        writeRaw(1, "to load cue stacks\n");
        // The check mark is E2 9C 85 and is cut after its second byte. Decoding each read by
        // itself would give replacement characters instead of the sign.
        writeRaw(1, "\xE2\x9C");
        pause(100);
        writeRaw(1, "\x85 split sign\n");
        // FF cannot occur in UTF-8. The echo must keep the byte as it is, while the logged text
        // shows U+FFFD in its place.
        writeRaw(1, "bad \xFF byte\n");
        // One write holds several cases: spaces that are echoed but trimmed in the log, a blank
        // line and a noise line that vanish from both, and a CR LF whose empty piece is dropped.
        writeRaw(1, "  padded  \n   \nnw_path_evaluator chatter\na\r\nb\n");
        std::printf("🔄 Countdown reset: 5\n");
        qWarning("⚠️ via the Qt message handler");
        std::cout << "📦 through iostream" << '\n';
        std::printf("🚀 line buffered, never flushed\n");
        // Counts the entries that should survive on both streams, without the blank and the noise
        // line. Change it along with the prints above, or the wait below ends too early or runs to
        // its limit.
        expected = 12;
    }

    QElapsedTimer timer;
    timer.start();
    // Events must run here because lines reach the store through queued calls. After 10 s the loop
    // gives up and writes what it has, well before the parent's 30 s limit, so the parent can
    // compare a partial result.
    while (store.logs().size() < expected && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        pause(5);
    }

    QFile result(resultPath);
    if (!result.open(QIODevice::WriteOnly))
        return 3;
    // One entry per line: the level as a number, a tab, then the text. This relies on messages
    // holding no line feed.
    for (const LogEntry &entry : store.logs())
        result.write(QByteArray::number(static_cast<int>(entry.level)) + '\t'
                     + entry.message.toUtf8() + '\n');
    result.close();

    // The result file is already written, so this text can show up only in the echo. The other
    // scenario skips it because its output must stay empty.
    if (scenario != "no-stdout")
        writeRaw(1, "tail without newline"); // echoed when the process ends
    return 0;
}

struct ChildRun
{
    QByteArray out;
    QByteArray err;
    QList<QPair<LogLevel, QString>> entries;
    // Stays at -1 when the child does not finish, so the check for exit code 0 fails.
    int exitCode = -1;
};

ChildRun runChild(const QString &scenario)
{
    ChildRun run;
    QTemporaryDir dir;
    const QString resultPath = dir.filePath(QStringLiteral("entries.txt"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // When stderr is not a console, Qt may send its messages to the system log instead. These two
    // variables keep qWarning on descriptor 2, where the capture can see it.
    env.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_LOGGING_TO_CONSOLE"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(childFlag), resultPath, scenario});
    // Also false when the child could not be started. The second wait lets the killed process end
    // before the QProcess is destroyed.
    if (!child.waitForFinished(30000)) {
        child.kill();
        child.waitForFinished();
        return run;
    }
    run.exitCode = child.exitCode();
    run.out = child.readAllStandardOutput();
    run.err = child.readAllStandardError();
    QFile result(resultPath);
    if (result.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : result.readAll().split('\n')) {
            // The file ends in a line feed, so the split gives an empty last piece.
            if (line.isEmpty())
                continue;
            // Cuts at the first tab only, so a message may itself contain tabs.
            const qsizetype tab = line.indexOf('\t');
            run.entries.append({static_cast<LogLevel>(line.left(tab).toInt()),
                                QString::fromUtf8(line.mid(tab + 1))});
        }
    }
    return run;
}

} // namespace

class TestPrintInterceptor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void levelFromSignsAndWords_data();
    void levelFromSignsAndWords();
    void systemNoise_data();
    void systemNoise();
    void capturesBothStreamsAndEchoesThem();
    void logsWithoutEchoWhenNoOriginal();
};

void TestPrintInterceptor::levelFromSignsAndWords_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<LogLevel>("level");
    QTest::newRow("cross sign") << "❌ Could not open" << LogLevel::error;
    QTest::newRow("failed word") << "💾 Save Failed" << LogLevel::error;
    QTest::newRow("errors inside a word") << "3 errors found" << LogLevel::error;
    QTest::newRow("exception") << "Exception thrown" << LogLevel::error;
    // Error words are looked for before warning signs, so a line with both is an error.
    QTest::newRow("warning sign with failed is error") << "⚠️ retry failed" << LogLevel::error;
    QTest::newRow("warning sign") << "⚠️ Low disk" << LogLevel::warning;
    QTest::newRow("WARNING in capitals") << "DocumentStore: WARNING slow" << LogLevel::warning;
    QTest::newRow("deprecated") << "API deprecated" << LogLevel::warning;
    // Warning words in turn win over the signs that mean debug; the row below has the same sign
    // without such a word.
    QTest::newRow("reset sign holding warning") << "🔄 warning: reset" << LogLevel::warning;
    QTest::newRow("countdown reset") << "🔄 Countdown reset: 00:05:00" << LogLevel::debug;
    QTest::newRow("magnifier") << "🔍 Cue updated" << LogLevel::debug;
    QTest::newRow("antenna") << "📡 broadcast" << LogLevel::debug;
    QTest::newRow("clipboard") << "📋 copied" << LogLevel::debug;
    QTest::newRow("globe") << "🌐 request" << LogLevel::debug;
    QTest::newRow("clock") << "🕐 tick" << LogLevel::debug;
    QTest::newRow("check mark") << "✅ Saved" << LogLevel::info;
    QTest::newRow("rocket") << "🚀 Brevant app launched" << LogLevel::info;
    QTest::newRow("plain words") << "Brevant app launched" << LogLevel::info;
    // The level knows nothing of noise: "error" inside "so_error" is enough.
    QTest::newRow("so_error alone") << "so_error 54" << LogLevel::error;
    QTest::newRow("busy connections") << "Connection status: active: 2/4" << LogLevel::info;
}

void TestPrintInterceptor::levelFromSignsAndWords()
{
    QFETCH(QString, line);
    QFETCH(LogLevel, level);
    QCOMPARE(PrintInterceptor::logLevel(line), level);
}

void TestPrintInterceptor::systemNoise_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("noise");
    QTest::newRow("nano zone") << "MallocStackLogging: malloc: nano zone abandoned" << true;
    QTest::newRow("path evaluator") << "nw_path_evaluator_start" << true;
    QTest::newRow("attribute graph") << "=== AttributeGraph: cycle detected ===" << true;
    QTest::newRow("timer sync") << "Timer server synchronized with system time" << true;
    // Both the status phrase and a count of zero active connections are needed: 0/3 is noise, 1/3
    // is not, and neither is the phrase alone.
    QTest::newRow("idle connections") << "CONNECTION STATUS: Active: 0/3" << true;
    QTest::newRow("busy connections") << "connection status: active: 1/3" << false;
    QTest::newRow("status alone") << "connection status: ok" << false;
    QTest::newRow("route init") << "nw_proto_tcp_route_init x" << true;
    QTest::newRow("protocol metadata") << "nw_connection_copy_protocol_metadata" << true;
    QTest::newRow("flow failed") << "nw_endpoint_flow_failed" << true;
    QTest::newRow("socket event") << "nw_socket_handle_socket_event" << true;
    QTest::newRow("reset linger") << "nw_protocol_socket_reset_linger" << true;
    QTest::newRow("cancelled") << "task is already cancelled, ignoring cancel" << true;
    // The socket error counts as noise only together with the reset text; the next row has the
    // error without it and is kept.
    QTest::newRow("so_error and reset") << "so_error [54: Connection reset by peer]" << true;
    QTest::newRow("so_error alone") << "so_error [60]" << false;
    QTest::newRow("ordinary") << "✅ Saved show" << false;
}

void TestPrintInterceptor::systemNoise()
{
    QFETCH(QString, line);
    QFETCH(bool, noise);
    QCOMPARE(PrintInterceptor::isSystemNoise(line), noise);
}

void TestPrintInterceptor::capturesBothStreamsAndEchoesThem()
{
    const ChildRun run = runChild(QStringLiteral("echo"));
    QCOMPARE(run.exitCode, 0);

    // The terminal gets every line that passes, raw bytes and all, each ending in one line feed;
    // blank and noise lines are gone, and the unfinished last line arrives when the process ends.
    QCOMPARE(run.out,
             QByteArray("✅ Saved show\n"
                        "\xE2\x9D\x8C Failed to load cue stacks\n"
                        "\xE2\x9C\x85 split sign\n"
                        "bad \xFF byte\n"
                        "  padded  \n"
                        "a\nb\n"
                        "🔄 Countdown reset: 5\n"
                        "📦 through iostream\n"
                        "🚀 line buffered, never flushed\n"
                        "tail without newline\n"));
    QCOMPARE(run.err,
             QByteArray("DocumentStore: warning: disk slow\n⚠️ via the Qt message handler\n"));

    using Entry = QPair<LogLevel, QString>;
    const QList<Entry> stdoutEntries {
        {LogLevel::info, "✅ Saved show"},
        {LogLevel::error, "❌ Failed to load cue stacks"},
        {LogLevel::info, "✅ split sign"},
        {LogLevel::info, QStringLiteral("bad \uFFFD byte")},
        {LogLevel::info, "padded"},
        {LogLevel::info, "a"},
        {LogLevel::info, "b"},
        {LogLevel::debug, "🔄 Countdown reset: 5"},
        {LogLevel::info, "📦 through iostream"},
        {LogLevel::info, "🚀 line buffered, never flushed"},
    };
    const QList<Entry> stderrEntries {
        {LogLevel::warning, "DocumentStore: warning: disk slow"},
        {LogLevel::warning, "⚠️ via the Qt message handler"},
    };
    // Each stream keeps its order; the two may interleave either way.
    QList<Entry> fromStdout;
    QList<Entry> fromStderr;
    // Entries carry no stream name, so they are sorted by whether they match an expected stderr
    // entry. Anything unexpected, such as a stderr line with the wrong level, lands in the stdout
    // list and fails the comparison there.
    for (const Entry &entry : run.entries)
        (stderrEntries.contains(entry) ? fromStderr : fromStdout).append(entry);
    QCOMPARE(fromStdout, stdoutEntries);
    QCOMPARE(fromStderr, stderrEntries);
}

void TestPrintInterceptor::logsWithoutEchoWhenNoOriginal()
{
    const ChildRun run = runChild(QStringLiteral("no-stdout"));
    QCOMPARE(run.exitCode, 0);
    // The child closed its stdout before capture began, so nothing can be echoed, but the line
    // must still reach the log.
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.entries, (QList<QPair<LogLevel, QString>> {{LogLevel::info, "📂 Opened show"}}));
}

int main(int argc, char **argv)
{
    // This comes before the application object is made, because the child creates its own and only
    // one may exist. Requiring three arguments guarantees that argv[2] is there.
    if (argc >= 3 && qstrcmp(argv[1], childFlag) == 0)
        return runCaptureChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestPrintInterceptor test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_PrintInterceptor.moc"
