#include "showview/content/CueRowMatcher.h"
#include "showview/content/ScriptFollow.h"
#include "showview/content/ScriptGoPoints.h"
#include "showview/content/ScriptText.h"
#include "stacks/JumpGroups.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

// Figures for what the Show View works out on the main thread whenever a script or the cues
// change during a show: the plans of 20 scripts of 200 rows for a stack of 500 cues (each
// script's start and lead-in), first and after one cue edit, and the script cards' row
// alignment and go words. Run a release build with -median N for steadier numbers.
class BenchScriptFollow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void planTwentyScripts_data();
    void planTwentyScripts();
    void alignCardsAndGoWords();

private:
    // Plans every script as the Show View does: resolve its start, then plan it.
    QList<ScriptFollow::Plan> planAll(const QList<DemoScript> &scripts,
                                      const CueStack &stack) const;

    CueStack m_stack;
    QList<CDDItem> m_items;
    QMap<int, qint64> m_cueRows;
    QList<CueJumpGroup> m_groups;
    QList<DemoScript> m_pairedScripts; // two demos per document, as often added
    QList<DemoScript> m_oneDocument; // all twenty demos in one document: the worst case
};

namespace {

constexpr int cueCount = 500;
constexpr int scriptCount = 20;
constexpr int rowsPerScript = 200;
constexpr int cuesPerDemo = 15;
constexpr int itemCount = 300;

QString words(QRandomGenerator &random, int count)
{
    QStringList picked;
    for (int i = 0; i < count; ++i) {
        const quint32 n = random.bounded(3000);
        picked.append(QStringLiteral("w%1x%2").arg(n % 97).arg(n));
    }
    return picked.join(QLatin1Char(' '));
}

QList<ScriptRow> documentRows(QRandomGenerator &random)
{
    QList<ScriptRow> rows;
    for (int r = 0; r < rowsPerScript; ++r) {
        ScriptRow row;
        row.id = r * 2 + 1;
        row.screen = words(random, 4);
        row.talk = {QStringLiteral("[") + words(random, 3) + QStringLiteral("]"), words(random, 18),
                    words(random, 12)};
        rows.append(row);
    }
    return rows;
}

} // namespace

void BenchScriptFollow::initTestCase()
{
    QRandomGenerator random(27);
    Column number;
    number.name = QStringLiteral("#");
    Column description;
    description.name = QStringLiteral("Description");
    m_stack.columns = {number, description};

    for (int i = 0; i < itemCount; ++i) {
        CDDItem item;
        item.id = i;
        item.kind = i % 20 == 0 ? CDDItem::Kind::section : CDDItem::Kind::slide;
        item.title = words(random, 3);
        item.slideText = words(random, 8);
        item.detail = words(random, 4);
        m_items.append(item);
    }

    // Ten documents, each with the parts of two demos; each demo's cues quote its own part.
    QList<QList<ScriptRow>> documents;
    for (int d = 0; d < scriptCount / 2; ++d)
        documents.append(documentRows(random));
    const QList<ScriptRow> shared = documentRows(random);

    for (int i = 0; i < cueCount; ++i) {
        Cue cue;
        cue.values = {QString::number(i + 1), words(random, 6)};
        m_stack.cues.append(cue);
    }
    const int stride = cueCount / scriptCount;
    for (int s = 0; s < scriptCount; ++s) {
        CueJumpGroup group;
        group.number = s + 1;
        group.title = QStringLiteral("Demo %1").arg(s + 1);
        const int first = s * stride + (stride - cuesPerDemo);
        const QList<ScriptRow> &rows = documents.at(s / 2);
        const int part = (s % 2) * (rowsPerScript / 2);
        for (int c = 0; c < cuesPerDemo; ++c) {
            group.cueIndices.append(first + c);
            // The cue quotes a row of its part, some with [when] words from its talk.
            const ScriptRow &row = rows.at(part + c * 6);
            QString text = row.talk.at(1).section(QLatin1Char(' '), 0, 3);
            if (c % 3 == 0)
                text += QStringLiteral(" [") + row.talk.at(2).section(QLatin1Char(' '), 2, 6)
                    + QStringLiteral("]");
            m_stack.cues[first + c].values[1] = text;
        }
        m_groups.append(group);

        DemoScript paired;
        paired.title = QStringLiteral("Document %1").arg(s / 2);
        paired.demo = group.title;
        paired.rows = rows;
        m_pairedScripts.append(paired);
        DemoScript single = paired;
        single.title = QStringLiteral("Whole show");
        single.rows = shared;
        m_oneDocument.append(single);
    }
    // Most cues sit on a CDD row, in order down the document.
    for (int i = 0; i < cueCount; ++i)
        if (i % 7 != 3)
            m_cueRows.insert(i, qint64(i * itemCount / cueCount));
}

