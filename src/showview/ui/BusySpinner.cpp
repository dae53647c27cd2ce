/*
 * A timer, started on show and stopped on hide, moves m_step to the next of twelve spokes every 80
 * ms, so a full turn takes 960 ms. paintEvent derives each spoke's opacity from its distance
 * behind that step.
 */
#include "showview/ui/BusySpinner.h"

#include <QPainter>
#include <QTimer>

namespace {
constexpr int spokes = 12;
}

BusySpinner::BusySpinner(const QColor &color, QWidget *parent)
    : QWidget(parent), m_color(color), m_timer(new QTimer(this))
{
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % spokes;
        update();
    });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void BusySpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    for (int i = 0; i < spokes; ++i) {
        QColor color = m_color;
        // The newest spoke is the brightest; the others fade behind it.
        const int age = (m_step - i + spokes) % spokes;
        // For an opaque colour the alpha falls from 1.0 at age 0 to 0.175 at age 11: the added 0.1
        // keeps the oldest spoke faintly visible.
        color.setAlphaF(float(m_color.alphaF() * (1.0 - age / double(spokes)) * 0.9 + 0.1));
        QPen pen(color, side / 10, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        painter.save();
        painter.rotate(i * 360.0 / spokes);
        painter.drawLine(QPointF(0, -side * 0.25), QPointF(0, -side * 0.45));
        painter.restore();
    }
}

void BusySpinner::showEvent(QShowEvent *)
{
    m_timer->start();
}

void BusySpinner::hideEvent(QHideEvent *)
{
    m_timer->stop();
}
