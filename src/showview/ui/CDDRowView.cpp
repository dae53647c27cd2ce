/*
 * Lays out and paints a single row of the CDD in one of three forms: a section band, a one-line
 * summary, or the full row with a slide column and a text column. The same functions measure and
 * paint: with a null painter they only add up heights, with a painter they also draw while
 * advancing by the same steps, so the height reserved for a row matches what is drawn in it. Any
 * change to spacing must therefore stay outside the painter checks. Picture heights come from the
 * sizes in both passes, and the pictures themselves are loaded only when painting.
 */
#include "showview/ui/CDDRowView.h"

#include "showview/content/CDDCueMarkers.h"
#include "showview/content/CDDNoteIcons.h"
#include "showview/ui/ShowViewDrawing.h"
#include "showview/ui/ShowViewPalette.h"
#include "showview/ui/ShowViewPictureCache.h"
#include "showview/ui/ShowViewPictureSizes.h"

#include <QPainter>
#include <QPainterPath>

using namespace ShowViewDrawing;

namespace {

constexpr double fullPadding = 16;
constexpr double liveBarWidth = 5;

// White at 12 percent opacity, the thin outline around slide pictures that are not live.
QColor outlineWhite()
{
    return QColor::fromRgbF(1, 1, 1, 0.12f);
}

// The "NOW" and "PREVIOUS" tags: bold caps outlined in their colour.
double tag(QPainter *painter, const QPointF &origin, const QString &label, const QColor &color)
{
    // Returns the tag's height with or without a painter. The box is the label plus 5 points on
    // the left and right and 1 above and below.
    const QFont tagFont = font(11, QFont::Bold, 0.6);
    const double width = textWidth(tagFont, label) + 10;
    const double height = QFontMetricsF(tagFont).height() + 2;
    if (painter) {
        const QRectF box(origin, QSizeF(width, height));
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(color, 1));
        painter->setBrush(Qt::NoBrush);
        // Moved in by half the width of the 1-point pen, so the stroke stays inside the measured
        // box.
        painter->drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        painter->restore();
        drawText(*painter, box.adjusted(5, 1, 0, 0), tagFont, color, label, 1);
    }
    return height;
}

} // namespace

CDDRowView::CDDRowView(const CDDItem &item, State state, std::optional<QString> image,
                       std::optional<QString> postersFolder, const ShowColumns &columns)
    : m_item(item),
      m_state(state),
      m_image(std::move(image)),
      m_postersFolder(std::move(postersFolder)),
      m_columns(columns)
{ }

// The form depends on kind and state together, so a step of the live cue can change a row's
// height: a slide shrinks to a line once past, and a backpocket item opens to the full form only
// while it is live. Sections look the same in all states. The return after the switch is reached
// only by a kind outside the cases.
CDDRowView::Form CDDRowView::form() const
{
    switch (m_item.kind) {
    case CDDItem::Kind::section:
        return Form::band;
    case CDDItem::Kind::backpocket:
        return m_state == State::now ? Form::full : Form::line;
    case CDDItem::Kind::slide:
        return m_state == State::past ? Form::line : Form::full;
    }
    return Form::full;
}

// Empty unless the row is a line. Sections are bands, so only a backpocket item or a past slide
// gets a symbol here.
QString CDDRowView::lineSymbol() const
{
    if (form() != Form::line)
        return {};
    return m_item.kind == CDDItem::Kind::backpocket ? QStringLiteral("tray")
                                                    : QStringLiteral("checkmark");
}

QString CDDRowView::lineText() const
{
    if (form() != Form::line)
        return {};
    if (m_item.kind != CDDItem::Kind::backpocket)
        return m_item.title;
    // Empty parts are left out before joining, so no separator is left hanging: a title "Demo"
    // with screen "Left" gives "Demo · Left", and without a screen just "Demo".
    QStringList parts;
    for (const QString &part : {m_item.title, m_item.screen})
        if (!part.isEmpty())
            parts.append(part);
    return parts.join(QStringLiteral(" · "));
}

double CDDRowView::height(ShowViewPictureSizes &sizes) const
{
    // The width is rebuilt from the columns and their insets. The band form wraps its title to the
    // width of this rectangle, so paint must be given a rectangle of the same width, or the title
    // may wrap to another number of lines than was measured.
    const QRectF rowRect(0, 0,
                         ShowColumns::leadingInset + m_columns.slide + ShowColumns::columnGap
                             + m_columns.details + ShowColumns::trailingInset,
                         0);
    switch (form()) {
    case Form::band:
        return bandHeight(nullptr, rowRect);
    case Form::line:
        return lineHeight(nullptr, rowRect);
    case Form::full:
        return fullHeight(nullptr, rowRect, nullptr, sizes);
    }
    return 0;
}

