#pragma once

#include <QLineEdit>

// The borderless line edit placed over a cue cell while it is edited. Its context menu offers
// only "Copy" and "Paste"; Return and Escape ask to end editing (Escape keeps the text, like
// Return); Tab and Shift-Tab are reported as moves when a tab handler is set.
class CellTextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit CellTextField(QWidget *parent = nullptr);

    void setHandlesTab(bool handles) { m_handlesTab = handles; }

    // Copies the selection, or the whole text when nothing is selected.
    void selfCopy();
    // Pastes plain text: over the selection while editing, else in place of the whole text.
    void selfPaste();

Q_SIGNALS:
    void tabPressed(int direction);
    void endEditingRequested();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool m_handlesTab = false;
};
