#pragma once

#include <QStringList>
#include <cstdio>

// Sends standard output to a temporary file while it lives, so a test can read the exact lines
// a component printed. lines() ends the capture.
class StdoutCapture
{
public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture &) = delete;
    StdoutCapture &operator=(const StdoutCapture &) = delete;

    QStringList lines();

private:
    void finish();

    std::FILE *m_file = nullptr;
    int m_savedStdout = -1;
};
