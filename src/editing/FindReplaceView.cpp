/*
 * Lets the user search the cue stacks, review the proposed edits and hand the ticked ones to a
 * callback. A search reads the fields, fills `m_edits` with proposals in order and `m_included`
 * with their ids, and from then on a row number is an index into `m_edits`. The painted list keeps
 * no copy of either: it asks back through two callbacks, so a change to this state must be
 * followed by the matching call on the list and by the refresh methods. Apply and Cancel both end
 * in `finish`, which tells the owner before the dialog closes.
 */
#include "editing/FindReplaceView.h"

#include "editing/FindReplace.h"
#include "editing/PaintedCheckList.h"
#include "editing/PanelHeader.h"
#include "editing/SheetButtonBar.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// The strings under which values are stored; with a changed spelling the stored values would no
// longer be found and the fallbacks would return.
const QString modeKey = QStringLiteral("findReplace.mode");
const QString defaultMode = QStringLiteral("Smart");
const QString consentKey = QStringLiteral("ai.consentGiven");
const QString separator = QStringLiteral(" \u00B7 ");
const QString emptyText = QStringLiteral("(empty)");

// Font sizes relative to the body text, as the platform's text styles have them.
QFont scaledFont(const QWidget *widget, double points, QFont::Weight weight = QFont::Normal)
{
    QFont font = widget->font();
    // A body font of 13 points gives exactly `points`; with a body of 26 points, asking for 12
    // gives 24.
    font.setPointSizeF(font.pointSizeF() * points / 13.0);
    font.setWeight(weight);
    return font;
}

// Sets the alpha instead of multiplying it, so a second call on the same widget changes nothing.
// Both roles are set because labels draw with WindowText and buttons with ButtonText.
void makeSecondary(QWidget *widget)
{
    QPalette palette = widget->palette();
    QColor dimmed = palette.color(QPalette::WindowText);
    dimmed.setAlphaF(0.55);
    palette.setColor(QPalette::WindowText, dimmed);
    palette.setColor(QPalette::ButtonText, dimmed);
    widget->setPalette(palette);
}

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // By default a QLabel guesses the format, and text that looks like markup would be rendered as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QFrame *formSection(QWidget *parent)
{
    auto *section = new QFrame(parent);
    section->setFrameShape(QFrame::StyledPanel);
    section->setAutoFillBackground(true);
    section->setBackgroundRole(QPalette::Base);
    return section;
}

// "1 Change", "12 Changes".
QString changeCount(qsizetype count)
{
    // The cast matches %lld whatever type qsizetype is. Zero takes the plural, "0 Changes".
    return QString::asprintf("%lld", static_cast<long long>(count))
        + (count == 1 ? QStringLiteral(" Change") : QStringLiteral(" Changes"));
}

QString withoutLineBreaks(QString text)
{
    // The pair \r\n comes first in the pattern so that it turns into one space; matched character
    // by character, "A\r\nB" would get two. Static, so the pattern is built once.
    static const QRegularExpression lineBreak(
        QStringLiteral("\r\n|[\n\r\u000B\u000C\u0085\u2028\u2029]"));
    return text.replace(lineBreak, QStringLiteral(" "));
}

} // namespace

