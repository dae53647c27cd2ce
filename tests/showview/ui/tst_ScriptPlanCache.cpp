/*
 * Checks how scripts are paired with the demo cue groups of a stack, and when the cached pairing
 * is built again. The first tests call the static steps one by one: the search floor, the groups
 * found by the highlight rules, and the plans made from both. The last one keeps a single
 * ScriptPlanCache and changes one input after another, reading buildCount() after the calls. Its
 * steps build on each other, so their order matters.
 */
#include "StackFixtures.h"
#include "showview/ui/ScriptPlanCache.h"
#include "stacks/JumpGroups.h"

#include <QtTest>

namespace {

ScriptRow row(qint64 id, const QString &talk)
{
    ScriptRow made;
    made.id = id;
    made.talk = {talk};
    return made;
}

// Title and demo come from the argument; the two rows are the same for each script. The demo name
// is kept as given, blanks and case included, so that a test can check how loosely it is matched.
DemoScript script(const QString &demo)
{
    DemoScript made;
    made.title = demo + QStringLiteral(" script");
    made.demo = demo;
    made.rows = {row(1, QStringLiteral("Now we search for shoes")),
                 row(2, QStringLiteral("And we pay for them"))};
    return made;
}

// Two demos: Search (cues 1 and 2) and Checkout (cues 4 and 5).
CueStack demoStack()
{
    return makeStack({QStringLiteral("#"), QStringLiteral("Description")},
                     {{QStringLiteral("1"), QStringLiteral("Walk-in")},
                      {QStringLiteral("2"), QStringLiteral("DEMO Search")},
                      {QStringLiteral("3"), QStringLiteral("demo search for shoes")},
                      {QStringLiteral("4"), QStringLiteral("Talk")},
                      {QStringLiteral("5"), QStringLiteral("DEMO Checkout")},
                      {QStringLiteral("6"), QStringLiteral("demo pay")},
                      {QStringLiteral("7"), QStringLiteral("Close")}});
}

// A group of all cue indices from `first` to `last`, both included.
CueJumpGroup group(int first, int last)
{
    CueJumpGroup made;
    for (int i = first; i <= last; ++i)
        made.cueIndices.append(i);
    return made;
}

} // namespace

class TestScriptPlanCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void searchFloor_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("floor");
        // The floor is one past the last cue of the groups before this one: for 12 to 20 the
        // earlier groups end at 5 and 9, which gives 10. The first group has nothing before it and
        // starts at 0.
        QTest::newRow("after two groups") << 12 << 20 << 10;
        QTest::newRow("the first group") << 2 << 5 << 0;
        QTest::newRow("the middle group") << 8 << 9 << 6;
    }

    void searchFloor()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, floor);
        // Listed out of order: the largest last index of the earlier groups counts.
        const QList<CueJumpGroup> groups {group(8, 9), group(2, 5), group(12, 20)};
        QCOMPARE(ScriptPlanCache::searchFloor(group(first, last), groups), floor);
    }

    void demoRule()
    {
        const CueStack stack = demoStack();
        QVERIFY(
            ScriptPlanCache::demoJumpGroups(stack, makeRules({QStringLiteral("video")})).isEmpty());
        const QList<CueJumpGroup> groups = ScriptPlanCache::demoJumpGroups(
            stack,
            makeRules({QStringLiteral("video"), QStringLiteral("Demos"), QStringLiteral("demo")}));
        // "Demos" is the first rule naming a demo; it matches no cue.
        QVERIFY(groups.isEmpty());
        // "Demo" matches without regard to case. "Talk" at index 3 parts the two groups, and each
        // is named after its first cue without the leading "DEMO".
        const QList<CueJumpGroup> demos = ScriptPlanCache::demoJumpGroups(
            stack, makeRules({QStringLiteral("video"), QStringLiteral("Demo")}));
        QCOMPARE(jumpGroupNames(demos, stack),
                 (QStringList {QStringLiteral("Search"), QStringLiteral("Checkout")}));
    }

    void plansInTheScriptsOrder()
    {
        const CueStack stack = demoStack();
        const QList<HighlightColorSetting> rules = makeRules({QStringLiteral("demo")});
        const QList<CueJumpGroup> groups = ScriptPlanCache::demoJumpGroups(stack, rules);
        // The blanks and capitals must not keep this script from finding the "Checkout" group. It
        // is listed first although its cues come last, so the plans show that the order of the
        // scripts counts.
        DemoScript checkout = script(QStringLiteral("  CHECKOUT "));
        const QList<DemoScript> scripts {checkout, script(QStringLiteral("Keynote")),
                                         script(QStringLiteral("Search"))};
        const QList<ScriptPlanCache::ScriptPlan> plans
            = ScriptPlanCache::scriptPlans(stack, groups, scripts, {}, {});
        // The script for no demo of the stack gets no plan.
        QCOMPARE(plans.size(), 2);
        QCOMPARE(plans.at(0).script.id, checkout.id);
        QCOMPARE(plans.at(0).demo.cueIndices, (QList<int> {4, 5}));
        QCOMPARE(plans.at(1).demo.cueIndices, (QList<int> {1, 2}));
        QVERIFY(plans.at(1).plan.cues.contains(1));
        // The floor of 3 is one past cue 2, the end of the Search group, so the plan for Checkout
        // looks no further back than that.
        QCOMPARE(plans.at(0).plan,
                 ScriptFollow::plan(plans.at(0).script, {4, 5}, stack.cues, {}, {}, 3,
                                    ScriptPlanCache::lookBackItems));
    }

    void rebuiltOnlyWhenAnInputChanges()
    {
        ScriptPlanCache cache;
        CueStack stack = demoStack();
        QList<HighlightColorSetting> rules = makeRules({QStringLiteral("demo")});
        const QList<DemoScript> scripts {script(QStringLiteral("Search"))};
        const QMap<int, qint64> cueRows {{1, 10}};
        // The second call has equal inputs and is answered from the cache, so the count stays at
        // 1.
        QCOMPARE(cache.plans(stack, scripts, cueRows, {}, rules).size(), 1);
        QCOMPARE(cache.plans(stack, scripts, cueRows, {}, rules).size(), 1);
        QCOMPARE(cache.buildCount(), 1);

        // Cue 6 belongs to neither demo, yet its text is part of the stack and so of the key. In
        // the same way a rule's colour is compared although it does not decide which cues match.
        stack.cues[6].values[1] = QStringLiteral("Close and thanks");
        cache.plans(stack, scripts, cueRows, {}, rules);
        QCOMPARE(cache.buildCount(), 2);

        rules[0].color = Qt::blue;
        cache.plans(stack, scripts, cueRows, {}, rules);
        QCOMPARE(cache.buildCount(), 3);

        // No jump names and an empty map of them are different inputs.
        stack.jumpNames = QMap<QString, QString>();
        cache.plans(stack, scripts, cueRows, {}, rules);
        QCOMPARE(cache.buildCount(), 4);
        QVERIFY(cache.key()->names && cache.key()->names->isEmpty());

        cache.plans(stack, scripts, {{1, 11}}, {}, rules);
        QCOMPARE(cache.buildCount(), 5);
        CDDItem item;
        item.id = 11;
        cache.plans(stack, scripts, {{1, 11}}, {item}, rules);
        QCOMPARE(cache.buildCount(), 6);
        // A script made anew is not equal to the earlier one even with the same words, so this
        // builds again. Passing the scripts held in the key repeats the last call exactly, and the
        // count stays at 7.
        cache.plans(stack, {script(QStringLiteral("Search"))}, {{1, 11}}, {item}, rules);
        QCOMPARE(cache.buildCount(), 7);
        cache.plans(stack, cache.key()->scripts, {{1, 11}}, {item}, rules);
        QCOMPARE(cache.buildCount(), 7);
    }
};

QTEST_GUILESS_MAIN(TestScriptPlanCache)
#include "tst_ScriptPlanCache.moc"
