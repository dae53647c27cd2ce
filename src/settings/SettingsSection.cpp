/*
 * Lays out a header, a box of rows and a footer in one column, and paints the rounded box itself.
 * The box widget only holds the rows and gives the painted shape its place and size. Rows go into
 * the box's own layout, so row indexes count neither the header nor the footer.
 */
#include "settings/SettingsSection.h"

#include "settings/PaneStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

SettingsSection::SettingsSection(const QString &header, const QString &footer, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    m_header = PaneStyle::plainLabel(header, this);
    m_header->setObjectName(QStringLiteral("sectionHeader"));
    m_header->setFont(PaneStyle::font(this, 13, QFont::DemiBold));
    m_header->setContentsMargins(8, 0, 8, 0);
    layout->addWidget(m_header);

    m_box = new QWidget(this);
    m_rows = new QVBoxLayout(m_box);
    m_rows->setContentsMargins(12, 8, 12, 8);
    m_rows->setSpacing(8);
    layout->addWidget(m_box);

    // Without a footer text no label is made, so footerLabel() returns null for such a section.
    if (!footer.isEmpty()) {
        m_footer = PaneStyle::plainLabel(footer, this);
        m_footer->setObjectName(QStringLiteral("sectionFooter"));
        m_footer->setWordWrap(true);
        m_footer->setFont(PaneStyle::font(this, 11));
        m_footer->setContentsMargins(8, 0, 8, 0);
        PaneStyle::makeSecondary(m_footer);
        layout->addWidget(m_footer);
    }
}

void SettingsSection::addRow(QWidget *row)
{
    m_rows->addWidget(row);
}

QWidget *SettingsSection::addRow(const QString &label, QWidget *content)
{
    auto *row = new QWidget(m_box);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel *title = PaneStyle::plainLabel(label, row);
    // The buddy ties the title to its control, which lets assistive technology name the control by
    // it.
    title->setBuddy(content);
    layout->addWidget(title);
    layout->addStretch(1);
    layout->addWidget(content);
    m_rows->addWidget(row);
    return row;
}

void SettingsSection::insertRow(int index, QWidget *row)
{
    // The index is a position among the box's rows; Qt's layout appends the row when it is
    // negative.
    m_rows->insertWidget(index, row);
}

int SettingsSection::rowCount() const
{
    return m_rows->count();
}

void SettingsSection::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A line one pixel wide is centred on its path, so half a pixel inwards keeps the edge on
    // whole pixels and inside the box.
    const QRectF box = QRectF(m_box->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, 8, 8);
    QColor fill = palette().color(QPalette::Base);
    // A parent paints before its children, so the fill lies behind the rows.
    painter.fillPath(shape, fill);
    QColor edge = palette().color(QPalette::WindowText);
    edge.setAlphaF(0.12f);
    painter.setPen(QPen(edge, 1));
    painter.drawPath(shape);
}
