#pragma once

#include <QHashFunctions>
#include <QtGlobal>

// A stored go word of a script: the row's id and the index into that row's spoken words.
struct ScriptGoPoint
{
    qint64 row = 0;
    qint64 word = 0;

    bool operator==(const ScriptGoPoint &other) const = default;
};

// Script cards key their go points by this hash: row first, then word.
inline size_t qHash(const ScriptGoPoint &point, size_t seed = 0) noexcept
{
    return qHashMulti(seed, point.row, point.word);
}
