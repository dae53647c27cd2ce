/*
 * Keeps a row of states and a position in it. Pushing first cuts off the states after the
 * position, which ends redo; a step moves by one and returns a state the caller must put in place.
 */
#include "editing/CueUndoHistory.h"

bool CueUndoHistory::isAtIndex(const State &state) const
{
    return m_index >= 0 && m_index < m_snapshots.size() && m_snapshots.at(m_index) == state;
}

void CueUndoHistory::push(const State &state)
{
    if (isAtIndex(state))
        return;
    if (m_index < m_snapshots.size() - 1)
        m_snapshots.resize(m_index + 1);
    m_snapshots.append(state);
    m_index = int(m_snapshots.size()) - 1;
    if (m_snapshots.size() > m_limit) {
        // With a limit of 200, the 201st state drops the oldest and the position becomes 199.
        m_snapshots.remove(0, m_snapshots.size() - m_limit);
        m_index = m_limit - 1;
    }
}

std::optional<CueUndoHistory::State> CueUndoHistory::stepBack(const State &current)
{
    if (m_index < 0)
        return std::nullopt;
    if (m_index < m_snapshots.size() && m_snapshots.at(m_index) != current)
        push(current);
    // With A and B recorded and C live, C was just pushed at 2, so this step returns B.
    if (m_index <= 0)
        return std::nullopt;
    --m_index;
    return m_snapshots.at(m_index);
}

std::optional<CueUndoHistory::State> CueUndoHistory::stepForward(const State &current)
{
    if (m_index < 0 || m_index >= m_snapshots.size())
        return std::nullopt;
    if (m_snapshots.at(m_index) != current)
        return std::nullopt;
    if (m_index == m_snapshots.size() - 1)
        return std::nullopt;
    ++m_index;
    return m_snapshots.at(m_index);
}

void CueUndoHistory::reset(const State &state)
{
    m_snapshots = {state};
    m_index = 0;
}
