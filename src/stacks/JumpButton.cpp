/*
 * Draws a rounded button with a number and an optional title, and computes the width it needs.
 * buttonWidth() needs no instance, so the bar can measure a row before building it. Painting
 * repeats the same text measurements to centre the content, so a change to a font, gap or title
 * limit must reach both.
 */
#include "stacks/JumpButton.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr int horizontalInset = 10;
constexpr int titleGap = 5;
constexpr int minimumSide = 32;

int textWidth(const QFont &font, const QString &text)
{
    // Rounded up so that the text is not cut by a fraction of a pixel.
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

bool hasFixedWidthDigits(const QFont &font)
{
    const QFontMetricsF metrics(font);
    const qreal zero = metrics.horizontalAdvance(QLatin1Char('0'));
    for (char digit = '1'; digit <= '9'; ++digit) {
        // Advances are floating-point values, so they are compared with a tolerance.
        if (!qFuzzyCompare(metrics.horizontalAdvance(QLatin1Char(digit)), zero))
            return false;
    }
    return true;
}

} // namespace

JumpButton::JumpButton(int number, const QString &title, const QColor &color, bool current,
                       QWidget *parent)
    : QAbstractButton(parent), m_number(number), m_title(title), m_color(color), m_current(current)
{
    // A click on the button leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void JumpButton::setHelpText(const QString &text)
{
    m_helpText = text;
    // Escaping comes before the line breaks are put in, or the break tags would be escaped too.
    // The pre style keeps the double space before the shortcut and stops wrapping.
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    setToolTip(QStringLiteral("<p style='white-space:pre'>") + html + QStringLiteral("</p>"));
}

QFont JumpButton::digitFont()
{
    // Numbers keep their width as they change; Qt 6.4 cannot ask a font for tabular figures, so
    // a face whose digits are proportional gives way to the fixed-pitch system font.
    QFont sans;
    sans.setPixelSize(13);
    sans.setBold(true);
    sans.setStyleHint(QFont::SansSerif);
    if (hasFixedWidthDigits(sans))
        return sans;
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPixelSize(13);
    fixed.setBold(true);
    return fixed;
}

QFont JumpButton::titleFont()
{
    QFont font;
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    return font;
}

int JumpButton::buttonWidth(int number, const QString &title)
{
    int content = textWidth(digitFont(), QString::number(number));
    if (!title.isEmpty())
        content += std::min(textWidth(titleFont(), title), maximumTitleWidth) + titleGap;
    // Digits 8 wide and a title 30 wide give 8 + 30 + 5 + 20 = 63; the digits alone give 28,
    // raised to 32.
    return std::max(content + 2 * horizontalInset, minimumSide);
}

QSize JumpButton::sizeHint() const
{
    return QSize(buttonWidth(m_number, m_title), minimumSide);
}

void JumpButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves the edges in by half a pixel so that the one-pixel outline falls on whole pixels and
    // stays inside the widget.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor outline = m_color;
    // The current group is filled with the rule's colour and needs no outline; the others get a
    // faint white fill and a coloured outline.
    outline.setAlphaF(m_current ? 0.0f : 0.6f);
    QColor fill = m_current ? m_color : QColor(255, 255, 255, qRound(255 * 0.06));
    if (isDown())
        fill = fill.lighter(130);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(shape, 8, 8);

    const QColor text = m_current ? QColor(Qt::black) : m_color;
    painter.setPen(text);
    const QString digits = QString::number(m_number);
    const int digitsWidth = textWidth(digitFont(), digits);
    int titleWidth = 0;
    if (!m_title.isEmpty())
        titleWidth = std::min(textWidth(titleFont(), m_title), maximumTitleWidth);
    const int content = digitsWidth + (m_title.isEmpty() ? 0 : titleGap + titleWidth);
    // Centres number and title as one block: content of 43 in a width of 63 starts at 10.
    int x = (width() - content) / 2;
    painter.setFont(digitFont());
    painter.drawText(QRect(x, 0, digitsWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, digits);
    if (!m_title.isEmpty()) {
        x += digitsWidth + titleGap;
        painter.setFont(titleFont());
        // A title wider than the limit is shortened with an ellipsis to the width reserved for it.
        const QString elided
            = QFontMetrics(titleFont()).elidedText(m_title, Qt::ElideRight, titleWidth);
        painter.drawText(QRect(x, 0, titleWidth, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         elided);
    }
}
