/*
 * Measures, hit-tests and paints one cue row and builds its context menu. CueRowGeometry carries
 * the widths shared by the rows, and cellRect turns them into rectangles; painting, hit testing
 * and the placing of the table's editor go through it, so they agree on where a cell lies. The
 * state comes from cueRowState and steers the background, the side bar, the chip and the text.
 * Column -1 stands for the timer in these methods, and tabOrder puts it last.
 */
#include "stacks/CueRowView.h"

#include "stacks/CellEditFrame.h"
#include "stacks/CueStateChip.h"
#include "stacks/UserEditMarks.h"

#include "platform/SymbolIcon.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
constexpr qreal rowPaddingX = 8;
constexpr qreal rowPaddingY = 2;
constexpr qreal chipWidth = 40;
constexpr qreal spacing = 8;
constexpr qreal cellPadding = 6;

QFont headerFont(double fontSize)
{
    QFont font = QApplication::font();
    font.setPixelSize(qRound(std::max(fontSize - 3, 10.0)));
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    return font;
}
} // namespace

QFont CueRowGeometry::cellFont(double fontSize, bool bold)
{
    QFont font = QApplication::font();
    font.setPixelSize(std::max(1, qRound(fontSize)));
    font.setBold(bold);
    return font;
}

int CueRowGeometry::rowHeight(double fontSize)
{
    // At font size 14 the text line takes ceil(18.9) = 19, and with 12 of cell padding and 4 of
    // row padding the row is 35 high.
    return int(std::ceil(fontSize * 1.35)) + 2 * int(cellPadding) + 2 * int(rowPaddingY);
}

double timerColumnWidth(const QList<QString> &timerTexts, double fontSize)
{
    // Measured in bold because the live row is drawn bold: a width taken from the regular font
    // could cut off the timer text once its cue goes live.
    const QFontMetricsF bold(CueRowGeometry::cellFont(fontSize, true));
    qreal widest = 0;
    for (const QString &text : timerTexts) {
        if (!text.isEmpty())
            widest = std::max(widest, bold.horizontalAdvance(text));
    }
    widest = std::max(widest, bold.horizontalAdvance(QStringLiteral("0:00")));
    widest = std::max(
        widest, QFontMetricsF(headerFont(fontSize)).horizontalAdvance(QStringLiteral("TIMER")));
    // Cell padding takes 12 of the 14 points when the text is drawn, which leaves 2 to spare.
    return std::ceil(widest) + 14;
}

double timerColumnWidth(const QList<Cue> &cues, double fontSize)
{
    QList<QString> texts;
    texts.reserve(cues.size());
    for (const Cue &cue : cues)
        texts.append(cue.timerValue);
    return timerColumnWidth(texts, fontSize);
}

// The cue and the geometry are kept by reference, so both must outlive the view. The table
// therefore creates a view for a single call or a short scope and does not store it.
CueRowView::CueRowView(const Cue &cue, int index, const CueRowGeometry &geometry)
    : m_cue(cue), m_index(index), m_geometry(geometry)
{ }

CueRowState CueRowView::state(const Look &look) const
{
    return cueRowState(m_index, look.selectedIndex, look.upNextIndex, m_cue.isStruckThrough);
}

int CueRowView::valueCellCount() const
{
    // A cue may hold more or fewer values than there are columns; the smaller count keeps the
    // indexing of both lists in range.
    return int(std::min(m_cue.values.size(), m_geometry.cellWidths.size()));
}

QRectF CueRowView::cellRect(const QRectF &rowRect, int column) const
{
    const qreal top = rowRect.top() + rowPaddingY;
    const qreal height = rowRect.height() - 2 * rowPaddingY;
    // The timer cell is anchored to the right edge of the row, so it doesn't depend on the widths
    // of the value cells.
    if (column == -1) {
        const qreal right = rowRect.right() - rowPaddingX;
        return QRectF(right - m_geometry.timerWidth, top, m_geometry.timerWidth, height);
    }
    if (column < 0 || column >= valueCellCount())
        return {};
    // The first value cell starts 8 + 40 + 8 = 56 points into the row. With widths 60 and 200 the
    // second starts at 56 + 60 + 8 = 124.
    qreal x = rowRect.left() + rowPaddingX + chipWidth + spacing;
    for (int i = 0; i < column; ++i)
        x += m_geometry.cellWidths.at(i) + spacing;
    return QRectF(x, top, m_geometry.cellWidths.at(column), height);
}

