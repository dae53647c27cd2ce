/*
 * Carries out commands on the selected cue stack. An editing command copies the stack out of the
 * hub, changes the copy, writes it back whole through replaceSelectedStack, then records the
 * result with pushHistory and notifies the web clients; recording must follow the write because it
 * reads the hub. Selection is split between the hub's single cue and this class's set, mode and
 * anchor, so the commands keep both in step. Undo and redo share performUndoRedo, which puts a
 * recorded state back and clears the selection.
 */
#include "editing/CueEditorController.h"

#include "editing/CueClipboard.h"
#include "editing/DurationText.h"
#include "model/DataSyncManager.h"
#include "platform/NotificationCenter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>
#include <utility>

CueEditorController::CueEditorController(DataSyncManager &data, QObject *parent)
    : QObject(parent),
      m_data(data),
      m_notifyWebClients([] {}),
      m_onCueTimerSelected(&CueEditorController::postResetCountdown),
      m_beep([] {})
{
    // Seeded before the connections are made, so the first signal clears the selection only if the
    // stack's id really differs.
    m_selectedStackID = selectedStackID();
    connect(&m_data, &DataSyncManager::cueStacksChanged, this,
            &CueEditorController::followSelectedStack);
    connect(&m_data, &DataSyncManager::selectedCueStackIndexChanged, this,
            &CueEditorController::followSelectedStack);
    connect(&m_data, &DataSyncManager::changed, this, &CueEditorController::changed);
}

CueEditorController::~CueEditorController() = default;

void CueEditorController::setSelectedCueIndices(const QSet<int> &indices)
{
    // An equal value emits nothing, so clearing an already clear selection causes no redraw. The
    // other setters with signals follow the same rule.
    if (m_selectedCueIndices == indices)
        return;
    m_selectedCueIndices = indices;
    Q_EMIT selectedCueIndicesChanged();
    Q_EMIT changed();
}

void CueEditorController::setLastSelectedIndex(std::optional<int> index)
{
    if (m_lastSelectedIndex == index)
        return;
    m_lastSelectedIndex = index;
    Q_EMIT lastSelectedIndexChanged();
    Q_EMIT changed();
}

void CueEditorController::setMultiSelectMode(bool on)
{
    if (m_isMultiSelectMode == on)
        return;
    m_isMultiSelectMode = on;
    Q_EMIT isMultiSelectModeChanged();
    Q_EMIT changed();
}

void CueEditorController::setSelectedCueTime(std::optional<qint64> seconds)
{
    if (m_selectedCueTime == seconds)
        return;
    m_selectedCueTime = seconds;
    Q_EMIT selectedCueTimeChanged();
    Q_EMIT changed();
}

void CueEditorController::setNotifyWebClients(std::function<void()> callback)
{
    // An empty callback becomes one that does nothing, because calling an empty std::function
    // throws std::bad_function_call.
    m_notifyWebClients = callback ? std::move(callback) : [] {
    };
}

void CueEditorController::setOnCueTimerSelected(std::function<void(qint64)> callback)
{
    m_onCueTimerSelected = callback ? std::move(callback) : [](qint64) {
    };
}

void CueEditorController::setBeep(std::function<void()> callback)
{
    m_beep = callback ? std::move(callback) : [] {
    };
}

void CueEditorController::setPasteboard(QClipboard *pasteboard)
{
    m_pasteboard = pasteboard;
}

QClipboard *CueEditorController::pasteboard() const
{
    // The QPointer turns null when the clipboard it watches is destroyed, and the application's
    // clipboard then takes over.
    if (m_pasteboard)
        return m_pasteboard;
    // A clipboard exists only in a GUI application.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QGuiApplication::clipboard();
    return nullptr;
}

void CueEditorController::notifyWebClients()
{
    m_notifyWebClients();
}

std::optional<QUuid> CueEditorController::selectedStackID() const
{
    if (!hasValidStack())
        return std::nullopt;
    return m_data.cueStacks().at(m_data.selectedCueStackIndex()).id;
}

void CueEditorController::followSelectedStack()
{
    const std::optional<QUuid> current = selectedStackID();
    if (current == m_selectedStackID)
        return;
    m_selectedStackID = current;
    // The hub's cue goes too: left in place, effectiveSelection would fall back to it and point at
    // an unrelated cue of the new stack.
    m_data.setSelectedCueIndex(-1);
    clearSelection();
}

// Selection and navigation

bool CueEditorController::hasValidStack() const
{
    const int index = m_data.selectedCueStackIndex();
    return index >= 0 && index < m_data.cueStacks().size();
}

