/*
 * Draws the heading of one column and lets the user rename, resize, move or delete it. m_column is
 * a copy for display, replaced only by setColumn; a rename, resize or move instead takes the
 * current stack from m_bindings, finds the column by id through position, changes that copy and
 * passes it to setStack. Typing and dragging can call setStack many times, with changeFinished
 * following at the end. Deletion is handed to m_bindings as an index.
 */
#include "stacks/ResizableColumnHeader.h"

#include "stacks/CueRowView.h"
#include "stacks/MenuFocusGuard.h"
#include "stacks/ResizeHandle.h"
#include "stacks/SymbolButton.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <cmath>

namespace {
constexpr int sidePadding = 4;
constexpr int moveBarHeight = 14;
constexpr int bottomPadding = 6;

QFont headerTitleFont(double fontSize)
{
    QFont font = QApplication::font();
    // The title is 3 smaller than the given size but at least 10: 16 gives 13, and 12 gives 10.
    font.setPixelSize(qRound(std::max(fontSize - 3, 10.0)));
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    return font;
}

int titleLineHeight(double fontSize)
{
    // The extra 8 matches the 4 above and 4 below that paintEvent takes off the title rectangle,
    // so the text keeps its full height.
    const int text = int(std::ceil(QFontMetricsF(headerTitleFont(fontSize)).height())) + 8;
    return std::max(text, ResizeHandle::areaHeight);
}
} // namespace

ResizableColumnHeader::ResizableColumnHeader(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
    setToolTip(QStringLiteral("Click to rename. Hover to move; drag the edge to resize."));

    m_left = new SymbolButton(QStringLiteral("chevron.left"), QSize(14, 14), this);
    m_right = new SymbolButton(QStringLiteral("chevron.right"), QSize(14, 14), this);
    for (auto [button, text] : {std::pair {m_left, QStringLiteral("Move Column Left")},
                                std::pair {m_right, QStringLiteral("Move Column Right")}}) {
        button->setSymbolSize(10);
        button->setToolTip(text);
        button->setAccessibleName(text);
        button->hide();
    }
    connect(m_left, &SymbolButton::clicked, this, [this] { moveColumn(false); });
    connect(m_right, &SymbolButton::clicked, this, [this] { moveColumn(true); });

    m_handle = new ResizeHandle(this);
    m_handle->width = [this] {
        return m_column.width;
    };
    m_handle->setWidth = [this](double width) {
        if (!m_bindings.stack || !m_bindings.setStack)
            return;
        CueStack stack = m_bindings.stack();
        const int i = position();
        if (i < 0 || stack.columns.at(i).width == width)
            return;
        stack.columns[i].width = width;
        m_bindings.setStack(stack);
    };
    m_handle->dragEnded = [this] {
        if (m_bindings.changeFinished)
            m_bindings.changeFinished();
    };

    m_renameField = new QLineEdit(this);
    m_renameField->setFrame(false);
    m_renameField->setPlaceholderText(QStringLiteral("Column Title"));
    m_renameField->hide();
    // The guard makes itself a child of the field and is deleted with it, so no pointer is kept.
    new MenuFocusGuard(m_renameField);
    // textEdited is sent for the user's edits only, so the setText in startRename does not write
    // to the stack.
    connect(m_renameField, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Each keystroke renames the column; the name is kept exactly as typed.
        if (!m_bindings.stack || !m_bindings.setStack)
            return;
        CueStack stack = m_bindings.stack();
        const int i = position();
        if (i < 0)
            return;
        stack.columns[i].name = text;
        m_bindings.setStack(stack);
    });
    connect(m_renameField, &QLineEdit::editingFinished, this, &ResizableColumnHeader::endRename);
}

void ResizableColumnHeader::setColumn(const Column &column)
{
    const bool resized = column.width != m_column.width;
    // The rename field is left alone, so a new copy arriving during typing does not move the
    // cursor.
    m_column = column;
    if (resized)
        resize(displayWidth(), height());
    // The column may have become the first or last even when nothing else about it changed.
    refreshArrows();
    update();
}

void ResizableColumnHeader::setExtraWidth(double extra)
{
    m_extraWidth = extra;
    m_handle->setExtraWidth(extra);
    resize(displayWidth(), height());
}

void ResizableColumnHeader::setLook(double fontSize, const QColor &fontColor)
{
    m_fontSize = fontSize;
    m_fontColor = fontColor;
    QFont field = CueRowGeometry::cellFont(fontSize, false);
    field.setWeight(QFont::DemiBold);
    m_renameField->setFont(field);
    QPalette p = m_renameField->palette();
    p.setColor(QPalette::Text, fontColor);
    p.setColor(QPalette::Base, Qt::transparent);
    m_renameField->setPalette(p);
    resize(displayWidth(), headerHeight(fontSize));
    update();
}

int ResizableColumnHeader::displayWidth() const
{
    // The sum is rounded, not each part: 120.3 and 30.3 give 151, and the padding on both sides
    // makes 159.
    return int(std::round(m_column.width + m_extraWidth)) + 2 * sidePadding;
}

int ResizableColumnHeader::headerHeight(double fontSize)
{
    return moveBarHeight + titleLineHeight(fontSize) + bottomPadding;
}

QFont ResizableColumnHeader::titleFont() const
{
    return headerTitleFont(m_fontSize);
}

QRect ResizableColumnHeader::titleRect() const
{
    // The handle's strip on the right is left out, so the title and the rename field do not run
    // under it. A very narrow header gives width 0, not a negative one.
    const int right = width() - ResizeHandle::areaWidth;
    return QRect(sidePadding, moveBarHeight, std::max(0, right - sidePadding),
                 titleLineHeight(m_fontSize));
}

