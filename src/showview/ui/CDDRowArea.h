#pragma once

// Private to the Show View widgets: the painted scrolling rows of CDDRowList.

#include "showview/content/CDDDocument.h"
#include "showview/ui/CDDRowView.h"
#include "showview/ui/ShowColumns.h"
#include "showview/ui/ShowViewPictureSizes.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <array>
#include <functional>
#include <optional>

class QMenu;
class QVariantAnimation;
class ShowViewPictureCache;

// One scrolling canvas for all rows of a CDD: it paints only the rows on screen, keeps each
// row's height until its state or the columns change, and on a step of the live cue restyles
// only the rows whose state changed. The top of every row is known before it is drawn, so the
// list scrolls to any item at once. A scroll moves the pixels already on screen and paints only
// the strip it uncovers; the rows near the screen keep their drawn picture until they change,
// so the frames of an animated scroll cost a copy rather than a layout of every text. Where the
// rows on screen end in plain bands (texts that stop short of a wide window), only the columns
// up to their ink move, and the bands repaint just where their edges pass.
class CDDRowArea : public QAbstractScrollArea
{
    Q_OBJECT
public:
    using State = CDDRowView::State;

    struct Content
    {
        std::optional<CDDDocument> document;
        std::optional<QString> cddFolder; // the CDD's row pictures and posters
        std::optional<QString> deckFolder; // the kept deck's slide pictures
        QMap<qint64, QString> slidePictures; // item id to its kept deck slide
        QMap<qint64, QList<qint64>> extraSlides; // item id (-1: before all) to unused slides
    };

    static constexpr int scrollAnimationMs = 350;
    static constexpr int nudgeAnimationMs = 250;
    static constexpr int bottomSpace = 400;

    CDDRowArea(ShowViewPictureCache &pictures, QWidget *parent = nullptr);

    // A new CDD, new pictures or new folders: every row measured again.
    void setContent(Content content);
    const Content &content() const { return m_content; }
    void setSlideFraction(double fraction);
    ShowColumns columns() const { return m_columns; }
    // The picture files changed on disk: sizes are read again.
    void picturesChanged();

    // The live row: restyles the rows whose state changed and scrolls to the live row's target
    // when the id changed (animated unless the list has not been shown yet).
    void setNowRowID(std::optional<qint64> id);
    std::optional<qint64> nowRowID() const { return m_nowRowID; }
    // Scrolls to the live row's target again, forgetting any nudge.
    void follow();
    // Moves the row at the top by some rows, from where the last nudge stopped.
    void nudge(qint64 rows);

    void setRowMenu(std::function<void(QMenu &, const CDDItem &)> fill) { m_fillMenu = fill; }

    // For tests and the benchmark.
    int itemCount() const { return int(m_blocks.size()); }
    State state(int itemIndex) const { return m_blocks.at(itemIndex).state; }
    // The row's rectangle (its extra band excluded) in content coordinates.
    QRectF rowRect(int itemIndex) const;
    // Whether the unused slides after the row are shown (past rows drop them).
    bool hasExtraBand(int itemIndex) const { return extraHeight(itemIndex) > 0; }
    double leadingBandHeight() const { return m_leadingHeight; }
    // Rows measured by the last step of the live row.
    int lastRestyledCount() const { return m_lastRestyled; }
    // Where an animated or immediate scroll is going, in content coordinates.
    int scrollTarget() const { return m_scrollTarget; }
    bool isScrolling() const;
    // Rows (and the leading band) drawn afresh since the list was made; a row whose kept
    // picture is shown again does not count.
    int drawnRowCount() const { return m_drawnRows; }
    std::optional<int> nudgedTop() const { return m_cddTop; }
    // How far from the left the last scroll moved the pixels on screen.
    int lastMovedWidth() const { return m_lastMovedWidth; }
    std::optional<int> itemIndexAt(const QPoint &viewportPoint) const;
    double contentHeight() const;

Q_SIGNALS:
    // The rows were measured for new column widths.
    void columnsChanged(const ShowColumns &columns);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    struct Block
    {
        State state = State::upcoming;
        // Heights by state, measured when first needed; below 0 when not yet measured.
        std::array<double, 4> heights {-1, -1, -1, -1};
        double extraFull = 0; // the band of unused slides after the row; 0 when none
        double top = 0;
    };

    std::optional<int> indexOf(std::optional<qint64> id) const;
    State stateFor(int index, std::optional<int> nowIndex, std::optional<qint64> previousID) const;
    double rowHeight(int index);
    double extraHeight(int index) const;
    std::optional<QString> pictureFor(const CDDItem &item) const;
    struct Anchor
    {
        int index;
        double offset;
    };
    std::optional<Anchor> topAnchor() const;
    void measureAll(std::optional<Anchor> anchor);
    void updateTops(int from = 0);
    void updateScrollRange();
    std::optional<int> scrollTargetIndex() const;
    void scrollToIndex(int index, int durationMs);
    void scrollTo(int y, int durationMs);
    int blockAt(double y) const;
    // The block (the row with its band of unused slides; -1 for the leading band) in content
    // coordinates.
    QRectF blockRect(int index) const;
    void drawBlock(QPainter &painter, int index, const QRectF &rect);
    // A block's drawn picture, and where it holds more than plain bands: right of inkRight each
    // row of pixels has one colour, which changes only at the edges (from the block's top).
    struct KeptBlock
    {
        QPixmap picture;
        int inkRight = 0;
        QList<int> edges;
    };
    // The block's kept picture, drawn now if it has none; null for a block too tall to keep or
    // with nothing to show.
    const KeptBlock *keptBlock(int index);
    static void findPlainBands(KeptBlock &block, qreal ratio);
    void forgetPicture(int index) { m_blockPictures.remove(index); }
    // Calls f with the index of every block (-1: the leading band) that meets the content rows
    // from top to bottom.
    template<typename F> void forEachBlockIn(double top, double bottom, F f) const;
    // How far from the left a scroll from one position to another must move the pixels: the
    // ink of every block shown at either, or the whole width.
    int movingWidth(int from, int to) const;
    void forgetFarPictures(const QRectF &visible);

    ShowViewPictureCache &m_pictures;
    ShowViewPictureSizes m_sizes;
    Content m_content;
    QMap<qint64, int> m_indexByID; // the first item with each id
    QList<Block> m_blocks;
    double m_leadingHeight = 0;
    double m_fraction = ShowColumns::defaultFraction;
    ShowColumns m_columns;
    double m_measuredWidth = -1;
    std::optional<qint64> m_nowRowID;
    std::optional<int> m_cddTop;
    bool m_shownOnce = false;
    bool m_pendingInitialScroll = true;
    int m_lastRestyled = 0;
    int m_scrollTarget = 0;
    QPointer<QVariantAnimation> m_animation;
    QHash<int, KeptBlock> m_blockPictures;
    int m_drawnRows = 0;
    int m_lastMovedWidth = 0;
    std::function<void(QMenu &, const CDDItem &)> m_fillMenu;
};
