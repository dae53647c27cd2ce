/*
 * Lays out and paints one log row in fixed columns for time and level, with a wrapping message in
 * the remaining width. sizeHint() measures the wrapped message and keeps the result by entry id,
 * and paint() later draws with the same fonts, flags and messageRect(), so the drawn text fits the
 * measured height. The selected id and the search text affect only painting, so changing them
 * leaves the kept heights valid.
 */
#include "diagnostics/LogRowView.h"

#include "diagnostics/LogEntry.h"
#include "diagnostics/LogListModel.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int padH = 12;
constexpr int padV = 5;
constexpr int gap = 8;
constexpr int timeWidth = 85;
constexpr int levelWidth = 35;
constexpr int dotSize = 7;
// Used for measuring, for drawing and for the search highlight; a flag changed in just one of
// these places would make the text wrap differently from its row height.
constexpr int messageFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
// Checked before each insert, so the cache holds at most 8001 heights; then it is emptied whole
// and rows are measured again on demand.
constexpr qsizetype heightCacheLimit = 8000;
} // namespace

LogRowView::LogRowView(QObject *parent) : QStyledItemDelegate(parent)
{
    m_timeFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_timeFont.setPixelSize(10);
    m_messageFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_messageFont.setPixelSize(11);
    // Only the size is set here; the family stays the application's default font, unlike the two
    // fixed-width fonts above.
    m_signFont.setPixelSize(9);
}

QColor LogRowView::levelColor(LogLevel level)
{
    switch (level) {
    case LogLevel::info:
        return QColor(0x00, 0x7A, 0xFF);
    case LogLevel::warning:
        return QColor(0xFF, 0x95, 0x00);
    case LogLevel::error:
        return QColor(0xFF, 0x3B, 0x30);
    case LogLevel::debug:
        return QColor(0xAF, 0x52, 0xDE);
    }
    return {};
}

QColor LogRowView::messageColor(LogLevel level, const QPalette &palette)
{
    switch (level) {
    case LogLevel::info:
        return palette.color(QPalette::Text);
    case LogLevel::warning:
    case LogLevel::error:
        return levelColor(level);
    case LogLevel::debug:
        return palette.color(QPalette::PlaceholderText);
    }
    return {};
}

// For a row at x 0 that is 900 wide, left is 12 + 85 + 8 + 35 + 8 = 148 and the width is 899 - 12
// - 148 = 739. The width never falls below 1, however narrow the row.
QRect LogRowView::messageRect(const QRect &row) const
{
    const int left = row.left() + padH + timeWidth + gap + levelWidth + gap;
    return QRect(left, row.top() + padV, std::max(1, row.right() - padH - left),
                 row.height() - 2 * padV);
}

QSize LogRowView::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QUuid id = index.data(LogListModel::IdRole).toUuid();
    // Without a laid-out width yet, 900 stands in; the real width then misses the cache and
    // replaces that measurement.
    const int width = option.rect.width() > 0 ? option.rect.width() : 900;
    auto it = m_heights.constFind(id);
    if (it != m_heights.cend() && it->width == width)
        return {width, it->height};

    const QRect text = messageRect(QRect(0, 0, width, 1000));
    const QFontMetrics fm(m_messageFont);
    // The tall rectangle leaves the wrapped text room to grow downwards; only its width limits the
    // lines.
    const QRect bounds = fm.boundingRect(QRect(0, 0, text.width(), 100000), messageFlags,
                                         index.data(Qt::DisplayRole).toString());
    // A row is at least one time line high plus 5 pixels above and below, even for an empty
    // message.
    const int height = std::max(bounds.height(), QFontMetrics(m_timeFont).height()) + 2 * padV;
    if (m_heights.size() > heightCacheLimit)
        m_heights.clear();
    m_heights.insert(id, {width, height});
    return {width, height};
}

void LogRowView::paint(QPainter *painter, const QStyleOptionViewItem &option,
                       const QModelIndex &index) const
{
    const LogEntry entry = index.data(LogListModel::EntryRole).value<LogEntry>();
    const QRect row = option.rect;
    const QPalette &palette = option.palette;
    const QColor accent = palette.color(QPalette::Highlight);
    // A null selected id means no selection, so it must not match an entry.
    const bool selected = !m_selectedId.isNull() && entry.id == m_selectedId;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Selection wins over the error tint, but the 3-pixel bar still shows the level's colour.
    if (selected) {
        QColor tint = accent;
        tint.setAlphaF(0.10);
        painter->fillRect(row, tint);
        painter->fillRect(QRect(row.left(), row.top(), 3, row.height()), levelColor(entry.level));
    } else if (entry.level == LogLevel::error) {
        QColor tint = levelColor(LogLevel::error);
        tint.setAlphaF(0.05);
        painter->fillRect(row, tint);
    }

    const QColor secondary = palette.color(QPalette::PlaceholderText);
    const int top = row.top() + padV;
    int x = row.left() + padH;
    painter->setFont(m_timeFont);
    painter->setPen(secondary);
    painter->drawText(QRect(x, top, timeWidth, QFontMetrics(m_timeFont).height()),
                      Qt::AlignLeft | Qt::AlignVCenter, entry.formattedTimestamp);
    x += timeWidth + gap;

    const int lineHeight = QFontMetrics(m_messageFont).height();
    const int dotTop = top + (lineHeight - dotSize) / 2;
    painter->setPen(Qt::NoPen);
    painter->setBrush(levelColor(entry.level));
    painter->drawEllipse(QRect(x, dotTop, dotSize, dotSize));
    painter->setFont(m_signFont);
    painter->setPen(palette.color(QPalette::Text));
    painter->drawText(QRect(x + dotSize + 5, top, levelWidth - dotSize - 5, lineHeight),
                      Qt::AlignLeft | Qt::AlignVCenter, logLevelSign(entry.level));

    const QRect text = messageRect(row);
    painter->setFont(m_messageFont);
    // The search ignores case and tints the whole message block, not just the matching words.
    if (!m_searchText.isEmpty() && entry.message.toLower().contains(m_searchText.toLower())) {
        const QRect bounds = painter->fontMetrics().boundingRect(text, messageFlags, entry.message);
        QColor tint = accent;
        tint.setAlphaF(0.15);
        painter->setPen(Qt::NoPen);
        painter->setBrush(tint);
        painter->drawRoundedRect(bounds.adjusted(-2, 0, 2, 0), 3, 3);
    }
    painter->setPen(messageColor(entry.level, palette));
    painter->drawText(text, messageFlags, entry.message);
    painter->restore();
}
