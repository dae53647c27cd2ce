#pragma once

#include <QFile>
#include <QtGlobal>
#include <optional>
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

// A figure in kilobytes from /proc/self/status ("VmRSS:", "VmHWM:"); nothing where it is absent.
inline std::optional<qint64> statusKB(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toLongLong();
    }
    return std::nullopt;
}

inline qint64 residentKB()
{
    return statusKB("VmRSS:").value_or(peakKB());
}

// Runs work and gives how many megabytes the peak rose above the resident size before it.
template<typename Work> qint64 riseMB(Work &&work)
{
    const qint64 before = residentKB();
    work();
    return std::max<qint64>(0, peakKB() - before) / 1024;
}

// The same with the kernel's peak (VmHWM) first set back to what is resident, so that an
// earlier, higher peak of the process does not count as work's. Where the kernel does not
// allow the reset, as riseMB.
template<typename Work> qint64 riseFromResetMB(Work &&work)
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (!clearRefs.open(QIODevice::WriteOnly) || clearRefs.write("5") != 1 || !clearRefs.flush())
        return riseMB(work);
    clearRefs.close();
    const qint64 before = residentKB();
    work();
    return std::max<qint64>(0, statusKB("VmHWM:").value_or(peakKB()) - before) / 1024;
}

} // namespace PeakMemory
