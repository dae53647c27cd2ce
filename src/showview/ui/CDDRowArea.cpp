/*
 * Paints a scrolling list of rows, with bands of further slides between them, without a widget per
 * row. New content, columns or pictures lead to measureAll, which measures the blocks, stacks them
 * through updateTops and sets the scroll range; painting, hit testing and scrolling then read
 * those positions. A change of the live row restacks from the first affected row on. Blocks up to
 * two screens tall are kept as pixmaps, together with where their right side turns plain, so that
 * scrollContentsBy can shift just the inked columns. Block index -1 stands for the band above the
 * first row.
 */
#include "showview/ui/CDDRowArea.h"

#include "showview/ui/DeckExtraRow.h"
#include "showview/ui/ShowViewDrawing.h"
#include "showview/ui/ShowViewPalette.h"
#include "showview/ui/ShowViewPictureCache.h"

#include <QContextMenuEvent>
#include <QEasingCurve>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace {

// The list's scroll bar repaints only when its handle moves. Over thousands of rows a scroll of
// some rows moves the handle by a pixel or two, while the style's shaded groove and handle cost
// more to paint than the strip of rows a frame of the scroll uncovers.
class RowScrollBar : public QScrollBar
{
public:
    explicit RowScrollBar(QWidget *parent) : QScrollBar(Qt::Vertical, parent) { }

protected:
    void sliderChange(SliderChange change) override
    {
        // Skipping the base call drops only the repaint; the value has already changed and
        // valueChanged still goes out. Before the first paint m_paintedLook is empty and equals no
        // look, so nothing is skipped then.
        if (change == SliderValueChange && look() == m_paintedLook)
            return;
        QScrollBar::sliderChange(change);
    }

    void paintEvent(QPaintEvent *event) override
    {
        m_paintedLook = look();
        QScrollBar::paintEvent(event);
    }

private:
    // What a value change can alter in the picture: where the handle is, and whether either end
    // is reached.
    struct Look
    {
        QRect handle;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const Look &) const = default;
    };

    Look look() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider,
                                        this),
                value() == minimum(), value() == maximum()};
    }

    std::optional<Look> m_paintedLook;
};

} // namespace

CDDRowArea::CDDRowArea(ShowViewPictureCache &pictures, QWidget *parent)
    : QAbstractScrollArea(parent), m_pictures(pictures)
{
    // The bar is replaced before the step and the palette are set below, since those settings
    // belong to the bar object and would be lost with the old one.
    setVerticalScrollBar(new RowScrollBar(this));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    // The rows paint every pixel they are asked for: nothing beneath them is drawn, and a
    // scroll can move what is on screen instead of drawing it again.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    verticalScrollBar()->setSingleStep(20);
    // The scroll bar belongs to the dark window whatever the desktop's theme.
    ShowViewDrawing::applyDarkPalette(verticalScrollBar());
}

void CDDRowArea::setContent(Content content)
{
    const bool newRows = !m_content.document || !content.document
        || m_content.document->items != content.document->items;
    // The anchor is read from the old blocks, so it has to be taken before they are cleared. Its
    // row index still fits afterwards because it is used only when the items are equal.
    const std::optional<Anchor> anchor = newRows ? std::nullopt : topAnchor();
    m_content = std::move(content);
    m_indexByID.clear();
    m_blocks.clear();
    m_blockPictures.clear();
    if (m_content.document) {
        const QList<CDDItem> &items = m_content.document->items;
        m_blocks.resize(items.size());
        // Going backwards lets the first row win when an id occurs twice: with the id at rows 2
        // and 5, the entry for 5 is written first and then replaced by 2.
        for (int i = int(items.size()) - 1; i >= 0; --i)
            m_indexByID.insert(items.at(i).id, i);
    }
    if (newRows) {
        // m_cddTop is a row index, so it means nothing once the rows are different ones.
        m_cddTop.reset();
        m_pendingInitialScroll = true;
    }
    // States first, then heights: both follow the live row that is already known.
    const std::optional<int> nowIndex = indexOf(m_nowRowID);
    const std::optional<qint64> previousID
        = m_content.document ? m_content.document->previousSlideID(m_nowRowID) : std::nullopt;
    for (int i = 0; i < m_blocks.size(); ++i)
        m_blocks[i].state = stateFor(i, nowIndex, previousID);
    if (newRows)
        verticalScrollBar()->setValue(0);
    measureAll(anchor);
    // A hidden or zero-height viewport cannot be placed yet. The flag then stays set, and
    // whichever of showEvent, resizeEvent or a later setContent first finds a usable viewport does
    // the jump and clears it.
    if (m_pendingInitialScroll && isVisible() && viewport()->height() > 0) {
        m_pendingInitialScroll = false;
        if (const std::optional<int> target = scrollTargetIndex())
            scrollToIndex(*target, 0);
        else
            scrollTo(0, 0);
    }
}

