/*
 * Builds the export sheet and keeps its texts, ticks and buttons in step with one set of chosen
 * indices. Ticks, Select All and Select None go through edit, which stores the new set, refreshes
 * the sheet and reports the change. setSelectedIndices takes the caller's set by the same steps
 * but without the report. exportChosen runs the export action when something is chosen and the
 * sheet is not already closing.
 */
#include "exchange/CSVExportSheetInline.h"

#include "editing/PaintedCheckList.h"
#include "editing/PanelHeader.h"
#include "editing/SheetButtonBar.h"
#include "exchange/CSVSheetStyle.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace CSVSheetStyle;

namespace {

// Serves caption, which is outside the class; inside the member functions the class's own tr is
// found first. Both use the same context name, so the strings are looked up together.
QString tr(const char *text)
{
    return QCoreApplication::translate("CSVExportSheetInline", text);
}

// A stack of 12 cues with the columns Light and Sound reads "12 cues · Light, Sound".
QString caption(const CueStack &stack)
{
    QStringList names;
    for (const Column &column : stack.columns)
        names.append(column.name);
    return QString::number(stack.cues.size()) + tr(" cues · ") + names.join(QStringLiteral(", "));
}

} // namespace

// The sheet keeps its own constant copy of the stacks, so a row number in the list remains a valid
// index into them for as long as the sheet lives.
CSVExportSheetInline::CSVExportSheetInline(const QSet<int> &selectedIndices,
                                           const QList<CueStack> &cueStacks,
                                           const QString &sourceDocumentName, Action onExport,
                                           Action onCancel, QWidget *parent)
    : CSVSheet(std::move(onCancel), parent),
      m_cueStacks(cueStacks),
      m_onExport(std::move(onExport)),
      m_selectedIndices(selectedIndices)
{
    setWindowTitle(QStringLiteral("Export CSV"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(560, 580);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new PanelHeader(
        QStringLiteral("tablecells"), QStringLiteral("Export CSV"),
        QStringLiteral("Save cue stacks from “") + sourceDocumentName
            + QStringLiteral("” as a spreadsheet file for Numbers, Excel or Google Sheets."),
        QColor(0x34, 0xC7, 0x59), this));

    // The grouped form: one section of stacks, which scrolls by itself.
    auto *form = new QWidget(this);
    auto *formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(20, 12, 20, 16);
    formLayout->setSpacing(6);

    auto *sectionHeader = new QHBoxLayout;
    QLabel *heading = plainLabel(tr("Stacks"), form, TextStyle::subheadline, QFont::DemiBold);
    setLabelColor(heading, secondary(form));
    sectionHeader->addWidget(heading);
    sectionHeader->addStretch(1);
    m_selectAllButton = new QPushButton(tr("Select All"), form);
    m_selectAllButton->setObjectName(QStringLiteral("selectAllButton"));
    m_selectNoneButton = new QPushButton(tr("Select None"), form);
    m_selectNoneButton->setObjectName(QStringLiteral("selectNoneButton"));
    for (QPushButton *button : {m_selectAllButton, m_selectNoneButton}) {
        // An auto-default button in a dialog takes over Return when it gets the focus. With that
        // off, Return stays with the export button.
        button->setAutoDefault(false);
        button->setFont(textFont(button, TextStyle::subheadline));
        sectionHeader->addWidget(button);
    }
    formLayout->addLayout(sectionHeader);

    auto *section = new QFrame(form);
    section->setFrameShape(QFrame::StyledPanel);
    section->setAutoFillBackground(true);
    section->setBackgroundRole(QPalette::Base);
    auto *rows = new QVBoxLayout(section);
    rows->setContentsMargins(0, 0, 0, 0);
    // The name, the tick's label, above the cue count and the column names; one line each.
    using Line = PaintedCheckList::Line;
    // The callbacks read the stacks and m_selectedIndices directly, so the ticks have no second
    // copy here that could drift from the chosen set.
    m_list = new PaintedCheckList(
        {Line {.weight = QFont::Medium, .label = true},
         Line {.scale = 10.0 / 13.0, .secondary = true}},
        [this](int row, int line) {
            const CueStack &stack = m_cueStacks.at(row);
            return line == 0 ? stack.name : caption(stack);
        },
        [this](int row) { return m_selectedIndices.contains(row); }, section);
    m_list->setObjectName(QStringLiteral("stackList"));
    m_list->setDividers(true);
    m_list->setRowCount(int(m_cueStacks.size()));
    rows->addWidget(m_list);
    connect(m_list, &PaintedCheckList::toggled, this, [this](int row, bool on) {
        // Changes a copy, because edit compares the new set with the stored one. Changing
        // m_selectedIndices directly would look like no change, and nothing would be refreshed or
        // reported.
        QSet<int> indices = m_selectedIndices;
        if (on)
            indices.insert(row);
        else
            indices.remove(row);
        edit(indices);
    });
    formLayout->addWidget(section);
    // This label, the summary and the export button start without text; refresh fills them in.
    m_guidance = plainLabel(QString(), form, TextStyle::caption);
    m_guidance->setObjectName(QStringLiteral("guidanceLabel"));
    m_guidance->setWordWrap(true);
    setLabelColor(m_guidance, secondary(form));
    formLayout->addWidget(m_guidance);
    formLayout->addStretch(1);
    layout->addWidget(form, 1);

    // The bottom bar.
    auto *bar = new SheetButtonBar(this);
    QHBoxLayout *buttons = bar->row();
    m_summary = plainLabel(QString(), bar, TextStyle::callout);
    m_summary->setObjectName(QStringLiteral("summaryLabel"));
    setLabelColor(m_summary, secondary(bar));
    buttons->addWidget(m_summary);
    buttons->addStretch(1);
    m_cancelButton = new QPushButton(tr("Cancel"), bar);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setAutoDefault(false);
    m_exportButton = new QPushButton(bar);
    m_exportButton->setObjectName(QStringLiteral("exportButton"));
    m_exportButton->setDefault(true);
    QFont prominent = m_exportButton->font();
    prominent.setWeight(QFont::DemiBold);
    m_exportButton->setFont(prominent);
    for (QPushButton *button : {m_cancelButton, m_exportButton}) {
        button->setMinimumHeight(32);
        buttons->addWidget(button);
    }
    layout->addWidget(bar);

    connect(m_selectAllButton, &QPushButton::clicked, this, &CSVExportSheetInline::selectAll);
    connect(m_selectNoneButton, &QPushButton::clicked, this, &CSVExportSheetInline::selectNone);
    connect(m_cancelButton, &QPushButton::clicked, this, &CSVExportSheetInline::reject);
    connect(m_exportButton, &QPushButton::clicked, this, &CSVExportSheetInline::exportChosen);
    // Has to come last, since it writes to the list, the buttons and the labels made above.
    refresh();
}

// Emits nothing, so a caller may answer selectedIndicesEdited by calling this without starting a
// loop.
void CSVExportSheetInline::setSelectedIndices(const QSet<int> &indices)
{
    if (m_selectedIndices == indices)
        return;
    m_selectedIndices = indices;
    refresh();
}

// Stacks of 3, 5 and 2 cues with the set {0, 2, 7} give 5. The range test also keeps at() from
// being called with an index it does not accept.
qsizetype CSVExportSheetInline::chosenCueCount() const
{
    qsizetype total = 0;
    for (int index : m_selectedIndices) {
        if (index >= 0 && index < m_cueStacks.size())
            total += m_cueStacks.at(index).cues.size();
    }
    return total;
}

// One is tested before all, so a sheet with a single stack says "Export 1 Stack" and not "Export
// All 1 Stacks". Out of four stacks, three chosen give "Export 3 Stacks" and four give "Export All
// 4 Stacks".
QString CSVExportSheetInline::exportButtonTitle() const
{
    const qsizetype chosen = m_selectedIndices.size();
    if (chosen == 0)
        return QStringLiteral("Export");
    if (chosen == 1)
        return QStringLiteral("Export 1 Stack");
    if (chosen == m_cueStacks.size())
        return QStringLiteral("Export All %1 Stacks").arg(chosen);
    return QStringLiteral("Export %1 Stacks").arg(chosen);
}

// Two of four stacks holding 8 cues between them read "2 of 4 stacks · 8 cues".
QString CSVExportSheetInline::summaryText() const
{
    if (m_selectedIndices.isEmpty())
        return tr("Choose at least one stack.");
    return tr("%1 of %2 stacks · %3 cues")
        .arg(m_selectedIndices.size())
        .arg(m_cueStacks.size())
        .arg(chosenCueCount());
}

// The text about several stacks also shows while nothing is chosen.
QString CSVExportSheetInline::guidanceText() const
{
    if (m_selectedIndices.size() == 1)
        return tr("One stack makes a simple CSV you can import into another show.");
    return tr("Several stacks go into one file, one after another, and import back as separate "
              "stacks.");
}

// Three stacks give {0, 1, 2}. Going through edit means that nothing is reported when all were
// already chosen.
void CSVExportSheetInline::selectAll()
{
    QSet<int> all;
    for (int i = 0; i < m_cueStacks.size(); ++i)
        all.insert(i);
    edit(all);
}

void CSVExportSheetInline::selectNone()
{
    edit({});
}

// Tests for an empty choice itself, because it can be called directly and not just through the
// button, which refresh disables in that case.
void CSVExportSheetInline::exportChosen()
{
    if (closing() || m_selectedIndices.isEmpty())
        return;
    // Marked before the action runs, so that the closing() test above can turn away a second call
    // made meanwhile.
    markClosing();
    if (m_onExport)
        m_onExport();
}

// The path for changes made in the sheet itself. An unchanged set stops here, so the signal always
// means a real change.
void CSVExportSheetInline::edit(const QSet<int> &indices)
{
    if (m_selectedIndices == indices)
        return;
    m_selectedIndices = indices;
    refresh();
    // Sent after refresh, so a slot that looks at the sheet finds it already showing the new
    // choice.
    Q_EMIT selectedIndicesEdited(m_selectedIndices);
}

// Recomputes everything that depends on the choice, so whoever changes m_selectedIndices must call
// this afterwards.
void CSVExportSheetInline::refresh()
{
    m_list->checksChanged();
    const qsizetype chosen = m_selectedIndices.size();
    m_selectAllButton->setEnabled(chosen != m_cueStacks.size());
    m_selectNoneButton->setEnabled(chosen != 0);
    m_guidance->setText(guidanceText());
    m_summary->setText(summaryText());
    // The ellipsis is added here and is not part of what exportButtonTitle returns.
    m_exportButton->setText(exportButtonTitle() + QStringLiteral("…"));
    m_exportButton->setEnabled(chosen != 0);
}
