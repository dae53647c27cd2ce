/*
 * Paints a flat button by hand: a rounded background, a symbol at the left, an optional badge dot
 * and the title. sizeHint() and paintEvent() share the same inset constants and labelFont(), so a
 * change to the layout has to reach both. Colours are read from the settings at each paint, which
 * is why a settings change needs no more than a repaint.
 */
#include "timers/ToolButton.h"

#include "model/SettingsManager.h"
#include "timers/TimerSymbols.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int horizontalInset = 10;
constexpr int buttonMinimumHeight = 30;
constexpr int symbolWidth = 16;
constexpr int spacing = 7;

} // namespace

ToolButton::ToolButton(const QString &title, const QString &systemImage, const QString &help,
                       SettingsManager &settingsManager, std::optional<QColor> tint,
                       std::optional<QColor> badge, QWidget *parent)
    : QAbstractButton(parent),
      m_settings(settingsManager),
      m_systemImage(systemImage),
      m_tint(tint),
      m_badge(badge)
{
    setText(title);
    setToolTip(help);
    setAccessibleName(title);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // QWidget::update is overloaded, so qOverload<> picks the form without arguments.
    connect(&m_settings, &SettingsManager::settingsChanged, this, qOverload<>(&QWidget::update));
}

QColor ToolButton::contentColor() const
{
    return m_tint.value_or(m_settings.settings().fontColor);
}

QSize ToolButton::sizeHint() const
{
    const QFontMetrics metrics(labelFont());
    // A title 50 pixels wide asks for 2 * 10 + 16 + 7 + 50 = 93 pixels.
    return QSize(2 * horizontalInset + symbolWidth + spacing + metrics.horizontalAdvance(text()),
                 qMax(buttonMinimumHeight, metrics.height()));
}

QSize ToolButton::minimumSizeHint() const
{
    return sizeHint();
}

void ToolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 7, 7);
    QColor background = m_settings.settings().backgroundColor;
    // Scales the alpha the setting already has: 0.8 becomes 0.28.
    background.setAlphaF(background.alphaF() * 0.35);
    if (isDown())
        background = background.darker(130);
    painter.fillPath(shape, background);

    // Set after the background is filled, so dimming reaches the symbol, badge and title but not
    // the background.
    painter.setOpacity(contentOpacity());
    const QColor color = contentColor();
    const QRectF symbolBox(horizontalInset, (height() - 12) / 2.0, symbolWidth, 12);
    TimerSymbols::paint(painter, symbolBox, m_systemImage, color);
    if (m_badge) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*m_badge);
        // A dot 7 pixels across, centred 3 pixels right of and above the symbol box's top right
        // corner.
        painter.drawEllipse(QRectF(symbolBox.right() - 3.5 + 3, symbolBox.top() - 3.5 - 3, 7, 7));
    }
    painter.setPen(color);
    painter.setFont(labelFont());
    const int x = horizontalInset + symbolWidth + spacing;
    painter.drawText(QRect(x, 0, width() - x - horizontalInset, height()),
                     Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text());
}

void ToolButton::changeEvent(QEvent *event)
{
    // contentOpacity() depends on isEnabled(), and disabling a parent widget arrives here as
    // EnabledChange too.
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

QFont ToolButton::labelFont() const
{
    QFont f = font();
    f.setPixelSize(12);
    f.setWeight(QFont::DemiBold);
    return f;
}