void CDDRowArea::setSlideFraction(double fraction)
{
    if (m_fraction == fraction)
        return;
    m_fraction = fraction;
    measureAll(topAnchor());
}

void CDDRowArea::picturesChanged()
{
    // The sizes go before measuring, because every height calculation in measureAll is handed
    // m_sizes.
    m_sizes.clear();
    measureAll(topAnchor());
}

std::optional<int> CDDRowArea::indexOf(std::optional<qint64> id) const
{
    if (!id)
        return std::nullopt;
    const auto found = m_indexByID.constFind(*id);
    if (found == m_indexByID.constEnd())
        return std::nullopt;
    return *found;
}

CDDRowArea::State CDDRowArea::stateFor(int index, std::optional<int> nowIndex,
                                       std::optional<qint64> previousID) const
{
    // The order of the tests matters: the previous slide's row usually lies above the live one and
    // would otherwise count as past. With the live row at 5 and the previous slide at 3, rows 0 to
    // 2 and 4 are past and those from 6 on are upcoming. Without a known live row no row is past.
    const qint64 id = m_content.document->items.at(index).id;
    if (m_nowRowID && *m_nowRowID == id)
        return State::now;
    if (previousID && *previousID == id)
        return State::previous;
    if (nowIndex && index < *nowIndex)
        return State::past;
    return State::upcoming;
}

std::optional<QString> CDDRowArea::pictureFor(const CDDItem &item) const
{
    // A picture listed for the row's id takes precedence over the image named by the item, which
    // also needs a folder to be found in.
    const auto slide = m_content.slidePictures.constFind(item.id);
    if (slide != m_content.slidePictures.constEnd())
        return *slide;
    if (item.image && m_content.cddFolder)
        return ShowViewPictureCache::pictureFile(*m_content.cddFolder, *item.image);
    return std::nullopt;
}

double CDDRowArea::rowHeight(int index)
{
    Block &block = m_blocks[index];
    // Heights are cached per state, with a negative value for one not measured yet, so a row that
    // returns to an earlier state is not measured again. Rounding up to whole pixels keeps every
    // top a whole number too, and neighbouring pictures meet without a seam.
    double &height = block.heights[size_t(block.state)];
    if (height < 0) {
        const CDDItem &item = m_content.document->items.at(index);
        height = std::ceil(
            CDDRowView(item, block.state, pictureFor(item), m_content.cddFolder, m_columns)
                .height(m_sizes));
    }
    return height;
}

double CDDRowArea::extraHeight(int index) const
{
    const Block &block = m_blocks.at(index);
    // A past row hides its band of slides, but extraFull keeps the measured height, so the band
    // comes back without measuring if the row stops being past.
    return block.state == State::past ? 0 : block.extraFull;
}

std::optional<CDDRowArea::Anchor> CDDRowArea::topAnchor() const
{
    if (m_blocks.isEmpty() || m_measuredWidth < 0)
        return std::nullopt;
    const int scroll = verticalScrollBar()->value();
    // At the very top the list stays at the top, so a band that appears above the first row
    // is seen.
    if (scroll <= 0)
        return std::nullopt;
    // The offset is how far the row has been scrolled past: at scroll 250 with row 3 starting at
    // 200 it is 50, and if that row later starts at 260, measureAll scrolls to 310. Within the
    // leading band the row is 0 and the offset negative, which works the same way.
    const int index = blockAt(scroll);
    return Anchor {index, scroll - m_blocks.at(index).top};
}