QList<ScriptFollow::Plan> BenchScriptFollow::planAll(const QList<DemoScript> &scripts,
                                                     const CueStack &stack) const
{
    QList<ScriptFollow::Plan> plans;
    for (const DemoScript &script : scripts) {
        const std::optional<CueJumpGroup> group = findJumpGroup(script.demo, m_groups, stack);
        if (!group || group->cueIndices.isEmpty())
            continue;
        int lowerBound = 0;
        for (const CueJumpGroup &other : m_groups)
            if (!other.cueIndices.isEmpty() && other.cueIndices.first() < group->cueIndices.first())
                lowerBound = std::max(lowerBound, other.cueIndices.last() + 1);
        const DemoScript resolved
            = ScriptFollow::resolveStart(script, *group, scripts, m_groups, stack);
        plans.append(ScriptFollow::plan(resolved, group->cueIndices, stack.cues, m_cueRows, m_items,
                                        lowerBound, 40));
    }
    return plans;
}

void BenchScriptFollow::planTwentyScripts_data()
{
    QTest::addColumn<bool>("oneDocument");
    QTest::newRow("two demos per document") << false;
    QTest::newRow("twenty demos in one document") << true;
}

void BenchScriptFollow::planTwentyScripts()
{
    QFETCH(bool, oneDocument);
    const QList<DemoScript> &scripts = oneDocument ? m_oneDocument : m_pairedScripts;
    CueStack stack = m_stack;

    // The first planning of these scripts works everything out.
    QElapsedTimer timer;
    timer.start();
    QList<ScriptFollow::Plan> plans = planAll(scripts, stack);
    qInfo("first planning of %d scripts of %d rows for %d cues: %.2f ms", scriptCount,
          rowsPerScript, cueCount, double(timer.nsecsElapsed()) / 1e6);
    QCOMPARE(plans.size(), scriptCount);

    // During a show: one cue of a demo is edited, and every script is planned again.
    timer.restart();
    int runs = 0;
    QBENCHMARK
    {
        const CueJumpGroup &group = m_groups.at(runs % m_groups.size());
        stack.cues[group.cueIndices.at(runs % cuesPerDemo)].values[1]
            += QStringLiteral(" w1x%1").arg(runs);
        plans = planAll(scripts, stack);
        ++runs;
    }
    qInfo("planning them again after one cue edit: %.2f ms",
          double(timer.nsecsElapsed()) / 1e6 / std::max(runs, 1));
}

void BenchScriptFollow::alignCardsAndGoWords()
{
    const QList<ScriptFollow::Plan> plans = planAll(m_pairedScripts, m_stack);
    const int descriptionColumn = descriptionColumnIndex(m_stack.columns);
    const auto cards = [&] {
        qsizetype marked = 0;
        for (qsizetype s = 0; s < plans.size(); ++s) {
            const ScriptFollow::Plan &plan = plans.at(s);
            QList<ScriptFollow::IndexedCue> cues;
            for (const int index : plan.cues)
                cues.append({index, m_stack.cues.at(index)});
            const QMap<int, qint64> rows
                = ScriptFollow::alignRows(cues, m_pairedScripts.at(s), plan.context);
            for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
                const QString text = m_stack.cues.at(it.key()).values.value(descriptionColumn);
                for (const QString &when : bracketedWords(text))
                    if (ScriptFollow::findGoPoint(when, m_pairedScripts.at(s), it.value(), 3))
                        ++marked;
            }
        }
        return marked;
    };
    QVERIFY(cards() > 0);

    QElapsedTimer timer;
    timer.start();
    int runs = 0;
    QBENCHMARK
    {
        cards();
        ++runs;
    }
    qInfo("aligning %d script cards and finding their go words: %.2f ms", scriptCount,
          double(timer.nsecsElapsed()) / 1e6 / std::max(runs, 1));
}

QTEST_GUILESS_MAIN(BenchScriptFollow)
#include "bench_ScriptFollow.moc"
