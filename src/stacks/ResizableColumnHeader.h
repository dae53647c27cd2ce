#pragma once

#include "model/Column.h"
#include "model/CueStack.h"

#include <QColor>
#include <QWidget>
#include <functional>

class QLineEdit;
class ResizeHandle;
class SymbolButton;

// The header of one column of the cue table: the title in capitals (a click renames it), two
// arrows shown on hover that move the column one place, the resize handle at its trailing edge
// and a context menu that deletes the column. Found in the stack by its column id.
class ResizableColumnHeader : public QWidget
{
    Q_OBJECT
public:
    struct Bindings
    {
        std::function<CueStack()> stack; // read the stack shown
        std::function<void(const CueStack &)> setStack; // write it back
        std::function<void(int)> deleteColumn; // by position
        std::function<void()> changeFinished; // record and publish one change
        std::function<void()> willMoveColumns; // before the cells are renumbered
    };

    explicit ResizableColumnHeader(QWidget *parent = nullptr);

    void setBindings(const Bindings &bindings) { m_bindings = bindings; }
    void setColumn(const Column &column);
    const Column &column() const { return m_column; }
    void setExtraWidth(double extra);
    void setLook(double fontSize, const QColor &fontColor);

    // Width shown: the column's width, its extra width and 4 points on each side.
    int displayWidth() const;
    static int headerHeight(double fontSize);

    // Position of the column in the stack, or -1.
    int position() const;
    bool isMoveBlocked(bool toRight) const;
    void moveColumn(bool toRight);
    void deleteThisColumn();
    bool isEditing() const { return m_isEditing; }
    void startRename();

    SymbolButton *moveLeftButton() const { return m_left; }
    SymbolButton *moveRightButton() const { return m_right; }
    ResizeHandle *resizeHandle() const { return m_handle; }
    QLineEdit *renameField() const { return m_renameField; }
    QRect titleRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void applyColumnChange(int from, bool toRight, int to);
    void endRename();
    void refreshArrows();
    void layoutChildren();
    QFont titleFont() const;

    Bindings m_bindings;
    Column m_column;
    double m_extraWidth = 0;
    double m_fontSize = 14;
    QColor m_fontColor = Qt::white;
    bool m_isEditing = false;
    bool m_isHovering = false;
    SymbolButton *m_left;
    SymbolButton *m_right;
    ResizeHandle *m_handle;
    QLineEdit *m_renameField;
};
