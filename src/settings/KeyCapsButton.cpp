#include "settings/KeyCapsButton.h"

#include "settings/KeyCapsView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

KeyCapsButton::KeyCapsButton(QWidget *parent) : QAbstractButton(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    m_caps = new KeyCapsView(KeyCapsView::Style::shortcut, this);
    // Clicks on the caps are the button's.
    m_caps->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_caps);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void KeyCapsButton::setKeys(const QString &key, const QStringList &modifiers)
{
    m_caps->setKeys(key, modifiers);
}

void KeyCapsButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 4, 4);
    QColor fill = palette().color(isDown() ? QPalette::Mid : QPalette::Button);
    painter.fillPath(shape, fill);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
}
