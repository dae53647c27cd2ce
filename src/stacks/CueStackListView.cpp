/*
 * Each user gesture arrives here as a signal from the row list or a header button, and a method
 * decides whether it applies in the current mode. A change of the stacks works on a copy of the
 * hub's list, writes the whole list back with setCueStacks and then calls edited. The hub's change
 * signals lead to syncRows, which rebuilds the rows from the hub, so the painted rows are never a
 * source of data. The open rename, the pending deletion and the drag are held as positions, which
 * makes the order of steps matter: a rename is committed before stacks are added or deleted.
 */
#include "stacks/CueStackListView.h"

#include "editing/DuplicateCueStack.h"
#include "model/DataSyncManager.h"
#include "model/FixedShortcutKeys.h"
#include "model/StackRestoreRequest.h"
#include "platform/KeyHint.h"
#include "platform/NotificationCenter.h"
#include "platform/SymbolIcon.h"
#include "stacks/CueStackRowList.h"
#include "stacks/ShrinkingLabel.h"
#include "stacks/TintedSymbol.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Used both as the buttons' icon size and as the size of the tinted symbols made in refreshHeader,
// so the two stay equal.
constexpr int headerIconSide = 14;

QToolButton *makeHeaderButton(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    // A click on a header button leaves the keyboard focus where it is, for instance in an open
    // rename field.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(headerIconSide, headerIconSide));
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0px; }"));
    return button;
}

QColor withAlpha(QColor color, float alpha)
{
    color.setAlphaF(alpha);
    return color;
}

// Keeps a widget, and so everything inside it, within a rounded rectangle as it resizes.
class RoundedClip : public QObject
{
public:
    // The filter is a child of the widget it watches, so it lives exactly as long as that widget
    // and needs no owner of its own.
    RoundedClip(QWidget *widget, qreal radius) : QObject(widget), m_radius(radius)
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The mask is in the widget's own coordinates and does not scale, so it has to be built
        // again for each new size.
        if (event->type() == QEvent::Resize) {
            auto *widget = static_cast<QWidget *>(watched);
            QPainterPath shape;
            shape.addRoundedRect(QRectF(widget->rect()), m_radius, m_radius);
            widget->setMask(QRegion(shape.toFillPolygon().toPolygon()));
        }
        // Returning false lets the widget handle its own resize as well.
        return false;
    }

private:
    qreal m_radius;
};

