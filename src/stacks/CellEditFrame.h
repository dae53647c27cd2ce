#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The frame round a cell while it is edited: a faint fill behind and an accent border over it.
class CellEditFrame
{
public:
    explicit CellEditFrame(bool isEditing) : m_isEditing(isEditing) { }
    void paintBehind(QPainter &painter, const QRectF &cell) const;
    void paintOver(QPainter &painter, const QRectF &cell, const QColor &accent) const;

private:
    bool m_isEditing;
};
