/*
 * Paints a fixed-height picture of two cue rows from a stored copy of the settings. setSettings
 * replaces the copy and asks for a repaint, and paintEvent takes its background and plain text
 * colours from it. The size hints and the painting share rowHeight and the spacing constants, so
 * changing one of these moves both. The sample text and the font size don't follow the settings.
 */
#include "settings/AppearancePreview.h"

#include "settings/PaneStyle.h"
#include "stacks/CueRowState.h"
#include "stacks/CueStateChip.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal outerMargin = 10;
constexpr qreal rowSpacing = 4;
constexpr qreal rowPaddingX = 8;
constexpr qreal rowPaddingY = 6;
constexpr qreal chipSlot = 34;
constexpr qreal numberSlot = 36;
constexpr qreal slotSpacing = 10;

struct SampleRow
{
    const char *number;
    const char *description;
    bool live;
};

// minimumSizeHint counts two rows and one gap, so another entry here needs that sum changed too.
constexpr SampleRow sampleRows[] = {
    {"203", "Preset 3 + VT Opening", true},
    {"204", "Preset 5 + LX Show Blurple", false},
};

} // namespace

AppearancePreview::AppearancePreview(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("appearancePreview"));
    setAccessibleName(QStringLiteral("Preview of the cue table colors"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void AppearancePreview::setSettings(const Settings &settings)
{
    // Equal settings cause no repaint.
    if (m_settings == settings)
        return;
    m_settings = settings;
    update();
}

QFont AppearancePreview::rowFont(bool live) const
{
    return PaneStyle::font(this, 12, live ? QFont::Bold : QFont::Normal);
}

qreal AppearancePreview::rowHeight() const
{
    // Measured with the bold font for both rows, so the live and the plain row come out equally
    // high.
    return QFontMetricsF(rowFont(true)).height() + 2 * rowPaddingY;
}

QSize AppearancePreview::sizeHint() const
{
    return {400, minimumSizeHint().height()};
}

QSize AppearancePreview::minimumSizeHint() const
{
    // With a font 15 high, a row is 15 + 2 * 6 = 27 and the whole 2 * 10 + 2 * 27 + 4 = 78.
    // Rounding up keeps a fraction from cutting into the bottom margin.
    const qreal height = 2 * outerMargin + 2 * rowHeight() + rowSpacing;
    return {240, int(std::ceil(height))};
}

void AppearancePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 8, 8);
    painter.setClipPath(clip);
    painter.fillRect(rect(), m_settings.backgroundColor);

    const qreal height = rowHeight();
    qreal top = outerMargin;
    for (const SampleRow &sample : sampleRows) {
        const QRectF row(outerMargin, top, width() - 2 * outerMargin, height);
        top += height + rowSpacing;

        // Clip, font and pen are put back after each row; otherwise the next row would be clipped
        // to this one's shape.
        painter.save();
        QPainterPath shape;
        shape.addRoundedRect(row, 5, 5);
        // Intersecting keeps the widget's own rounded clip in force, and the wash and the 3-wide
        // bar are cut to the row's corners.
        painter.setClipPath(shape, Qt::IntersectClip);
        painter.fillRect(row, m_settings.tableBackgroundColor);
        if (sample.live) {
            QColor wash = liveRowColor();
            wash.setAlphaF(0.24f);
            painter.fillRect(row, wash);
            painter.fillRect(QRectF(row.left(), row.top(), 3, row.height()), liveRowColor());
        }

        // At width 240 the content runs from 18 to 222: chip 18 to 52, number 62 to 98,
        // description 108 to 222. Only the description takes extra width.
        const QRectF content = row.adjusted(rowPaddingX, rowPaddingY, -rowPaddingX, -rowPaddingY);
        const QRectF chip(content.left(), content.top(), chipSlot, content.height());
        CueStateChip(sample.live ? CueRowState::live : CueRowState::none).paint(painter, chip);

        painter.setFont(rowFont(sample.live));
        // The live row's text stays white whatever the text colour is.
        painter.setPen(sample.live ? QColor(Qt::white) : m_settings.fontColor);
        const qreal numberLeft = chip.right() + slotSpacing;
        const QRectF number(numberLeft, content.top(), numberSlot, content.height());
        painter.drawText(number, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QString::fromUtf8(sample.number));
        const qreal descriptionLeft = number.right() + slotSpacing;
        const QRectF description(descriptionLeft, content.top(), content.right() - descriptionLeft,
                                 content.height());
        // The painter already has this row's font, so the bold row is elided by bold widths.
        const QString text = QFontMetricsF(painter.font())
                                 .elidedText(QString::fromUtf8(sample.description), Qt::ElideRight,
                                             description.width());
        painter.drawText(description, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        painter.restore();
    }
}