// Menu texts treat "&" as a mnemonic marker.
QString menuText(QString text)
{
    // For example "Lights & Sound" becomes "Lights && Sound", which the menu shows with a single
    // "&".
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

// The hub is kept by reference and must outlive the view. The two calls at the end need every
// header button and the list to exist, and they supply what is not set while building: the icons,
// the reorder button's texts and the first rows.
CueStackListView::CueStackListView(DataSyncManager &data, QWidget *parent)
    : QWidget(parent), m_data(data)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QWidget(this);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(12, 24, 12, 24);
    headerLayout->setSpacing(4);
    m_title = new ShrinkingLabel(QStringLiteral("CUE STACKS"), header);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(10);
    titleFont.setWeight(QFont::DemiBold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    m_title->setFont(titleFont);
    // With the Ignored policy the title's text does not claim any width, so a narrow sidebar
    // squeezes the title rather than the buttons.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    headerLayout->addWidget(m_title, 1);

    m_hideButton = makeHeaderButton(header);
    m_hideButton->setAccessibleName(QStringLiteral("Hide Cue Stacks"));
    // The View menu's key for the same toggle.
    m_hideButton->setToolTip(QStringLiteral("Hide Cue Stacks (")
                             + KeyHint::text(FixedShortcutKeys::hideCueStacks())
                             + QLatin1Char(')'));
    // The action is looked up at the click, because setActions can run only after the constructor
    // has made this connection.
    connect(m_hideButton, &QToolButton::clicked, this, [this] {
        if (m_actions.hide)
            m_actions.hide();
    });
    m_addButton = makeHeaderButton(header);
    m_addButton->setAccessibleName(QStringLiteral("Add Cue Stack"));
    m_addButton->setToolTip(QStringLiteral("Add Cue Stack"));
    connect(m_addButton, &QToolButton::clicked, this, &CueStackListView::addCueStack);
    m_reorderButton = makeHeaderButton(header);
    connect(m_reorderButton, &QToolButton::clicked, this,
            [this] { setReordering(!m_isReordering); });
    headerLayout->addWidget(m_hideButton);
    headerLayout->addWidget(m_addButton);
    headerLayout->addWidget(m_reorderButton);
    layout->addWidget(header);

    m_list = new CueStackRowList(this);
    new RoundedClip(m_list, 8);
    layout->addWidget(m_list, 1);
    connect(m_list, &CueStackRowList::clicked, this, &CueStackListView::rowClicked);
    connect(m_list, &CueStackRowList::doubleClicked, this, &CueStackListView::rowDoubleClicked);
    connect(m_list, &CueStackRowList::contextMenuRequested, this,
            &CueStackListView::contextMenuRequested);
    // The field's text goes to the hub while it is being typed; the end of the rename only tidies
    // the name and reports the edit.
    connect(m_list, &CueStackRowList::renameEdited, this, &CueStackListView::renameEdited);
    connect(m_list, &CueStackRowList::renameEnded, this, &CueStackListView::commitRename);
    connect(m_list, &CueStackRowList::dragPressed, this, &CueStackListView::dragPressed);
    connect(m_list, &CueStackRowList::dragMoved, this, &CueStackListView::dragMoved);
    connect(m_list, &CueStackRowList::dragReleased, this, &CueStackListView::dragReleased);

    connect(&m_data, &DataSyncManager::cueStacksChanged, this, &CueStackListView::syncRows);
    connect(&m_data, &DataSyncManager::selectedCueStackIndexChanged, this,
            &CueStackListView::syncRows);
    refreshHeader();
    syncRows();
}

// The list is still alive in this body, as child widgets are destroyed later by QWidget's
// destructor. Cutting its signals here keeps a late renameEnded from calling commitRename on a
// view whose members are gone.
CueStackListView::~CueStackListView()
{
    // Closing the window ends an open rename from inside QWidget's destructor, when this view
    // is gone already.
    m_list->disconnect(this);
}

void CueStackListView::setActions(const Actions &actions)
{
    m_actions = actions;
}

void CueStackListView::setSettings(const Settings &settings)
{
    // These two colours are all the view takes from the settings, so a change of any other setting
    // does not rebuild the icons and rows.
    if (m_fontColor == settings.fontColor && m_backgroundColor == settings.backgroundColor)
        return;
    m_fontColor = settings.fontColor;
    m_backgroundColor = settings.backgroundColor;
    refreshHeader();
    syncRows();
}

bool CueStackListView::isValid(int position) const
{
    // The answer holds only until the stacks change, so code that runs later, such as a menu
    // action or the delete confirmation, has to ask again.
    return position >= 0 && position < m_data.cueStacks().size();
}

// Call this after the hub has been written, so that a snapshot taken by the owner contains the
// finished change.
void CueStackListView::edited()
{
    if (m_actions.onEdit)
        m_actions.onEdit();
}

int CueStackListView::rowCount() const
{
    return m_list->rowCount();
}

std::optional<CueStackRow> CueStackListView::row(int position) const
{
    return m_list->row(position);
}

QRect CueStackListView::rowRect(int position) const
{
    return m_list->rowRect(position);
}

QMessageBox *CueStackListView::deleteConfirmation() const
{
    // The pointer is a QPointer, so it also reads as null if the box is destroyed together with
    // its window.
    return m_confirmation;
}

QLineEdit *CueStackListView::renameField() const
{
    return m_list->renameField();
}

// The colour is drawn into the icons, so they must be made again whenever the font colour or the
// reorder mode changes.
void CueStackListView::refreshHeader()
{
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, withAlpha(m_fontColor, 0.72f));
    m_title->setPalette(palette);
    m_hideButton->setIcon(
        tintedSymbolIcon(QStringLiteral("sidebar.left"), m_fontColor, headerIconSide));
    m_addButton->setIcon(tintedSymbolIcon(QStringLiteral("plus"), m_fontColor, headerIconSide));
    const QString reorderText = m_isReordering ? QStringLiteral("Finish Reordering Cue Stacks")
                                               : QStringLiteral("Reorder Cue Stacks");
    m_reorderButton->setAccessibleName(reorderText);
    m_reorderButton->setToolTip(reorderText);
    m_reorderButton->setIcon(
        tintedSymbolIcon(m_isReordering ? QStringLiteral("arrow.up.arrow.down.circle.fill")
                                        : QStringLiteral("arrow.up.arrow.down.circle"),
                         m_isReordering ? QColor(10, 132, 255) : m_fontColor, headerIconSide));
}

