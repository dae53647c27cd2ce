/*
 * Draws a small button showing a time and, if there is a label, a bullet and the label cut to fit.
 * sizeHint and paintEvent measure with the same fonts, spacing and shortened label, so a change to
 * the layout in one must be made in the other or the text gets clipped.
 */
#include "timers/PlaylistMiniCard.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// In pixels; longer labels end in an ellipsis.
constexpr int labelMaxWidth = 40;
constexpr int spacing = 2;
const QString bullet = QStringLiteral("•");

QColor white(qreal opacity)
{
    return QColor(255, 255, 255, qRound(255 * opacity));
}

} // namespace

PlaylistMiniCard::PlaylistMiniCard(const QString &time, const std::optional<QString> &label,
                                   bool isCurrent, QWidget *parent)
    : QAbstractButton(parent), m_time(time), m_label(label), m_isCurrent(isCurrent)
{
    // paintEvent draws m_time itself; the button text serves readers such as accessibility tools.
    setText(time);
    setToolTip(QStringLiteral("Tap to countdown to this time"));
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString PlaylistMiniCard::shownLabel() const
{
    // Returns before m_label is dereferenced, as it may hold nothing.
    if (!hasLabel())
        return {};
    return QFontMetrics(smallFont()).elidedText(*m_label, Qt::ElideRight, labelMaxWidth);
}

QSize PlaylistMiniCard::sizeHint() const
{
    const QFontMetrics timeMetrics(timeFont());
    int width = timeMetrics.horizontalAdvance(m_time);
    int height = timeMetrics.height();
    if (hasLabel()) {
        const QFontMetrics small(smallFont());
        width += spacing + small.horizontalAdvance(bullet) + spacing
            + small.horizontalAdvance(shownLabel());
    }
    // Leaves 3 pixels at each side. A time of 30, a bullet of 4 and a label of 40 give 30 + 2 + 4
    // + 2 + 40 + 6 = 84.
    return QSize(width + 6, height + 2);
}

void PlaylistMiniCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = palette().color(QPalette::Highlight);
    QPainterPath shape;
    // The inset is half the 0.5 pen width, so the outline stays inside the widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 2, 2);
    QColor fill = m_isCurrent ? accent : QColor(Qt::white);
    fill.setAlphaF(m_isCurrent ? 0.25 : 0.08);
    painter.fillPath(shape, fill);
    if (m_isCurrent) {
        QColor outline = accent;
        outline.setAlphaF(0.5);
        painter.setPen(QPen(outline, 0.5));
        painter.drawPath(shape);
    }

    // Matches the side margin in sizeHint. With the widths used there, the time starts at 3, the
    // bullet at 35 and the label at 41, ending at 81 of 84.
    int x = 3;
    const QFontMetrics timeMetrics(timeFont());
    painter.setFont(timeFont());
    painter.setPen(m_isCurrent ? white(1.0) : white(0.6));
    painter.drawText(QRect(x, 0, timeMetrics.horizontalAdvance(m_time), height()),
                     Qt::AlignVCenter | Qt::AlignLeft, m_time);
    x += timeMetrics.horizontalAdvance(m_time) + spacing;
    if (hasLabel()) {
        const QFontMetrics small(smallFont());
        painter.setFont(smallFont());
        painter.setPen(white(0.4));
        painter.drawText(QRect(x, 0, small.horizontalAdvance(bullet), height()),
                         Qt::AlignVCenter | Qt::AlignLeft, bullet);
        x += small.horizontalAdvance(bullet) + spacing;
        painter.setPen(m_isCurrent ? white(0.8) : white(0.5));
        painter.drawText(QRect(x, 0, labelMaxWidth, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         shownLabel());
    }
}

QFont PlaylistMiniCard::timeFont() const
{
    // Fixed-width digits make times of equal length equally wide.
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPixelSize(8);
    return f;
}

QFont PlaylistMiniCard::smallFont() const
{
    QFont f = font();
    f.setPixelSize(7);
    return f;
}
