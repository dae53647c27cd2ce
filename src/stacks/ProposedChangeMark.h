#pragma once

#include "stacks/ProposedChangeReveal.h"

#include <QRectF>

class QPainter;

// The purple mark laid over the row of a proposed change: an outline for a change or a strike,
// a plus and a bar below or above the row for an insertion.
class ProposedChangeMark
{
public:
    explicit ProposedChangeMark(ProposedChangeReveal::Kind kind) : m_kind(kind) { }
    void paint(QPainter &painter, const QRectF &rowRect) const;

    static QColor purple();

private:
    ProposedChangeReveal::Kind m_kind;
};
