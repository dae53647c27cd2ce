/*
 * Runs the print sheet: a form of choices on the left, a preview of the resulting pages on the
 * right and a footer with the actions. A user's change goes from a widget's handler into the
 * choice members, then through choicesChanged, which lays the pages out again if the configuration
 * differs from the one last built and then writes the state back into the widgets. Saved choices
 * are read on the first showing, not in the constructor, and changes before that build no preview.
 * Page setup changes the shared page layout and rebuilds directly. Printing saves the choices,
 * closes the sheet and only then calls the print action.
 */
#include "printing/PrintSettingsView.h"

#include "platform/SymbolIcon.h"
#include "printing/ElidedCheckBox.h"
#include "printing/PaperColorsPopover.h"
#include "printing/PrintColumnChooser.h"
#include "printing/PrintDialogRunner.h"
#include "printing/PrintFontMeasurer.h"
#include "printing/PrintPageGeometry.h"
#include "printing/PrintPreviewPane.h"
#include "printing/PrintSettingsPersistence.h"
#include "printing/SharedPrintInfo.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Height of one list row with the one-pixel divider below it. Seven rows take 231 pixels and show
// whole; eight would take 264, so the list stops at 250 and scrolls.
constexpr int rowHeight = 33;
constexpr int maximumListHeight = 250;

// Keeps a stack name on one line, since the list rows have a fixed height. Each break character
// becomes its own space, so a CR LF pair gives two spaces.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

// One point smaller than the widget's font but never below 8: 13 gives 12, and 8.5 gives 8. A font
// sized in pixels reports -1 as its point size and so also ends at 8.
QFont captionFont(const QWidget *widget)
{
    QFont font = widget->font();
    font.setPointSizeF(std::max(font.pointSizeF() - 1, 8.0));
    return font;
}

QLabel *sectionHeader(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Auto-default is off because a push button in a dialog otherwise becomes the default when
// focused, and Return would press it instead of "Print…".
QPushButton *linkButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(captionFont(parent));
    button->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); border: none; "
                                         "padding: 0 2px; }"));
    return button;
}

// The fixed thickness of one pixel matters in the stack list, where the row heights are reduced to
// make room for it.
QFrame *divider(QFrame::Shape shape, QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    if (shape == QFrame::HLine)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    return line;
}

} // namespace

