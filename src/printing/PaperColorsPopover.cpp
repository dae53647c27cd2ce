/*
 * Builds a form with one swatch button per highlight rule and turns clicks into signals, changing
 * no colour itself. A click reports the button's index, which is the rule's position in the list
 * given to the constructor, and setRules redraws the swatches from a list in the same order.
 */
#include "printing/PaperColorsPopover.h"

#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QIcon swatch(const QColor &color)
{
    QPixmap pixmap(36, 18);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0, 0, 0, 90));
    QColor opaque = color;
    // Alpha is dropped, so a translucent rule still shows its solid colour.
    opaque.setAlphaF(1);
    painter.setBrush(opaque);
    // The half-pixel offset puts the one-pixel outline on whole pixels, 0 to 35 across and 0 to 17
    // down, so no side is cut off.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 35, 17), 3, 3);
    return QIcon(pixmap);
}

} // namespace

PaperColorsPopover::PaperColorsPopover(const QList<HighlightColorSetting> &rules, QWidget *parent)
    : PrintPopover(parent), m_rules(rules)
{
    // Kept when closed: the colour panel closes it from inside its own well's click, and the
    // sheet shows it again afterwards. The sheet deletes it.
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(260);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);
    auto *heading = new QLabel(QStringLiteral("Highlight colors on paper"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    auto *caption = new QLabel(
        QStringLiteral("Darker colors read better in print. The screen keeps its own colors."),
        this);
    QFont small = caption->font();
    small.setPointSizeF(std::max(small.pointSizeF() - 1, 8.0));
    caption->setFont(small);
    caption->setForegroundRole(QPalette::PlaceholderText);
    caption->setWordWrap(true);
    layout->addWidget(caption);
    auto *form = new QFormLayout;
    for (int i = 0; i < rules.size(); ++i) {
        auto *keyword = new QLabel(rules.at(i).keyword, this);
        // A keyword that looks like markup shows as typed.
        keyword->setTextFormat(Qt::PlainText);
        auto *well = new QToolButton(this);
        well->setIconSize(QSize(36, 18));
        well->setAccessibleName(rules.at(i).keyword);
        // The index is copied into the handler, so each button keeps reporting its own row.
        connect(well, &QToolButton::clicked, this, [this, i] { emit colorWellClicked(i); });
        m_wells.append(well);
        form->addRow(keyword, well);
    }
    layout->addLayout(form);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 4, 0, 0);
    auto *screen = new QPushButton(QStringLiteral("Use Screen Colors"), this);
    screen->setAutoDefault(false);
    connect(screen, &QPushButton::clicked, this, &PaperColorsPopover::useScreenColorsRequested);
    row->addWidget(screen);
    row->addStretch();
    layout->addLayout(row);
    // Comes last because it needs the buttons made above, which have no icon until this call.
    setRules(rules);
}

void PaperColorsPopover::setRules(const QList<HighlightColorSetting> &rules)
{
    m_rules = rules;
    // Stops at the shorter of the two lists; the number of buttons and their keywords stay as the
    // constructor made them.
    for (int i = 0; i < m_wells.size() && i < rules.size(); ++i)
        m_wells.at(i)->setIcon(swatch(rules.at(i).color));
}
