#pragma once

#include "model/Cue.h"

#include <QByteArray>
#include <QList>
#include <optional>

// The clipboard form of copied cues: every field of each cue and the column count of the stack
// they came from.
struct MultiCueTransfer
{
    QList<Cue> cues;
    qint64 columnCount = 0;

    bool operator==(const MultiCueTransfer &other) const = default;

    // Compact JSON {"cues": [...], "columnCount": n}.
    QByteArray toJson() const;
    // Both keys required; other keys are ignored.
    static std::optional<MultiCueTransfer> fromJson(const QByteArray &bytes);
};
