/*
 * Shows one line of text without frame or background and signals when it gains or loses the focus.
 * The colour and strike setters store their value and leave it to applyLook to set font and
 * palette from both.
 */
#include "stacks/NoScrollingTextField.h"

NoScrollingTextField::NoScrollingTextField(QWidget *parent) : QLineEdit(parent)
{
    setFrame(false);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::transparent);
    setPalette(p);
    applyLook();
}

void NoScrollingTextField::setTextColor(const QColor &color)
{
    m_textColor = color;
    applyLook();
}

void NoScrollingTextField::setEditable(bool editable)
{
    setReadOnly(!editable);
}

void NoScrollingTextField::setSelectable(bool selectable)
{
    // The read-only state is read at this moment, so call setEditable before this.
    setFocusPolicy(selectable || !isReadOnly() ? Qt::StrongFocus : Qt::NoFocus);
}

void NoScrollingTextField::setStrikethrough(bool strikethrough)
{
    m_strikethrough = strikethrough;
    applyLook();
}

void NoScrollingTextField::applyLook()
{
    QFont f = font();
    f.setStrikeOut(m_strikethrough);
    setFont(f);
    QPalette p = palette();
    // m_textColor is kept while the text is struck, so lifting the strike brings it back.
    p.setColor(QPalette::Text, m_strikethrough ? QColor(Qt::gray) : m_textColor);
    setPalette(p);
}

void NoScrollingTextField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    Q_EMIT editingChanged(true);
}

void NoScrollingTextField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    Q_EMIT editingChanged(false);
}