// Builds the whole sheet, then connects it, then brings the labels and buttons in line with the
// empty state. `m_stacks` is a copy, so each search runs over the stacks as they were at
// presentation; `m_defaults` is a reference and must outlive the sheet.
FindReplaceView::FindReplaceView(const QList<CueStack> &stacks, int selectedStackIndex,
                                 ApplyCallback onApply, CloseCallback onClose,
                                 UserDefaults &defaults, QWidget *parent)
    : QDialog(parent),
      m_stacks(stacks),
      m_selectedStackIndex(selectedStackIndex),
      m_onApply(std::move(onApply)),
      m_onClose(std::move(onClose)),
      m_defaults(defaults)
{
    setWindowTitle(QStringLiteral("Find and Replace"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(640, 640);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    layout->addWidget(new PanelHeader(
        QStringLiteral("text.magnifyingglass"), QStringLiteral("Find and Replace"),
        QStringLiteral("Find text in your cue stacks, check every edit, then apply. Undo puts "
                       "it all back."),
        QColor(0xFF, 0x95, 0x00), this));

    // The form; the list of proposals scrolls by itself.
    auto *form = new QWidget(this);
    auto *formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(20, 16, 20, 16);
    formLayout->setSpacing(16);

    QFrame *inputs = formSection(form);
    auto *inputsLayout = new QFormLayout(inputs);
    m_findField = new QLineEdit(inputs);
    m_findField->setObjectName(QStringLiteral("findField"));
    m_replaceField = new QLineEdit(inputs);
    m_replaceField->setObjectName(QStringLiteral("replaceField"));
    m_matchCaseToggle = new QCheckBox(QStringLiteral("Match case"), inputs);
    m_matchCaseToggle->setObjectName(QStringLiteral("matchCaseToggle"));
    m_wholeWordToggle = new QCheckBox(QStringLiteral("Whole words only"), inputs);
    m_wholeWordToggle->setObjectName(QStringLiteral("wholeWordToggle"));
    // Whole words is on at first, so a search for "cat" leaves "category" alone until the user
    // unticks it.
    m_wholeWordToggle->setChecked(true);
    m_scopePicker = new QComboBox(inputs);
    m_scopePicker->setObjectName(QStringLiteral("scopePicker"));
    // Each item carries its Scope as data, so the handler does not depend on the items' order. The
    // first item added becomes the current one, and it must agree with the initial value of
    // `m_scope`, because the signal is not connected yet.
    m_scopePicker->addItem(QStringLiteral("All cue stacks"), int(Scope::all));
    m_scopePicker->addItem(QStringLiteral("This cue stack"), int(Scope::current));
    inputsLayout->addRow(plainLabel(QStringLiteral("Find"), inputs), m_findField);
    inputsLayout->addRow(plainLabel(QStringLiteral("Replace with"), inputs), m_replaceField);
    inputsLayout->addRow(m_matchCaseToggle);
    inputsLayout->addRow(m_wholeWordToggle);
    inputsLayout->addRow(plainLabel(QStringLiteral("Look in"), inputs), m_scopePicker);
    formLayout->addWidget(inputs);

    m_resultsSection = new QWidget(form);
    m_resultsSection->setObjectName(QStringLiteral("resultsSection"));
    auto *resultsLayout = new QVBoxLayout(m_resultsSection);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    resultsLayout->setSpacing(6);
    auto *resultsHeader = new QHBoxLayout;
    m_resultsTitle = plainLabel(QString(), m_resultsSection);
    m_resultsTitle->setObjectName(QStringLiteral("resultsTitle"));
    m_selectButton = new QPushButton(m_resultsSection);
    m_selectButton->setObjectName(QStringLiteral("selectButton"));
    m_selectButton->setFlat(true);
    // The loop over the bar's buttons does not reach this one, and a button in a dialog is
    // auto-default unless told otherwise.
    m_selectButton->setAutoDefault(false);
    m_selectButton->setFont(scaledFont(m_selectButton, 12));
    resultsHeader->addWidget(m_resultsTitle);
    resultsHeader->addStretch(1);
    resultsHeader->addWidget(m_selectButton);
    resultsLayout->addLayout(resultsHeader);
    QFrame *results = formSection(m_resultsSection);
    auto *rowsLayout = new QVBoxLayout(results);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(0);
    m_noMatches = plainLabel(QStringLiteral("No matches."), results);
    m_noMatches->setObjectName(QStringLiteral("noMatchesLabel"));
    m_noMatches->setContentsMargins(12, 8, 12, 8);
    makeSecondary(m_noMatches);
    rowsLayout->addWidget(m_noMatches);
    // The caption, the old text struck through, the new text; each wraps as it needs.
    using Line = PaintedCheckList::Line;
    // The order of these lines is the line number `rowText` receives: 0 caption, 1 old text, 2 new
    // text. Both callbacks index `m_edits` directly, so the list's row count must not exceed its
    // size.
    m_list = new PaintedCheckList(
        {Line {.scale = 10.0 / 13.0, .secondary = true, .wraps = true},
         Line {.struck = true, .secondary = true, .wraps = true},
         Line {.weight = QFont::Medium, .wraps = true}},
        [this](int row, int line) { return rowText(row, line); },
        [this](int row) { return m_included.contains(m_edits.at(row).id); }, results);
    m_list->setObjectName(QStringLiteral("proposalList"));
    rowsLayout->addWidget(m_list);
    resultsLayout->addWidget(results);
    // Stays hidden until a search has run; `rebuildRows` shows it from `m_hasSearched`.
    m_resultsSection->setVisible(false);
    formLayout->addWidget(m_resultsSection);
    formLayout->addStretch(1);
    layout->addWidget(form, 1);

    // The bottom bar.
    auto *bar = new SheetButtonBar(this);
    QHBoxLayout *buttons = bar->row();
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), bar);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_findButton = new QPushButton(QStringLiteral("Find"), bar);
    m_findButton->setObjectName(QStringLiteral("findButton"));
    m_applyButton = new QPushButton(QStringLiteral("Apply"), bar);
    m_applyButton->setObjectName(QStringLiteral("applyButton"));
    QFont prominent = m_applyButton->font();
    prominent.setWeight(QFont::DemiBold);
    m_applyButton->setFont(prominent);
    for (QPushButton *button : {m_cancelButton, m_findButton, m_applyButton}) {
        // Return belongs to the text fields (it runs the search), never to a default button.
        button->setAutoDefault(false);
        button->setDefault(false);
        button->setMinimumHeight(32);
    }
    buttons->addWidget(m_cancelButton);
    buttons->addStretch(1);
    buttons->addWidget(m_findButton);
    buttons->addWidget(m_applyButton);
    layout->addWidget(bar);

    // Typing only updates the buttons. The proposals of the last search stay listed until the next
    // one replaces them.
    connect(m_findField, &QLineEdit::textChanged, this, &FindReplaceView::refreshButtons);
    connect(m_findField, &QLineEdit::returnPressed, this, &FindReplaceView::runSearch);
    connect(m_replaceField, &QLineEdit::returnPressed, this, &FindReplaceView::runSearch);
    connect(m_scopePicker, &QComboBox::currentIndexChanged, this,
            [this](int index) { setScope(Scope(m_scopePicker->itemData(index).toInt())); });
    // The list only reports the click; `setIncluded` stores the tick, and the list then reads it
    // back through its callback.
    connect(m_list, &PaintedCheckList::toggled, this,
            [this](int row, bool checked) { setIncluded(m_edits.at(row).id, checked); });
    connect(m_selectButton, &QPushButton::clicked, this, &FindReplaceView::toggleSelectAll);
    connect(m_cancelButton, &QPushButton::clicked, this, &FindReplaceView::cancelAndClose);
    connect(m_findButton, &QPushButton::clicked, this, &FindReplaceView::runSearch);
    connect(m_applyButton, &QPushButton::clicked, this, &FindReplaceView::applyIncluded);
    // Return and the keypad's Enter are different keys, so each needs its own shortcut. The
    // shortcut does not go through the button, hence the check that Apply is enabled, which holds
    // only while something is ticked.
    for (const QKeySequence &keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (m_applyButton->isEnabled())
                applyIncluded();
        });
    }

    // These read and set widgets from all over the sheet, so they come after everything is built.
    // At this point the find field is empty, and both Find and Apply end up disabled.
    refreshResultsHeader();
    refreshButtons();
}

