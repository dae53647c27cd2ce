/*
 * Keeps the current request and answers, for a given stack, which cue it points to and which mark
 * a row gets. requestChanged carries no data, so a receiver asks again through request,
 * pendingCueIndex or markKind.
 */
#include "stacks/ProposedChangeReveal.h"

ProposedChangeReveal::ProposedChangeReveal(QObject *parent) : QObject(parent) { }

ProposedChangeReveal &ProposedChangeReveal::shared()
{
    static ProposedChangeReveal instance;
    return instance;
}

void ProposedChangeReveal::setRequest(const std::optional<Request> &request)
{
    // Equality includes the token, so a repeat for the same place with a new token is still
    // announced.
    if (m_request == request)
        return;
    m_request = request;
    Q_EMIT requestChanged();
}

std::optional<int> ProposedChangeReveal::pendingCueIndex(const CueStack &stack) const
{
    if (!m_request || m_request->stackID != stack.id || stack.cues.isEmpty())
        return std::nullopt;
    // Row 0 exists here, since an empty stack was turned away above.
    if (!m_request->cueID)
        return 0;
    for (int i = 0; i < stack.cues.size(); ++i) {
        if (stack.cues.at(i).id == *m_request->cueID)
            return i;
    }
    return std::nullopt;
}

std::optional<ProposedChangeReveal::Kind>
ProposedChangeReveal::markKind(int row, const CueStack &stack) const
{
    if (!m_request || m_request->stackID != stack.id)
        return std::nullopt;
    if (row < 0 || row >= stack.cues.size())
        return std::nullopt;
    if (!m_request->cueID)
        return row == 0 ? std::optional<Kind>(m_request->kind) : std::nullopt;
    if (stack.cues.at(row).id == *m_request->cueID)
        return m_request->kind;
    return std::nullopt;
}
