/*
 * Shows a key name's cap text in a centred label and keeps the name itself for key().
 */
#include "settings/KeyView.h"

#include "settings/KeyCapText.h"
#include "settings/PaneStyle.h"

KeyView::KeyView(const QString &key, QWidget *parent) : QLabel(parent), m_key(key)
{
    setTextFormat(Qt::PlainText);
    setText(KeyCapText::keyText(key));
    setFont(PaneStyle::font(this, 11, QFont::Medium));
    setAlignment(Qt::AlignCenter);
    setContentsMargins(4, 0, 4, 0);
}