// The stacks and colours are copied into the sheet, but defaults and runner are kept as references
// and must outlive it. The form is built before the preview exists, so buildForm must not touch
// m_preview.
PrintSettingsView::PrintSettingsView(const QList<CueStack> &cueStacks,
                                     const std::optional<QUuid> &initialStackID,
                                     const QString &documentName,
                                     const QList<HighlightColorSetting> &highlightColors,
                                     PrintAction onPrint, std::function<void()> onCancel,
                                     UserDefaults &defaults, PrintDialogRunner &runner,
                                     QWidget *parent)
    : QDialog(parent),
      m_cueStacks(cueStacks),
      m_initialStackID(initialStackID),
      m_documentName(documentName),
      m_highlightColors(highlightColors),
      m_onPrint(std::move(onPrint)),
      m_onCancel(std::move(onCancel)),
      m_defaults(defaults),
      m_runner(runner),
      m_measurements(PrintFontMeasurer::standard())
{
    setWindowTitle(QStringLiteral("Print"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(1040, 720);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setSpacing(0);
    auto *form = new QWidget(this);
    form->setFixedWidth(330);
    buildForm(form);
    top->addWidget(form);
    top->addWidget(divider(QFrame::VLine, this));
    m_preview = new PrintPreviewPane(this);
    top->addWidget(m_preview, 1);
    outer->addLayout(top, 1);
    outer->addWidget(divider(QFrame::HLine, this));

    auto *footer = new QWidget(this);
    footer->setAutoFillBackground(true);
    footer->setBackgroundRole(QPalette::Window);
    auto *footerLayout = new QHBoxLayout(footer);
    footerLayout->setContentsMargins(20, 14, 20, 14);
    footerLayout->setSpacing(12);
    m_pageSetup = new QPushButton(QStringLiteral("Page Setup…"), footer);
    m_pageSetup->setAutoDefault(false);
    connect(m_pageSetup, &QPushButton::clicked, this, &PrintSettingsView::runPageSetup);
    footerLayout->addWidget(m_pageSetup);
    m_summary = new QLabel(footer);
    // Plain text keeps a paper name that happens to contain markup from being rendered as rich
    // text.
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setForegroundRole(QPalette::PlaceholderText);
    footerLayout->addWidget(m_summary);
    footerLayout->addStretch();
    m_cancel = new QPushButton(QStringLiteral("Cancel"), footer);
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &PrintSettingsView::reject);
    footerLayout->addWidget(m_cancel);
    m_print = new QPushButton(QStringLiteral("Print…"), footer);
    m_print->setDefault(true);
    connect(m_print, &QPushButton::clicked, this, &PrintSettingsView::confirmPrint);
    footerLayout->addWidget(m_print);
    outer->addWidget(footer);

    // Needs all the widgets above to exist. Until the first showing no stack is chosen, so
    // "Print…" starts disabled and the summary reads "No cue stacks chosen".
    updateControls();
}

// The popups go first, while the members their handlers use still exist. A popup that is already
// gone reads as null through its QPointer, and deleting null does nothing.
PrintSettingsView::~PrintSettingsView()
{
    delete m_chooser.data();
    delete m_paperColors.data();
}

// Creates the widgets and connects them, but gives them no state; updateControls fills them in
// later. The handlers for check boxes, orientation and text size return early while m_updating is
// set, so that filling in does not count as a user's choice.
void PrintSettingsView::buildForm(QWidget *form)
{
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);

    auto *stacksHeader = new QHBoxLayout;
    stacksHeader->addWidget(sectionHeader(QStringLiteral("Cue Stacks"), form));
    stacksHeader->addStretch();
    m_all = linkButton(QStringLiteral("All"), form);
    m_none = linkButton(QStringLiteral("None"), form);
    connect(m_all, &QPushButton::clicked, this, [this] {
        // Fills the whole set before the single choicesChanged call, so the pages are laid out
        // once and not once per stack.
        for (const CueStack &stack : std::as_const(m_cueStacks))
            m_stackIDs.insert(stack.id);
        choicesChanged();
    });
    connect(m_none, &QPushButton::clicked, this, [this] {
        m_stackIDs.clear();
        choicesChanged();
    });
    stacksHeader->addWidget(m_all);
    stacksHeader->addWidget(m_none);
    layout->addLayout(stacksHeader);

    auto *scroll = new QScrollArea(form);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    m_stackList = new QWidget(scroll);
    auto *list = new QVBoxLayout(m_stackList);
    list->setContentsMargins(8, 0, 8, 0);
    list->setSpacing(0);
    // Rows are appended in the order of m_cueStacks, and updateControls and openColumnChooser rely
    // on the same index meaning the same stack in both lists.
    for (int i = 0; i < m_cueStacks.size(); ++i) {
        const CueStack &stack = m_cueStacks.at(i);
        auto *row = new QWidget(m_stackList);
        // A row followed by a divider gives up one pixel to it, and the last row keeps the full
        // height. Three stacks take 32 + 1 + 32 + 1 + 33 = 99 pixels, exactly three times
        // rowHeight.
        row->setFixedHeight(rowHeight - (i + 1 < m_cueStacks.size() ? 1 : 0));
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 5, 0, 5);
        rowLayout->setSpacing(8);
        StackRow widgets;
        widgets.box = new ElidedCheckBox(oneLine(stack.name), row);
        widgets.box->setToolTip(oneLine(stack.name));
        // Copied so that the handler holds the identifier itself and not a reference to the loop's
        // stack.
        const QUuid id = stack.id;
        connect(widgets.box, &QCheckBox::toggled, this, [this, id](bool on) {
            if (m_updating)
                return;
            if (on)
                m_stackIDs.insert(id);
            else
                m_stackIDs.remove(id);
            choicesChanged();
        });
        rowLayout->addWidget(widgets.box, 1);
        rowLayout->addSpacing(4);
        widgets.count = new QLabel(row);
        widgets.count->setTextFormat(Qt::PlainText);
        widgets.count->setFont(captionFont(row));
        widgets.count->setForegroundRole(QPalette::PlaceholderText);
        // The count and the button always show whole; a long name gives way to them.
        widgets.count->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        rowLayout->addWidget(widgets.count);
        widgets.columns = new QToolButton(row);
        widgets.columns->setAutoRaise(true);
        widgets.columns->setFont(captionFont(row));
        widgets.columns->setToolTip(QStringLiteral("Choose which columns print for ")
                                    + oneLine(stack.name));
        widgets.columns->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        connect(widgets.columns, &QToolButton::clicked, this, [this, i] { openColumnChooser(i); });
        rowLayout->addWidget(widgets.columns);
        list->addWidget(row);
        if (i + 1 < m_cueStacks.size())
            list->addWidget(divider(QFrame::HLine, m_stackList));
        m_rows.append(widgets);
    }
    list->addStretch();
    scroll->setWidget(m_stackList);
    // Two stacks give 66 pixels and ten give 330, cut to 250. With no stacks the height is 0 and
    // the scroll area is hidden.
    const int listHeight = std::min(int(m_cueStacks.size()) * rowHeight, maximumListHeight);
    scroll->setFixedHeight(listHeight);
    scroll->setVisible(listHeight > 0);
    layout->addWidget(scroll);

    layout->addSpacing(8);
    layout->addWidget(sectionHeader(QStringLiteral("Layout"), form));
    auto *orientationRow = new QHBoxLayout;
    orientationRow->addWidget(new QLabel(QStringLiteral("Orientation"), form));
    orientationRow->addStretch();
    // The group is exclusive by default, so checking one orientation releases the other.
    auto *group = new QButtonGroup(form);
    const auto segment
        = [&](const QString &text, const QString &symbol, PrintOrientation orientation) {
              auto *button = new QToolButton(form);
              button->setText(text);
              button->setIcon(SymbolIcon::icon(symbol));
              button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
              button->setCheckable(true);
              group->addButton(button);
              connect(button, &QToolButton::toggled, this, [this, orientation](bool on) {
                  // A switch of orientation fires toggled twice, once for the button released and
                  // once for the one pressed. Only the pressed one carries the new choice.
                  if (!on || m_updating)
                      return;
                  m_orientation = orientation;
                  choicesChanged();
              });
              orientationRow->addWidget(button);
              return button;
          };
    m_portrait = segment(QStringLiteral("Portrait"), QStringLiteral("rectangle.portrait"),
                         PrintOrientation::portrait);
    m_landscape = segment(QStringLiteral("Landscape"), QStringLiteral("rectangle"),
                          PrintOrientation::landscape);
    layout->addLayout(orientationRow);

    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(new QLabel(QStringLiteral("Text size"), form));
    sizeRow->addStretch();
    m_textSize = new QSpinBox(form);
    // Set before the handler is connected: raising the minimum moves the box from 0 to 8, which
    // would otherwise be stored as a choice.
    m_textSize->setRange(8, 16);
    m_textSize->setSuffix(QStringLiteral(" pt"));
    m_textSize->setAlignment(Qt::AlignRight);
    connect(m_textSize, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_updating)
            return;
        m_options.fontSize = value;
        // A stored size outside the stepper's range is kept until the user steps into it.
        if (value >= 8 && value <= 16)
            m_textSize->setRange(8, 16);
        choicesChanged();
    });
    sizeRow->addWidget(m_textSize);
    layout->addLayout(sizeRow);

    // Builds a check box bound to one Boolean of m_options through a member pointer. The handler
    // captures the pointer by value because it outlives this function's locals.
    const auto toggle = [&](const QString &text, bool PrintOptions::*field) {
        auto *box = new QCheckBox(text, form);
        connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
            if (m_updating)
                return;
            m_options.*field = on;
            choicesChanged();
        });
        return box;
    };
    m_newPage
        = toggle(QStringLiteral("Start each stack on a new page"), &PrintOptions::newPagePerStack);
    layout->addWidget(m_newPage);

    layout->addSpacing(8);
    layout->addWidget(sectionHeader(QStringLiteral("Include"), form));
    m_headings = toggle(QStringLiteral("Column headings"), &PrintOptions::showColumnHeaders);
    layout->addWidget(m_headings);
    auto *colorsRow = new QHBoxLayout;
    m_colors = toggle(QStringLiteral("Highlight colors"), &PrintOptions::useHighlightColors);
    colorsRow->addWidget(m_colors);
    colorsRow->addStretch();
    m_editColors = new QPushButton(QStringLiteral("Edit…"), form);
    m_editColors->setAutoDefault(false);
    connect(m_editColors, &QPushButton::clicked, this, &PrintSettingsView::openPaperColors);
    colorsRow->addWidget(m_editColors);
    layout->addLayout(colorsRow);
    m_pageNumbers = toggle(QStringLiteral("Page numbers"), &PrintOptions::showPageNumbers);
    layout->addWidget(m_pageNumbers);
    m_documentInfo
        = toggle(QStringLiteral("File name and print date"), &PrintOptions::showDocumentInfo);
    layout->addWidget(m_documentInfo);
    layout->addStretch();
}

