#pragma once

// Private to the Show View widgets: one row of ScriptCardView.

#include "showview/content/ScriptRow.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;
class QToolButton;
class ScriptCardView;
class ScriptRowEditor;

// One script row, painted whole: the picture and screen note on the left, the talk lines word
// by word over the flow layout's arrangement on the right, then the wording mark and the chips
// of the cues lined up with the row. The card makes it only when the row comes into view,
// recolours it on a cue step by repainting it and gives it new content only where the row or
// its cues changed.
class ScriptCardRow : public QWidget
{
    Q_OBJECT
public:
    // Padding of the row, the side column's width and the gap to the talk column.
    static constexpr double horizontalPadding = 18;
    static constexpr double verticalPadding = 14;
    static constexpr double sideWidth = 200;
    static constexpr double columnGap = 16;

    // A word as last painted, for tests and for the look of the card.
    struct PaintedWord
    {
        QString text;
        QRectF rect;
        QColor color;
        bool isGoWord = false;
    };
    // A cue chip as last painted.
    struct PaintedChip
    {
        int cueIndex = 0;
        QString label; // "LIVE", "NEXT" or "CUE"
        QString number; // "Q12", or empty
        QString description;
        QColor color;
        QRectF rect;
    };

    ScriptCardRow(ScriptCardView &card, qsizetype position, const ScriptRow &row,
                  QWidget *parent = nullptr);
    ~ScriptCardRow() override;

    const ScriptRow &row() const { return m_row; }
    qsizetype position() const { return m_position; }
    // The row again, or another row in its place; the card then places it anew.
    void setRow(qsizetype position, const ScriptRow &row);
    // The height of a row with no editor open at the width, as laid out when shown.
    static int measuredHeight(const ScriptCardView &card, qsizetype position, const ScriptRow &row,
                              int width);
    bool isFocus() const;
    bool isDimmed() const;
    // The talk column (with the row's padding), where double clicks and the menu open the editor.
    QRectF talkColumnRect() const;
    // The layout at the current width, computed afresh.
    QList<PaintedWord> words() const;
    QList<PaintedChip> chips() const;
    ScriptRowEditor *editor() const { return m_editor; }
    QToolButton *useDocumentTextButton() const { return m_useDocumentText; }
    // The context menu of the talk column, built as the right click builds it.
    void fillTalkMenu(class QMenu &menu);

    // Opens or closes the row editor in place of the talk lines.
    void setEditing(bool editing);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    struct Layout;
    // Lays the row out at the width; draws it too when a painter is given.
    Layout layOut(double width, QPainter *painter) const;
    static Layout layOut(const ScriptCardView &card, qsizetype position, const ScriptRow &row,
                         const ScriptRowEditor *editor, double width, QPainter *painter);
    void placeChildren();
    void updateUseDocumentTextButton();

    ScriptCardView &m_card;
    qsizetype m_position;
    ScriptRow m_row;
    ScriptRowEditor *m_editor = nullptr;
    QToolButton *m_useDocumentText = nullptr;
};
