/*
 * Sizes and places a popup frame beside its anchor and emits closed() whenever it is hidden.
 */
#include "printing/PrintPopover.h"

#include <QScreen>
#include <algorithm>

PrintPopover::PrintPopover(QWidget *parent) : QFrame(parent, Qt::Popup) { }

void PrintPopover::popUp(QWidget *anchor)
{
    // Must come first, since the position below uses width() and height().
    adjustSize();
    const QPoint corner = anchor->mapToGlobal(QPoint(anchor->width(), anchor->height()));
    QPoint at(corner.x() - width(), corner.y() + 2);
    if (const QScreen *screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        // max keeps the upper bound from dropping below the lower when the panel exceeds the
        // screen.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    }
    move(at);
    show();
}

void PrintPopover::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    emit closed();
}
