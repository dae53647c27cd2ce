/*
 * Turns the keys and the context menu of a cell's line edit into signals and clipboard actions.
 * Keys pass through event first, which can hand back Undo and Redo and take Tab; the rest go on
 * through QLineEdit to keyPressEvent. The field neither hides itself nor gives up the focus when
 * an end of editing is requested: that is left to the receiver of the signal.
 */
#include "stacks/CellTextField.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

CellTextField::CellTextField(QWidget *parent) : QLineEdit(parent)
{
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setAutoFillBackground(false);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::transparent);
    setPalette(p);
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

bool CellTextField::event(QEvent *event)
{
    // With no typing of its own to undo, the field leaves Undo and Redo to the menu, which then
    // undoes the cue edits.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->matches(QKeySequence::Undo) && !isUndoAvailable())
            || (key->matches(QKeySequence::Redo) && !isRedoAvailable())) {
            // An ignored override lets the key be matched against shortcuts; an accepted one would
            // deliver it to the field as a normal key press.
            event->ignore();
            return false;
        }
    }
    // Tab would otherwise move the focus before keyPressEvent sees it.
    if (event->type() == QEvent::KeyPress && m_handlesTab) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier)) {
            Q_EMIT tabPressed(1);
            return true;
        }
        // Shift-Tab can arrive as Key_Backtab or as Key_Tab with the Shift modifier, so both forms
        // report -1.
        if (key->key() == Qt::Key_Backtab
            || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier))) {
            Q_EMIT tabPressed(-1);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CellTextField::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // These keys never reach QLineEdit, so its returnPressed and editingFinished signals do
        // not come from them.
        event->accept();
        Q_EMIT endEditingRequested();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void CellTextField::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    QAction *copy = menu.addAction(QStringLiteral("Copy"));
    copy->setShortcut(QKeySequence::Copy);
    connect(copy, &QAction::triggered, this, &CellTextField::selfCopy);
    QAction *paste = menu.addAction(QStringLiteral("Paste"));
    paste->setShortcut(QKeySequence::Paste);
    connect(paste, &QAction::triggered, this, &CellTextField::selfPaste);
    menu.exec(event->globalPos());
    event->accept();
}

void CellTextField::selfCopy()
{
    if (hasSelectedText()) {
        copy();
        return;
    }
    QApplication::clipboard()->setText(text());
}

void CellTextField::selfPaste()
{
    const QString pasted = QApplication::clipboard()->text();
    if (pasted.isEmpty())
        return;
    // With the focus, insert replaces the selection or adds at the cursor. Without it there is no
    // visible insertion point, so the whole text is replaced.
    if (hasFocus())
        insert(pasted);
    else
        setText(pasted);
    // Bound drafts follow textEdited; a paste is an edit too.
    Q_EMIT textEdited(text());
}