std::optional<CueStack> CueEditorController::selectedStack() const
{
    if (!hasValidStack())
        return std::nullopt;
    return m_data.cueStacks().at(m_data.selectedCueStackIndex());
}

std::optional<QList<int>> CueEditorController::effectiveSelection() const
{
    // The set counts only while the mode is on and it has members. With the set {5, 2} and the
    // mode on the result is 2, 5; with the mode off it is the hub's cue alone.
    if (m_isMultiSelectMode && !m_selectedCueIndices.isEmpty()) {
        QList<int> positions(m_selectedCueIndices.cbegin(), m_selectedCueIndices.cend());
        // QSet has no defined order.
        std::sort(positions.begin(), positions.end());
        return positions;
    }
    if (m_data.selectedCueIndex() >= 0)
        return QList<int> {m_data.selectedCueIndex()};
    return std::nullopt;
}

bool CueEditorController::hasSelection() const
{
    const std::optional<CueStack> stack = selectedStack();
    const std::optional<QList<int>> selection = effectiveSelection();
    if (!stack || !selection)
        return false;
    const qsizetype count = stack->cues.size();
    // Kept positions can outlive the cues they pointed at, so one inside is enough: with three
    // cues, {2, 7} counts as a selection and {7} does not.
    return std::any_of(selection->cbegin(), selection->cend(),
                       [count](int position) { return position >= 0 && position < count; });
}

void CueEditorController::clearSelection()
{
    setSelectedCueIndices({});
    setMultiSelectMode(false);
    setLastSelectedIndex(std::nullopt);
}

void CueEditorController::selectCue(int index)
{
    // Hub cue, set and anchor all take the same index, as after a plain click, so a later
    // shift-click extends from here.
    m_data.setSelectedCueIndex(index);
    setSelectedCueIndices({index});
    setMultiSelectMode(false);
    setLastSelectedIndex(index);
    selectCueTimer(index);
    notifyWebClients();
}

void CueEditorController::handleCueClick(int index, bool shift, bool command)
{
    if (!hasValidStack())
        return;
    const qsizetype count = m_data.cueStacks().at(m_data.selectedCueStackIndex()).cues.size();
    if (index < 0 || index >= count)
        return;
    // Command is tested before shift, so a click with both held toggles one cue.
    if (command) {
        setMultiSelectMode(true);
        QSet<int> indices = m_selectedCueIndices;
        // remove returns true only when the index was in the set, which makes this both the test
        // and the first half of the toggle.
        if (indices.remove(index)) {
            setSelectedCueIndices(indices);
            // Taking out the last member also drops the hub's cue; otherwise effectiveSelection
            // would still report that one.
            if (indices.isEmpty()) {
                setMultiSelectMode(false);
                m_data.setSelectedCueIndex(-1);
            }
        } else {
            indices.insert(index);
            setSelectedCueIndices(indices);
            m_data.setSelectedCueIndex(index);
        }
    } else if (shift && m_lastSelectedIndex) {
        // Shift without an anchor falls through to the plain click below. The range is added to
        // what is already selected, not put in its place.
        setMultiSelectMode(true);
        QSet<int> indices = m_selectedCueIndices;
        // The anchor may lie beyond a stack that has since shrunk, so both ends are held inside
        // it: anchor 9 and a click on 2 among five cues select 2 to 4.
        const int from = std::max(std::min(*m_lastSelectedIndex, index), 0);
        const int to = int(std::min<qsizetype>(std::max(*m_lastSelectedIndex, index), count - 1));
        for (int i = from; i <= to; ++i)
            indices.insert(i);
        setSelectedCueIndices(indices);
        m_data.setSelectedCueIndex(index);
    } else {
        setMultiSelectMode(false);
        setSelectedCueIndices({index});
        m_data.setSelectedCueIndex(index);
        // Only a plain click hands over the cue's timer; building a multi-selection leaves the
        // countdown callback alone.
        selectCueTimer(index);
    }
    // The anchor follows every accepted click, so the next shift range starts at the cue clicked
    // last, not where the previous range began.
    setLastSelectedIndex(index);
    notifyWebClients();
}

void CueEditorController::moveSelection(const StepRule &step)
{
    if (!hasValidStack() || m_data.selectedCueIndex() < 0)
        return;
    const QList<Cue> &cues = m_data.cueStacks().at(m_data.selectedCueStackIndex()).cues;
    // When the rule gives no position, for example at an end of the list, the selection stays as
    // it is and nobody is notified.
    if (const std::optional<int> next = step(m_data.selectedCueIndex(), cues))
        selectCue(*next);
}

void CueEditorController::selectNextCue()
{
    moveSelection(&upNextCueIndex);
}

