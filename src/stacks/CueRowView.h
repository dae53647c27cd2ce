#pragma once

#include "model/Column.h"
#include "model/Cue.h"
#include "stacks/CueRowState.h"
#include "stacks/ProposedChangeReveal.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class QMenu;
class QPainter;
class QWidget;
class UserEditMarks;

// The width of the TIMER column: the widest timer text (bold, fontSize), "0:00" and the
// "TIMER" header text, rounded up, plus 14.
double timerColumnWidth(const QList<Cue> &cues, double fontSize);
// The same over distinct timer texts, for callers that keep them (the cue table's row model).
double timerColumnWidth(const QList<QString> &timerTexts, double fontSize);

// Geometry shared by every row of one stack at one width: the cell widths (stretch included),
// the timer width and the row's width.
struct CueRowGeometry
{
    double fontSize = 14;
    QList<double> cellWidths;
    double timerWidth = 0;
    double rowWidth = 0;

    static QFont cellFont(double fontSize, bool bold);
    // Height of one row: one line of text, 6 points of cell padding and 2 of row padding.
    static int rowHeight(double fontSize);
};

// One row of the cue table, for one cue: the state chip, a cell per value and the timer cell.
// Rows are painted by the table for the cues on screen only; this class holds the drawing,
// the cell addressing (0..n-1 the values in column order, -1 the timer) and the context menu.
class CueRowView
{
public:
    struct Look
    {
        std::optional<int> selectedIndex;
        std::optional<int> upNextIndex;
        QSet<int> selectedIndices;
        QColor tableBackgroundColor;
        QColor highlightColor; // from the owner's highlight rules; invalid: the label colour
        std::optional<int> editingColumn;
        const UserEditMarks *userEdits = nullptr;
    };

    struct MenuActions
    {
        std::function<void(int)> onAddCueAbove;
        std::function<void(int)> onAddCueBelow;
        std::function<void(int, int)> onMoveBy;
        std::function<void(int)> onDelete;
        std::function<void(int)> onCopy;
        std::function<void(int)> onPaste;
        std::function<void(int)> onToggleStrikeThrough;
    };

    CueRowView(const Cue &cue, int index, const CueRowGeometry &geometry);

    CueRowState state(const Look &look) const;

    // Cells drawn: one per value, but never more than the stack has columns.
    int valueCellCount() const;
    // The padded rectangle of a cell within rowRect; null for a cell that is not drawn.
    QRectF cellRect(const QRectF &rowRect, int column) const;
    std::optional<int> cellAt(const QRectF &rowRect, const QPointF &point) const;
    // Value cells in order, then the timer cell.
    QList<int> tabOrder() const;

    static QString cellText(const Cue &cue, int column);
    // The text colour of a cell, before the grey of a struck cue.
    QColor cellTextColor(int column, const Look &look) const;
    static QColor labelColor();

    void paint(QPainter &painter, const QRectF &rowRect, const Look &look,
               const QColor &accent) const;

    // "Live, cue 1", "Cue 1", ...
    QString accessibilityLabel(const Look &look) const;

    // The row's context menu, its items in the fixed order, none disabled.
    QMenu *contextMenu(QWidget *parent, const MenuActions &actions) const;

private:
    void paintEditMark(QPainter &painter, const QRectF &cell, const QString &user) const;

    const Cue &m_cue;
    int m_index;
    const CueRowGeometry &m_geometry;
};
