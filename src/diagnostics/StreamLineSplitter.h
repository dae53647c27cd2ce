#pragma once

#include <QByteArray>
#include <QList>

// Cuts the bytes read from one captured stream into lines. Reads from a pipe split lines and
// multi-byte characters anywhere, so the unfinished last line is kept and joined to the next
// read. Line ends are LF, CR, VT, FF and the UTF-8 forms of U+0085, U+2028 and U+2029; the
// lines come back raw, without their line ends, and may be empty.
class StreamLineSplitter
{
public:
    // A line that grows past this many bytes without a line end is handed out in pieces,
    // cut at a character boundary, so one endless line cannot take unbounded memory.
    static constexpr qsizetype maximumLineLength = 64 * 1024;

    QList<QByteArray> feed(const char *data, qsizetype size);
    QList<QByteArray> feed(const QByteArray &bytes)
    {
        return feed(bytes.constData(), bytes.size());
    }
    // The unfinished last line, handed out when the stream ends; empty when there is none.
    QByteArray finish();

    const QByteArray &pending() const { return m_pending; }

private:
    QByteArray m_pending;
};
