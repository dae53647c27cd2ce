#pragma once

#include "stacks/CueRowState.h"

#include <QRectF>
#include <QString>

class QPainter;

// The state chip at the leading edge of a cue row: "LIVE", "NEXT" or "CUT".
class CueStateChip
{
public:
    explicit CueStateChip(CueRowState state) : m_state(state) { }

    // The chip's text; empty for a row without state.
    QString text() const;
    // Paints the chip at the leading edge of frame, centred vertically.
    void paint(QPainter &painter, const QRectF &frame) const;

private:
    CueRowState m_state;
};
