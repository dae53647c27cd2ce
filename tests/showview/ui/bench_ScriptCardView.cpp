// Figures for the script card at 1920x1080 following a Word script of 2,000 rows on a stack of
// 5,000 cues: adding the script (the card made, shown and painted), and one cue edit in the main
// window (the description of the live cue, or of a cue outside the script, retyped) with the
// repaint that follows. Reports times; asserts no timings.
#include "BenchmarkSize.h"
#include "StackFixtures.h"
#include "showview/ui/ScriptCardView.h"
#include "showview/ui/ShowViewPictureCache.h"

#include <QApplication>
#include <QtTest>
#include <memory>

namespace {

const QSize cardSize(1920, 1080);

// A word only the row of that number has, for the cue's [when] words to find.
QString rowWord(int number)
{
    QString word = QStringLiteral("row");
    for (int rest = number; word.size() < 7; rest /= 26)
        word.append(QChar(u'a' + rest % 26));
    return word;
}

DemoScript makeScript(int rows)
{
    DemoScript script;
    script.title = QStringLiteral("Keynote Demo");
    script.demo = QStringLiteral("Keynote");
    for (int i = 0; i < rows; ++i) {
        ScriptRow row;
        row.id = i + 1;
        row.screen = QStringLiteral("Screen %1: the dashboard with its charts").arg(i + 1);
        row.talk = {QStringLiteral("[Presenter turns to the screen]"),
                    QStringLiteral("Here we open the %1 page and look at what changed since the "
                                   "last quarter, then we go on")
                        .arg(rowWord(i)),
                    QStringLiteral("and everyone in the room can see the numbers move as we talk "
                                   "about them")};
        script.rows.append(row);
    }
    return script;
}

// `cues` cues; from `first` on, `grouped` of them belong to the script, one per row, each
// going on its row's own word.
CueStack makeShowStack(int cues, int first, int grouped)
{
    QList<QStringList> values;
    for (int i = 0; i < cues; ++i) {
        const int row = i - first;
        const QString description = row >= 0 && row < grouped
            ? QStringLiteral("DEMO step [open the %1 page]").arg(rowWord(row))
            : QStringLiteral("Cue %1 of the show").arg(i + 1);
        values.append({QString::number(i + 1), description});
    }
    CueStack stack = makeStack({QStringLiteral("#"), QStringLiteral("Description")}, values);
    for (Cue &cue : stack.cues)
        cue.id = QUuid::createUuid();
    return stack;
}

} // namespace

class BenchScriptCardView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void addScript();
    void cueEdit_data();
    void cueEdit();

private:
    std::unique_ptr<ScriptCardView> showCard(const ScriptCardView::Inputs &inputs);

    ShowViewPictureCache m_pictures;
    ScriptCardView::Inputs m_inputs;
    int m_firstCue = 0;
};

void BenchScriptCardView::initTestCase()
{
    const int rows = benchmarkSize(2000, 100);
    const int cues = benchmarkSize(5000, 250);
    m_firstCue = cues / 5;
    m_inputs.script = makeScript(rows);
    m_inputs.stack = makeShowStack(cues, m_firstCue, rows);
    for (int i = 0; i < rows; ++i)
        m_inputs.cueIndices.append(m_firstCue + i);
    m_inputs.liveCue = m_firstCue + rows / 2;
    m_inputs.followToken = QUuid::createUuid();
}

std::unique_ptr<ScriptCardView> BenchScriptCardView::showCard(const ScriptCardView::Inputs &inputs)
{
    auto card = std::make_unique<ScriptCardView>(m_pictures);
    card->resize(cardSize);
    card->setInputs(inputs);
    card->show();
    if (!QTest::qWaitForWindowExposed(card.get()))
        return nullptr;
    QApplication::processEvents();
    return card;
}

void BenchScriptCardView::addScript()
{
    QBENCHMARK
    {
        std::unique_ptr<ScriptCardView> card = showCard(m_inputs);
        QVERIFY(card);
        card->repaint();
    }
}

void BenchScriptCardView::cueEdit_data()
{
    QTest::addColumn<bool>("inScript");
    QTest::newRow("the live cue") << true;
    QTest::newRow("a cue outside the script") << false;
}

void BenchScriptCardView::cueEdit()
{
    QFETCH(bool, inScript);
    std::unique_ptr<ScriptCardView> card = showCard(m_inputs);
    QVERIFY(card);
    // A description retyped, new words each time as when typed; its words in brackets stay.
    const int edited = inScript ? *m_inputs.liveCue : 0;
    int typed = 0;
    QBENCHMARK
    {
        ScriptCardView::Inputs retyped = m_inputs;
        retyped.stack.cues[edited].values[1].prepend(QStringLiteral("Take %1: ").arg(++typed));
        card->setInputs(retyped);
        // The layout and the deletions the change posted, then the repaint.
        QApplication::processEvents();
        card->repaint();
    }
    QCOMPARE(card->groupCues().size(), m_inputs.cueIndices.size());
}

QTEST_MAIN(BenchScriptCardView)
#include "bench_ScriptCardView.moc"