void CueStackListView::syncRows()
{
    const QList<CueStack> &stacks = m_data.cueStacks();
    // The stacks can shrink while a rename is open: with three stacks left, a rename at position 3
    // has no row any more and is dropped.
    if (m_editCueStackIndex && !isValid(*m_editCueStackIndex))
        m_editCueStackIndex.reset();
    QStringList names;
    names.reserve(stacks.size());
    for (const CueStack &stack : stacks)
        names.append(stack.name);
    m_list->setColors(m_fontColor, m_backgroundColor);
    m_list->setRows(names, m_data.selectedCueStackIndex(), m_editCueStackIndex, m_isReordering);
    // The question names the stack and counts its cues, so it is written again when either may
    // have changed while the box is open.
    if (m_confirmation) {
        m_confirmation->setWindowTitle(deleteConfirmationTitle());
        m_confirmation->setText(deleteConfirmationTitle());
    }
}

void CueStackListView::setReordering(bool reordering)
{
    if (m_isReordering == reordering)
        return;
    m_isReordering = reordering;
    // Forgetting the pressed row makes the rest of a drag harmless: later moves return early and
    // the release moves nothing.
    m_dragRow.reset();
    m_dragging = false;
    m_list->setDropOffset(std::nullopt);
    refreshHeader();
    syncRows();
}

void CueStackListView::addCueStack()
{
    QList<CueStack> stacks = m_data.cueStacks();
    CueStack stack;
    stack.id = QUuid::createUuid();
    // The number counts the stacks before the insertion: with three stacks the new one is "Cue
    // Stack 4", although it is placed first.
    stack.name = QStringLiteral("Cue Stack ") + QString::number(stacks.size() + 1);
    Column column;
    column.id = QUuid::createUuid();
    column.name = QStringLiteral("Column 1");
    column.width = 100;
    stack.columns.append(column);
    // An open rename ends first, so that a blank name still gets its default.
    commitRename();
    // Read the list again, since commitRename may just have written a default name that the
    // earlier copy lacks; writing that copy would undo it.
    stacks = m_data.cueStacks();
    stacks.prepend(stack);
    m_data.setCueStacks(stacks, 0);
    syncRows();
    // The new stack is reported here, and the name typed afterwards is reported by commitRename,
    // so adding and naming count as two edits.
    edited();
    // The new row exists once the stacks are shown; its rename field opens on the next turn.
    QTimer::singleShot(0, this, [this] { startRename(0); });
}

// A change of selection is not reported through edited, so it does not ask for an undo snapshot.
void CueStackListView::selectStack(int position)
{
    if (isValid(position))
        m_data.setSelectedCueStackIndex(position);
}

void CueStackListView::startRename(int position)
{
    if (!isValid(position))
        return;
    // An empty index also differs from the position, but commitRename then returns at once.
    // Starting again on the row already being renamed keeps that rename open.
    if (m_editCueStackIndex != position)
        commitRename();
    m_editCueStackIndex = position;
    syncRows();
}

// Runs for each change of the text and writes it straight to the hub without calling edited, so a
// whole rename gives one snapshot and not one for each keystroke. The name may be blank in the hub
// until commitRename.
void CueStackListView::renameEdited(int position, const QString &text)
{
    if (m_editCueStackIndex != position || !isValid(position))
        return;
    QList<CueStack> stacks = m_data.cueStacks();
    stacks[position].name = text;
    m_data.setCueStacks(stacks);
}

// The typed name is already in the hub, so only a blank one needs a write here. The edit is
// reported even if the text did not change.
void CueStackListView::commitRename()
{
    if (!m_editCueStackIndex)
        return;
    const int position = *m_editCueStackIndex;
    if (isValid(position) && m_data.cueStacks().at(position).name.trimmed().isEmpty()) {
        QList<CueStack> stacks = m_data.cueStacks();
        // This default goes by position: a blank name in the first row becomes "Cue Stack 1",
        // however many stacks there are.
        stacks[position].name = QStringLiteral("Cue Stack ") + QString::number(position + 1);
        m_data.setCueStacks(stacks);
    }
    // The index is cleared before the rows are rebuilt, so they come back without a field, and a
    // repeated renameEnded finds nothing to commit.
    m_editCueStackIndex.reset();
    syncRows();
    edited();
}

