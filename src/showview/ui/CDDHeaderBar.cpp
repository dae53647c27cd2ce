/*
 * Lays out two captions and a drag handle from the column widths it is given, and paints the
 * background and the bottom rule itself. The constructor fixes the height first, because
 * setColumns derives the children's height from it.
 */
#include "showview/ui/CDDHeaderBar.h"

#include "showview/ui/ColumnDragHandle.h"
#include "showview/ui/ShowViewDrawing.h"
#include "showview/ui/ShowViewPalette.h"

#include <QLabel>
#include <QPainter>
#include <cmath>

namespace {

QLabel *caption(const QString &text, QWidget *parent)
{
    QLabel *label = ShowViewDrawing::plainLabel(text, ShowViewDrawing::font(11, QFont::Bold, 1),
                                                ShowViewPalette::tertiaryText(), parent);
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    label->setMinimumWidth(0);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return label;
}

} // namespace

CDDHeaderBar::CDDHeaderBar(QWidget *parent)
    : QWidget(parent),
      m_slide(caption(QStringLiteral("SLIDE"), this)),
      m_handle(new ColumnDragHandle(this)),
      m_details(caption(QStringLiteral("WHAT'S HAPPENING"), this))
{
    // Placed by hand: the columns follow the list's width, so the bar must never hold the
    // window at the width of its last columns.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The taller of caption and handle sets the inner height, with 8 pixels above and below it and
    // 1 for the rule; setColumns subtracts the same three amounts.
    setFixedHeight(8 + std::max(m_slide->sizeHint().height(), ColumnDragHandle::hitHeight) + 8 + 1);
    setColumns(ShowColumns());
}

void CDDHeaderBar::setColumns(const ShowColumns &columns)
{
    const int inner = height() - 8 - 8 - 1;
    int x = int(ShowColumns::leadingInset);
    // The slide width is rounded once and reused, so the handle fills exactly the gap between the
    // two captions: a width of 200.4 puts it at x + 200.
    const int slide = int(std::lround(columns.slide));
    const int gap = int(ShowColumns::columnGap);
    m_slide->setGeometry(x, 8, slide, inner);
    m_handle->setGeometry(x + slide, 8, gap, inner);
    m_details->setGeometry(x + slide + gap, 8, int(std::lround(columns.details)), inner);
}

void CDDHeaderBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ShowViewPalette::background());
    painter.fillRect(QRect(0, height() - 1, width(), 1), ShowViewPalette::hairline());
}
