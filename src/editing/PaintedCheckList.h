#pragma once

#include "editing/PaintedRowList.h"

#include <QFont>
#include <QList>
#include <QString>
#include <functional>

// A checklist of thousands of rows, each a tick box and a few lines of text beside it, painted
// by one scrolling canvas: no widget per row. The ticks and the texts stay in the owner's
// model, read through the two functions given; a click on a tick (or on its label) or Space on
// the keyboard's row reports the wanted state through toggled, and the owner, once its model
// has changed, calls checksChanged. A row's height is measured only when it comes into view
// (until then it counts as if each line took one line), so the cost of a new list or a tick
// grows with the rows on screen. Tab and the arrows move through the rows and on out of the
// list at either end; Copy puts the keyboard's row's texts on the clipboard.
class PaintedCheckList : public PaintedRowList
{
    Q_OBJECT
public:
    // How one line of every row is drawn.
    struct Line
    {
        double scale = 1.0; // point size relative to the list's font
        QFont::Weight weight = QFont::Normal;
        bool struck = false;
        bool secondary = false; // in the dimmed text colour
        bool wraps = false; // onto as many lines as it needs; else one line cut with "…"
        bool label = false; // the tick's own label: a click on it toggles the row
    };
    using TextOf = std::function<QString(int row, int line)>;
    using CheckedOf = std::function<bool(int row)>;

    PaintedCheckList(const QList<Line> &lines, TextOf textOf, CheckedOf checkedOf,
                     QWidget *parent = nullptr);

    // New rows: the keyboard's row and the scroll go back to the top.
    void setRowCount(int count);
    // The same rows with other texts: measured again as they show.
    void textsChanged();
    // The owner's ticks changed.
    void checksChanged();
    // Rules between rows, as a grouped list draws them.
    void setDividers(bool shown);

    int lineCount() const { return int(m_lines.size()); }
    QString text(int row, int line) const;
    // The line as drawn: a one-line text with its line breaks as spaces, cut to the width.
    QString shownText(int row, int line) const;
    bool isChecked(int row) const;
    QFont lineFont(int line) const;
    // Asks for the row's tick to flip, as a click on it does.
    void toggle(int row);
    // In the viewport's coordinates; null outside the rows.
    QRect tickRect(int row) const;
    // Rows measured since the rows were set, to show the list's cost follows the screen.
    int measuredRowCount() const { return m_measuredCount; }

Q_SIGNALS:
    void toggled(int row, bool checked);

protected:
    int rowHeight(int row) const override;
    void paintRow(QPainter &painter, int row, const QRect &rect) const override;
    void activate(int row) override { toggle(row); }
    void prepareRow(int row) override;
    QSize viewportSizeHint() const override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent *event) override;

private:
    int textLeft() const;
    int textWidth() const;
    void forgetHeights();
    // Measures the rows not yet measured from `first` on while they start above `bottom`
    // (content coordinates); rows above the scroll keep what is on screen in place.
    void measureFrom(int first, int bottom);
    int measure(int row) const;
    void retop(int from);
    void measureShown();
    bool inToggleArea(int row, const QPoint &viewportPoint) const;
    void copyCurrent() const;

    const QList<Line> m_lines;
    const TextOf m_textOf;
    const CheckedOf m_checkedOf;
    // Each row's height, 0 until measured.
    QList<int> m_heights;
    int m_estimate = 0;
    int m_measuredWidth = -1;
    int m_measuredCount = 0;
    int m_hintedHeight = 0;
    bool m_measuring = false;
    bool m_dividers = false;
    int m_pressed = -1;
};