void CueStackListView::rowClicked(int position)
{
    // A click on the row being renamed belongs to its text field and must not act as a selection.
    if (m_isReordering || m_editCueStackIndex == position)
        return;
    selectStack(position);
}

void CueStackListView::rowDoubleClicked(int position)
{
    if (m_isReordering || !isValid(position))
        return;
    selectStack(position);
    startRename(position);
}

void CueStackListView::requestDelete(int position)
{
    // The last remaining stack cannot be deleted, so the document keeps at least one.
    if (!isValid(position) || m_data.cueStacks().size() < 2)
        return;
    // A stack without cues is deleted without asking.
    if (m_data.cueStacks().at(position).cues.isEmpty()) {
        deleteCueStack(position);
        return;
    }
    m_pendingDeleteIndex = position;
    showConfirmation();
}

// A stack "Act 1" with one cue gives: Delete "Act 1" and its 1 cue? With 12 cues it ends in "12
// cues?". The general question covers a pending position that no longer exists.
QString CueStackListView::deleteConfirmationTitle() const
{
    if (!m_pendingDeleteIndex || !isValid(*m_pendingDeleteIndex))
        return QStringLiteral("Delete Cue Stack?");
    const CueStack &stack = m_data.cueStacks().at(*m_pendingDeleteIndex);
    const qsizetype count = stack.cues.size();
    return QStringLiteral("Delete \"") + stack.name + QStringLiteral("\" and its ")
        + QString::number(count) + QStringLiteral(" cue")
        + (count == 1 ? QString() : QStringLiteral("s")) + QLatin1Char('?');
}