// The layout, the saved settings and the check for changes all take their values from here, so a
// new kind of choice has to be copied here to reach them.
PrintConfiguration PrintSettingsView::configuration() const
{
    PrintConfiguration configuration;
    configuration.stackIDs = m_stackIDs;
    configuration.hiddenColumns = m_hiddenColumns;
    configuration.hiddenTimers = m_hiddenTimers;
    configuration.orientation = m_orientation;
    configuration.options = m_options;
    return configuration;
}

// Gives the paper, orientation and page count, with "1 page" but "0 pages" and "3 pages". The
// layout is missing until the first showing, which reads the same as having no stacks chosen.
QString PrintSettingsView::pageSummaryText() const
{
    if (!m_layout || m_stackIDs.isEmpty())
        return QStringLiteral("No cue stacks chosen");
    const qsizetype pages = m_layout->pages.size();
    return m_paperName + QStringLiteral(" · ") + printOrientationRawValue(m_orientation)
        + QStringLiteral(" · ") + QString::number(pages) + QStringLiteral(" page")
        + (pages == 1 ? QString() : QStringLiteral("s"));
}

// This accessor and the two after it return null for an index outside the list.
QCheckBox *PrintSettingsView::stackBox(int index) const
{
    return index >= 0 && index < m_rows.size() ? m_rows.at(index).box : nullptr;
}

