#pragma once

#include "model/Cue.h"
#include "model/CueJumpGroup.h"
#include "model/CueStack.h"
#include "model/HighlightColorSetting.h"
#include "showview/content/CDDItem.h"
#include "showview/content/DemoScript.h"
#include "showview/content/ScriptFollow.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

// The follow plans of a stack's demo scripts, kept by the Show View so that a cue step, which
// redraws the view but changes none of their inputs, never lines the scripts up again. A new
// key (an edited cue, a script, a rematch of cues to rows, another CDD, an edited highlight
// rule, a renamed jump group) rebuilds them once, at the next request.
class ScriptPlanCache
{
public:
    // One script with the jump group of its demo and its plan; the script as its start was
    // resolved.
    struct ScriptPlan
    {
        DemoScript script;
        CueJumpGroup demo;
        ScriptFollow::Plan plan;

        bool operator==(const ScriptPlan &other) const = default;
    };

    // Everything the plans depend on.
    struct Key
    {
        QList<Cue> cues;
        QList<DemoScript> scripts;
        QMap<int, qint64> cueRows;
        QList<CDDItem> items;
        QList<HighlightColorSetting> rules;
        // A missing map and an empty one are different keys.
        std::optional<QMap<QString, QString>> names;

        bool operator==(const Key &other) const = default;
    };

    // How far before a demo's first CDD row the start search looks back, in CDD items.
    static constexpr int lookBackItems = 40;

    // The plans for the inputs: the kept ones when the key is unchanged, else built anew.
    const QList<ScriptPlan> &plans(const CueStack &stack, const QList<DemoScript> &scripts,
                                   const QMap<int, qint64> &cueRows, const QList<CDDItem> &items,
                                   const QList<HighlightColorSetting> &rules);

    const std::optional<Key> &key() const { return m_key; }
    // How many times the plans were built; the Show View's tests count rebuilds with it.
    int buildCount() const { return m_buildCount; }

    // The stack's jump groups of the first rule whose keyword contains "demo" (any case); none
    // without such a rule.
    static QList<CueJumpGroup> demoJumpGroups(const CueStack &stack,
                                              const QList<HighlightColorSetting> &rules);
    // One plan per script whose demo names one of the groups, in the scripts' order.
    static QList<ScriptPlan> scriptPlans(const CueStack &stack, const QList<CueJumpGroup> &groups,
                                         const QList<DemoScript> &scripts,
                                         const QMap<int, qint64> &cueRows,
                                         const QList<CDDItem> &items);
    // Where the plan of the group's script may start looking for lead-in cues: past the last
    // cue of every group that begins before it; 0 when none does.
    static int searchFloor(const CueJumpGroup &group, const QList<CueJumpGroup> &groups);

private:
    std::optional<Key> m_key;
    QList<ScriptPlan> m_plans;
    int m_buildCount = 0;
};
