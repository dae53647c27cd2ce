#pragma once

#include "editing/CueUndoHistory.h"
#include "model/CueStack.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>
#include <optional>

class DataSyncManager;
class QClipboard;

// Editing controller of the selected cue stack: selection, navigation, editing commands, undo
// and the cue clipboard. The one selected cue lives in the hub (selectedCueIndex); the
// controller's set of positions counts only in multi-select mode. Positions, not cue ids, are
// kept; each command filters them against the current stack. Main thread only.
class CueEditorController : public QObject
{
    Q_OBJECT
public:
    explicit CueEditorController(DataSyncManager &data, QObject *parent = nullptr);
    ~CueEditorController() override;

    DataSyncManager &data() const { return m_data; }

    const QSet<int> &selectedCueIndices() const { return m_selectedCueIndices; }
    void setSelectedCueIndices(const QSet<int> &indices);

    // Anchor of shift-click ranges.
    std::optional<int> lastSelectedIndex() const { return m_lastSelectedIndex; }
    void setLastSelectedIndex(std::optional<int> index);

    bool isMultiSelectMode() const { return m_isMultiSelectMode; }
    void setMultiSelectMode(bool on);

    // Seconds of the last selected cue whose timer text read as a time.
    std::optional<qint64> selectedCueTime() const { return m_selectedCueTime; }
    void setSelectedCueTime(std::optional<qint64> seconds);

    const CueUndoHistory &history() const { return m_history; }
    bool isPerformingUndoRedo() const { return m_isPerformingUndoRedo; }

    // Replaceable by the owner; called synchronously.
    void setNotifyWebClients(std::function<void()> callback);
    void setOnCueTimerSelected(std::function<void(qint64)> callback);
    // Called when a command cannot act. The default does nothing here; the application sets
    // the system beep.
    void setBeep(std::function<void()> callback);
    // Where copy and paste go; the application's clipboard unless set.
    void setPasteboard(QClipboard *pasteboard);
    QClipboard *pasteboard() const;

    // Selection and navigation.
    bool hasValidStack() const;
    std::optional<CueStack> selectedStack() const;
    // Ascending members of the multi-selection, else the hub's selected cue, else nothing.
    std::optional<QList<int>> effectiveSelection() const;
    bool hasSelection() const;
    void clearSelection();
    void selectCue(int index);
    void handleCueClick(int index, bool shift, bool command);
    using StepRule = std::function<std::optional<int>(int, const QList<Cue> &)>;
    void moveSelection(const StepRule &step);
    void selectNextCue();
    void selectPreviousCue();
    void selectCueTimer(int index);
    // Posts "ResetCountdown" with the seconds as its object; the default timer callback.
    static void postResetCountdown(qint64 seconds);

    // Editing and undo.
    void resetHistory();
    // Records the hub's current stacks; the main window calls it after its own edits.
    void pushHistory();
    void undo();
    void redo();
    void addCue();
    void deleteSelectedCues();
    void toggleStrikeThrough();
    void selectAll();
    // Removes the cues at the positions inside the stack; the position to select afterwards.
    static int removeCues(const QList<int> &positions, CueStack &stack, int current);

    // Clipboard.
    void copyCues(const QList<int> &positions);
    void pasteCues(std::optional<int> after);
    void paste();

Q_SIGNALS:
    void selectedCueIndicesChanged();
    void lastSelectedIndexChanged();
    void isMultiSelectModeChanged();
    void selectedCueTimeChanged();
    // The document or the controller's state changed: views that watch only the controller
    // redraw on it.
    void changed();

private:
    using Step
        = std::optional<CueUndoHistory::State> (CueUndoHistory::*)(const CueUndoHistory::State &);
    void performUndoRedo(Step step);
    void applySnapshot(const CueUndoHistory::State &state);
    // Writes one changed stack back in place of the selected stack.
    void replaceSelectedStack(const CueStack &stack);
    void notifyWebClients();
    // Clears the cue selection when another stack (by id) becomes the selected one, whatever
    // its index: positions of one stack mean nothing in another.
    void followSelectedStack();
    std::optional<QUuid> selectedStackID() const;

    DataSyncManager &m_data;
    std::optional<QUuid> m_selectedStackID;
    QSet<int> m_selectedCueIndices;
    std::optional<int> m_lastSelectedIndex;
    bool m_isMultiSelectMode = false;
    std::optional<qint64> m_selectedCueTime;
    CueUndoHistory m_history;
    bool m_isPerformingUndoRedo = false;
    std::function<void()> m_notifyWebClients;
    std::function<void(qint64)> m_onCueTimerSelected;
    std::function<void()> m_beep;
    QPointer<QClipboard> m_pasteboard;
};
