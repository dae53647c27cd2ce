/*
 * Paints a dot and a bar in the highlight colour, in a strip that stays hidden until showAt()
 * places it.
 */
#include "timers/PlaylistDropMarker.h"

#include <QPainter>

PlaylistDropMarker::PlaylistDropMarker(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void PlaylistDropMarker::showAt(int left, int width, int y)
{
    // Halving 9 gives 4, so a boundary at 100 puts the strip on rows 96 to 104, with 100 in the
    // middle.
    setGeometry(left, y - thickness / 2, width, thickness);
    show();
    raise();
}

void PlaylistDropMarker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Highlight));
    const qreal mid = height() / 2.0;
    painter.drawEllipse(QRectF(0, 0, thickness, thickness));
    painter.drawRect(QRectF(thickness, mid - 1.5, width() - thickness, 3));
}
