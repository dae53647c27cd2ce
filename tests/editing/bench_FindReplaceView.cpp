/*
 * Times the Find and Replace sheet and the steps behind its Apply button on generated stacks, and
 * checks the outcome after the timed part. The sheet benchmarks go through open(), which builds an
 * Editor and a FindReplaceView, then click buttons found by object name and wait for the redraw in
 * settle(). The step benchmarks work without a sheet, on stacks from show() and edits from
 * proposals(). The environment and the defaults last for the whole run, while the editor and the
 * sheet last for one data row.
 */
#include "BenchmarkSize.h"
#include "Editor.h"
#include "IsolatedEnvironment.h"
#include "StackFixtures.h"
#include "editing/FindReplace.h"
#include "editing/FindReplaceView.h"
#include "platform/UserDefaults.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Figures for Find and Replace on a show in which every cue matches: Find, Select None and
// Select All, each until the sheet is drawn again, and Apply as the main window takes it (the
// edits written into a copy of the stacks, the copy stored in the hub, one undo snapshot),
// whole and step by step. Run with -median N for steadier numbers.
class BenchFindReplaceView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void find_data() { sizes(); }
    void find();
    void selectNone_data() { sizes(); }
    void selectNone();
    void selectAll_data() { sizes(); }
    void selectAll();
    void apply_data() { sizes(); }
    void apply();
    void applyEdits_data() { sizes(); }
    void applyEdits();
    void storeInHub_data() { sizes(); }
    void storeInHub();
    void recordUndo_data() { sizes(); }
    void recordUndo();

private:
    static void sizes();
    static QList<CueStack> show(int cues);
    // What the sheet proposes for "loop" to "circuit" across the stacks.
    static QList<CueEdit> proposals(const QList<CueStack> &stacks);
    // A shown sheet over an editor of the stacks that applies as the main window does; false
    // when it never appeared.
    bool open(const QList<CueStack> &stacks);
    void search();
    void settle();
    QPushButton *button(const char *name) const;

    std::unique_ptr<IsolatedEnvironment> m_env;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<Editor> m_editor;
    // Declared after m_editor so that it is destroyed first: its apply callback reaches m_editor
    // through this.
    std::unique_ptr<FindReplaceView> m_view;
};

void BenchFindReplaceView::sizes()
{
    QTest::addColumn<int>("cues");
    for (int cues : {benchmarkSize(5000, 200), benchmarkSize(20000, 500)})
        QTest::newRow(qPrintable(QString::number(cues) + " matching cues")) << cues;
}

QList<CueStack> BenchFindReplaceView::show(int cues)
{
    QList<QStringList> rows;
    rows.reserve(cues);
    // Row i is numbered i + 1 but carries i in its text, so the last of 200 cues reads "LX 199
    // loop, fade on the loop". The word stands twice in one value, which still gives one edit per
    // cue.
    for (int i = 0; i < cues; ++i)
        rows.append(
            {QString::number(i + 1), QStringLiteral("LX %1 loop, fade on the loop").arg(i)});
    return {makeStack({QStringLiteral("#"), QStringLiteral("Description")}, rows, {}, {},
                      QStringLiteral("Main"))};
}

QList<CueEdit> BenchFindReplaceView::proposals(const QList<CueStack> &stacks)
{
    return findReplaceMatches(
        QStringLiteral("loop"), QStringLiteral("circuit"), false, true, stacks,
        FindReplaceView::searchStackIDs(FindReplaceView::Scope::all, stacks, 0));
}

void BenchFindReplaceView::initTestCase()
{
    m_env = std::make_unique<IsolatedEnvironment>();
    m_defaults = std::make_unique<UserDefaults>(m_env->path(QStringLiteral("defaults.json")));
}

void BenchFindReplaceView::cleanup()
{
    m_view.reset();
    m_editor.reset();
}

