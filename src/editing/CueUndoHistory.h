#pragma once

#include "model/CueStack.h"

#include <QList>
#include <optional>

// The undo record of whole states of the document's cue stacks, oldest first. A state that
// equals the one at the current position is not recorded again; stepping back first records
// an unrecorded current state so that it can be redone.
class CueUndoHistory
{
public:
    using State = QList<CueStack>;

    static constexpr int defaultLimit = 200;

    const QList<State> &snapshots() const { return m_snapshots; }
    // Position of the state the document is in; -1 when nothing is recorded.
    int index() const { return m_index; }
    int limit() const { return m_limit; }

    void push(const State &state);
    // The state to put in place for undo, or nothing.
    std::optional<State> stepBack(const State &current);
    // The state to put in place for redo, or nothing when the document changed since.
    std::optional<State> stepForward(const State &current);
    // One recorded state, the current one.
    void reset(const State &state);

private:
    bool isAtIndex(const State &state) const;

    QList<State> m_snapshots;
    int m_index = -1;
    int m_limit = defaultLimit;
};