// Discards all heights and kept pictures and builds them again for the current width. Callers pass
// an anchor taken from the old positions. It is ignored while a scroll animation runs, since the
// next frame would overwrite the restored value.
void CDDRowArea::measureAll(std::optional<Anchor> anchor)
{

    const ShowColumns columns(viewport()->width(), m_fraction);
    const bool newColumns = !(columns == m_columns);
    m_columns = columns;
    // Recorded before the scroll range is set, because resizeEvent compares against it to decide
    // whether a new viewport width needs another measurement.
    m_measuredWidth = viewport()->width();
    m_blockPictures.clear();
    m_leadingHeight = 0;
    const auto leading = m_content.extraSlides.constFind(-1);
    if (m_content.deckFolder && leading != m_content.extraSlides.constEnd() && !leading->isEmpty())
        m_leadingHeight
            = std::ceil(DeckExtraRow(*leading, *m_content.deckFolder, m_columns).height(m_sizes));
    for (int i = 0; i < m_blocks.size(); ++i) {
        Block &block = m_blocks[i];
        block.heights = {-1, -1, -1, -1};
        block.extraFull = 0;
        const qint64 id = m_content.document->items.at(i).id;
        // Only the row that m_indexByID names for the id gets the band, so a repeated id does not
        // show the same slides twice.
        const auto extra = m_content.extraSlides.constFind(id);
        if (m_content.deckFolder && extra != m_content.extraSlides.constEnd() && !extra->isEmpty()
            && m_indexByID.value(id) == i)
            block.extraFull
                = std::ceil(DeckExtraRow(*extra, *m_content.deckFolder, m_columns).height(m_sizes));
    }
    updateTops(0);
    // Keep the row at the top where it was while the rows changed height around it.
    if (anchor && anchor->index < m_blocks.size() && !m_animation)
        verticalScrollBar()->setValue(
            int(std::lround(m_blocks.at(anchor->index).top + anchor->offset)));
    viewport()->update();
    // Emitted last, when tops and range already match the new columns, so a receiver that calls
    // back finds a consistent list.
    if (newColumns)
        emit columnsChanged(m_columns);
}

// Restacks the blocks from the given one on, measuring each in its current state where needed. The
// block before it must already have a correct top. Afterwards every block from there on has a
// height for its state, which contentHeight, rowRect and blockRect read without checking; a state
// change must therefore be followed by this call.
void CDDRowArea::updateTops(int from)
{
    from = std::clamp(from, 0, int(m_blocks.size()));
    double top = from == 0 ? m_leadingHeight : m_blocks.at(from - 1).top;
    if (from > 0)
        top += rowHeight(from - 1) + extraHeight(from - 1);
    for (int i = from; i < m_blocks.size(); ++i) {
        m_blocks[i].top = top;
        top += rowHeight(i) + extraHeight(i);
    }
    updateScrollRange();
}

double CDDRowArea::contentHeight() const
{
    if (m_blocks.isEmpty())
        return m_leadingHeight;
    const int last = int(m_blocks.size()) - 1;
    const Block &block = m_blocks.at(last);
    return block.top + block.heights[size_t(block.state)] + extraHeight(last);
}

void CDDRowArea::updateScrollRange()
{
    // The range ends bottomSpace beyond the content, and at 0 when everything fits. Changing it
    // can show or hide the scroll bar, which alters the viewport's width and leads through
    // resizeEvent to a new measurement.
    const int height = viewport()->height();
    verticalScrollBar()->setPageStep(height);
    verticalScrollBar()->setRange(
        0, std::max(0, int(std::ceil(contentHeight())) + bottomSpace - height));
}

QRectF CDDRowArea::rowRect(int itemIndex) const
{
    const Block &block = m_blocks.at(itemIndex);
    return QRectF(0, block.top, viewport()->width(), block.heights[size_t(block.state)]);
}

int CDDRowArea::blockAt(double y) const
{
    // The last block whose top is at or above y.
    const auto after = std::upper_bound(m_blocks.cbegin(), m_blocks.cend(), y,
                                        [](double value, const Block &b) { return value < b.top; });
    // With tops 0, 50 and 120, y = 60 finds the block at 120 and steps back to index 1. A y above
    // the first top gives 0, and so does an empty list, so callers check for emptiness and for the
    // actual rectangle themselves.
    return std::max(0, int(after - m_blocks.cbegin()) - 1);
}