bool BenchFindReplaceView::open(const QList<CueStack> &stacks)
{
    m_editor = std::make_unique<Editor>(stacks);
    m_view = std::make_unique<FindReplaceView>(
        stacks, 0,
        [this](const QList<CueEdit> &edits) {
            // The edits go into a copy, and the hub and the history are touched only when
            // something was written. The push comes after the store because a snapshot holds the
            // hub's state at that moment.
            QList<CueStack> after = m_editor->hub.cueStacks();
            const qint64 written = applyFindReplaceEdits(edits, after);
            if (written > 0) {
                m_editor->hub.setCueStacks(after);
                m_editor->editor.pushHistory();
            }
            return written;
        },
        [] {}, *m_defaults);
    m_view->show();
    if (!QTest::qWaitForWindowExposed(m_view.get()))
        return false;
    m_view->findChild<QLineEdit *>(QStringLiteral("findField"))->setText(QStringLiteral("loop"));
    m_view->findChild<QLineEdit *>(QStringLiteral("replaceField"))
        ->setText(QStringLiteral("circuit"));
    // Works off what filling the fields set in motion, so that it is not counted in the timing.
    settle();
    return true;
}

void BenchFindReplaceView::search()
{
    QTest::mouseClick(button("findButton"), Qt::LeftButton);
    settle();
}

void BenchFindReplaceView::settle()
{
    // Pending layout requests go first so that the geometry is settled before painting; repaint()
    // then draws at once, where update() would only schedule it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    m_view->repaint();
}

QPushButton *BenchFindReplaceView::button(const char *name) const
{
    return m_view->findChild<QPushButton *>(QLatin1String(name));
}

void BenchFindReplaceView::find()
{
    QFETCH(int, cues);
    QVERIFY(open(show(cues)));
    QBENCHMARK
    {
        search();
    }
    QCOMPARE(m_view->edits().size(), cues);
}

void BenchFindReplaceView::selectNone()
{
    QFETCH(int, cues);
    QVERIFY(open(show(cues)));
    search();
    // Once only, as the button toggles: a second click would select everything again.
    QBENCHMARK_ONCE
    {
        QTest::mouseClick(button("selectButton"), Qt::LeftButton);
        settle();
    }
    QVERIFY(m_view->included().isEmpty());
}

void BenchFindReplaceView::selectAll()
{
    QFETCH(int, cues);
    QVERIFY(open(show(cues)));
    search();
    // This untimed click clears the selection, so that the timed one selects all.
    QTest::mouseClick(button("selectButton"), Qt::LeftButton);
    settle();
    QBENCHMARK_ONCE
    {
        QTest::mouseClick(button("selectButton"), Qt::LeftButton);
        settle();
    }
    QCOMPARE(m_view->included().size(), cues);
}

void BenchFindReplaceView::apply()
{
    QFETCH(int, cues);
    QVERIFY(open(show(cues)));
    search();
    QBENCHMARK_ONCE
    {
        QTest::mouseClick(button("applyButton"), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    QCOMPARE(m_editor->hub.cueStacks().first().cues.last().values.at(1),
             QStringLiteral("LX %1 circuit, fade on the circuit").arg(cues - 1));
}

void BenchFindReplaceView::applyEdits()
{
    QFETCH(int, cues);
    const QList<CueStack> before = show(cues);
    const QList<CueEdit> edits = proposals(before);
    qint64 written = 0;
    // Each pass needs unedited stacks, so the copy is made inside the timed body. QList shares its
    // data until the first write, so the real copying happens within applyFindReplaceEdits.
    QBENCHMARK
    {
        QList<CueStack> after = before;
        written = applyFindReplaceEdits(edits, after);
    }
    QCOMPARE(written, qint64(cues));
}

void BenchFindReplaceView::storeInHub()
{
    QFETCH(int, cues);
    const QList<CueStack> before = show(cues);
    QList<CueStack> after = before;
    applyFindReplaceEdits(proposals(before), after);
    Editor editor(before);
    // Once only, since a second pass would store what the hub already holds.
    QBENCHMARK_ONCE
    {
        editor.hub.setCueStacks(after);
    }
    QCOMPARE(editor.hub.cueStacks(), after);
}

void BenchFindReplaceView::recordUndo()
{
    QFETCH(int, cues);
    const QList<CueStack> before = show(cues);
    QList<CueStack> after = before;
    applyFindReplaceEdits(proposals(before), after);
    Editor editor(before);
    // The index is read after this push, so the check holds whether or not the push adds an entry;
    // the stacks stored next give the timed push a change to record.
    editor.editor.pushHistory();
    editor.hub.setCueStacks(after);
    const int steps = editor.editor.history().index();
    QBENCHMARK_ONCE
    {
        editor.editor.pushHistory();
    }
    QCOMPARE(editor.editor.history().index(), steps + 1);
}

QTEST_MAIN(BenchFindReplaceView)
#include "bench_FindReplaceView.moc"
