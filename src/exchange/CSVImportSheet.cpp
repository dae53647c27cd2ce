/*
 * Shows a parsed CSV file with its stacks, warnings and import modes, and hands the operator's
 * choice to the import handler. The constructor builds the fixed parts from top to bottom and ends
 * with refresh, which fills in what depends on the mode and the chosen stack name. setMode and
 * setSelectedStackName change that state, ignore calls that change nothing, and call refresh,
 * which also rebuilds the preview. confirm turns the state into a CSVImportAction for the handler,
 * while Cancel and the close button go through reject.
 */
#include "exchange/CSVImportSheet.h"

#include "exchange/CSVChoiceButton.h"
#include "exchange/CSVSheetStyle.h"
#include "exchange/CSVStackList.h"
#include "platform/SymbolIcon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace CSVSheetStyle;

namespace {

// The option buttons all share one object name, so this property, holding the mode's raw value,
// tells them apart.
const char *const modeProperty = "importMode";

// Red 255, green 128, blue 0 with an alpha of 0.08 gives "rgba(255,128,0,0.080)". The fixed format
// keeps tiny alphas out of exponent notation.
QString rgba(const QColor &color)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF(), 0, 'f', 3);
}

// A box on a rounded fill, with an optional outline; only the box itself takes the look.
QFrame *roundedBox(QWidget *parent, const QString &name, const QColor &fill, const QColor &outline,
                   int radius)
{
    auto *box = new QFrame(parent);
    box->setObjectName(name);
    // The selector names this one box. QLabel is itself a QFrame, so a bare "QFrame" rule would
    // give the labels inside the same fill and border.
    QString style = QStringLiteral("QFrame#%1 { background-color: %2; border-radius: %3px; ")
                        .arg(name, rgba(fill))
                        .arg(radius);
    // Each branch also closes the brace opened above.
    style += outline.isValid() ? QStringLiteral("border: 1px solid %1; }").arg(rgba(outline))
                               : QStringLiteral("border: none; }");
    box->setStyleSheet(style);
    return box;
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// A band on the control background colour.
QWidget *band(QWidget *parent)
{
    auto *widget = new QWidget(parent);
    // A plain child widget does not paint its background role unless auto-fill is on.
    widget->setAutoFillBackground(true);
    widget->setBackgroundRole(QPalette::Base);
    return widget;
}

// A label whose text wraps onto at most the given number of lines.
void limitLines(QLabel *label, int lines)
{
    // Call this once the label has its font, because the height is worked out here from the
    // current metrics and does not follow a later font change.
    label->setWordWrap(true);
    // QLabel has no line limit of its own, so the height does the limiting: a line spacing of 16
    // and two lines allow 34 pixels, and further text is cut off.
    label->setMaximumHeight(label->fontMetrics().lineSpacing() * lines + 2);
}

// A caption above a value: "Cues" over 12.
QWidget *figure(QWidget *parent, const QString &caption, const QString &value,
                const QString &valueName)
{
    // The value is written once. The summary's figures stay as built, and the preview makes new
    // ones on each refresh.
    auto *widget = new QWidget(parent);
    auto *column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel *top = plainLabel(caption, widget, TextStyle::caption);
    setLabelColor(top, secondary(widget));
    QLabel *bottom = plainLabel(value, widget, TextStyle::body, QFont::Medium);
    bottom->setObjectName(valueName);
    column->addWidget(top);
    column->addWidget(bottom);
    return widget;
}

// Gives an empty text for a stack without columns; refreshPreview puts its own words there
// instead.
QString columnNames(const CueStack &stack)
{
    QStringList names;
    for (const Column &column : stack.columns)
        names.append(column.name);
    return names.join(QStringLiteral(", "));
}

} // namespace

