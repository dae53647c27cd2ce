#pragma once

// Helpers of the tests that run their own binary again as a child process whose writes fail past
// a small file size, as they fail on a full disk: the kernel cuts a write short at the limit and
// refuses the next one with "File too large". The child reports through KilledChildTesting's
// lines and may wait for the parent between its steps.

#include "KilledChildTesting.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace FileSizeLimitedChild {

// The first argument that starts the binary as the child.
inline const QString childArgument = QStringLiteral("--under-file-size-limit");

inline bool isChild(int argc, char **argv)
{
    return argc >= 2 && QString::fromLocal8Bit(argv[1]) == childArgument;
}

// In the child: from now on no file grows past `bytes`. SIGXFSZ, which would end the process at
// the first write past the limit, is ignored so the write fails with the system's reason instead.
inline bool limitFileSize(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return false;
    limit.rlim_cur = bytes;
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// In the child: the space is back (the soft limit rises to the hard one again).
inline bool liftFileSizeLimit()
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return false;
    limit.rlim_cur = limit.rlim_max;
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// In the child: waits until the parent calls Run::resume().
inline void awaitParent()
{
    char c = 0;
    while (::read(STDIN_FILENO, &c, 1) == 1 && c != '\n') { }
}

// In the parent: one run of the child, started with the child argument and `arguments`.
class Run
{
public:
    explicit Run(const QStringList &arguments)
    {
        m_process.setProgram(QCoreApplication::applicationFilePath());
        m_process.setArguments(QStringList {childArgument} + arguments);
        m_process.start();
    }
    ~Run()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    // Waits until the child has written a line that begins with the word; false when it ended
    // before that.
    bool waitFor(const QByteArray &word)
    {
        while (!hasLine(word)) {
            if (!m_process.waitForReadyRead(30000))
                return hasLine(word);
            m_output += m_process.readAllStandardOutput();
        }
        return true;
    }

    // Lets a child waiting in awaitParent() go on.
    void resume()
    {
        m_process.write("\n");
        m_process.waitForBytesWritten(10000);
    }

    // Waits for the child to end; true when it ended by itself with exit code 0.
    bool finish()
    {
        m_process.closeWriteChannel();
        const bool ended = m_process.waitForFinished(60000);
        m_output += m_process.readAllStandardOutput();
        m_errorOutput += m_process.readAllStandardError();
        return ended && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }

    KilledChildTesting::ChildReport report() const
    {
        return KilledChildTesting::readChildReport(m_output);
    }
    // The lines the child wrote to its standard error until now.
    QStringList errorLines()
    {
        m_errorOutput += m_process.readAllStandardError();
        return QString::fromUtf8(m_errorOutput).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // What the child wrote, for a failure message.
    QString transcript()
    {
        return QString::fromUtf8(m_output) + errorLines().join(QLatin1Char('\n'));
    }

private:
    bool hasLine(const QByteArray &word) const
    {
        return m_output.startsWith(word + ' ') || m_output.contains('\n' + word + ' ');
    }

    QProcess m_process;
    QByteArray m_output;
    QByteArray m_errorOutput;
};

} // namespace FileSizeLimitedChild
