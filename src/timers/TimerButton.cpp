/*
 * Paints a button from the current settings colours and caches its shortcut text. shortcutsChanged
 * refreshes that cache and the tooltip, while the size hints and paintEvent only read it. The
 * containing panel compares fullSizeHint with its width and answers through setShowsShortcutText.
 * Sizing and painting must use the same fonts, spacing and insets, or the drawn text would no
 * longer match the space reserved for it.
 */
#include "timers/TimerButton.h"

#include "model/SettingsManager.h"

#include <QEvent>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int horizontalInset = 9;
constexpr int buttonMinimumHeight = 26;
constexpr int spacing = 5;

QColor withAlpha(QColor color, qreal alpha)
{
    // Scales the colour's own alpha instead of replacing it: 0.5 in the settings times 0.4 gives
    // 0.2.
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}

} // namespace

TimerButton::TimerButton(const QString &title, const std::optional<QString> &shortcutID,
                         SettingsManager &settingsManager, QWidget *parent)
    : QAbstractButton(parent), m_settings(settingsManager), m_shortcutID(shortcutID)
{
    setText(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Clicking the button leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    connect(&m_settings, &SettingsManager::settingsChanged, this, qOverload<>(&QWidget::update));
    connect(&m_settings.shortcutsManager(), &KeyboardShortcutsManager::shortcutsChanged, this,
            &TimerButton::shortcutsChanged);
    // Fills the cache and the tooltip for the first time; the title must already be set, as the
    // tooltip contains it.
    shortcutsChanged();
}

std::optional<QString> TimerButton::shortcutText() const
{
    if (!m_shortcutID)
        return std::nullopt;
    return m_settings.shortcutsManager().shortcutDisplayString(*m_shortcutID);
}

void TimerButton::setPrimary(bool primary)
{
    if (m_isPrimary == primary)
        return;
    m_isPrimary = primary;
    update();
}

QColor TimerButton::foregroundColor() const
{
    const Settings &s = m_settings.settings();
    // Disabled is tested ahead of primary, so a disabled primary button looks like any other
    // disabled one, as in backgroundColor.
    if (!isEnabled())
        return withAlpha(s.fontColor, 0.4);
    return m_isPrimary ? QColor(0, 0, 0, qRound(255 * 0.85)) : s.fontColor;
}

QColor TimerButton::backgroundColor() const
{
    const Settings &s = m_settings.settings();
    if (isEnabled() && m_isPrimary)
        return s.countdownColor;
    return withAlpha(s.backgroundColor, isEnabled() ? 0.45 : 0.18);
}

QSize TimerButton::fullSizeHint() const
{
    const QFontMetrics title(titleFont());
    int width = title.horizontalAdvance(text());
    int height = title.height();
    if (m_shortcutText) {
        const QFontMetrics shortcut(shortcutFont());
        width += spacing + shortcut.horizontalAdvance(*m_shortcutText);
        height = qMax(height, shortcut.height());
    }
    // A title 50 wide with a shortcut 20 wide needs 50 + 5 + 20 + 18 = 93.
    return QSize(width + 2 * horizontalInset, qMax(height, buttonMinimumHeight));
}

QSize TimerButton::sizeHint() const
{
    if (showsShortcutText() || !m_shortcutText)
        return fullSizeHint();
    const QFontMetrics title(titleFont());
    // The height still comes from the full size, so hiding the shortcut text narrows the button
    // without changing its height.
    return QSize(title.horizontalAdvance(text()) + 2 * horizontalInset, fullSizeHint().height());
}

void TimerButton::setShowsShortcutText(bool shows)
{
    // This return also ends a loop: updateGeometry requests a layout, on which the panel fits its
    // buttons and calls this again.
    if (m_showsShortcutText == shows)
        return;
    m_showsShortcutText = shows;
    updateGeometry();
    update();
}

void TimerButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 7, 7);
    QColor background = backgroundColor();
    if (isDown())
        background = background.darker(120);
    painter.fillPath(shape, background);

    const QColor foreground = foregroundColor();
    const QFontMetrics titleMetrics(titleFont());
    const bool withShortcut = showsShortcutText();
    // Centres the text when the layout gives more width than asked: content 75 wide in a button of
    // 120 starts at 22.
    const int contentWidth = sizeHint().width() - 2 * horizontalInset;
    int x = (width() - contentWidth) / 2;
    painter.setPen(foreground);
    painter.setFont(titleFont());
    const QRect titleRect(x, 0, titleMetrics.horizontalAdvance(text()), height());
    painter.drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text());
    if (withShortcut) {
        // QRect::right() is the last pixel inside the rectangle, hence the extra 1 before the gap.
        x = titleRect.right() + 1 + spacing;
        const QFontMetrics shortcutMetrics(shortcutFont());
        painter.setFont(shortcutFont());
        painter.setPen(withAlpha(foreground, 0.6));
        painter.drawText(QRect(x, 0, shortcutMetrics.horizontalAdvance(*m_shortcutText), height()),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, *m_shortcutText);
    }
}

void TimerButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

void TimerButton::shortcutsChanged()
{
    const std::optional<QString> text = shortcutText();
    // Set before the comparison, because a button without a shortcut returns there on its first
    // call and still needs its title as tooltip.
    setToolTip(text ? title() + QStringLiteral(" (") + *text + u')' : title());
    if (text == m_shortcutText)
        return;
    m_shortcutText = text;
    updateGeometry();
    update();
}

QFont TimerButton::titleFont() const
{
    QFont f = font();
    f.setPixelSize(12);
    f.setWeight(QFont::DemiBold);
    return f;
}

QFont TimerButton::shortcutFont() const
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPixelSize(10);
    f.setWeight(QFont::Medium);
    return f;
}