std::optional<int> CDDRowArea::itemIndexAt(const QPoint &viewportPoint) const
{
    if (m_blocks.isEmpty())
        return std::nullopt;
    const double y = viewportPoint.y() + verticalScrollBar()->value();
    const int index = blockAt(y);
    const QRectF row = rowRect(index);
    if (y < row.top() || y >= row.bottom())
        return std::nullopt; // the leading band or a band of unused slides
    return index;
}

void CDDRowArea::setNowRowID(std::optional<qint64> id)
{
    if (id == m_nowRowID)
        return;
    m_nowRowID = id;
    // A new live row ends any manual offset from nudge, and the list goes back to following.
    m_cddTop.reset();
    m_lastRestyled = 0;
    if (!m_content.document)
        return;

    const std::optional<int> nowIndex = indexOf(id);
    const std::optional<qint64> previousID = m_content.document->previousSlideID(id);
    int firstChanged = -1;
    int changed = 0;
    for (int i = 0; i < m_blocks.size(); ++i) {
        const State state = stateFor(i, nowIndex, previousID);
        if (state == m_blocks.at(i).state)
            continue;
        m_blocks[i].state = state;
        // The kept picture shows the old state, so it is outdated even where the height stays the
        // same.
        forgetPicture(i);
        if (firstChanged < 0)
            firstChanged = i;
        ++changed;
    }
    if (firstChanged >= 0) {
        // Restacking comes before the scroll value is read below, since a shorter list can make
        // the bar clamp that value.
        updateTops(firstChanged);
        // The rows above the first changed one neither changed nor moved.
        const int top
            = int(std::floor(m_blocks.at(firstChanged).top)) - verticalScrollBar()->value();
        if (top < viewport()->height())
            viewport()->update(QRect(0, std::max(top, 0), viewport()->width(),
                                     viewport()->height() - std::max(top, 0)));
    }
    m_lastRestyled = changed;

    if (const std::optional<int> target = scrollTargetIndex()) {
        // While the first placement is still pending the list jumps rather than gliding in from an
        // arbitrary position.
        const bool animate = isVisible() && !m_pendingInitialScroll;
        scrollToIndex(*target, animate ? scrollAnimationMs : 0);
    }
}

void CDDRowArea::follow()
{
    m_cddTop.reset();
    if (const std::optional<int> target = scrollTargetIndex())
        scrollToIndex(*target, isVisible() ? scrollAnimationMs : 0);
}

// Moves the top by a number of rows, counted from the last nudge if there was one, so repeated
// calls add up. With the live row at 5 and the previous slide at 3, nudge(1) goes to row 4 and a
// second one to row 5; nudge(-10) stops at row 0. The position lasts until follow, a new live row
// or new rows clear it.
void CDDRowArea::nudge(qint64 rows)
{
    if (m_blocks.isEmpty())
        return;
    int base = 0;
    if (m_cddTop) {
        base = *m_cddTop;
    } else if (m_nowRowID) {
        const std::optional<qint64> previousID = m_content.document->previousSlideID(m_nowRowID);
        base = indexOf(previousID ? previousID : m_nowRowID).value_or(0);
    }
    const qint64 top = std::clamp<qint64>(base + rows, 0, m_blocks.size() - 1);
    m_cddTop = int(top);
    scrollToIndex(int(top), isVisible() ? nudgeAnimationMs : 0);
}

std::optional<int> CDDRowArea::scrollTargetIndex() const
{
    const std::optional<int> nowIndex = indexOf(m_nowRowID);
    if (!nowIndex)
        return std::nullopt;
    // The previous slide's row goes to the top, so the live one appears below it with some
    // context. Without one, the row directly above serves: live row 5 gives 4, live row 0 gives 0.
    if (const std::optional<int> previous
        = indexOf(m_content.document->previousSlideID(m_nowRowID)))
        return previous;
    return *nowIndex > 0 ? *nowIndex - 1 : *nowIndex;
}

void CDDRowArea::scrollToIndex(int index, int durationMs)
{
    scrollTo(int(std::lround(m_blocks.at(index).top)), durationMs);
}

