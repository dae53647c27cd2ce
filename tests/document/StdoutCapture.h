/*
 * Catches text written below the stdio layer too, because it swaps the descriptor itself; finish()
 * puts the saved one back.
 */
#pragma once

#include <QFile>
#include <QStringList>
#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>

// Sends standard output to a temporary file until finish(), which returns the lines written.
class StdoutCapture
{
public:
    StdoutCapture()
    {
        // Text still buffered belongs to the old output and must leave before the swap.
        std::fflush(stdout);
        m_file.open();
        m_saved = ::dup(STDOUT_FILENO);
        ::dup2(m_file.handle(), STDOUT_FILENO);
    }
    ~StdoutCapture() { finish(); }

    QStringList finish()
    {
        if (m_saved >= 0) {
            std::fflush(stdout);
            ::dup2(m_saved, STDOUT_FILENO);
            ::close(m_saved);
            // A second finish(), such as the destructor's, skips the restore.
            m_saved = -1;
            QFile in(m_file.fileName());
            if (in.open(QIODevice::ReadOnly))
                m_lines = QString::fromUtf8(in.readAll()).split(u'\n', Qt::SkipEmptyParts);
        }
        return m_lines;
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
    QStringList m_lines;
};