void CDDRowView::paint(QPainter &painter, const QRectF &rowRect, ShowViewPictureCache &pictures,
                       ShowViewPictureSizes &sizes) const
{
    // The returned heights are dropped here; the caller has placed the row from height() already.
    switch (form()) {
    case Form::band:
        bandHeight(&painter, rowRect);
        break;
    case Form::line:
        lineHeight(&painter, rowRect);
        break;
    case Form::full:
        fullHeight(&painter, rowRect, &pictures, sizes);
        break;
    }
}

double CDDRowView::bandHeight(QPainter *painter, const QRectF &rowRect) const
{
    const QFont bandFont = font(13, QFont::Bold, 1.4);
    // Measured in capitals, as drawn: they are wider than small letters and can wrap earlier.
    const QString title = m_item.title.toUpper();
    const double textWidth = std::max(rowRect.width() - ShowColumns::leadingInset, 1.0);
    const double height = textHeight(bandFont, title, textWidth);
    // 22 points above the title and 8 below, so a title 16 points high makes a band of 46.
    const double total = 22 + height + 8;
    if (painter) {
        drawText(*painter,
                 QRectF(rowRect.left() + ShowColumns::leadingInset, rowRect.top() + 22, textWidth,
                        height),
                 bandFont, ShowViewPalette::secondaryText(), title);
        drawBottomRule(*painter, QRectF(rowRect.topLeft(), QSizeF(rowRect.width(), total)),
                       ShowViewPalette::hairline());
    }
    return total;
}

double CDDRowView::lineHeight(QPainter *painter, const QRectF &rowRect) const
{
    const QFont lineFont = font(13);
    // One line of the font whatever the text, so the height of this form does not depend on the
    // columns.
    const double height = QFontMetricsF(lineFont).height();
    const double total = 7 + height + 7;
    if (painter) {
        const QColor color = ShowViewPalette::tertiaryText();
        const double left = rowRect.left() + ShowColumns::leadingInset;
        const double top = rowRect.top() + 7;
        drawSymbol(*painter, lineSymbol(), QRectF(left, top + (height - 11) / 2, 11, 11), color);
        const double textLeft = left + 11 + 8;
        drawText(*painter,
                 QRectF(textLeft, top,
                        std::max(rowRect.right() - ShowColumns::trailingInset - textLeft, 1.0),
                        height),
                 lineFont, color, lineText(), 1);
        drawBottomRule(*painter, QRectF(rowRect.topLeft(), QSizeF(rowRect.width(), total)),
                       ShowViewPalette::hairline());
    }
    return total;
}

double CDDRowView::fullHeight(QPainter *painter, const QRectF &rowRect,
                              ShowViewPictureCache *pictures, ShowViewPictureSizes &sizes) const
{
    // Measured first, so that the tint and the live bar can cover the whole row.
    const QPointF slideOrigin(rowRect.left() + ShowColumns::leadingInset,
                              rowRect.top() + fullPadding);
    const QPointF textOrigin(slideOrigin.x() + m_columns.slide + ShowColumns::columnGap,
                             slideOrigin.y());
    // The taller column decides: columns of 200 and 150 points give a row of 232 with the padding
    // of 16 above and below. Both are measured without pictures, so nothing is loaded for a row
    // that is only measured.
    const double content = std::max(slideColumn(nullptr, slideOrigin, nullptr, sizes),
                                    textColumn(nullptr, textOrigin, nullptr, sizes));
    const double total = content + 2 * fullPadding;
    if (!painter)
        return total;

    const QRectF whole(rowRect.topLeft(), QSizeF(rowRect.width(), total));
    // The opacity set below would carry over to whatever is painted next with this painter, so it
    // is undone by the restore at the end.
    painter->save();
    if (m_state == State::previous)
        painter->setOpacity(0.55);
    // Tint and bar are painted before the columns, or they would cover the text and the picture.
    if (m_state == State::now) {
        QColor tint = ShowViewPalette::green();
        tint.setAlphaF(0.09f);
        painter->fillRect(whole, tint);
        painter->fillRect(QRectF(whole.topLeft(), QSizeF(liveBarWidth, total)),
                          ShowViewPalette::green());
    }
    slideColumn(painter, slideOrigin, pictures, sizes);
    textColumn(painter, textOrigin, pictures, sizes);
    drawBottomRule(*painter, whole, ShowViewPalette::hairline());
    painter->restore();
    return total;
}

