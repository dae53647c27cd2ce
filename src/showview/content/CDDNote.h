#pragma once

#include <QHashFunctions>
#include <QString>

// One labelled note of a CDD row, such as ("Cam", "wide") or ("Posters", "Off").
struct CDDNote
{
    QString label;
    QString text;

    bool operator==(const CDDNote &other) const = default;
};

size_t qHash(const CDDNote &note, size_t seed = 0) noexcept;