QToolButton *PrintSettingsView::columnsButton(int index) const
{
    return index >= 0 && index < m_rows.size() ? m_rows.at(index).columns : nullptr;
}

QLabel *PrintSettingsView::cueCountLabel(int index) const
{
    return index >= 0 && index < m_rows.size() ? m_rows.at(index).count : nullptr;
}

QToolButton *PrintSettingsView::orientationButton(PrintOrientation orientation) const
{
    return orientation == PrintOrientation::landscape ? m_landscape : m_portrait;
}

// Repeats the calculation in buildForm, so the two must change together.
int PrintSettingsView::stackListHeight() const
{
    return std::min(int(m_cueStacks.size()) * rowHeight, maximumListHeight);
}

// Runs at each showing, but the saved choices are read only at the first, so hiding and showing
// the sheet again keeps what the user has chosen.
void PrintSettingsView::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    loadOnFirstAppearance();
}

void PrintSettingsView::loadOnFirstAppearance()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_orientation = loadPrintOrientation(m_defaults);
    m_options = PrintOptions::loadSaved(m_defaults, m_highlightColors, m_documentName);
    m_hiddenColumns = loadPrintHiddenColumns(m_defaults);
    m_hiddenTimers = loadPrintHiddenTimers(m_defaults);
    // The stack asked for by the caller wins, else the first one is chosen. With neither, nothing
    // is chosen and "Print…" stays disabled.
    if (m_initialStackID)
        m_stackIDs = {*m_initialStackID};
    else if (!m_cueStacks.isEmpty())
        m_stackIDs = {m_cueStacks.first().id};
    {
        // The new range or value would fire valueChanged, whose handler would store the number as
        // a user's choice and rebuild the preview early. updateControls does not set this box, so
        // it gets its loaded value here.
        const QSignalBlocker blocker(m_textSize);
        const int size = int(m_options.fontSize);
        // Widens the range to take in the stored size, since setValue would otherwise clamp it. A
        // stored 20 gives 8 to 20, a stored 6 gives 6 to 16, and 12 leaves 8 to 16.
        m_textSize->setRange(std::min(8, size), std::max(16, size));
        m_textSize->setValue(size);
    }
    rebuildPreview();
    updateControls();
}

// Laying out is skipped when the configuration equals the one last built, as when "All" is pressed
// with all stacks already chosen. The controls are refreshed even then. Before the first showing
// it does nothing, because loading will replace the choices.
void PrintSettingsView::choicesChanged()
{
    if (!m_loaded)
        return;
    if (!m_builtFrom || !(*m_builtFrom == configuration()))
        rebuildPreview();
    updateControls();
}

// Turns the orientation into a page layout, that into a geometry, and lays out the chosen stacks
// on it. It always builds, without comparing; choicesChanged does the comparing. m_layout and
// m_paperName must be set before updateControls, which reads both for the summary.
void PrintSettingsView::rebuildPreview()
{
    const QPageLayout info = makePrintInfo(m_orientation);
    // In points, the unit paperDisplayName falls back on when it has no name to show.
    const QSizeF paper = info.fullRect(QPageLayout::Point).size();
    m_paperName = paperDisplayName(info.pageSize().name(), paper.width(), paper.height());
    const PrintPageGeometry geometry = PrintPageGeometry::fromPageLayout(info);
    const PrintConfiguration current = configuration();
    m_layout = rebuildPrintLayout(m_cueStacks, current, geometry, m_measurements);
    // Remembers what the pages were built from, so that choicesChanged can tell a real change from
    // a repeat.
    m_builtFrom = current;
    m_preview->setPrintLayout(m_layout, !m_stackIDs.isEmpty());
}

