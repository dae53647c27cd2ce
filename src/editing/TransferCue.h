#pragma once

#include "model/Cue.h"

#include <QByteArray>
#include <optional>

// A one-cue clipboard form that paste accepts when another application put it there as text.
// This application never writes it.
struct TransferCue
{
    Cue cue;
    qint64 columnCount = 0;

    bool operator==(const TransferCue &other) const = default;

    // Both keys ("cue", "columnCount") required; other keys are ignored.
    static std::optional<TransferCue> fromJson(const QByteArray &bytes);
};
