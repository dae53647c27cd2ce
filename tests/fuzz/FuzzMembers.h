#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// The package members a fuzz input stands for: a series of members, each starting with "\n@@"
// and one character ('0'-'9', then 'a'-'z') that chooses its name from `names`; a selector past
// the list is skipped.
template<int N>
QHash<QString, QByteArray> fuzzMembers(const QByteArray &input, const char *const (&names)[N])
{
    QHash<QString, QByteArray> result;
    const QByteArray marker("\n@@");
    qsizetype at = input.indexOf(marker);
    while (at >= 0 && at + marker.size() < input.size()) {
        const char selector = input.at(at + marker.size());
        const qsizetype start = at + marker.size() + 1;
        const qsizetype next = input.indexOf(marker, start);
        const QByteArray body = input.mid(start, next < 0 ? -1 : next - start);
        const int index = (selector >= '0' && selector <= '9') ? selector - '0'
            : (selector >= 'a' && selector <= 'z')             ? selector - 'a' + 10
                                                               : -1;
        if (index >= 0 && index < N)
            result.insert(QString::fromLatin1(names[index]), body);
        at = next;
    }
    return result;
}