// Stacks the picture, the screen line and the state tag from the top, with y as the running
// position, and returns the height used. A picture of 180 points with a screen line and a tag of
// 16 each gives 180 + 6 + 16 + 6 + 16 = 234 less 10 for nothing extra, that is 224.
double CDDRowView::slideColumn(QPainter *painter, const QPointF &origin,
                               ShowViewPictureCache *pictures, ShowViewPictureSizes &sizes) const
{
    double y = origin.y();
    bool first = true;
    const auto next = [&](double height) {
        y += height;
        first = false;
    };
    const auto gap = [&] {
        if (!first)
            y += 6;
    };

    // A default QSize is invalid, so a row without an image and one whose size cannot be read both
    // take the branch without a picture.
    QSize pictureSize;
    if (m_image)
        pictureSize = sizes.size(*m_image);
    QImage picture;
    if (painter && pictures && pictureSize.isValid())
        picture = pictures->fullPicture(*m_image);
    if (pictureSize.isValid()) {
        // The height follows from the size alone, not from the loaded picture, so a file that
        // fails to load takes the same room as was measured.
        const double height = fittedHeight(pictureSize, m_columns.slide);
        if (painter) {
            const QRectF box(origin.x(), y, m_columns.slide, height);
            const bool live = m_state == State::now;
            if (!picture.isNull()) {
                drawPicture(*painter, picture, box, 6,
                            live ? ShowViewPalette::green() : outlineWhite(), live ? 3 : 1);
            } else {
                // Listed but unreadable after all: the outline alone keeps the place.
                drawPicture(*painter, QImage(), box, 6, outlineWhite(), 1);
            }
        }
        next(height);
        // Under a picture an empty screen name leaves the line out; without a picture the line is
        // shown in any case, with a text in place of the name.
        if (!m_item.screen.isEmpty()) {
            gap();
            next(screenLine(painter, QPointF(origin.x(), y)));
        }
    } else {
        next(screenLine(painter, QPointF(origin.x(), y)));
    }

    if (m_state == State::now) {
        gap();
        next(tag(painter, QPointF(origin.x(), y), QStringLiteral("NOW"), ShowViewPalette::green()));
    } else if (m_state == State::previous) {
        gap();
        next(tag(painter, QPointF(origin.x(), y), QStringLiteral("PREVIOUS"),
                 ShowViewPalette::secondaryText()));
    }
    return y - origin.y();
}

// Also stands in for a missing picture. The text starts 17 points in, after the symbol and its
// gap, so a slide column of 200 points leaves it 183; the lower limit of 1 keeps the width
// positive in a very narrow column.
double CDDRowView::screenLine(QPainter *painter, const QPointF &origin) const
{
    const QFont lineFont = font(13, QFont::Medium);
    const QString text
        = m_item.screen.isEmpty() ? QStringLiteral("No slide picture") : m_item.screen;
    const double textLeft = 11 + 6;
    const double width = std::max(m_columns.slide - textLeft, 1.0);
    const double height = textHeight(lineFont, text, width, 2);
    if (painter) {
        const QColor color = ShowViewPalette::secondaryText();
        // Centred on the text's block, as a label with an icon centres them.
        drawSymbol(*painter, QStringLiteral("rectangle.on.rectangle"),
                   QRectF(origin.x(), origin.y() + (height - 11) / 2, 11, 11), color);
        drawText(*painter, QRectF(origin.x() + textLeft, origin.y(), width, height), lineFont,
                 color, text, 2);
    }
    return height;
}

// None without a posters folder, which the caller treats like a poster whose file is not found.
std::optional<QString> CDDRowView::posterFile(const QString &name) const
{
    if (!m_postersFolder)
        return std::nullopt;
    return ShowViewPictureCache::pictureFile(*m_postersFolder, name);
}

