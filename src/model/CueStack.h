#pragma once

#include "model/Column.h"
#include "model/Cue.h"
#include "model/CueJumpGroup.h"
#include "model/LinkedDriveDocument.h"
#include "model/SourcePlan.h"
#include "model/StackSnapshot.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>
#include <optional>

// An ordered list of cues laid out in user-defined columns.
struct CueStack
{
    QUuid id = QUuid::createUuid();
    QString name;
    QList<Cue> cues;
    QList<Column> columns;
    std::optional<SourcePlan> sourcePlan;
    std::optional<QList<StackSnapshot>> updateHistory; // oldest first
    std::optional<QList<LinkedDriveDocument>> linkedDocuments;
    std::optional<QMap<QString, QString>> jumpNames; // cue id (upper-case UUID text) -> name

    static constexpr int maxKeptVersions = 5;

    // Appends a version of the stack's cues, columns and source plan; keeps the newest five.
    void recordSnapshot(const QString &label, const QDateTime &date);
    // Records the current state, then puts the chosen version in place. False when not found.
    bool restoreVersion(const QUuid &versionID, const QDateTime &now);

    QString jumpName(const CueJumpGroup &group) const;
    void setJumpName(const std::optional<QString> &name, int cuePosition);

    bool operator==(const CueStack &other) const;
};

// The next cue after position that is not struck through.
std::optional<int> upNextCueIndex(int position, const QList<Cue> &cues);
// The nearest cue before position that is not struck through.
std::optional<int> previousCueIndex(int position, const QList<Cue> &cues);
// Carries cue positions across a change of a stack's cue list, by cue id; lost ones become -1.
QList<int> remapCueIndices(const QList<int> &positions, const CueStack &before,
                           const CueStack &after);

// The upper-case 8-4-4-4-12 text of a UUID, as the show file writes it.
QString uuidText(const QUuid &id);
