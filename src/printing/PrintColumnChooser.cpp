/*
 * Builds the checkboxes for one stack's columns and its timer, and reports their switches by
 * signal without storing them. The boxes start unchecked, so setState has to follow construction
 * to show the real state. Show All only emits its signal; the boxes change when setState is called
 * again.
 */
#include "printing/PrintColumnChooser.h"

#include "printing/ElidedCheckBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *captionLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    // The size never goes under 8 points; a font sized in pixels reports -1 here and so gets 8
    // too.
    font.setPointSizeF(std::max(font.pointSizeF() - 1, 8.0));
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setWordWrap(true);
    return label;
}

} // namespace

PrintColumnChooser::PrintColumnChooser(const CueStack &stack, QWidget *parent)
    : PrintPopover(parent)
{
    // Closing destroys the popover and its boxes, so pointers from columnBox and timerBox end with
    // it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(240);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    auto *heading = new QLabel(QStringLiteral("Columns to print"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    for (const Column &column : stack.columns) {
        // A long name is cut with an ellipsis inside the popover's width.
        QCheckBox *box = new ElidedCheckBox(
            column.name.isEmpty()
                ? QStringLiteral("Untitled")
                : QString(column.name).replace(QLatin1Char('\n'), QLatin1Char(' ')),
            this);
        // Copied for the handler, which outlives the loop's reference to the column.
        const QUuid id = column.id;
        connect(box, &QCheckBox::toggled, this,
                [this, id](bool on) { emit columnSwitched(id, on); });
        m_boxes.insert(id, box);
        layout->addWidget(box);
    }
    layout->addWidget(captionLabel(QStringLiteral("Empty columns are left out."), this));
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    m_timer = new QCheckBox(QStringLiteral("Timer"), this);
    connect(m_timer, &QCheckBox::toggled, this, &PrintColumnChooser::timerSwitched);
    layout->addWidget(m_timer);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 4, 0, 0);
    auto *showAll = new QPushButton(QStringLiteral("Show All"), this);
    // In a dialog, a push button could otherwise take the Enter key.
    showAll->setAutoDefault(false);
    connect(showAll, &QPushButton::clicked, this, &PrintColumnChooser::showAllRequested);
    row->addWidget(showAll);
    row->addStretch();
    layout->addLayout(row);
}

// A column missing from hiddenColumns is checked, and ids that match no box are ignored.
void PrintColumnChooser::setState(const QSet<QUuid> &hiddenColumns, bool timerHidden)
{
    for (auto it = m_boxes.constBegin(); it != m_boxes.constEnd(); ++it) {
        // Without the blocker, setting the box here would be reported as a switch.
        const QSignalBlocker blocker(it.value());
        it.value()->setChecked(!hiddenColumns.contains(it.key()));
    }
    const QSignalBlocker blocker(m_timer);
    m_timer->setChecked(!timerHidden);
}
