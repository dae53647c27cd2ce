#include "timers/TimerPanelFrame.h"

#include "model/SettingsManager.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

TimerPanelFrame::TimerPanelFrame(SettingsManager &settingsManager, QWidget *parent)
    : QWidget(parent), m_settings(settingsManager)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&m_settings, &SettingsManager::settingsChanged, this, qOverload<>(&QWidget::update));
}

void TimerPanelFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor background = m_settings.settings().backgroundColor;
    background.setAlphaF(background.alphaF() * 0.2);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 15, 15);
    painter.fillPath(shape, background);
}
