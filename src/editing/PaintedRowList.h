#pragma once

#include <QAbstractScrollArea>
#include <QList>

// A list of many rows painted by one scrolling canvas, with one row under the keyboard: it
// keeps the rows' tops (which the subclass sets as it measures), finds the row under a point,
// paints only the rows in the exposed area, and lets Tab and the arrows walk the rows one by
// one before the keyboard moves on out of the list at either end. Space acts on the
// keyboard's row.
class PaintedRowList : public QAbstractScrollArea
{
    Q_OBJECT
public:
    int rowCount() const { return int(m_tops.size()) - 1; }
    // In the viewport's coordinates; null outside the rows.
    QRect rowRect(int row) const;
    int rowAt(const QPoint &viewportPoint) const;
    // The row the keyboard is on, or -1.
    int currentRow() const { return m_current; }

protected:
    explicit PaintedRowList(QWidget *parent = nullptr);

    // A row's drawn height; the tops may leave a gap after it.
    virtual int rowHeight(int row) const = 0;
    // Paints the row, and what lies in the gap below it.
    virtual void paintRow(QPainter &painter, int row, const QRect &rect) const = 0;
    // What Space does on the keyboard's row.
    virtual void activate(int row) = 0;
    // Called before a row is scrolled into view: the last moment to measure it.
    virtual void prepareRow(int) { }

    // Each row's top and, last, the end of the list, in content coordinates.
    QList<int> &tops() { return m_tops; }
    const QList<int> &tops() const { return m_tops; }
    // The row at a content height, or the last one before it.
    int rowAtContent(int y) const;
    // The scroll follows the end of the list.
    void updateScrollRange();
    // Moves the keyboard to the row (-1 for none) without scrolling.
    void setCurrent(int row);
    void ensureVisible(int row);

    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QList<int> m_tops {0};
    int m_current = -1;
};
