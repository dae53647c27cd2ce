#pragma once

#include <QFile>
#include <QtGlobal>
#include <sys/resource.h>

// The process's resident memory, to show that a hostile input costs a bounded amount. The peak
// (getrusage's ru_maxrss) only ever grows, so a case measures how far the peak rises above what
// was resident when it began: a case that allocates past the bound shows, one that does not
// cannot raise the peak.
namespace PeakMemory {

inline qint64 peakKB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss);
}

inline qint64 residentKB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return peakKB();
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return peakKB();
}

// Runs work and gives how many megabytes the peak rose above the resident size before it.
template<typename Work> qint64 riseMB(Work &&work)
{
    const qint64 before = residentKB();
    work();
    return std::max<qint64>(0, peakKB() - before) / 1024;
}

} // namespace PeakMemory