void CueEditorController::selectPreviousCue()
{
    moveSelection(&previousCueIndex);
}

void CueEditorController::selectCueTimer(int index)
{
    if (!hasValidStack())
        return;
    const QList<Cue> &cues = m_data.cueStacks().at(m_data.selectedCueStackIndex()).cues;
    if (index < 0 || index >= cues.size())
        return;
    // A timer text that does not read as a time keeps the previous selectedCueTime and calls
    // nothing.
    const std::optional<qint64> seconds = parseDurationText(cues.at(index).timerValue);
    if (!seconds)
        return;
    setSelectedCueTime(seconds);
    m_onCueTimerSelected(*seconds);
}

void CueEditorController::postResetCountdown(qint64 seconds)
{
    NotificationCenter::defaultCenter().post(QStringLiteral("ResetCountdown"),
                                             QVariant::fromValue(seconds));
}

// Editing and undo

void CueEditorController::replaceSelectedStack(const CueStack &stack)
{
    // Callers must have checked hasValidStack, since the index is used unchecked. The whole list
    // goes back through the hub's setter.
    QList<CueStack> stacks = m_data.cueStacks();
    stacks[m_data.selectedCueStackIndex()] = stack;
    m_data.setCueStacks(stacks);
}

void CueEditorController::resetHistory()
{
    // The stacks as they stand become the only recorded state, so undo cannot reach anything
    // older.
    m_history.reset(m_data.cueStacks());
}

void CueEditorController::pushHistory()
{
    m_history.push(m_data.cueStacks());
}

void CueEditorController::undo()
{
    performUndoRedo(&CueUndoHistory::stepBack);
}

void CueEditorController::redo()
{
    performUndoRedo(&CueUndoHistory::stepForward);
}

void CueEditorController::performUndoRedo(Step step)
{
    // Putting a state back emits signals; an undo or redo started from one of their slots returns
    // here instead of moving the history a second time.
    if (m_isPerformingUndoRedo)
        return;
    m_isPerformingUndoRedo = true;
    // The live stacks are passed in because both steps compare them with the recorded state: undo
    // records them first if they differ, redo refuses.
    const std::optional<CueUndoHistory::State> state = (m_history.*step)(m_data.cueStacks());
    if (state)
        applySnapshot(*state);
    else
        m_beep();
    m_isPerformingUndoRedo = false;
}

void CueEditorController::applySnapshot(const CueUndoHistory::State &state)
{
    // Stacks go in first, and then the indices are fitted to them, so the final positions are
    // chosen against the restored list.
    m_data.setCueStacks(state);
    const int count = int(state.size());
    // With no stacks the upper bound would be -1, below the lower one, which std::clamp does not
    // allow. Otherwise index 3 with two stacks becomes 1, and -1 becomes 0.
    const int stackIndex
        = count == 0 ? -1 : std::clamp(m_data.selectedCueStackIndex(), 0, count - 1);
    m_data.setSelectedCueStackIndex(stackIndex);
    const int cueCount = stackIndex < 0 ? 0 : int(state.at(stackIndex).cues.size());
    // Position 7 in a stack of five becomes 4; an empty stack gives -1, no cue.
    if (m_data.selectedCueIndex() >= cueCount)
        m_data.setSelectedCueIndex(cueCount - 1);
    clearSelection();
    notifyWebClients();
}

void CueEditorController::addCue()
{
    if (!hasValidStack()) {
        m_beep();
        return;
    }
    CueStack stack = m_data.cueStacks().at(m_data.selectedCueStackIndex());
    Cue cue;
    cue.id = QUuid::createUuid();
    // One empty text per column, so that the values line up with the stack's columns by index.
    cue.values = QList<QString>(stack.columns.size());
    stack.cues.append(cue);
    replaceSelectedStack(stack);
    pushHistory();
    notifyWebClients();
}

int CueEditorController::removeCues(const QList<int> &positions, CueStack &stack, int current)
{
    // Duplicates are dropped because removing the same position twice would also take the cue that
    // moved up into it.
    QList<int> removed;
    for (int position : positions) {
        if (position >= 0 && position < stack.cues.size() && !removed.contains(position))
            removed.append(position);
    }
    if (removed.isEmpty())
        return current;
    std::sort(removed.begin(), removed.end());
    // Highest first, so that each removal leaves the positions still to come unchanged.
    for (auto it = removed.crbegin(); it != removed.crend(); ++it)
        stack.cues.removeAt(*it);
    const int left = int(stack.cues.size());
    if (left == 0 || current < 0)
        return -1;
    // The cue that moved into the first gap is chosen, or the last one left: of five cues,
    // removing 1 and 2 with 2 current gives 1, removing 3 and 4 with 4 current gives 2.
    if (removed.contains(current))
        return std::min(left - 1, removed.first());
    // A surviving cue moves up by the number removed before it: current 4 with 1 and 2 removed
    // becomes 2.
    const auto below = std::count_if(removed.cbegin(), removed.cend(),
                                     [current](int position) { return position < current; });
    return current - int(below);
}

