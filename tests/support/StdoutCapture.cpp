/*
 * Redirects a C stream at descriptor level into an anonymous temporary file and gives back what
 * was written as lines. The constructor duplicates the old descriptor before replacing it; stop()
 * restores it, and both lines() and the destructor go through stop().
 */
#include "StdoutCapture.h"

#include <QByteArray>
#include <unistd.h>

StdoutCapture::StdoutCapture(std::FILE *stream) : m_stream(stream)
{
    std::fflush(m_stream);
    m_file = std::tmpfile();
    m_savedStdout = ::dup(::fileno(m_stream));
    if (m_file && m_savedStdout >= 0)
        ::dup2(::fileno(m_file), ::fileno(m_stream));
}

StdoutCapture::~StdoutCapture()
{
    stop();
    if (m_file)
        std::fclose(m_file);
}

void StdoutCapture::stop()
{
    if (m_savedStdout < 0)
        return;
    std::fflush(m_stream);
    ::dup2(m_savedStdout, ::fileno(m_stream));
    ::close(m_savedStdout);
    // -1 marks the capture as ended, so a later stop() returns early.
    m_savedStdout = -1;
}

QStringList StdoutCapture::lines()
{
    stop();
    if (!m_file)
        return {};
    QByteArray bytes;
    std::rewind(m_file);
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0)
        bytes.append(buffer, qsizetype(n));
    QStringList result = QString::fromUtf8(bytes).split(u'\n');
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

QStringList StdoutCapture::finish()
{
    QStringList result = lines();
    result.removeAll(QString());
    return result;
}
