/*
 * Stacks a header label over a grid and makes a ShortcutRowView for each shortcut passed in, kept
 * in m_rows in the same order. The content is built once, in the constructor.
 */
#include "settings/CategorySection.h"

#include "settings/PaneStyle.h"
#include "settings/ShortcutRowView.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

CategorySection::CategorySection(const QString &category, const QList<KeyboardShortcut> &shortcuts,
                                 QWidget *parent)
    : QWidget(parent), m_category(category)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Only the label is in capitals; m_category keeps the spelling passed in.
    m_header = PaneStyle::plainLabel(category.toUpper(), this);
    m_header->setObjectName(QStringLiteral("categoryHeader"));
    m_header->setFont(PaneStyle::font(this, 11, QFont::DemiBold));
    m_header->setContentsMargins(16, 16, 16, 8);
    PaneStyle::makeSecondary(m_header);
    layout->addWidget(m_header);

    auto *grid = new QGridLayout;
    grid->setContentsMargins(16, 0, 16, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    // Equal stretch factors share the spare width evenly between the two columns.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(0, 10);
    grid->setColumnMinimumWidth(1, 10);
    for (qsizetype i = 0; i < shortcuts.size(); ++i) {
        auto *row = new ShortcutRowView(shortcuts.at(i), this);
        // Fills left to right, then down: index 4 goes to row 2, column 0. AlignTop keeps a short
        // row level with the top of a taller neighbour.
        grid->addWidget(row, int(i / 2), int(i % 2), Qt::AlignTop);
        m_rows.append(row);
    }
    layout->addLayout(grid);
}
