/*
 * Shows the symbol that KeyCapText gives for one modifier as a small centred label, keeping the
 * modifier's own text for callers.
 */
#include "settings/ModifierKeyView.h"

#include "settings/KeyCapText.h"
#include "settings/PaneStyle.h"

ModifierKeyView::ModifierKeyView(const QString &modifier, QWidget *parent)
    : QLabel(parent), m_modifier(modifier)
{
    setTextFormat(Qt::PlainText);
    setText(KeyCapText::modifierSymbol(modifier));
    setFont(PaneStyle::font(this, 11, QFont::Medium));
    setAlignment(Qt::AlignCenter);
    setMinimumWidth(20);
}