// An index outside the list gives an empty set, and the search then covers nothing: with three
// stacks, 2 selects the last one, while -1 and 3 select none.
QSet<QUuid> FindReplaceView::searchStackIDs(Scope scope, const QList<CueStack> &stacks,
                                            int selectedStackIndex)
{
    QSet<QUuid> ids;
    if (scope == Scope::all) {
        for (const CueStack &stack : stacks)
            ids.insert(stack.id);
    } else if (selectedStackIndex >= 0 && selectedStackIndex < stacks.size()) {
        ids.insert(stacks.at(selectedStackIndex).id);
    }
    return ids;
}

QString FindReplaceView::modeRaw() const
{
    return m_defaults.stringValue(modeKey).value_or(defaultMode);
}

// Compares with the effective value, not the stored one: setting "Smart" while nothing is stored
// neither writes nor emits.
void FindReplaceView::setModeRaw(const QString &mode)
{
    if (mode == modeRaw())
        return;
    m_defaults.setValue(modeKey, mode);
    Q_EMIT modeRawChanged();
}

bool FindReplaceView::consentGiven() const
{
    return m_defaults.boolValue(consentKey).value_or(false);
}

// As with the mode, setting false while nothing is stored counts as no change.
void FindReplaceView::setConsentGiven(bool given)
{
    if (given == consentGiven())
        return;
    m_defaults.setValue(consentKey, given);
    Q_EMIT consentGivenChanged();
}

