#include "stacks/ShrinkingLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

ShrinkingLabel::ShrinkingLabel(const QString &text, QWidget *parent, qreal minimumScale)
    : QLabel(text, parent), m_minimumScale(minimumScale)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

qreal ShrinkingLabel::naturalWidth() const
{
    return QFontMetricsF(font()).horizontalAdvance(text());
}

qreal ShrinkingLabel::scale() const
{
    const qreal natural = naturalWidth();
    const qreal available = contentsRect().width();
    if (natural <= 0 || available >= natural)
        return 1.0;
    return std::max(m_minimumScale, available / natural);
}

QString ShrinkingLabel::displayedText() const
{
    const qreal factor = scale();
    // Measured at full size in a width widened by the scale: the same as measuring the
    // scaled text in the real width.
    return QFontMetricsF(font()).elidedText(text(), Qt::ElideRight,
                                            contentsRect().width() / factor);
}

QSize ShrinkingLabel::minimumSizeHint() const
{
    const QSize hint = QLabel::minimumSizeHint();
    return {0, hint.height()};
}

void ShrinkingLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF area = contentsRect();
    const qreal factor = scale();
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    // Scaled about the left edge's vertical centre, so the line stays centred in the row.
    painter.translate(area.left(), area.center().y());
    painter.scale(factor, factor);
    const QRectF scaled(0, -area.height() / (2 * factor), area.width() / factor,
                        area.height() / factor);
    painter.drawText(scaled, int(alignment() & ~Qt::AlignVertical_Mask) | Qt::AlignVCenter,
                     displayedText());
}
