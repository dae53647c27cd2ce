#pragma once

#include <QStringList>
#include <cstdio>

// Sends standard output (or the stream given, such as stderr) to a temporary file while it
// lives, so a test can read the exact lines a component printed. lines() and finish() end the
// capture.
class StdoutCapture
{
public:
    explicit StdoutCapture(std::FILE *stream = stdout);
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture &) = delete;
    StdoutCapture &operator=(const StdoutCapture &) = delete;

    // Every line printed, blank ones included.
    QStringList lines();
    // The lines printed, without the blank ones.
    QStringList finish();

private:
    void stop();

    std::FILE *m_file = nullptr;
    std::FILE *m_stream = nullptr;
    int m_savedStdout = -1;
};