void CueEditorController::deleteSelectedCues()
{
    if (!hasValidStack())
        return;
    const std::optional<QList<int>> selection = effectiveSelection();
    if (!selection || selection->isEmpty())
        return;
    CueStack stack = m_data.cueStacks().at(m_data.selectedCueStackIndex());
    const int next = removeCues(*selection, stack, m_data.selectedCueIndex());
    replaceSelectedStack(stack);
    // Set after the write, because this position refers to the shortened stack.
    m_data.setSelectedCueIndex(next);
    // Leaves multi-select mode before the one remaining choice is put into the set and made the
    // anchor.
    clearSelection();
    if (next >= 0) {
        setSelectedCueIndices({next});
        setLastSelectedIndex(next);
    }
    pushHistory();
    notifyWebClients();
}

void CueEditorController::toggleStrikeThrough()
{
    if (!hasValidStack())
        return;
    const std::optional<QList<int>> selection = effectiveSelection();
    if (!selection)
        return;
    CueStack stack = m_data.cueStacks().at(m_data.selectedCueStackIndex());
    QList<int> inside;
    for (int position : *selection) {
        if (position >= 0 && position < stack.cues.size())
            inside.append(position);
    }
    // With no position inside the stack nothing is written, so no undo state is recorded either.
    if (inside.isEmpty())
        return;
    // A mixed selection is struck through as a whole.
    const bool strike = !std::all_of(inside.cbegin(), inside.cend(), [&stack](int position) {
        return stack.cues.at(position).isStruckThrough;
    });
    // as_const keeps the loop from detaching the list of positions.
    for (int position : std::as_const(inside))
        stack.cues[position].isStruckThrough = strike;
    replaceSelectedStack(stack);
    m_data.noteContentChange();
    pushHistory();
    notifyWebClients();
}

void CueEditorController::selectAll()
{
    if (!hasValidStack())
        return;
    const int count = int(m_data.cueStacks().at(m_data.selectedCueStackIndex()).cues.size());
    if (count == 0)
        return;
    setMultiSelectMode(true);
    QSet<int> all;
    for (int i = 0; i < count; ++i)
        all.insert(i);
    setSelectedCueIndices(all);
    // A cue already selected in the hub stays the selected one and becomes the anchor; only
    // without one is the first cue taken.
    if (m_data.selectedCueIndex() < 0)
        m_data.setSelectedCueIndex(0);
    setLastSelectedIndex(m_data.selectedCueIndex());
    notifyWebClients();
}

// Clipboard

void CueEditorController::copyCues(const QList<int> &positions)
{
    if (!hasValidStack())
        return;
    const CueStack &stack = m_data.cueStacks().at(m_data.selectedCueStackIndex());
    QList<Cue> cues;
    // Cues are copied in the order of the given positions, and a position given twice is copied
    // twice.
    for (int position : positions) {
        if (position >= 0 && position < stack.cues.size())
            cues.append(stack.cues.at(position));
    }
    writeCuesToPasteboard(cues, stack.columns.size(), pasteboard());
}

void CueEditorController::pasteCues(std::optional<int> after)
{
    if (!hasValidStack())
        return;
    const std::optional<QList<Cue>> cues = readCuesFromPasteboard(pasteboard());
    // Nothing readable on the clipboard leaves the stack, the selection and the history untouched.
    if (!cues || cues->isEmpty()) {
        m_beep();
        return;
    }
    CueStack stack = m_data.cueStacks().at(m_data.selectedCueStackIndex());
    // Changes only the local copy; the hub sees the new cues with the write that follows.
    const std::optional<int> last = fitPastedCues(*cues, stack, after);
    replaceSelectedStack(stack);
    const int position = last.value_or(-1);
    m_data.setSelectedCueIndex(position);
    // Must come before the two setters below, whose values it would wipe. The mode stays off, so
    // commands then act on the hub's cue.
    clearSelection();
    setSelectedCueIndices({position});
    setLastSelectedIndex(position);
    pushHistory();
    notifyWebClients();
}

void CueEditorController::paste()
{
    const int selected = m_data.selectedCueIndex();
    // The hub's -1 for no cue must become an absent position, which means pasting at the end.
    pasteCues(selected < 0 ? std::nullopt : std::optional<int>(selected));
}