// The base class takes the cancel handler, and the import handler is kept for confirm. The mode
// and the stack name are the starting state that the first refresh shows.
CSVImportSheet::CSVImportSheet(const QString &sourceName, const CueCSVImportResult &importResult,
                               const QString &targetStackName, bool canMergeIntoSelected,
                               ImportHandler onImport, CancelHandler onCancel, CSVImportMode mode,
                               const QString &selectedStackName, int contentHeight, QWidget *parent)
    : CSVSheet(std::move(onCancel), parent),
      m_sourceName(sourceName),
      m_result(importResult),
      m_targetStackName(targetStackName),
      m_canMergeIntoSelected(canMergeIntoSelected),
      m_onImport(std::move(onImport)),
      m_mode(mode),
      m_selectedStackName(selectedStackName)
{
    setWindowTitle(QStringLiteral("Import CSV"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(920, 680);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeTitleRow());
    layout->addWidget(divider(this));

    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(20, 20, 20, 20);
    bodyLayout->setSpacing(16);
    bodyLayout->addWidget(makeSummary());
    auto *columns = new QHBoxLayout;
    columns->setSpacing(16);
    // Both columns get the same fixed height and are aligned at the top, so they begin and end
    // level with each other.
    columns->addWidget(makeModeColumn(contentHeight), 0, Qt::AlignTop);
    columns->addWidget(makeStackColumn(contentHeight), 1, Qt::AlignTop);
    bodyLayout->addLayout(columns);
    // Without warnings the box is left out altogether, so no empty strip or extra spacing appears.
    if (!m_result.warnings.isEmpty())
        bodyLayout->addWidget(makeWarnings());
    bodyLayout->addStretch(1);
    layout->addWidget(body, 1);

    layout->addWidget(divider(this));
    layout->addWidget(makeButtonRow());
    // Needs the option buttons, the stack list, the preview layout, the labels and the confirm
    // button, so it can run only after all the parts are made.
    refresh();
}

// The switches over the mode have no default branch, which lets a compiler that checks enums point
// out a new mode without a text. The empty text after the switch is for values outside the enum.
QString CSVImportSheet::optionTitle(CSVImportMode mode)
{
    switch (mode) {
    case CSVImportMode::importOneStack:
        return QStringLiteral("Import One Stack");
    case CSVImportMode::addStacks:
        return QStringLiteral("Add All Stacks");
    case CSVImportMode::replaceAll:
        return QStringLiteral("Replace All Stacks");
    case CSVImportMode::mergeIntoSelected:
        return QStringLiteral("Merge into Selected Stack");
    }
    return {};
}

QString CSVImportSheet::optionDescription(CSVImportMode mode)
{
    switch (mode) {
    case CSVImportMode::importOneStack:
        return QStringLiteral("Bring one stack from this CSV into the current document.");
    case CSVImportMode::addStacks:
        return QStringLiteral(
            "Append every stack from the CSV. Duplicate names are renamed automatically.");
    case CSVImportMode::replaceAll:
        return QStringLiteral(
            "Replace every stack in the current document with the imported stacks.");
    case CSVImportMode::mergeIntoSelected:
        return QStringLiteral(
            "Append cues from one imported stack into the currently selected stack.");
    }
    return {};
}

// The modes that work on one stack ask for a click; the two that take the whole file call the list
// a preview.
QString CSVImportSheet::listCaption(CSVImportMode mode)
{
    switch (mode) {
    case CSVImportMode::importOneStack:
        return QStringLiteral("Click a stack to import it");
    case CSVImportMode::addStacks:
        return QStringLiteral("Preview all stacks being added");
    case CSVImportMode::replaceAll:
        return QStringLiteral("Preview all stacks replacing the document");
    case CSVImportMode::mergeIntoSelected:
        return QStringLiteral("Click a stack to merge from");
    }
    return {};
}

// A merge without a stack to merge into becomes an import of one stack. This happens before the
// comparison, so asking for such a merge while already importing one stack counts as no change.
void CSVImportSheet::setMode(CSVImportMode mode)
{
    if (mode == CSVImportMode::mergeIntoSelected && !m_canMergeIntoSelected)
        mode = CSVImportMode::importOneStack;
    if (m_mode == mode)
        return;
    m_mode = mode;
    refresh();
}

// A click in the stack list arrives here, and refresh hands the name back to the list. Repeating
// the current name stops at the comparison, so the preview is not torn down and rebuilt for
// nothing. In the two whole-file modes the name affects what is shown but not what is requested.
void CSVImportSheet::setSelectedStackName(const QString &name)
{
    if (m_selectedStackName == name)
        return;
    m_selectedStackName = name;
    refresh();
}

// Counts the whole file, whatever mode or stack is chosen.
int CSVImportSheet::totalCueCount() const
{
    qsizetype total = 0;
    for (const CueStack &stack : m_result.stacks)
        total += stack.cues.size();
    return int(total);
}

QList<CSVImportMode> CSVImportSheet::availableModes() const
{
    // Taken as a copy, so that removing the merge mode leaves the shared list behind allCases
    // untouched.
    QList<CSVImportMode> modes = CSVImportModes::allCases();
    if (!m_canMergeIntoSelected)
        modes.removeAll(CSVImportMode::mergeIntoSelected);
    return modes;
}

// An exact match on the name wins; otherwise the first stack stands in. Nothing comes back only
// when the file has no stacks, and refresh and confirm rely on that as their test for an empty
// file.
std::optional<CueStack> CSVImportSheet::chosenStack() const
{
    for (const CueStack &stack : m_result.stacks) {
        if (stack.name == m_selectedStackName)
            return stack;
    }
    if (m_result.stacks.isEmpty())
        return std::nullopt;
    return m_result.stacks.constFirst();
}

// The name quoted for a merge is that of the document's stack receiving the cues, not of the
// imported one.
QString CSVImportSheet::modeExplanation() const
{
    switch (m_mode) {
    case CSVImportMode::importOneStack:
        return QStringLiteral("Choose one stack from the CSV and add it to the current document.");
    case CSVImportMode::addStacks:
        return QStringLiteral(
            "Every stack shown on the right will be added to the current document.");
    case CSVImportMode::replaceAll:
        return QStringLiteral("Every stack shown on the right will replace the current document.");
    case CSVImportMode::mergeIntoSelected:
        return QStringLiteral("Select one imported stack to append its cues into \"")
            + m_targetStackName + QStringLiteral("\".");
    }
    return {};
}

// The note under the previewed stack. In the two whole-file modes it says that the panel is just a
// preview, because the stack shown there does not limit what is imported.
QString CSVImportSheet::previewNote() const
{
    switch (m_mode) {
    case CSVImportMode::importOneStack:
        return QStringLiteral("This stack will be added as its own cue stack.");
    case CSVImportMode::addStacks:
        return QStringLiteral("This is a preview only. Add All Stacks imports the full CSV.");
    case CSVImportMode::replaceAll:
        return QStringLiteral("This is a preview only. Replace All Stacks imports the full CSV.");
    case CSVImportMode::mergeIntoSelected:
        return QStringLiteral("The cues from this stack will be appended to \"") + m_targetStackName
            + QStringLiteral("\".");
    }
    return {};
}

// Adding says "Add Stack" for a file with one stack and "Add 3 Stacks" for three.
QString CSVImportSheet::confirmTitle() const
{
    switch (m_mode) {
    case CSVImportMode::importOneStack:
        for (const CueStack &stack : m_result.stacks) {
            if (stack.name == m_selectedStackName)
                return QStringLiteral("Import \"") + stack.name + u'"';
        }
        return QStringLiteral("Import Stack");
    case CSVImportMode::addStacks:
        if (m_result.stacks.size() == 1)
            return QStringLiteral("Add Stack");
        return QStringLiteral("Add ") + QString::number(m_result.stacks.size())
            + QStringLiteral(" Stacks");
    case CSVImportMode::replaceAll:
        return QStringLiteral("Replace All Stacks");
    case CSVImportMode::mergeIntoSelected:
        return QStringLiteral("Merge Cues");
    }
    return {};
}

// Does nothing for a file without stacks, even when called directly and not through the button,
// which refresh disables in that case.
void CSVImportSheet::confirm()
{
    if (closing() || !chosenStack())
        return;
    // Comes before the handler runs, so that the closing() test above can turn away a second
    // confirmation made from within it.
    markClosing();
    // The name is handed over in every mode; forMode keeps it just for the modes that need one.
    if (m_onImport)
        m_onImport(CSVImportAction::forMode(m_mode, m_selectedStackName));
}

// --- Layout

QWidget *CSVImportSheet::makeTitleRow()
{
    QWidget *row = band(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 16, 16, 16);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(plainLabel(QStringLiteral("Import CSV"), row, TextStyle::headline));
    QLabel *source = plainLabel(m_sourceName, row, TextStyle::subheadline);
    source->setObjectName(QStringLiteral("sourceNameLabel"));
    setLabelColor(source, secondary(row));
    texts->addWidget(source);
    layout->addLayout(texts);
    // The stretch takes up the spare width, which holds the close button at the right edge.
    layout->addStretch(1);
    auto *close = new QToolButton(row);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setAutoRaise(true);
    // Drawn in the disabled text colour, the platform's secondary one; tinting would fill in
    // the cross.
    close->setIcon(QIcon(SymbolIcon::icon(QStringLiteral("xmark.circle.fill"))
                             .pixmap(QSize(18, 18), devicePixelRatioF(), QIcon::Disabled)));
    close->setIconSize(QSize(18, 18));
    close->setToolTip(QStringLiteral("Close"));
    // The button shows an icon and no text, so assistive tools need a name from here.
    close->setAccessibleName(QStringLiteral("Close"));
    close->setFocusPolicy(Qt::TabFocus);
    connect(close, &QToolButton::clicked, this, &CSVImportSheet::reject);
    layout->addWidget(close, 0, Qt::AlignTop);
    return row;
}

QWidget *CSVImportSheet::makeSummary()
{
    // The invalid colour asks roundedBox for no border.
    QFrame *box = roundedBox(this, QStringLiteral("summaryBox"),
                             faded(palette().color(QPalette::Base), 0.55), QColor(), 10);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(20);
    row->addWidget(figure(box, QStringLiteral("Stacks in file"),
                          QString::number(m_result.stacks.size()),
                          QStringLiteral("summaryStackCount")));
    row->addWidget(figure(box, QStringLiteral("Cues"), QString::number(totalCueCount()),
                          QStringLiteral("summaryCueCount")));
    // The document's stack matters here only as the target of a merge, so its name is left out
    // when merging is not on offer.
    if (m_canMergeIntoSelected)
        row->addWidget(figure(box, QStringLiteral("Current stack"), m_targetStackName,
                              QStringLiteral("summaryCurrentStack")));
    row->addStretch(1);
    // The one part of this box that changes later; refresh writes its text.
    m_explanation = plainLabel(QString(), box, TextStyle::caption);
    m_explanation->setObjectName(QStringLiteral("explanationLabel"));
    m_explanation->setWordWrap(true);
    // Wrapping and the width limit work together: a long explanation grows downwards and does not
    // squeeze the figures to its left.
    m_explanation->setMaximumWidth(280);
    m_explanation->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setLabelColor(m_explanation, secondary(box));
    row->addWidget(m_explanation);
    return box;
}

QWidget *CSVImportSheet::makeModeColumn(int height)
{
    auto *column = new QWidget(this);
    column->setFixedSize(320, height);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(plainLabel(QStringLiteral("Import Action"), column, TextStyle::subheadline,
                                 QFont::DemiBold));
    auto *options = new QVBoxLayout;
    options->setSpacing(8);
    // The buttons are made once, so whether merging is offered is settled here for the life of the
    // sheet.
    for (CSVImportMode mode : availableModes()) {
        auto *option = new CSVChoiceButton(column);
        option->setObjectName(QStringLiteral("modeOption"));
        option->setProperty(modeProperty, CSVImportModes::rawValue(mode));
        option->setAccessibleName(optionTitle(mode));
        option->texts()->setSpacing(2);
        QLabel *title = plainLabel(optionTitle(mode), option);
        // refresh finds the label by this name to change its weight, so the two strings must stay
        // the same.
        title->setObjectName(QStringLiteral("optionTitle"));
        // Lets a click on the text reach the button beneath, as the symbol's label does. The
        // description needs the same, or clicking it would not choose the mode.
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        QLabel *description = plainLabel(optionDescription(mode), option, TextStyle::caption);
        description->setWordWrap(true);
        description->setAttribute(Qt::WA_TransparentForMouseEvents);
        setLabelColor(description, secondary(option));
        option->texts()->addWidget(title);
        option->texts()->addWidget(description);
        // The mode is captured by value because the loop variable is gone by the time of the
        // click.
        connect(option, &CSVChoiceButton::clicked, this, [this, mode] { setMode(mode); });
        options->addWidget(option);
        // refresh goes through this list to mark the chosen option, so a button left out of it
        // would never change its look.
        m_options.append({mode, option});
    }
    layout->addLayout(options);
    layout->addStretch(1);
    return column;
}

QWidget *CSVImportSheet::makeStackColumn(int height)
{
    auto *column = new QWidget(this);
    column->setFixedHeight(height);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto *heading = new QHBoxLayout;
    heading->addWidget(plainLabel(QStringLiteral("Stacks in CSV"), column, TextStyle::subheadline,
                                  QFont::DemiBold),
                       0, Qt::AlignBaseline);
    heading->addStretch(1);
    // Starts empty and gets its text from refresh, since the wording depends on the mode.
    m_listCaption = plainLabel(QString(), column, TextStyle::caption);
    m_listCaption->setObjectName(QStringLiteral("listCaption"));
    setLabelColor(m_listCaption, secondary(column));
    heading->addWidget(m_listCaption, 0, Qt::AlignBaseline);
    layout->addLayout(heading);

    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    QFrame *listBox = roundedBox(column, QStringLiteral("stackListBox"),
                                 palette().color(QPalette::Base), secondary(column, 0.2), 10);
    auto *listBoxLayout = new QVBoxLayout(listBox);
    // One pixel on each side keeps the list from covering the box's 1px outline.
    listBoxLayout->setContentsMargins(1, 1, 1, 1);
    m_stackList = new CSVStackList(m_result.stacks, listBox);
    m_stackList->setObjectName(QStringLiteral("stackList"));
    // The signal passes the stack's name, so the choice is held as a name and not as a row number.
    connect(m_stackList, &CSVStackList::entryChosen, this, &CSVImportSheet::setSelectedStackName);
    listBoxLayout->addWidget(m_stackList);
    row->addWidget(listBox, 1);

    QFrame *preview
        = roundedBox(column, QStringLiteral("previewPanel"),
                     faded(palette().color(QPalette::Base), 0.45), secondary(column, 0.15), 10);
    // With a fixed width here and the stretch on the list's box, the list gets all the remaining
    // width.
    preview->setFixedWidth(250);
    m_previewLayout = new QVBoxLayout(preview);
    m_previewLayout->setContentsMargins(14, 14, 14, 14);
    m_previewLayout->setSpacing(12);
    QLabel *label = plainLabel(QStringLiteral("Selected Stack"), preview, TextStyle::caption);
    setLabelColor(label, secondary(preview));
    // Must remain the first item of this layout: clearPreview keeps item 0 and removes what
    // follows.
    m_previewLayout->addWidget(label);
    row->addWidget(preview, 0);
    layout->addLayout(row, 1);
    return column;
}

QWidget *CSVImportSheet::makeWarnings()
{
    QFrame *box
        = roundedBox(this, QStringLiteral("warningsBox"), faded(orange(), 0.08), QColor(), 8);
    auto *lines = new QVBoxLayout(box);
    lines->setContentsMargins(10, 10, 10, 10);
    lines->setSpacing(6);
    // Each warning gets a line of its own, in the order of the import result.
    for (const QString &warning : m_result.warnings) {
        auto *line = new QHBoxLayout;
        line->setSpacing(6);
        auto *icon = new QLabel(box);
        icon->setPixmap(symbol(QStringLiteral("exclamationmark.triangle.fill"), orange(), 12));
        // Aligned at the top, the icon stays beside the first line when a long warning wraps.
        line->addWidget(icon, 0, Qt::AlignTop);
        QLabel *text = plainLabel(warning, box, TextStyle::caption);
        text->setObjectName(QStringLiteral("warningLabel"));
        text->setWordWrap(true);
        setLabelColor(text, orange().darker(115));
        line->addWidget(text, 1);
        lines->addLayout(line);
    }
    return box;
}

QWidget *CSVImportSheet::makeButtonRow()
{
    QWidget *row = band(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 16, 16, 16);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), row);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // Keeps Cancel from taking over Return when it gets the focus in a dialog, so Return stays
    // with the confirm button.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &CSVImportSheet::reject);
    layout->addWidget(cancel);
    layout->addStretch(1);
    // Made without a text, because the title depends on the mode and the stack name; refresh sets
    // it.
    m_confirmButton = new QPushButton(row);
    m_confirmButton->setObjectName(QStringLiteral("confirmButton"));
    QFont prominent = m_confirmButton->font();
    prominent.setWeight(QFont::DemiBold);
    m_confirmButton->setFont(prominent);
    m_confirmButton->setDefault(true);
    connect(m_confirmButton, &QPushButton::clicked, this, &CSVImportSheet::confirm);
    layout->addWidget(m_confirmButton);
    return row;
}