void CDDRowArea::scrollTo(int y, int durationMs)
{
    m_scrollTarget = y;
    // An animation still running would move the bar again on its next frame, so it stops before
    // either path below. The new one starts from the bar's current value, which lets an
    // interrupted scroll continue without a jump.
    if (m_animation)
        m_animation->stop();
    QScrollBar *bar = verticalScrollBar();
    if (durationMs <= 0 || bar->value() == y) {
        bar->setValue(y);
        return;
    }
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(bar->value());
    animation->setEndValue(y);
    animation->setDuration(durationMs);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation, &QVariantAnimation::valueChanged, bar,
            [bar](const QVariant &value) { bar->setValue(value.toInt()); });
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool CDDRowArea::isScrolling() const
{
    // The animation deletes itself when it stops, which empties m_animation, so no separate flag
    // has to be kept.
    return !m_animation.isNull();
}

QRectF CDDRowArea::blockRect(int index) const
{
    const double width = viewport()->width();
    if (index < 0)
        return QRectF(0, 0, width, m_leadingHeight);
    const Block &block = m_blocks.at(index);
    // Unlike rowRect, this includes the band of slides below the row, because both are drawn and
    // kept as one picture.
    return QRectF(0, block.top, width, block.heights[size_t(block.state)] + extraHeight(index));
}

// The rectangle gives the position in the painter's own coordinates: the content position when
// paintEvent draws directly, the origin when keptBlock fills a pixmap. The split between row and
// band comes from the measured heights.
void CDDRowArea::drawBlock(QPainter &painter, int index, const QRectF &rect)
{
    ++m_drawnRows;
    if (index < 0) {
        DeckExtraRow(m_content.extraSlides.value(-1), *m_content.deckFolder, m_columns)
            .paint(painter, rect, m_pictures, m_sizes);
        return;
    }
    const Block &block = m_blocks.at(index);
    const CDDItem &item = m_content.document->items.at(index);
    const double height = block.heights[size_t(block.state)];
    CDDRowView(item, block.state, pictureFor(item), m_content.cddFolder, m_columns)
        .paint(painter, QRectF(rect.topLeft(), QSizeF(rect.width(), height)), m_pictures, m_sizes);
    const double extra = extraHeight(index);
    if (extra > 0)
        DeckExtraRow(m_content.extraSlides.value(item.id), *m_content.deckFolder, m_columns)
            .paint(painter, QRectF(rect.left(), rect.top() + height, rect.width(), extra),
                   m_pictures, m_sizes);
}

// Where a drawn block ends in plain bands: the first column from which every row of pixels
// keeps the colour of its last pixel, and the rows where that colour changes. Both in the
// widget's own units, rounded outwards.
void CDDRowArea::findPlainBands(KeptBlock &block, qreal ratio)
{
    const QImage image = block.picture.toImage();
    const int width = image.width();
    const int height = image.height();
    // These values hold if the pixels cannot be examined: the whole width counts as ink. The
    // block's top and bottom are edges in any case, as a neighbour may have another colour.
    block.inkRight = int(std::ceil(width / ratio));
    block.edges = {0, int(std::ceil(height / ratio))};
    if (width == 0 || height == 0 || image.depth() != 32)
        return;
    int ink = 0;
    QRgb above = 0;
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        const QRgb plain = line[width - 1];
        int x = width - 1;
        // The scan stops at the ink found so far, since a shorter row cannot change the maximum.
        // In an image 400 pixels wide whose last differing pixel is in column 299, x ends at 300;
        // at a pixel ratio of 2 that makes inkRight 150.
        while (x > ink && line[x - 1] == plain)
            --x;
        ink = std::max(ink, x);
        if (y > 0 && plain != above)
            block.edges.append(int(std::floor(y / ratio)));
        above = plain;
    }
    block.inkRight = int(std::ceil(ink / ratio));
}

// Returns the block's picture, drawing it first if there is none for the current pixel ratio, or
// null if the block is empty or too tall to keep. The pointer leads into m_blockPictures, so use
// it before that container changes.
const CDDRowArea::KeptBlock *CDDRowArea::keptBlock(int index)
{
    const qreal ratio = viewport()->devicePixelRatioF();
    const auto kept = m_blockPictures.constFind(index);
    if (kept != m_blockPictures.constEnd() && kept->picture.devicePixelRatio() == ratio)
        return &*kept;
    const QRectF rect = blockRect(index);
    // A row taller than two screens is drawn where it is each time rather than kept.
    if (rect.height() > 2.0 * std::max(viewport()->height(), 1) || rect.isEmpty())
        return nullptr;
    KeptBlock block;
    block.picture = QPixmap((rect.size() * ratio).toSize());
    block.picture.setDevicePixelRatio(ratio);
    // Filled first because the block need not cover all its pixels, and paintEvent relies on the
    // picture being opaque.
    block.picture.fill(ShowViewPalette::background());
    QPainter painter(&block.picture);
    drawBlock(painter, index, QRectF(QPointF(0, 0), rect.size()));
    // Painting must end before the pixmap is read by findPlainBands and copied into the container.
    painter.end();
    findPlainBands(block, ratio);
    return &*m_blockPictures.insert(index, block);
}

