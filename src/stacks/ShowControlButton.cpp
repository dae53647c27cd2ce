/*
 * Paints a rounded button whose symbol, title and optional shortcut text are centred as one group.
 * sizeHint measures that group with the title and shortcut fonts that paintEvent draws with, and
 * paintEvent calls sizeHint to find where the group starts. A change to a font, a gap or the
 * symbol's size must therefore be made in both.
 */
#include "stacks/ShowControlButton.h"

#include "stacks/CueRowState.h"
#include "stacks/StackSymbols.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

ShowControlButton::ShowControlButton(const QString &title, const QString &systemImage, Style style,
                                     QWidget *parent)
    : QAbstractButton(parent), m_title(title), m_systemImage(systemImage), m_style(style)
{
    setText(title);
    setAccessibleName(title);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(title);
}

// Stores text for display and binds no key. With the title "Go" and the shortcut "Space" the
// tooltip reads "Go (Space)". The size hint depends on this text, so the layout has to be told as
// well as the painting.
void ShowControlButton::setShortcut(const std::optional<QString> &shortcut)
{
    m_shortcut = shortcut;
    setToolTip(shortcut ? m_title + QStringLiteral(" (") + *shortcut + QLatin1Char(')') : m_title);
    updateGeometry();
    update();
}

QFont ShowControlButton::symbolFont() const
{
    QFont f = QApplication::font();
    f.setPixelSize(12);
    f.setWeight(QFont::DemiBold);
    return f;
}

QFont ShowControlButton::titleFont() const
{
    QFont f = QApplication::font();
    f.setPixelSize(13);
    f.setWeight(QFont::DemiBold);
    return f;
}

QFont ShowControlButton::shortcutFont() const
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPixelSize(11);
    f.setWeight(QFont::Medium);
    return f;
}

QSize ShowControlButton::sizeHint() const
{
    // The symbol takes 12 and each gap 7. A title 30 wide and a shortcut 40 wide give 12 + 7 + 30
    // + 7 + 40 = 96, and 28 of side padding makes 124.
    qreal w = 12 + 7 + QFontMetricsF(titleFont()).horizontalAdvance(m_title);
    if (m_shortcut)
        w += 7 + QFontMetricsF(shortcutFont()).horizontalAdvance(*m_shortcut);
    return QSize(int(std::ceil(w)) + 28, 32);
}

void ShowControlButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor background;
    switch (m_style) {
    case Style::normal:
        background = QColor::fromRgbF(1, 1, 1, 0.1f);
        break;
    case Style::go:
        background = liveRowColor();
        break;
    case Style::destructive:
        background = QColor::fromRgbF(1, 0, 0, 0.8f);
        break;
    }
    if (isDown())
        background = background.darker(120);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);

    const QColor foreground
        = m_style == Style::go ? QColor::fromRgbF(0.02f, 0.13f, 0.06f, 1.0f) : QColor(Qt::white);
    // Without the padding this is the group's own width. In a button 144 wide, a group of 96
    // starts at x = 24.
    const qreal contentWidth = sizeHint().width() - 28;
    qreal x = (width() - contentWidth) / 2;
    const qreal midY = height() / 2.0;
    paintSymbol(painter, m_systemImage, QRectF(x, midY - 6, 12, 12), foreground, 2);
    x += 12 + 7;
    painter.setFont(titleFont());
    painter.setPen(foreground);
    const qreal titleWidth = QFontMetricsF(titleFont()).horizontalAdvance(m_title);
    // The extra 1 leaves room for rounding in the measured width.
    painter.drawText(QRectF(x, 0, titleWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     m_title);
    x += titleWidth + 7;
    if (m_shortcut) {
        QColor dim = foreground;
        dim.setAlphaF(0.65f);
        painter.setFont(shortcutFont());
        painter.setPen(dim);
        painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         *m_shortcut);
    }
}