std::optional<int> CueRowView::cellAt(const QRectF &rowRect, const QPointF &point) const
{
    // A point on the chip, in the spacing between cells or in the row padding belongs to no cell
    // and gives none.
    for (int column : tabOrder()) {
        if (cellRect(rowRect, column).contains(point))
            return column;
    }
    return std::nullopt;
}

QList<int> CueRowView::tabOrder() const
{
    QList<int> order;
    for (int i = 0; i < valueCellCount(); ++i)
        order.append(i);
    order.append(-1);
    return order;
}

QString CueRowView::cellText(const Cue &cue, int column)
{
    if (column == -1)
        return cue.timerValue;
    if (column >= 0 && column < cue.values.size())
        return cue.values.at(column);
    return {};
}

QColor CueRowView::labelColor()
{
    // The label colour of a dark appearance: white at 85 %.
    return QColor::fromRgbF(1, 1, 1, 0.85f);
}

QColor CueRowView::cellTextColor(int column, const Look &look) const
{
    if (column == -1)
        return labelColor();
    // The live row's near-white text takes precedence over a highlight colour, and the timer cell
    // above ignores both.
    if (state(look) == CueRowState::live)
        return QColor::fromRgbF(0.97f, 0.97f, 0.97f, 1.0f);
    return look.highlightColor.isValid() ? look.highlightColor : labelColor();
}

void CueRowView::paint(QPainter &painter, const QRectF &rowRect, const Look &look,
                       const QColor &accent) const
{
    const CueRowState rowState = state(look);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rowRect, 6, 6);
    // Clipping to the rounded shape trims the fills and the side bar at the corners. IntersectClip
    // keeps a clip already set on the painter in force.
    painter.setClipPath(shape, Qt::IntersectClip);

    painter.fillRect(rowRect, look.tableBackgroundColor);
    // With two or more rows selected the selection tint replaces the live tint. A live row in such
    // a selection is still recognisable by its green bar, its chip and its bold text.
    if (look.selectedIndices.size() > 1 && look.selectedIndices.contains(m_index))
        painter.fillRect(rowRect, QColor(0, 122, 255, 64) /* system blue at 0.25 */);
    else if (rowState == CueRowState::live)
        painter.fillRect(rowRect,
                         QColor::fromRgbF(liveRowColor().redF(), liveRowColor().greenF(),
                                          liveRowColor().blueF(), 0.24f));

    const QRectF bar(rowRect.left(), rowRect.top(), 4, rowRect.height());
    if (rowState == CueRowState::live) {
        painter.fillRect(bar, liveRowColor());
    } else if (rowState == CueRowState::next) {
        QColor outline = upNextRowColor();
        outline.setAlphaF(0.85f);
        painter.setPen(QPen(outline, 1));
        painter.setBrush(Qt::NoBrush);
        // Half a point inwards keeps the 1-point outline wholly inside the clip; the radius
        // shrinks from 6 to 5.5 to stay parallel to the edge.
        painter.drawRoundedRect(rowRect.adjusted(0.5, 0.5, -0.5, -0.5), 5.5, 5.5);
        painter.fillRect(bar, upNextRowColor());
    }

    CueStateChip(rowState).paint(
        painter, QRectF(rowRect.left() + rowPaddingX, rowRect.top(), chipWidth, rowRect.height()));

    const bool bold = rowState == CueRowState::live;
    // Font and metrics are set once for all cells, so anything drawn between the cells has to
    // leave the painter's font as it was.
    QFont font = CueRowGeometry::cellFont(m_geometry.fontSize, bold);
    font.setStrikeOut(m_cue.isStruckThrough);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    for (int column : tabOrder()) {
        const QRectF cell = cellRect(rowRect, column);
        if (look.editingColumn == column) {
            // The shared editor lies over this cell; only its frame is drawn here.
            CellEditFrame(true).paintBehind(painter, cell);
            CellEditFrame(true).paintOver(painter, cell, accent);
            // Skips the text, which would otherwise show behind the editor, and the edit mark of
            // this cell.
            continue;
        }
        const QRectF textRect = cell.adjusted(cellPadding, cellPadding, -cellPadding, -cellPadding);
        // Grey for a struck cue overrides the live and highlight colours, in the timer cell too.
        painter.setPen(m_cue.isStruckThrough ? QColor(Qt::gray) : cellTextColor(column, look));
        const QString text
            = metrics.elidedText(cellText(m_cue, column), Qt::ElideRight, textRect.width());
        const Qt::Alignment align
            = (column == -1 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        painter.drawText(textRect, align | Qt::TextSingleLine, text);
        if (look.userEdits) {
            if (const auto user = look.userEdits->markUser(m_cue.id, column))
                paintEditMark(painter, cell, *user);
        }
    }
    painter.restore();
}