void CDDRowArea::forgetFarPictures(const QRectF &visible)
{
    // The rows half a screen above and below stay kept, for the next step either way; a step
    // scrolls by a row or two.
    const QRectF near = visible.adjusted(0, -visible.height() / 2, 0, visible.height() / 2);
    for (auto it = m_blockPictures.begin(); it != m_blockPictures.end();) {
        // The index is checked first, as blockRect would read past the blocks otherwise; -1 passes
        // and stands for the leading band. A viewport of 600 at scroll 1000 keeps blocks touching
        // 700 to 1900.
        if (it.key() >= m_blocks.size() || !blockRect(it.key()).intersects(near))
            it = m_blockPictures.erase(it);
        else
            ++it;
    }
}

template<typename F> void CDDRowArea::forEachBlockIn(double top, double bottom, F f) const
{
    if (m_leadingHeight > 0 && top < m_leadingHeight)
        f(-1);
    // Starts at the block containing the top and ends at the first one beginning at or below the
    // bottom. When the range lies beneath the content the last block is still visited, so callers
    // must cope with one that does not overlap.
    for (int i = m_blocks.isEmpty() ? 0 : blockAt(top); i < m_blocks.size(); ++i) {
        if (m_blocks.at(i).top >= bottom)
            break;
        f(i);
    }
}

void CDDRowArea::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    // The kept pictures are opaque and cover their rows' whole pixels (at a whole-number pixel
    // ratio), so only what no picture covers is filled first.
    const qreal ratio = viewport()->devicePixelRatioF();
    const bool wholePixels = ratio == std::floor(ratio);
    if (!m_content.document) {
        painter.fillRect(event->rect(), ShowViewPalette::background());
        return;
    }
    const int scroll = verticalScrollBar()->value();
    painter.translate(0, -scroll);
    // A scroll can ask for strips far apart; each is painted on its own rather than all
    // between them.
    for (const QRect &asked : event->region()) {
        // From here on everything is in content coordinates, matching the painter's translation by
        // the scroll value.
        const QRectF exposed = QRectF(asked).translated(0, scroll);
        if (!wholePixels) {
            painter.fillRect(exposed, ShowViewPalette::background());
        } else {
            // The intersection leaves the part of the strip beneath the last row: with content
            // ending at 900, a strip from 850 to 950 is filled from 900 on.
            const QRectF below
                = exposed & QRectF(0, contentHeight(), exposed.right() + 1, exposed.bottom() + 1);
            if (!below.isEmpty())
                painter.fillRect(below, ShowViewPalette::background());
        }
        forEachBlockIn(exposed.top(), exposed.bottom(), [&](int index) {
            const QRectF rect = blockRect(index);
            const QRectF shown = rect & exposed;
            if (shown.isEmpty())
                return;
            const KeptBlock *kept = keptBlock(index);
            if (!kept) {
                painter.save();
                // drawBlock paints the entire block, so the clip keeps it from painting over parts
                // that were not asked for.
                painter.setClipRect(exposed);
                if (wholePixels)
                    painter.fillRect(shown, ShowViewPalette::background());
                drawBlock(painter, index, rect);
                painter.restore();
                return;
            }
            const qreal ratio = kept->picture.devicePixelRatio();
            // The source is measured from the block's top and in device pixels: a strip starting
            // 30 below the top is read from 60 at a ratio of 2.
            const QRectF source = shown.translated(-rect.topLeft());
            painter.drawPixmap(shown, kept->picture,
                               QRectF(source.topLeft() * ratio, source.size() * ratio));
        });
    }
    // Done after the last strip, since the pictures just drawn are still needed until then.
    forgetFarPictures(QRectF(0, scroll, viewport()->width(), viewport()->height()));
}