QString FindReplaceView::findText() const
{
    return m_findField->text();
}

QString FindReplaceView::replaceText() const
{
    return m_replaceField->text();
}

bool FindReplaceView::matchCase() const
{
    return m_matchCaseToggle->isChecked();
}

bool FindReplaceView::wholeWord() const
{
    return m_wholeWordToggle->isChecked();
}

// Only the length counts, so a single space is a text to search for.
bool FindReplaceView::canSearch() const
{
    return !findText().isEmpty();
}

// The check is needed although Find is disabled for an empty field, because Return in either text
// field comes straight here. The scope and options are read now, so changing them has no effect on
// the list before the next search.
void FindReplaceView::runSearch()
{
    if (!canSearch())
        return;
    resetResults();
    storeResults(findReplaceMatches(findText(), replaceText(), matchCase(), wholeWord(), m_stacks,
                                    searchStackIDs(m_scope, m_stacks, m_selectedStackIndex)));
}

// Back to the state before any search: with `m_hasSearched` false the results section is hidden,
// "No matches." included.
void FindReplaceView::resetResults()
{
    m_edits.clear();
    m_included.clear();
    m_hasSearched = false;
    rebuildRows();
}

// Every proposal starts ticked. An empty list still counts as a search, which is what makes "No
// matches." appear instead of a hidden section.
void FindReplaceView::storeResults(const QList<CueEdit> &proposals)
{
    m_edits = proposals;
    m_included.clear();
    for (const CueEdit &edit : proposals)
        m_included.insert(edit.id);
    m_hasSearched = true;
    rebuildRows();
}

void FindReplaceView::toggleSelectAll()
{
    // Comparing sizes is enough because `m_included` only holds ids taken from `m_edits`; it
    // relies on those ids being unique. With 3 of 5 ticked the sizes differ and all 5 become
    // ticked; the next click clears them.
    if (m_included.size() == m_edits.size()) {
        m_included.clear();
    } else {
        for (const CueEdit &edit : std::as_const(m_edits))
            m_included.insert(edit.id);
    }
    m_list->checksChanged();
    refreshResultsHeader();
    refreshButtons();
}

void FindReplaceView::applyIncluded()
{
    // Walks `m_edits` rather than the set, because a QSet has no order and the edits should reach
    // the owner in the order they were proposed.
    QList<CueEdit> accepted;
    for (const CueEdit &edit : std::as_const(m_edits)) {
        if (m_included.contains(edit.id))
            accepted.append(edit);
    }
    // The callback may delete the sheet, so no member may be touched after it until the pointer
    // has been checked.
    QPointer<FindReplaceView> self(this);
    if (m_onApply)
        m_onApply(accepted);
    if (self)
        finish(true);
}

void FindReplaceView::cancelAndClose()
{
    finish(false);
}

// QDialog calls this for Escape and for closing the window. Going through `cancelAndClose` makes
// sure the owner's onClose runs on these paths too.
void FindReplaceView::reject()
{
    cancelAndClose();
}

