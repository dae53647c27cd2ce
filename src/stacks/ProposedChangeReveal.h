#pragma once

#include "model/CueStack.h"

#include <QObject>
#include <QUuid>
#include <optional>

// Holds at most one request to show a proposed change on a cue of one stack. The cue table
// scrolls to the cue the request names and lays a mark over its row.
class ProposedChangeReveal : public QObject
{
    Q_OBJECT
public:
    enum class Kind { change, strike, insertBelow, insertAtTop };

    struct Request
    {
        QUuid stackID;
        std::optional<QUuid> cueID; // absent: the top of the stack
        Kind kind = Kind::change;
        QUuid token; // tells apart requests for the same place

        bool operator==(const Request &other) const = default;
    };

    explicit ProposedChangeReveal(QObject *parent = nullptr);

    static ProposedChangeReveal &shared();

    const std::optional<Request> &request() const { return m_request; }
    void setRequest(const std::optional<Request> &request);

    // The cue to scroll to in the stack, if the request is for it and the cue exists.
    std::optional<int> pendingCueIndex(const CueStack &stack) const;
    // The mark to lay over the given row of the stack, if any.
    std::optional<Kind> markKind(int row, const CueStack &stack) const;

Q_SIGNALS:
    void requestChanged();

private:
    std::optional<Request> m_request;
};
