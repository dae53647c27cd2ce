/*
 * Paints a small rounded label for a cue's state. text chooses the word and paint sizes the chip
 * around it, so the frame supplies only the left edge and the vertical centre, and the chip's
 * width is not limited by it. A cue without state has empty text and paints nothing.
 */
#include "stacks/CueStateChip.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

QString CueStateChip::text() const
{
    switch (m_state) {
    case CueRowState::live:
        return QStringLiteral("LIVE");
    case CueRowState::next:
        return QStringLiteral("NEXT");
    case CueRowState::cut:
        return QStringLiteral("CUT");
    case CueRowState::none:
        break;
    }
    return {};
}

void CueStateChip::paint(QPainter &painter, const QRectF &frame) const
{
    if (m_state == CueRowState::none)
        return;
    QFont font = QApplication::font();
    font.setPixelSize(9);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    const QFontMetricsF metrics(font);
    const QString label = text();
    // Leaves 5 on each side and 3 above and below: a label measuring 22 by 11 gives a chip of 32
    // by 17.
    const QSizeF size(metrics.horizontalAdvance(label) + 10, metrics.height() + 6);
    const QRectF chip(frame.left(), frame.center().y() - size.height() / 2, size.width(),
                      size.height());

    QColor textColor;
    QColor border;
    QColor fill = Qt::transparent;
    if (m_state == CueRowState::live) {
        textColor = QColor::fromRgbF(0.02f, 0.13f, 0.06f, 1.0f);
        fill = liveRowColor();
        border = liveRowColor();
    } else if (m_state == CueRowState::next) {
        textColor = upNextRowColor();
        border = upNextRowColor();
    } else {
        // Every state not handled above lands here, so a newly added one would look like a cut
        // until it gets its own branch.
        textColor = Qt::gray;
        border = Qt::gray;
        border.setAlphaF(0.5f);
    }

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(chip, 4, 4);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(border, 1));
    // A pen of width 1 is centred on its path, so the half-pixel inset keeps the border inside the
    // chip; the radius shrinks by the same half.
    painter.drawRoundedRect(chip.adjusted(0.5, 0.5, -0.5, -0.5), 3.5, 3.5);
    painter.setFont(font);
    painter.setPen(textColor);
    painter.drawText(chip, Qt::AlignCenter, label);
    painter.restore();
}
