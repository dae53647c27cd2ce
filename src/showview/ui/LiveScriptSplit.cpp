/*
 * Lays out a column and an optional card side by side by hand, without a QLayout. Changing either
 * widget or resizing runs place, and paintEvent draws the line in the gap that place leaves.
 */
#include "showview/ui/LiveScriptSplit.h"

#include "showview/ui/ShowViewPalette.h"

#include <QPainter>
#include <cmath>

LiveScriptSplit::LiveScriptSplit(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("liveScriptSplit"));
}

void LiveScriptSplit::setColumn(QWidget *column)
{
    // Without this test, setting the current column again would delete it.
    if (column == m_column)
        return;
    delete m_column.data();
    m_column = column;
    if (column) {
        column->setParent(this);
        column->show();
    }
    place();
}

void LiveScriptSplit::setCard(QWidget *card)
{
    if (card == m_card)
        return;
    // A replaced card is not deleted here, unlike a column.
    m_card = card;
    if (card) {
        card->setParent(this);
        // Placed before it is shown, so it doesn't first appear at its old geometry.
        place();
        card->show();
    }
    place();
    update();
}

void LiveScriptSplit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void LiveScriptSplit::place()
{
    const int w = width();
    const int h = height();
    if (!m_card) {
        if (m_column)
            m_column->setGeometry(0, 0, w, h);
        return;
    }
    // A width of 1000 gives a column of 420, the hairline at x 420 and a card from 421 that is 579
    // wide.
    const int columnWidth = int(std::lround(columnShare * w));
    if (m_column)
        m_column->setGeometry(0, 0, columnWidth, h);
    m_card->setGeometry(columnWidth + 1, 0, std::max(w - columnWidth - 1, 0), h);
}

void LiveScriptSplit::paintEvent(QPaintEvent *)
{
    if (!m_card)
        return;
    QPainter painter(this);
    // Must round as place does, or the line would slip under a child widget.
    const int columnWidth = int(std::lround(columnShare * width()));
    painter.fillRect(QRect(columnWidth, 0, 1, height()), ShowViewPalette::hairline());
}
