/*
 * Turns a stack and its demo scripts into follow plans and keeps the last result. A request with
 * unchanged inputs returns the kept list; otherwise the jump groups are found first, since both
 * the matching of scripts to demos and the search floors read them. Only the latest set of inputs
 * is remembered, so alternating between two stacks rebuilds each time.
 */
#include "showview/ui/ScriptPlanCache.h"

#include "stacks/JumpGroups.h"

#include <algorithm>

const QList<ScriptPlanCache::ScriptPlan> &
ScriptPlanCache::plans(const CueStack &stack, const QList<DemoScript> &scripts,
                       const QMap<int, qint64> &cueRows, const QList<CDDItem> &items,
                       const QList<HighlightColorSetting> &rules)
{
    Key key {stack.cues, scripts, cueRows, items, rules, stack.jumpNames};
    // The returned reference is to the member list, so a later call with other inputs replaces
    // what the caller sees through it.
    if (m_key && *m_key == key)
        return m_plans;
    m_plans = scriptPlans(stack, demoJumpGroups(stack, rules), scripts, cueRows, items);
    m_key = std::move(key);
    ++m_buildCount;
    return m_plans;
}

QList<CueJumpGroup> ScriptPlanCache::demoJumpGroups(const CueStack &stack,
                                                    const QList<HighlightColorSetting> &rules)
{
    for (int i = 0; i < rules.size(); ++i) {
        // The first matching rule decides, even when it yields no groups; later ones are not
        // tried.
        if (rules.at(i).keyword.toLower().contains(QStringLiteral("demo")))
            return buildJumpGroups(stack, rules, i);
    }
    return {};
}

int ScriptPlanCache::searchFloor(const CueJumpGroup &group, const QList<CueJumpGroup> &groups)
{
    if (group.cueIndices.isEmpty())
        return 0;
    // First and last entries serve as the group's bounds, which relies on cueIndices being in
    // ascending order.
    const int first = group.cueIndices.constFirst();
    std::optional<int> lastBefore;
    for (const CueJumpGroup &other : groups) {
        if (other.cueIndices.isEmpty() || other.cueIndices.constFirst() >= first)
            continue;
        // The maximum matters when groups overlap: with 2 to 9 and 4 to 5 before a group starting
        // at 12, the floor is 10, not 6.
        lastBefore = std::max(lastBefore.value_or(other.cueIndices.constLast()),
                              other.cueIndices.constLast());
    }
    return lastBefore ? *lastBefore + 1 : 0;
}

QList<ScriptPlanCache::ScriptPlan> ScriptPlanCache::scriptPlans(const CueStack &stack,
                                                                const QList<CueJumpGroup> &groups,
                                                                const QList<DemoScript> &scripts,
                                                                const QMap<int, qint64> &cueRows,
                                                                const QList<CDDItem> &items)
{
    QList<ScriptPlan> result;
    for (const DemoScript &script : scripts) {
        const std::optional<CueJumpGroup> group = findJumpGroup(script.demo, groups, stack);
        if (!group || group->cueIndices.isEmpty())
            continue;
        // The start is resolved before planning because the plan is computed from the resolved
        // script, which is moved into the result only afterwards.
        DemoScript resolved = ScriptFollow::resolveStart(script, *group, scripts, groups, stack);
        ScriptFollow::Plan plan
            = ScriptFollow::plan(resolved, group->cueIndices, stack.cues, cueRows, items,
                                 searchFloor(*group, groups), lookBackItems);
        result.append(ScriptPlan {std::move(resolved), *group, std::move(plan)});
    }
    return result;
}