// Writes the state into the widgets, never the other way. setChecked fires toggled just as a click
// does, so m_updating is held for the whole pass; without it the handlers would call
// choicesChanged, and through it this method, again. An early return added here would leave the
// flag set and the form deaf to clicks.
void PrintSettingsView::updateControls()
{
    m_updating = true;
    for (int i = 0; i < m_rows.size(); ++i) {
        const CueStack &stack = m_cueStacks.at(i);
        const StackRow &row = m_rows.at(i);
        const bool chosen = m_stackIDs.contains(stack.id);
        row.box->setChecked(chosen);
        const qsizetype cues = stack.cues.size();
        row.count->setText(QString::number(cues) + QStringLiteral(" cue")
                           + (cues == 1 ? QString() : QStringLiteral("s")));
        // The cue count and the columns button take turns in a row: the count shows while the
        // stack is not chosen, the button once it is.
        row.count->setVisible(!chosen);
        const QSet<QUuid> hidden = m_hiddenColumns.value(stack.id);
        int on = 0;
        // Counts over the stack's own columns, so a hidden identifier that matches none of them
        // has no effect. The timer counts as one more column: with 5 columns, 2 of them hidden,
        // and the timer shown, the text is "4 of 6 columns".
        for (const Column &column : stack.columns)
            on += hidden.contains(column.id) ? 0 : 1;
        on += m_hiddenTimers.contains(stack.id) ? 0 : 1;
        row.columns->setText(
            QStringLiteral("%1 of %2 columns").arg(on).arg(stack.columns.size() + 1));
        row.columns->setVisible(chosen);
    }
    // An exclusive group refuses to uncheck its checked button directly. Going from portrait to
    // landscape, this call has no effect and the next one checks landscape, which releases
    // portrait.
    m_portrait->setChecked(m_orientation == PrintOrientation::portrait);
    m_landscape->setChecked(m_orientation == PrintOrientation::landscape);
    m_newPage->setChecked(m_options.newPagePerStack);
    m_headings->setChecked(m_options.showColumnHeaders);
    m_colors->setChecked(m_options.useHighlightColors);
    // Needs both colours switched on and at least one rule, since without rules there is nothing
    // to edit.
    m_editColors->setVisible(m_options.useHighlightColors && !m_options.highlightColors.isEmpty());
    m_pageNumbers->setChecked(m_options.showPageNumbers);
    m_documentInfo->setChecked(m_options.showDocumentInfo);
    m_print->setEnabled(!m_stackIDs.isEmpty());
    m_summary->setText(pageSummaryText());
    m_updating = false;
}

// Opens a fresh chooser for one stack and drops any earlier one, so at most one exists. Its
// signals change the hidden sets here, and choicesChanged then updates the preview and the count
// on the button it hangs from.
void PrintSettingsView::openColumnChooser(int index)
{
    if (index < 0 || index >= m_cueStacks.size())
        return;
    delete m_chooser.data();
    const CueStack &stack = m_cueStacks.at(index);
    const QUuid id = stack.id;
    auto *chooser = new PrintColumnChooser(stack, this);
    // Filled before the signals are connected, so that setting the first state cannot come back as
    // a user's choice.
    chooser->setState(m_hiddenColumns.value(id), m_hiddenTimers.contains(id));
    connect(chooser, &PrintColumnChooser::columnSwitched, this,
            [this, id](const QUuid &column, bool on) {
                // operator[] adds an empty set for a stack that has no entry yet, so the change
                // below lands in the hash and not in a copy.
                QSet<QUuid> &hidden = m_hiddenColumns[id];
                if (on)
                    hidden.remove(column);
                else
                    hidden.insert(column);
                choicesChanged();
            });
    connect(chooser, &PrintColumnChooser::timerSwitched, this, [this, id](bool on) {
        if (on)
            m_hiddenTimers.remove(id);
        else
            m_hiddenTimers.insert(id);
        choicesChanged();
    });
    connect(chooser, &PrintColumnChooser::showAllRequested, this, [this, id, chooser] {
        m_hiddenColumns[id] = {};
        m_hiddenTimers.remove(id);
        // The chooser keeps its own display, so it is told too: no hidden columns, and false for
        // the timer being hidden. The raw pointer is good here because the chooser itself sends
        // this signal.
        chooser->setState({}, false);
        choicesChanged();
    });
    m_chooser = chooser;
    chooser->popUp(m_rows.at(index).columns);
}

