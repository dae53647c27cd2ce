/*
 * Paints the panel's backing and decides for all its timer buttons at once whether they show
 * shortcut texts. Resizing and layout requests both lead to fitButtonTexts, so the choice follows
 * the panel's width as well as changes in the buttons.
 */
#include "timers/TimerPanelFrame.h"

#include "model/SettingsManager.h"
#include "timers/TimerButton.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>

TimerPanelFrame::TimerPanelFrame(SettingsManager &settingsManager, QWidget *parent)
    : QWidget(parent), m_settings(settingsManager)
{
    // Installed as the widget's layout, which fitButtonTexts relies on when it reads the margins.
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

void TimerPanelFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitButtonTexts();
}

bool TimerPanelFrame::event(QEvent *event)
{
    // A button whose shortcut changed asks for a new layout.
    if (event->type() == QEvent::LayoutRequest)
        fitButtonTexts();
    return QWidget::event(event);
}

void TimerPanelFrame::fitButtonTexts()
{
    const QList<TimerButton *> buttons = findChildren<TimerButton *>();
    if (buttons.isEmpty())
        return;
    int needed = buttonSpacing * int(buttons.size() - 1);
    // Measures the full size even while shortcuts are hidden. With sizeHint, hiding them would
    // make the row seem to fit and the choice would flip back. Three buttons of 93 need 12 + 279 =
    // 291, so a panel 319 wide, less its margins of 28, just fits.
    for (const TimerButton *button : buttons)
        needed += button->fullSizeHint().width();
    const QMargins margins = layout()->contentsMargins();
    const bool fits = needed <= width() - margins.left() - margins.right();
    for (TimerButton *button : buttons)
        button->setShowsShortcutText(fits);
}
