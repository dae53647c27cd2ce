/*
 * Lays out a fixed-width strip with a tool button above a label that paints its text turned on its
 * side. The constructor builds both children, and the two setters then push the colour and the
 * name into them. A click only emits showRequested, so whoever listens must do the showing. The
 * label is held as a plain QWidget because its class is private to this file, and the setters cast
 * it back.
 */
#include "app/CollapsedSidebar.h"

#include "model/FixedShortcutKeys.h"
#include "platform/KeyHint.h"
#include "stacks/TintedSymbol.h"

#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One line of text turned a quarter counter-clockwise, centred in its frame.
class RotatedName : public QWidget
{
public:
    explicit RotatedName(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(28, 200);
        // Clicks on the name fall through to the strip beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setText(const QString &text)
    {
        m_text = text;
        update();
    }
    void setColor(const QColor &color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QFont font = this->font();
        font.setPixelSize(11);
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        QColor color = m_color;
        color.setAlphaF(0.6f);
        painter.setPen(color);
        painter.translate(width() / 2.0, height() / 2.0);
        // After this turn the x axis points up the screen, so the 1000 wide rectangle below runs
        // along the strip, and its height of 28, from -14 to 14, spans the label's width.
        painter.rotate(-90);
        // Drawn at its natural size: a long name runs past the frame rather than shrinking.
        painter.drawText(QRectF(-500, -width() / 2.0, 1000, width()), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    QColor m_color = Qt::white;
};

} // namespace

CollapsedSidebar::CollapsedSidebar(QWidget *parent)
    : QWidget(parent), m_button(new QToolButton(this)), m_nameView(new RotatedName(this))
{
    setFixedWidth(stripWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 20, 0, 0);
    layout->setSpacing(10);
    m_button->setFixedSize(28, 28);
    m_button->setAutoRaise(true);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setIconSize(QSize(14, 14));
    m_button->setStyleSheet(QStringLiteral("QToolButton { border: none; }"));
    // The View menu's key for the same toggle.
    m_button->setToolTip(QStringLiteral("Show Cue Stacks (")
                         + KeyHint::text(FixedShortcutKeys::hideCueStacks()) + QLatin1Char(')'));
    m_button->setAccessibleName(QStringLiteral("Show Cue Stacks"));
    connect(m_button, &QToolButton::clicked, this, &CollapsedSidebar::showRequested);
    layout->addWidget(m_button, 0, Qt::AlignHCenter);
    layout->addWidget(m_nameView, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    m_nameView->hide();
    // Needs both children, since it sets the button's icon and the label's colour.
    setFontColor(m_fontColor);
}

void CollapsedSidebar::setFontColor(const QColor &color)
{
    m_fontColor = color;
    m_button->setIcon(tintedSymbolIcon(QStringLiteral("sidebar.left"), color, 14));
    static_cast<RotatedName *>(m_nameView)->setColor(color);
}

void CollapsedSidebar::setStackName(const std::optional<QString> &name)
{
    m_name = name;
    // An empty but present name keeps the label visible with nothing drawn.
    m_nameView->setVisible(name.has_value());
    static_cast<RotatedName *>(m_nameView)->setText(name.value_or(QString()));
}
