#pragma once

#include <QString>

// Why a Show View cache file (scripts, deck lineup) could not be read, naming the key path of
// the fault, e.g. "[2].rows[0].talk".
struct CacheDecodeError
{
    QString keyPath;
    QString reason;

    QString description() const;
};
