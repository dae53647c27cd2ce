/*
 * Places a plus button at the left of a fixed-size widget and forwards its clicks to the addColumn
 * callback.
 */
#include "stacks/HeaderButtons.h"

#include "stacks/SymbolButton.h"

HeaderButtons::HeaderButtons(QWidget *parent) : QWidget(parent)
{
    m_button = new SymbolButton(QStringLiteral("plus"), QSize(24, 22), this);
    m_button->setSymbolColor(QColor::fromRgbF(1, 1, 1, 0.85f));
    m_button->setSymbolSize(12);
    m_button->setBackground(QColor::fromRgbF(1, 1, 1, 0.08f), 6);
    m_button->setToolTip(QStringLiteral("Add Column"));
    m_button->setAccessibleName(QStringLiteral("Add Column"));
    m_button->move(0, 0);
    connect(m_button, &SymbolButton::clicked, this, [this] {
        // Tested on each click, so the owner may set the callback after construction or leave it
        // empty.
        if (addColumn)
            addColumn();
    });
    setFixedSize(24 + 8, 22); // 8 points of trailing padding
}
