/*
 * Rebuilds a row of cap labels from scratch whenever the key or modifiers change, with a
 * placeholder label where there is no key to show. texts() reads the labels back from the layout,
 * so it reports what is on screen and not the stored names.
 */
#include "settings/KeyCapsView.h"

#include "settings/KeyView.h"
#include "settings/ModifierKeyView.h"
#include "settings/PaneStyle.h"

#include <QHBoxLayout>
#include <QLabel>

KeyCapsView::KeyCapsView(Style style, QWidget *parent) : QWidget(parent), m_style(style)
{
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(4);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setKeys({}, {});
}

void KeyCapsView::setKeys(const QString &key, const QStringList &modifiers)
{
    // m_built lets the constructor's empty call through: it equals the still empty fields and
    // would otherwise leave the row without its placeholder.
    if (m_built && key == m_key && modifiers == m_modifiers)
        return;
    m_built = true;
    m_key = key;
    m_modifiers = modifiers;
    // A layout item does not own its widget, so both are deleted.
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const bool showPrompt = m_style == Style::capture && key.isEmpty() && modifiers.isEmpty();
    if (!showPrompt) {
        for (const QString &modifier : modifiers)
            m_layout->addWidget(new ModifierKeyView(modifier, this));
    }
    // With modifiers but no key, the capture style adds nothing after them; the shortcut style
    // adds the dash.
    if (!key.isEmpty()) {
        m_layout->addWidget(new KeyView(key, this));
    } else if (m_style == Style::shortcut || showPrompt) {
        QLabel *placeholder = PaneStyle::plainLabel(
            showPrompt ? QStringLiteral("Press keys...") : QStringLiteral("\u2014"), this);
        placeholder->setFont(PaneStyle::font(this, 11));
        PaneStyle::makeSecondary(placeholder);
        m_layout->addWidget(placeholder);
    }
    updateGeometry();
}

QStringList KeyCapsView::texts() const
{
    QStringList shown;
    for (int i = 0; i < m_layout->count(); ++i) {
        if (auto *label = qobject_cast<QLabel *>(m_layout->itemAt(i)->widget()))
            shown.append(label->text());
    }
    return shown;
}