// --- State

void CSVImportSheet::refresh()
{
    // Everything that depends on m_mode or m_selectedStackName is set again here, so a setter has
    // only to store its value and call this. The accent is asked for on each run and not kept.
    const QColor accentColor = accent(this);
    for (const auto &[mode, option] : std::as_const(m_options)) {
        const bool chosen = mode == m_mode;
        option->setSymbol(chosen ? QStringLiteral("largecircle.fill.circle")
                                 : QStringLiteral("circle"),
                          accentColor, 1);
        option->setLook(chosen ? faded(accentColor, 0.08)
                               : faded(palette().color(QPalette::Base), 0.35),
                        chosen ? faded(accentColor, 0.35) : secondary(this, 0.15), 10);
        option->setChecked(chosen);
        // The lookup starts at the option, so it finds that button's own title although all the
        // titles share one object name.
        if (auto *title = option->findChild<QLabel *>(QStringLiteral("optionTitle")))
            title->setFont(
                textFont(title, TextStyle::body, chosen ? QFont::DemiBold : QFont::Normal));
    }
    m_stackList->setChosenName(m_selectedStackName);
    m_explanation->setText(modeExplanation());
    m_listCaption->setText(listCaption(m_mode));
    // The title may hold a stack's name: an "&" in it is shown, not taken as a mnemonic.
    m_confirmButton->setText(confirmTitle().replace(u'&', QStringLiteral("&&")));
    // Depends on the file alone: one stack is enough to enable the button, whatever the mode or
    // the selected name.
    m_confirmButton->setEnabled(chosenStack().has_value());
    refreshPreview();
}

