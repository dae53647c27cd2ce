#include "diagnostics/StreamLineSplitter.h"

namespace {

// Length of the line end starting at i, 0 when none starts there, -1 when the bytes from i to
// the end could still become one (a read cut it short).
qsizetype lineEndAt(const QByteArray &bytes, qsizetype i)
{
    const auto at = [&](qsizetype k) {
        return static_cast<unsigned char>(bytes.at(k));
    };
    const qsizetype left = bytes.size() - i;
    switch (at(i)) {
    case '\n':
    case '\r':
    case '\v':
    case '\f':
        return 1;
    case 0xC2:
        if (left < 2)
            return -1;
        return at(i + 1) == 0x85 ? 2 : 0;
    case 0xE2:
        if (left < 2)
            return -1;
        if (at(i + 1) != 0x80)
            return 0;
        if (left < 3)
            return -1;
        return (at(i + 2) == 0xA8 || at(i + 2) == 0xA9) ? 3 : 0;
    default:
        return 0;
    }
}

// Where to cut an over-long line so that no UTF-8 sequence is split: before a trailing lead
// byte whose continuation bytes have not all arrived.
qsizetype characterBoundaryBefore(const QByteArray &bytes, qsizetype end)
{
    qsizetype i = end;
    int continuation = 0;
    while (i > 0 && continuation < 3
           && (static_cast<unsigned char>(bytes.at(i - 1)) & 0xC0) == 0x80) {
        --i;
        ++continuation;
    }
    if (i == 0)
        return end;
    const unsigned char lead = static_cast<unsigned char>(bytes.at(i - 1));
    int needed = 0;
    if ((lead & 0xE0) == 0xC0)
        needed = 1;
    else if ((lead & 0xF0) == 0xE0)
        needed = 2;
    else if ((lead & 0xF8) == 0xF0)
        needed = 3;
    if (needed > continuation)
        return i - 1;
    return end;
}

} // namespace

QList<QByteArray> StreamLineSplitter::feed(const char *data, qsizetype size)
{
    QList<QByteArray> lines;
    if (size <= 0)
        return lines;
    m_pending.append(data, size);

    qsizetype start = 0;
    qsizetype i = 0;
    while (i < m_pending.size()) {
        const qsizetype end = lineEndAt(m_pending, i);
        if (end < 0)
            break;
        if (end == 0) {
            ++i;
            continue;
        }
        lines.append(m_pending.mid(start, i - start));
        i += end;
        start = i;
    }
    m_pending.remove(0, start);

    while (m_pending.size() > maximumLineLength) {
        qsizetype cut = characterBoundaryBefore(m_pending, maximumLineLength);
        if (cut <= 0)
            cut = maximumLineLength;
        lines.append(m_pending.left(cut));
        m_pending.remove(0, cut);
    }
    return lines;
}

QByteArray StreamLineSplitter::finish()
{
    QByteArray rest;
    rest.swap(m_pending);
    return rest;
}
