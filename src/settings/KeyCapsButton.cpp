/*
 * Hosts a row of key caps inside a button and paints the rounded frame behind them, as
 * QAbstractButton leaves all drawing to its subclass. setKeys() only forwards to the caps; the
 * pressed and focused states show in the fill and edge colours.
 */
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
    // Half a pixel in on each side puts the one-pixel line on pixel centres and keeps it inside
    // the widget: a width of 60 is drawn from 0.5 to 59.5.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(frame, 4, 4);
    painter.fillPath(shape, palette().color(isDown() ? QPalette::Mid : QPalette::Base));
    QColor edge
        = hasFocus() ? palette().color(QPalette::Highlight) : palette().color(QPalette::WindowText);
    if (!hasFocus())
        edge.setAlphaF(0.2f);
    painter.setPen(QPen(edge, 1));
    painter.drawPath(shape);
}
