/*
 * Lays out a title at the start and a subtitle at the end of one row. The two labels are the only
 * state: the getters read back from them, and a hidden subtitle label stands for no subtitle.
 */
#include "timers/TimerPanelHeader.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

QLabel *headerLabel(int pixelSize, QFont::Weight weight, qreal opacity, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Plain text keeps any markup in a title from being interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 255, 255, qRound(255 * opacity)));
    label->setPalette(palette);
    return label;
}

} // namespace

TimerPanelHeader::TimerPanelHeader(const QString &title, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_title = headerLabel(10, QFont::DemiBold, 0.72, this);
    QFont titleFont = m_title->font();
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    m_title->setFont(titleFont);
    m_subtitle = headerLabel(11, QFont::Medium, 0.55, this);
    // An explicit hide keeps the label from appearing with the header, so subtitle() returns none
    // until one is set.
    m_subtitle->hide();
    row->addWidget(m_title, 0, Qt::AlignVCenter);
    row->addSpacing(4);
    // The stretch takes all spare width and pushes the subtitle to the far end.
    row->addStretch(1);
    row->addWidget(m_subtitle, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setTitle(title);
}

QString TimerPanelHeader::title() const
{
    return m_title->text();
}

void TimerPanelHeader::setTitle(const QString &title)
{
    const QString shown = title.toUpper();
    if (shown != m_title->text())
        m_title->setText(shown);
}

std::optional<QString> TimerPanelHeader::subtitle() const
{
    // isHidden rather than isVisible, since a label is also not visible while its parent is
    // hidden, though a subtitle is set.
    if (m_subtitle->isHidden())
        return std::nullopt;
    return m_subtitle->text();
}

void TimerPanelHeader::setSubtitle(const std::optional<QString> &subtitle)
{
    if (subtitle && *subtitle != m_subtitle->text())
        m_subtitle->setText(*subtitle);
    // Without a value the old text stays in the label but is neither shown nor returned.
    m_subtitle->setVisible(subtitle.has_value());
}