void CDDRowArea::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Row heights depend on the width alone, so a change of height only needs a new range. The
    // anchor is taken before measuring moves the rows.
    if (viewport()->width() != m_measuredWidth)
        measureAll(topAnchor());
    else
        updateScrollRange();
    if (m_pendingInitialScroll && isVisible() && viewport()->height() > 0) {
        m_pendingInitialScroll = false;
        if (const std::optional<int> target = scrollTargetIndex())
            scrollToIndex(*target, 0);
    }
}

void CDDRowArea::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    if (m_pendingInitialScroll && viewport()->height() > 0) {
        m_pendingInitialScroll = false;
        if (const std::optional<int> target = scrollTargetIndex())
            scrollToIndex(*target, 0);
    }
}

// Returns how many columns from the left have to be shifted for a scroll between two positions:
// the widest ink among the blocks visible before or after it, or the full width where that is not
// known. A block too tall to be kept therefore always forces the full width.
int CDDRowArea::movingWidth(int from, int to) const
{
    const int width = viewport()->width();
    const int height = viewport()->height();
    const qreal ratio = viewport()->devicePixelRatioF();
    // A jump of a screen or more repaints the whole screen anyway; a fractional pixel ratio
    // leaves no exact column to stop at.
    if (!m_content.document || !viewport()->isVisible() || std::abs(to - from) >= height
        || ratio != std::floor(ratio))
        return width;
    // A row not drawn yet (just uncovered, or restyled) moves the whole width once; it is
    // kept from its first paint on.
    int ink = 0;
    forEachBlockIn(std::min(from, to), std::max(from, to) + height, [&](int index) {
        // An empty block has no picture and would otherwise count as unknown, forcing the full
        // width.
        if (blockRect(index).isEmpty())
            return;
        const auto kept = m_blockPictures.constFind(index);
        const bool known
            = kept != m_blockPictures.constEnd() && kept->picture.devicePixelRatio() == ratio;
        ink = std::max(ink, known ? kept->inkRight : width);
    });
    return std::min(ink, width);
}

void CDDRowArea::scrollContentsBy(int dx, int dy)
{
    const int to = verticalScrollBar()->value();
    // The bar already holds the new value here, and dy is the shift of the content: going from 100
    // to 160 gives dy = -60, hence from = 100.
    const int from = to + dy;
    const int moving = dx == 0 ? movingWidth(from, to) : viewport()->width();
    m_lastMovedWidth = moving;
    if (moving >= viewport()->width()) {
        viewport()->scroll(dx, dy);
        return;
    }
    const QRect viewRect = viewport()->rect();
    if (moving > 0)
        viewport()->scroll(0, dy, QRect(0, 0, moving, viewRect.height()));
    // Right of the ink each row of pixels is one colour, so a pixel there changes only where
    // an edge between two colours passed it.
    QRegion passed;
    const int bandWidth = viewRect.width() - moving;
    forEachBlockIn(std::min(from, to), std::max(from, to) + viewRect.height(), [&](int index) {
        const auto kept = m_blockPictures.constFind(index);
        if (kept == m_blockPictures.constEnd())
            return; // an empty block
        const int top = int(std::lround(blockRect(index).top()));
        for (const int edge : kept->edges) {
            // An edge at content position 300 moves from 200 to 140 in the viewport when scrolling
            // from 100 to 160. Only the rows it passed, 140 to 200, need repainting in the plain
            // part.
            const int before = top + edge - from;
            const int after = top + edge - to;
            // One more row for an edge between two device pixels of a logical one.
            passed
                += QRect(moving, std::min(before, after), bandWidth, std::abs(after - before) + 1)
                & viewRect;
        }
    });
    if (!passed.isEmpty())
        viewport()->update(passed);
}

void CDDRowArea::contextMenuEvent(QContextMenuEvent *event)
{
    const std::optional<int> index = itemIndexAt(event->pos());
    // Nothing opens over a band of slides or beneath the rows, nor when the callback is unset or
    // adds no entries.
    if (!index || !m_fillMenu)
        return;
    QMenu menu(this);
    ShowViewDrawing::applyDarkMenuPalette(&menu);
    m_fillMenu(menu, m_content.document->items.at(*index));
    if (!menu.isEmpty())
        menu.exec(event->globalPos());
}
