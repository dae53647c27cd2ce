/*
 * Measures and paints a yellow band with one entry per deck slide, a picture on the left and two
 * lines of text beside it. Both height() and paint() run layOut(), which first sums the entry
 * heights and returns there if it has no painter. That keeps the height the list reserves equal to
 * the height that is painted.
 */
#include "showview/ui/DeckExtraRow.h"

#include "showview/ui/ShowViewDrawing.h"
#include "showview/ui/ShowViewPalette.h"
#include "showview/ui/ShowViewPictureCache.h"
#include "showview/ui/ShowViewPictureSizes.h"

#include <QDir>
#include <QPainter>

using namespace ShowViewDrawing;

DeckExtraRow::DeckExtraRow(QList<qint64> slides, QString folder, const ShowColumns &columns)
    : m_slides(std::move(slides)), m_folder(std::move(folder)), m_columns(columns)
{ }

QString DeckExtraRow::slideFile(const QString &folder, qint64 slide)
{
    return QDir(folder).filePath(
        QStringLiteral("slide-%1.jpg").arg(slide, 3, 10, QLatin1Char('0')));
}

double DeckExtraRow::height(ShowViewPictureSizes &sizes) const
{
    // The empty rectangle does no harm when measuring, because the total depends on the entries
    // and the column width, not on where the row lies.
    return layOut(nullptr, QRectF(), nullptr, sizes);
}

void DeckExtraRow::paint(QPainter &painter, const QRectF &rowRect, ShowViewPictureCache &pictures,
                         ShowViewPictureSizes &sizes) const
{
    layOut(&painter, rowRect, &pictures, sizes);
}

double DeckExtraRow::layOut(QPainter *painter, const QRectF &rowRect,
                            ShowViewPictureCache *pictures, ShowViewPictureSizes &sizes) const
{
    const QFont headingFont = font(15, QFont::DemiBold);
    const QFont numberFont = font(13);
    const double headingHeight = QFontMetricsF(headingFont).height();
    const double numberHeight = QFontMetricsF(numberFont).height();
    const QString heading = QStringLiteral("In the deck, not in the CDD");
    const double left = rowRect.left() + ShowColumns::leadingInset;
    const double textLeft = left + m_columns.slide + ShowColumns::columnGap;
    const double iconSide = QFontMetricsF(headingFont).ascent();

    double y = rowRect.top() + 14;
    // The entries are measured before anything is drawn, so the tint covers the whole band.
    QList<double> heights;
    for (qsizetype i = 0; i < m_slides.size(); ++i) {
        const QString file = slideFile(m_folder, m_slides.at(i));
        const double picture = fittedHeight(sizes.size(file), m_columns.slide);
        // The taller side decides: with a picture of 90 and texts of 18 + 4 + 16 = 38, the entry
        // is 90 high.
        heights.append(std::max(picture, headingHeight + 4 + numberHeight));
    }
    // 14 above and 14 below, with 10 between entries: heights of 90 and 60 give 28 + 90 + 10 + 60
    // = 188. The drawing loop advances y by the same 14, 10 and entry heights, so these numbers
    // must change together.
    double total = 14 + 14;
    for (qsizetype i = 0; i < heights.size(); ++i)
        total += heights.at(i) + (i > 0 ? 10 : 0);
    if (!painter)
        return total;

    const QRectF whole(rowRect.topLeft(), QSizeF(rowRect.width(), total));
    QColor tint = ShowViewPalette::yellow();
    tint.setAlphaF(0.07f);
    painter->fillRect(whole, tint);
    for (qsizetype i = 0; i < m_slides.size(); ++i) {
        if (i > 0)
            y += 10;
        const qint64 slide = m_slides.at(i);
        const QString file = slideFile(m_folder, slide);
        const QSize size = sizes.size(file);
        // Without a known size or a decoded image the picture column stays empty, but the texts
        // are still drawn and the entry keeps its measured height.
        if (size.isValid() && pictures) {
            const QImage picture = pictures->fullPicture(file);
            if (!picture.isNull())
                drawPicture(*painter, picture,
                            QRectF(left, y, m_columns.slide, fittedHeight(size, m_columns.slide)),
                            6, ShowViewPalette::yellow(), 2);
        }
        // At least 1, so a very narrow details column never gives a text rectangle of zero or
        // negative width.
        const double textWidth = std::max(m_columns.details, 1.0);
        const QColor yellow = ShowViewPalette::yellow();
        drawSymbol(*painter, QStringLiteral("exclamationmark.triangle.fill"),
                   QRectF(textLeft, y + (headingHeight - iconSide) / 2, iconSide, iconSide),
                   yellow);
        drawText(*painter,
                 QRectF(textLeft + iconSide + 6, y, std::max(textWidth - iconSide - 6, 1.0),
                        headingHeight),
                 headingFont, yellow, heading, 1);
        drawText(*painter, QRectF(textLeft, y + headingHeight + 4, textWidth, numberHeight),
                 numberFont, ShowViewPalette::secondaryText(),
                 QStringLiteral("Deck slide ") + QString::number(slide), 1);
        y += heights.at(i);
    }
    // The strip at the left edge is painted after the tint, so the tint does not lie over it.
    painter->fillRect(QRectF(whole.topLeft(), QSizeF(5, total)), ShowViewPalette::yellow());
    drawBottomRule(*painter, whole, ShowViewPalette::hairline());
    return total;
}