void CueRowView::paintEditMark(QPainter &painter, const QRectF &cell, const QString &user) const
{
    // The badge changes pen, brush and font in the middle of paint's cell loop. Without the save
    // and restore the following cells would be drawn in the small badge font.
    painter.save();
    painter.setPen(QPen(editMarkColor(), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(cell.adjusted(1, 1, -1, -1), 4, 4);
    QFont font = QApplication::font();
    font.setPixelSize(9);
    font.setBold(true);
    font.setStrikeOut(false);
    const QFontMetricsF metrics(font);
    // The badge grows with the user text, 4 points on either side, and stays anchored near the
    // cell's top right corner; a long text extends it to the left.
    const QSizeF size(metrics.horizontalAdvance(user) + 8, metrics.height() + 2);
    const QRectF badge(cell.right() - 2 - size.width(), cell.top() + 1, size.width(),
                       size.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(editMarkColor());
    painter.drawRoundedRect(badge, 3, 3);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(badge, Qt::AlignCenter | Qt::TextSingleLine, user);
    painter.restore();
}

QString CueRowView::accessibilityLabel(const Look &look) const
{
    // A cue without values gives an empty name, so the label ends after the word "cue".
    const QString first = m_cue.values.isEmpty() ? QString() : m_cue.values.first();
    switch (state(look)) {
    case CueRowState::live:
        return QStringLiteral("Live, cue ") + first;
    case CueRowState::next:
        return QStringLiteral("Up next, cue ") + first;
    case CueRowState::cut:
        return QStringLiteral("Cut, cue ") + first;
    case CueRowState::none:
        break;
    }
    return QStringLiteral("Cue ") + first;
}

QMenu *CueRowView::contextMenu(QWidget *parent, const MenuActions &actions) const
{
    auto *menu = new QMenu(parent);
    const int index = m_index;
    // The callbacks are captured by value: the menu is used after this method returns, when the
    // row view and the caller's MenuActions may be gone. An unset callback leaves its item in the
    // menu, but choosing it does nothing.
    auto add = [&](const QString &title, const QString &symbol, std::function<void()> run) {
        QAction *action = menu->addAction(SymbolIcon::icon(symbol), title);
        QObject::connect(action, &QAction::triggered, menu, [run] {
            if (run)
                run();
        });
    };
    auto call = [](const std::function<void(int)> &f, int i) {
        return [f, i] {
            if (f)
                f(i);
        };
    };
    add(QStringLiteral("Add Cue Above"), QStringLiteral("arrow.up"),
        call(actions.onAddCueAbove, index));
    add(QStringLiteral("Add Cue Below"), QStringLiteral("arrow.down"),
        call(actions.onAddCueBelow, index));
    menu->addSeparator();
    // The step is -1 for up and 1 for down; the row index stays the one the menu was built for.
    auto moveBy = actions.onMoveBy;
    add(QStringLiteral("Move Up"), QStringLiteral("chevron.up"), [moveBy, index] {
        if (moveBy)
            moveBy(index, -1);
    });
    add(QStringLiteral("Move Down"), QStringLiteral("chevron.down"), [moveBy, index] {
        if (moveBy)
            moveBy(index, 1);
    });
    menu->addSeparator();
    add(QStringLiteral("Delete Cue"), QStringLiteral("trash"), call(actions.onDelete, index));
    add(QStringLiteral("Copy Cue"), QStringLiteral("doc.on.doc"), call(actions.onCopy, index));
    add(QStringLiteral("Paste Cue"), QStringLiteral("doc.on.clipboard"),
        call(actions.onPaste, index));
    add(QStringLiteral("Strike Through"), QStringLiteral("strikethrough"),
        call(actions.onToggleStrikeThrough, index));
    return menu;
}