void FindReplaceView::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show event comes from the window system, for instance when a minimised window
    // returns; it must not move the focus or change the selection.
    if (event->spontaneous())
        return;
    // The first keys typed go to the Find field, over what it holds.
    m_findField->setFocus(Qt::OtherFocusReason);
    m_findField->selectAll();
}

// The one way out of the sheet. The flag is set before the callback so that a nested call returns
// at once, and it is not set back, so an instance serves one presentation. The callback may also
// delete the sheet, hence the pointer. The base class methods are named explicitly: a plain
// `reject()` would come back here, stop at the flag and leave the dialog open.
void FindReplaceView::finish(bool applied)
{
    // The owner's onClose may dismiss the sheet itself (and land here again).
    if (m_closing)
        return;
    m_closing = true;
    QPointer<FindReplaceView> self(this);
    if (m_onClose)
        m_onClose();
    if (!self)
        return;
    if (applied)
        QDialog::accept();
    else
        QDialog::reject();
}

// The stack name comes and goes in the captions with the scope, which can change how many lines
// they wrap to. So the list has to measure again, where a change of ticks only needs a repaint.
void FindReplaceView::setScope(Scope scope)
{
    if (scope == m_scope)
        return;
    m_scope = scope;
    // The listed proposals stay those of the last search; only their captions follow.
    m_list->textsChanged();
}

// Ticks go by id and not by row. The Select button's text and the count on Apply both depend on
// them, so both refreshes follow.
void FindReplaceView::setIncluded(const QUuid &id, bool included)
{
    if (included)
        m_included.insert(id);
    else
        m_included.remove(id);
    m_list->checksChanged();
    refreshResultsHeader();
    refreshButtons();
}

// `m_edits` must already hold the new proposals, because `setRowCount` measures rows at once and
// asks `rowText` for their texts. The list and the "No matches." label take turns, and the section
// around them shows only after a search.
void FindReplaceView::rebuildRows()
{
    m_list->setRowCount(int(m_edits.size()));
    m_list->setVisible(!m_edits.isEmpty());
    m_noMatches->setVisible(m_edits.isEmpty());
    m_resultsSection->setVisible(m_hasSearched);
    refreshResultsHeader();
    refreshButtons();
}

QString FindReplaceView::rowText(int row, int line) const
{
    const CueEdit &edit = m_edits.at(row);
    if (line == 0)
        return captionFor(edit);
    const QString &text = line == 1 ? edit.oldText : edit.newText;
    // Without the placeholder, a replacement that deletes the whole cell would show as a blank
    // line.
    return text.isEmpty() ? emptyText : text;
}

// The stack name leads only while all stacks are searched. With the stack "Act\n1", the cue label
// "5" and the column "Light" the caption reads "Act 1 · 5 · Light", and for the current stack just
// "5 · Light".
QString FindReplaceView::captionFor(const CueEdit &edit) const
{
    QString caption;
    if (m_scope == Scope::all)
        caption = withoutLineBreaks(edit.stackName) + separator;
    return caption + edit.cueLabel + separator + edit.columnName;
}

// The title counts all proposals, ticked or not. The Select button needs at least two rows, since
// a single one has its own tick; that also hides it when both sizes are zero and the comparison
// would say "Select None".
void FindReplaceView::refreshResultsHeader()
{
    m_resultsTitle->setText(m_edits.isEmpty() ? QStringLiteral("Changes")
                                              : changeCount(m_edits.size()));
    m_selectButton->setVisible(m_edits.size() >= 2);
    m_selectButton->setText(m_included.size() == m_edits.size() ? QStringLiteral("Select None")
                                                                : QStringLiteral("Select All"));
}

// Apply counts the ticked proposals only: 2 of 5 gives "Apply 2 Changes", and none gives a
// disabled "Apply". The keyboard shortcut relies on this enabled state.
void FindReplaceView::refreshButtons()
{
    m_findButton->setEnabled(canSearch());
    m_applyButton->setEnabled(!m_included.isEmpty());
    m_applyButton->setText(m_included.isEmpty()
                               ? QStringLiteral("Apply")
                               : QStringLiteral("Apply ") + changeCount(m_included.size()));
}