void ResizableColumnHeader::layoutChildren()
{
    m_left->move(sidePadding + 6, 0);
    m_right->move(width() - sidePadding - 6 - m_right->width(), 0);
    const QRect title = titleRect();
    // titleLineHeight is at least the handle's height, so this offset is never negative.
    m_handle->move(width() - ResizeHandle::areaWidth,
                   title.top() + (title.height() - ResizeHandle::areaHeight) / 2);
    m_renameField->setGeometry(title.adjusted(4, 2, -4, -2));
}

void ResizableColumnHeader::resizeEvent(QResizeEvent *)
{
    layoutChildren();
}

int ResizableColumnHeader::position() const
{
    if (!m_bindings.stack)
        return -1;
    // Looked up by id each time, because moves and deletions change the index. A result of 0 or
    // more also proves that m_bindings.stack is set, which isMoveBlocked and moveColumn rely on
    // when they call it unchecked.
    const CueStack stack = m_bindings.stack();
    for (int i = 0; i < stack.columns.size(); ++i) {
        if (stack.columns.at(i).id == m_column.id)
            return i;
    }
    return -1;
}

bool ResizableColumnHeader::isMoveBlocked(bool toRight) const
{
    const int i = position();
    if (i < 0)
        return true;
    if (!toRight)
        return i == 0;
    return i == int(m_bindings.stack().columns.size()) - 1;
}

void ResizableColumnHeader::refreshArrows()
{
    m_left->setEnabled(!isMoveBlocked(false));
    m_right->setEnabled(!isMoveBlocked(true));
}

void ResizableColumnHeader::moveColumn(bool toRight)
{
    const int i = position();
    if (i < 0)
        return;
    const int t = toRight ? i + 1 : i - 1;
    if (t < 0 || t >= int(m_bindings.stack().columns.size()))
        return;
    applyColumnChange(i, toRight, t);
}

void ResizableColumnHeader::applyColumnChange(int from, bool toRight, int to)
{
    // Runs before the copy is taken, so a change it makes to the stack is not overwritten by the
    // setStack below.
    if (m_bindings.willMoveColumns)
        m_bindings.willMoveColumns();
    CueStack stack = m_bindings.stack();
    // The element at `from` ends up at `to`: the column and each cue's value swap with their
    // neighbour, so the values stay aligned with the columns.
    stack.columns.move(from, to);
    const qsizetype columnCount = stack.columns.size();
    for (Cue &cue : stack.cues) {
        // A cue with fewer values than columns is padded first, so no value changes column.
        while (cue.values.size() < columnCount)
            cue.values.append(QString());
        // With 3 columns, a cue holding only "7" is padded to "7", "", "" and a move from 0 to 1
        // makes it "", "7", "". Values beyond the last column stay where they are.
        cue.values.move(from, to);
    }
    Q_UNUSED(toRight);
    m_bindings.setStack(stack);
    if (m_bindings.changeFinished)
        m_bindings.changeFinished();
}

void ResizableColumnHeader::deleteThisColumn()
{
    // The index is worked out when the menu item is chosen, not when the menu opens.
    const int i = position();
    if (i >= 0 && m_bindings.deleteColumn)
        m_bindings.deleteColumn(i);
}

void ResizableColumnHeader::startRename()
{
    if (m_isEditing)
        return;
    m_isEditing = true;
    m_renameField->setText(m_column.name);
    // Shown first, since a hidden widget cannot take the focus at once.
    m_renameField->show();
    m_renameField->setFocus(Qt::MouseFocusReason);
    update();
}

void ResizableColumnHeader::endRename()
{
    if (!m_isEditing)
        return;
    // Cleared before hide, because hiding the focused field can send editingFinished again; the
    // check above then returns, and changeFinished is not called twice.
    m_isEditing = false;
    m_renameField->hide();
    update();
    // The typed name is already in the stack, so only the end of the change is left to report,
    // even if nothing was typed.
    if (m_bindings.changeFinished)
        m_bindings.changeFinished();
}

void ResizableColumnHeader::paintEvent(QPaintEvent *)
{
    // The field's background is transparent, so a title drawn now would show through behind the
    // typed text.
    if (m_isEditing)
        return;
    QPainter painter(this);
    QColor color = m_fontColor;
    color.setAlphaF(0.65f);
    painter.setPen(color);
    painter.setFont(titleFont());
    const QRect text = titleRect().adjusted(6, 4, -6, -4);
    // Upper-cased before eliding, since the cut has to fit the capitals that are drawn; the stored
    // name keeps its case.
    const QString title = QFontMetricsF(titleFont())
                              .elidedText(m_column.name.toUpper(), Qt::ElideRight, text.width());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
}

void ResizableColumnHeader::enterEvent(QEnterEvent *)
{
    m_isHovering = true;
    // Columns may have been added or removed since the last setColumn, which changes what counts
    // as the last one.
    refreshArrows();
    m_left->show();
    m_right->show();
}

void ResizableColumnHeader::leaveEvent(QEvent *)
{
    m_isHovering = false;
    m_left->hide();
    m_right->hide();
}

void ResizableColumnHeader::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && titleRect().contains(event->position().toPoint())) {
        startRename();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ResizableColumnHeader::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    QAction *remove = menu.addAction(QStringLiteral("Delete Column"));
    connect(remove, &QAction::triggered, this, &ResizableColumnHeader::deleteThisColumn);
    menu.exec(event->globalPos());
    event->accept();
}