// The popover is given the current paper colours. They change only in m_options, so the handlers
// pass the new list back to it with setRules.
void PrintSettingsView::openPaperColors()
{
    delete m_paperColors.data();
    auto *popover = new PaperColorsPopover(m_options.highlightColors, this);
    connect(popover, &PaperColorsPopover::colorWellClicked, this, &PrintSettingsView::chooseColor);
    connect(popover, &PaperColorsPopover::useScreenColorsRequested, this, [this] {
        // Replaces the paper colours with the screen rules given to the constructor, which
        // themselves stay unchanged.
        m_options.highlightColors = m_highlightColors;
        if (m_paperColors)
            m_paperColors->setRules(m_options.highlightColors);
        choicesChanged();
    });
    m_paperColors = popover;
    popover->popUp(m_editColors);
}

// The index is a position in m_options.highlightColors. The colour panel runs modally, so the
// popover may be hidden or gone by the time it returns, which is why the pointer is tested again
// before each use.
void PrintSettingsView::chooseColor(int index)
{
    if (index < 0 || index >= m_options.highlightColors.size())
        return;
    const std::optional<QColor> color
        = m_runner.chooseColor(m_options.highlightColors.at(index).color, this);
    // The modal colour panel closes every popup; the popover comes back where it was, so the
    // next colour is one click away as in the column chooser.
    if (m_paperColors && !m_paperColors->isVisible())
        m_paperColors->popUp(m_editColors);
    // Tested after the popover is brought back, so cancelling the panel also returns the user to
    // it.
    if (!color)
        return;
    QColor opaque = *color;
    // Paper colours are stored without transparency: a red picked at half alpha becomes full red.
    opaque.setAlphaF(1);
    m_options.highlightColors[index].color = opaque;
    if (m_paperColors)
        m_paperColors->setRules(m_options.highlightColors);
    choicesChanged();
}

// Hands the form's orientation to the page setup dialog and takes back whatever the user set
// there. The shared layout receives the orientation before the dialog opens, so that part remains
// even when the dialog is cancelled.
void PrintSettingsView::runPageSetup()
{
    SharedPrintInfo &shared = SharedPrintInfo::shared();
    QPageLayout layout = shared.pageLayout();
    layout.setOrientation(pageOrientation(m_orientation));
    shared.setPageLayout(layout);
    QPrinter printer(QPrinter::HighResolution);
    // The printer is selected before the layout is applied, so the layout goes to the printer it
    // is meant for. With no name stored, the system's default printer is used.
    if (!shared.printerName().isEmpty())
        printer.setPrinterName(shared.printerName());
    printer.setPageLayout(layout);
    if (!m_runner.runPageSetup(printer, this))
        return;
    shared.setPageLayout(printer.pageLayout());
    m_orientation = printOrientationFromPage(printer.pageLayout().orientation());
    // Called directly because a new paper size changes nothing in configuration(); choicesChanged
    // would find it equal and leave the old pages standing.
    rebuildPreview();
    updateControls();
}

// Copies what it needs, saves, closes the sheet and leaves the printing to the event loop. The
// test for an empty choice backs up the disabled button.
void PrintSettingsView::confirmPrint()
{
    if (m_stackIDs.isEmpty())
        return;
    PrintConfiguration chosen = configuration();
    // The time is stamped on the copy only, at the moment of confirming, so m_options stays as it
    // was.
    chosen.options.printedAt = QDateTime::currentDateTime();
    savePrintSettings(m_defaults, chosen);
    // Copied to a local so that the delayed call does not use this object, which may be destroyed
    // once the sheet has closed.
    const PrintAction onPrint = m_onPrint;
    accept();
    // The sheet is gone before the print dialog opens.
    QTimer::singleShot(0, qApp, [onPrint, chosen] {
        if (onPrint)
            onPrint(chosen);
    });
}

// Escape comes here as well as the Cancel button, so both run the callback. It runs while the
// sheet is still open, unlike the print action, which waits until the sheet has closed.
void PrintSettingsView::reject()
{
    if (m_onCancel)
        m_onCancel();
    QDialog::reject();
}