void CueStackListView::showConfirmation()
{
    // A second request while the box is open reuses it: requestDelete has already replaced the
    // pending position, so only the texts need to follow.
    if (m_confirmation) {
        m_confirmation->setWindowTitle(deleteConfirmationTitle());
        m_confirmation->setText(deleteConfirmationTitle());
        return;
    }
    auto *box = new QMessageBox(window());
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The stack's name is typed by the user, so it is shown literally and not read as rich text.
    box->setTextFormat(Qt::PlainText);
    box->setWindowTitle(deleteConfirmationTitle());
    box->setText(deleteConfirmationTitle());
    box->setInformativeText(QStringLiteral("You can undo this with Edit → Undo."));
    QPushButton *deleteButton
        = box->addButton(QStringLiteral("Delete"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    // Both Return and Escape lead to Cancel, so deleting takes a deliberate choice of the other
    // button.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    // This relies on buttonClicked arriving before finished, because confirmationFinished clears
    // the pending position as well.
    connect(box, &QMessageBox::buttonClicked, this, [this, deleteButton](QAbstractButton *b) {
        if (b == deleteButton && m_pendingDeleteIndex)
            deleteCueStack(*m_pendingDeleteIndex);
        m_pendingDeleteIndex.reset();
    });
    connect(box, &QMessageBox::finished, this, &CueStackListView::confirmationFinished);
    m_confirmation = box;
    box->setWindowModality(Qt::WindowModal);
    // The call returns at once and the answer comes through the signals above, so the stacks may
    // change in between.
    box->open();
}

void CueStackListView::confirmationFinished()
{
    m_pendingDeleteIndex.reset();
    // The box is deleted only some time after it closes. Clearing the pointer now makes a new
    // request open a fresh box instead of retitling the closing one.
    m_confirmation = nullptr;
}

void CueStackListView::deleteCueStack(int position)
{
    // Both conditions are checked again, as they may have changed while the confirmation was open.
    if (!isValid(position) || m_data.cueStacks().size() < 2)
        return;
    // An open rename has to end while its position still means the same stack; after the removal
    // the later stacks move up by one.
    commitRename();
    int selected = m_data.selectedCueStackIndex();
    QList<CueStack> stacks = m_data.cueStacks();
    stacks.removeAt(position);
    const int count = int(stacks.size());
    // With position 3 selected, deleting position 1 makes the selection 2, which is the same
    // stack. Deleting the selected stack keeps the number, so the next stack takes over; if it was
    // the last of four, the clamp turns 3 into 2.
    if (position < selected)
        --selected;
    selected = std::clamp(selected, 0, count - 1);
    // One write of both: the cue selection follows the stack's identity (the cue editor clears
    // it when another stack takes the selected position).
    m_data.setCueStacks(stacks, selected);
    edited();
}

void CueStackListView::duplicateStack(int position)
{
    if (!isValid(position))
        return;
    QList<CueStack> stacks = m_data.cueStacks();
    stacks.insert(position + 1, duplicateCueStack(stacks.at(position)));
    // The copy goes directly below its source and is not selected. If position 2 is selected and
    // position 1 is duplicated, the selection becomes 3 to stay on its stack.
    int selected = m_data.selectedCueStackIndex();
    if (position < selected)
        ++selected;
    m_data.setCueStacks(stacks, selected);
    edited();
}

// The stacks are split into moved and remaining ones, both in their old order, and the moved ones
// go back in as one block. With A, B, C, D, moving offset 0 to 3 leaves B, C, D, lowers the
// insertion point from 3 to 2 and gives B, C, A, D.
void CueStackListView::moveCueStacks(const QList<int> &fromOffsets, int toOffset)
{
    QList<CueStack> stacks = m_data.cueStacks();
    const int count = int(stacks.size());
    const int oldSelected = m_data.selectedCueStackIndex();
    std::optional<QUuid> selectedID;
    if (isValid(oldSelected))
        selectedID = stacks.at(oldSelected).id;

    QList<int> offsets;
    // Offsets outside the list and repeated ones are left out, so no stack can be lost or doubled.
    for (int offset : fromOffsets) {
        if (offset >= 0 && offset < count && !offsets.contains(offset))
            offsets.append(offset);
    }
    std::sort(offsets.begin(), offsets.end());
    // A destination equal to the count means after the last stack.
    const int destination = std::clamp(toOffset, 0, count);
    QList<CueStack> moved;
    QList<CueStack> rest;
    int insertAt = destination;
    for (int i = 0; i < count; ++i) {
        if (offsets.contains(i)) {
            moved.append(stacks.at(i));
            // The destination counts positions in the old list, so each stack taken out before it
            // shifts the insertion point up by one.
            if (i < destination)
                --insertAt;
        } else {
            rest.append(stacks.at(i));
        }
    }
    for (int i = 0; i < moved.size(); ++i)
        rest.insert(insertAt + i, moved.at(i));

    // Used only when no stack was selected or its id is not found; an empty list gives 0.
    int selected = std::clamp(oldSelected, 0, std::max(count - 1, 0));
    if (selectedID) {
        const auto found = std::find_if(rest.cbegin(), rest.cend(), [&](const CueStack &stack) {
            return stack.id == *selectedID;
        });
        if (found != rest.cend())
            selected = int(found - rest.cbegin());
    }
    m_data.setCueStacks(rest, selected);
    edited();
}

void CueStackListView::requestUpdateFromDocuments(int position)
{
    if (!isValid(position))
        return;
    // The request carries the stack's id and not its position, so it still names the same stack if
    // the order changes later.
    NotificationCenter::defaultCenter().post(
        QStringLiteral("appDelegateShowUpdateFromDocuments"),
        QVariant::fromValue(m_data.cueStacks().at(position).id));
}

void CueStackListView::requestRestoreVersion(int position, const StackSnapshot &snapshot)
{
    if (!isValid(position))
        return;
    const CueStack &stack = m_data.cueStacks().at(position);
    StackRestoreRequest request;
    request.stackID = stack.id;
    // Line breaks become spaces so that the name fits on one line. The replacement works on a
    // copy, as the hub's stack is const here.
    request.stackName = QString(stack.name).replace(QLatin1Char('\n'), QLatin1Char(' '));
    request.snapshotID = snapshot.id;
    request.label = snapshot.label;
    request.date = snapshot.date;
    NotificationCenter::defaultCenter().post(QStringLiteral("appDelegateRestoreStackVersion"),
                                             QVariant::fromValue(request));
}

QMenu *CueStackListView::contextMenu(int position)
{
    auto *menu = new QMenu(this);
    // An empty menu is returned instead of null, so the caller can test and delete it in the same
    // way in every case.
    if (m_isReordering || !isValid(position))
        return menu;
    auto icon = [](const char *symbol) {
        return SymbolIcon::icon(QString::fromLatin1(symbol));
    };
    menu->addAction(icon("plus"), QStringLiteral("Add Cue Stack"), this,
                    &CueStackListView::addCueStack);
    QAction *remove = menu->addAction(icon("trash"), QStringLiteral("Delete Cue Stack"), this,
                                      [this, position] { requestDelete(position); });
    // The same limit as in requestDelete, shown to the user in advance.
    remove->setEnabled(m_data.cueStacks().size() >= 2);
    menu->addAction(icon("pencil"), QStringLiteral("Rename Cue Stack"), this,
                    [this, position] { startRename(position); });
    menu->addAction(icon("doc.on.doc"), QStringLiteral("Duplicate Cue Stack"), this,
                    [this, position] { duplicateStack(position); });
    menu->addSeparator();
    menu->addAction(icon("arrow.triangle.2.circlepath.doc.on.clipboard"),
                    QStringLiteral("Update from Documents…"), this,
                    [this, position] { requestUpdateFromDocuments(position); });
    const CueStack &stack = m_data.cueStacks().at(position);
    if (stack.updateHistory && !stack.updateHistory->isEmpty()) {
        QMenu *versions = menu->addMenu(icon("clock.arrow.circlepath"),
                                        QStringLiteral("Restore Earlier Version"));
        const QList<StackSnapshot> &history = *stack.updateHistory;
        // Walks the history backwards, so its last entry is at the top of the submenu.
        for (auto it = history.crbegin(); it != history.crend(); ++it) {
            // The action keeps its own copy, because the hub's history may have changed by the
            // time it is chosen.
            const StackSnapshot snapshot = *it;
            versions->addAction(
                menuText(versionDateText(snapshot.date) + QStringLiteral(" — ") + snapshot.label),
                this, [this, position, snapshot] { requestRestoreVersion(position, snapshot); });
        }
    }
    return menu;
}

void CueStackListView::dragPressed(int position, const QPoint &globalPos)
{
    if (!m_isReordering || !isValid(position))
        return;
    // The press only marks a candidate; it becomes a drag in dragMoved once the pointer has gone
    // far enough.
    m_dragRow = position;
    m_dragStart = globalPos;
    m_dragging = false;
}

// The result is a gap between rows in the sense moveCueStacks expects, where 2 means before the
// row at position 2.
int CueStackListView::dropOffset(const QPoint &globalPos) const
{
    return m_list->dropOffset(m_list->viewport()->mapFromGlobal(globalPos));
}

void CueStackListView::contextMenuRequested(int position, const QPoint &globalPos)
{
    QMenu *menu = contextMenu(position);
    // The call blocks until the menu closes and runs the chosen action before it returns, so the
    // menu can be deleted right after it.
    if (!menu->isEmpty())
        menu->exec(globalPos);
    delete menu;
}

void CueStackListView::dragMoved(const QPoint &globalPos)
{
    if (!m_dragRow)
        return;
    // With a start distance of 10, moving 4 across and 5 down makes 9 and is still a press. Once
    // started, the drag goes on even if the pointer returns to where it began.
    if (!m_dragging
        && (globalPos - m_dragStart).manhattanLength() < QApplication::startDragDistance())
        return;
    m_dragging = true;
    m_list->setDropOffset(dropOffset(globalPos));
}

void CueStackListView::dragReleased(const QPoint &globalPos)
{
    // The state is copied and cleared before anything can return, so every release ends the drag
    // and removes the drop mark.
    const std::optional<int> from = m_dragRow;
    const bool dragging = m_dragging;
    m_dragRow.reset();
    m_dragging = false;
    m_list->setDropOffset(std::nullopt);
    if (!from || !dragging)
        return;
    const int offset = dropOffset(globalPos);
    // The gaps directly above and below the dragged row leave the order as it is: for row 2 these
    // are offsets 2 and 3. Stopping here avoids a write and an undo snapshot without a change.
    if (offset == *from || offset == *from + 1)
        return;
    moveCueStacks({*from}, offset);
}