void CSVImportSheet::clearPreview()
{
    // Everything below the "Selected Stack" label.
    while (m_previewLayout->count() > 1) {
        // Taking item 1 moves the later ones up, so the same index serves until only the label is
        // left.
        QLayoutItem *item = m_previewLayout->takeAt(1);
        // takeAt hands over the layout item but leaves the widget a child of the panel, still
        // visible, so it is deleted as well. A stretch has no widget, and deleting null does
        // nothing.
        delete item->widget();
        delete item;
    }
}

void CSVImportSheet::refreshPreview()
{
    // The preview is rebuilt from nothing each time. Without this step every refresh would add
    // another copy below the last.
    clearPreview();
    QWidget *panel = m_previewLayout->parentWidget();
    const std::optional<CueStack> stack = chosenStack();
    // Happens only for a file without stacks. The early return also keeps the code below from
    // reading an empty optional.
    if (!stack) {
        QLabel *none = plainLabel(QStringLiteral("No stack available."), panel, TextStyle::caption);
        none->setObjectName(QStringLiteral("noStackLabel"));
        setLabelColor(none, secondary(panel));
        m_previewLayout->addWidget(none);
        m_previewLayout->addStretch(1);
        return;
    }
    // All the content goes into this one widget, so clearPreview removes it with a single delete.
    // Layouts added straight to m_previewLayout would leave their labels behind, since
    // clearPreview deletes just the widgets of its direct items.
    auto *preview = new QWidget(panel);
    preview->setObjectName(QStringLiteral("stackPreview"));
    auto *layout = new QVBoxLayout(preview);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    QLabel *name = plainLabel(stack->name, preview, TextStyle::headline);
    name->setObjectName(QStringLiteral("previewName"));
    // Two lines at most, so a very long stack name cannot push the rest of the preview down.
    limitLines(name, 2);
    layout->addWidget(name);

    auto *figures = new QHBoxLayout;
    figures->setSpacing(16);
    figures->addWidget(figure(preview, QStringLiteral("Cues"), QString::number(stack->cues.size()),
                              QStringLiteral("previewCueCount")));
    figures->addWidget(figure(preview, QStringLiteral("Columns"),
                              QString::number(stack->columns.size()),
                              QStringLiteral("previewColumnCount")));
    figures->addStretch(1);
    layout->addLayout(figures);

    // Adds a small caption with a wrapping text below it to the preview's layout. It captures by
    // reference, so it must not outlive this call.
    const auto captioned = [&](const QString &caption, const QString &text, const QString &name) {
        auto *block = new QVBoxLayout;
        block->setSpacing(4);
        QLabel *top = plainLabel(caption, preview, TextStyle::caption);
        setLabelColor(top, secondary(preview));
        QLabel *value = plainLabel(text, preview, TextStyle::caption);
        value->setObjectName(name);
        value->setWordWrap(true);
        block->addWidget(top);
        block->addWidget(value);
        layout->addLayout(block);
    };
    captioned(QStringLiteral("Columns"),
              stack->columns.isEmpty() ? QStringLiteral("No columns") : columnNames(*stack),
              QStringLiteral("previewColumns"));
    // constFirst needs a non-empty list, so a stack without cues gets no such block.
    if (!stack->cues.isEmpty()) {
        QString first = QStringLiteral("Empty cue");
        // Takes the first value that is more than white space: "", "  " and "Lights up" show
        // "Lights up". If all are blank, "Empty cue" stays. The text is shown as stored, since
        // trimming serves only the test.
        for (const QString &value : stack->cues.constFirst().values) {
            if (!value.trimmed().isEmpty()) {
                first = value;
                break;
            }
        }
        captioned(QStringLiteral("First cue"), first, QStringLiteral("previewFirstCue"));
    }
    layout->addSpacing(4);
    QLabel *note = plainLabel(previewNote(), preview, TextStyle::caption);
    note->setObjectName(QStringLiteral("previewNote"));
    note->setWordWrap(true);
    setLabelColor(note, secondary(preview));
    layout->addWidget(note);
    m_previewLayout->addWidget(preview);
    // Takes up the height left over, so a short preview stays at the top. clearPreview removes it
    // too, so stretches do not pile up.
    m_previewLayout->addStretch(1);
}