// Stacks title, speaker, detail, listen-for lines, posters and notes, skipping those that are
// empty, and returns the height used. The title is not checked, so it is the first block even when
// it is empty.
double CDDRowView::textColumn(QPainter *painter, const QPointF &origin,
                              ShowViewPictureCache *pictures, ShowViewPictureSizes &sizes) const
{
    const double width = std::max(m_columns.details, 1.0);
    const double left = origin.x();
    double y = origin.y();
    bool first = true;
    // Starts a block: 4 points of gap below the one before, plus the block's own padding. After
    // the title, a block with a padding of 8 thus begins 12 points further down.
    const auto block = [&](double topPadding) {
        if (!first)
            y += 4;
        y += topPadding;
        first = false;
    };
    const auto text = [&](const QFont &textFont, const QColor &color, const QString &value) {
        block(0);
        const double height = textHeight(textFont, value, width);
        if (painter)
            drawText(*painter, QRectF(left, y, width, height), textFont, color, value);
        y += height;
    };

    text(font(21, QFont::DemiBold), ShowViewPalette::text(), m_item.title);
    if (!m_item.speaker.isEmpty())
        text(font(15), ShowViewPalette::secondaryText(), m_item.speaker);
    if (!m_item.detail.isEmpty())
        text(font(14), ShowViewPalette::secondaryText(), m_item.detail);

    // The text is split at its cue markers, and each piece gets its own symbol and wraps by
    // itself, 6 points below the last.
    const QStringList listen = splitAtCueMarkers(m_item.listenFor);
    if (!listen.isEmpty()) {
        block(4);
        const QFont listenFont = font(16);
        const double iconSide = QFontMetricsF(listenFont).ascent();
        const double textLeft = iconSide + 6;
        for (qsizetype i = 0; i < listen.size(); ++i) {
            if (i > 0)
                y += 6;
            const double height = textHeight(listenFont, listen.at(i), width - textLeft);
            if (painter) {
                const QColor amber = ShowViewPalette::amber();
                // The symbol is centred on the first line rather than on the whole piece, so it
                // stays at the top of a text that wraps.
                const double lineHeight = QFontMetricsF(listenFont).height();
                drawSymbol(*painter, QStringLiteral("ear"),
                           QRectF(left, y + (lineHeight - iconSide) / 2, iconSide, iconSide),
                           amber);
                drawText(*painter, QRectF(left + textLeft, y, width - textLeft, height), listenFont,
                         amber, listen.at(i));
            }
            y += height;
        }
    }

    if (m_item.posters && !m_item.posters->isEmpty()) {
        block(8);
        const QFont headingFont = font(11, QFont::Bold, 0.6);
        const double headingHeight = QFontMetricsF(headingFont).height();
        if (painter)
            drawText(*painter, QRectF(left, y, width, headingHeight), headingFont,
                     ShowViewPalette::yellow(), QStringLiteral("POSTERS CHANGE"), 1);
        y += headingHeight;
        // The row of posters only takes room when one of them can be shown.
        double x = left;
        // Set from the size and not from the loaded picture, so that measuring and painting agree
        // on whether the row of posters takes room. The heading stays even if no poster can be
        // shown.
        bool any = false;
        for (const QString &name : *m_item.posters) {
            const std::optional<QString> file = posterFile(name);
            if (!file)
                continue;
            const QSize size = sizes.size(*file);
            // QSize counts a height of 0 as valid, so it is ruled out separately before the
            // division below.
            if (!size.isValid() || size.height() <= 0)
                continue;
            // Posters are 90 points high with their own proportions: 600 by 900 pixels gives a
            // width of 60, and the next poster starts 68 points further right.
            const double posterWidth = 90.0 * size.width() / size.height();
            if (painter && pictures) {
                const QImage poster = pictures->fullPicture(*file);
                if (!poster.isNull()) {
                    painter->save();
                    // Posters do not wrap onto a second row; those that run past the text column
                    // are cut off at its right edge.
                    painter->setClipRect(QRectF(left, y + 6, width, 90));
                    drawPicture(*painter, poster, QRectF(x, y + 6, posterWidth, 90), 4, {}, 0);
                    painter->restore();
                }
            }
            x += posterWidth + 8;
            any = true;
        }
        if (any)
            y += 6 + 90;
    }

    if (!m_item.notes.isEmpty()) {
        block(8);
        const QFont labelFont = font(11, QFont::Bold, 0.6);
        const QFont noteFont = font(15);
        const QFontMetricsF noteMetrics(noteFont);
        const QFontMetricsF labelMetrics(labelFont);
        for (qsizetype i = 0; i < m_item.notes.size(); ++i) {
            const CDDNote &note = m_item.notes.at(i);
            if (i > 0)
                y += 6;
            const QString label = note.label.toUpper();
            // Labels up to 64 points wide share one width, so their texts line up; a longer label
            // pushes only its own text to the right.
            const double labelWidth = std::max(textWidth(labelFont, label), 64.0);
            // A 20-point slot for the symbol, a gap of 10, the label and another gap of 10. With
            // the smallest label the text starts at 104, which leaves 296 of a column of 400.
            const double textLeft = 20 + 10 + labelWidth + 10;
            const double textWidth = std::max(width - textLeft, 1.0);
            // At least one line of the font, so a note without text still keeps room for its
            // label.
            const double height
                = std::max(textHeight(noteFont, note.text, textWidth), noteMetrics.height());
            if (painter) {
                // Aligned on the first baseline of the note's text.
                const double baseline = y + noteMetrics.ascent();
                drawSymbol(*painter, noteIconName(note.label),
                           QRectF(left + 3.5, baseline - 13, 13, 13),
                           ShowViewPalette::secondaryText());
                // The label's font is smaller, so its top is set back from the shared baseline by
                // its own ascent: with ascents of 14 and 10 it starts 4 points below the top of
                // the text.
                drawText(*painter,
                         QRectF(left + 30, baseline - labelMetrics.ascent(), labelWidth,
                                labelMetrics.height()),
                         labelFont, ShowViewPalette::tertiaryText(), label, 1);
                drawText(*painter, QRectF(left + textLeft, y, textWidth, height), noteFont,
                         ShowViewPalette::text(), note.text);
            }
            y += height;
        }
    }
    return y - origin.y();
}
