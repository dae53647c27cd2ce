/*
 * Drives a real, shown ScriptCardView with a small made-up script and cue stack, and checks what
 * it paints, where it scrolls and what it reports back. Each test takes an Inputs value from
 * inputs(), changes a field or two and hands it to the card, through makeCard() at first and
 * setInputs() later. The card's two callbacks append to lists in the test object, so an edit is
 * judged by what arrives there. cleanup() drops the card and empties the lists, so a widget test
 * has to call makeCard() before it touches m_card.
 */
#include "StackFixtures.h"
#include "showview/ui/ScriptCardRow.h"
#include "showview/ui/ScriptCardView.h"
#include "showview/ui/ScriptRowEditor.h"
#include "showview/ui/ShowViewPalette.h"
#include "showview/ui/ShowViewPictureCache.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

ScriptRow row(qint64 id, const QStringList &talk, const QString &screen = QString())
{
    ScriptRow made;
    made.id = id;
    made.talk = talk;
    made.screen = screen;
    return made;
}

// Ten rows, ids 1 to 10; row 2 opens with a stage direction.
DemoScript settingsScript()
{
    DemoScript script;
    script.title = QStringLiteral("Settings Demo");
    script.demo = QStringLiteral("Settings");
    script.rows = {
        row(1, {QStringLiteral("Welcome everyone to the keynote this morning")},
            QStringLiteral("Title slide")),
        row(2,
            {QStringLiteral("[Presenter walks to the laptop]"),
             QStringLiteral("Let us open the settings page now")}),
        row(3, {QStringLiteral("now click the blue button to start")}),
        row(4, {QStringLiteral("Finally we close the window and wrap up")}),
    };
    const QStringList filler {QStringLiteral("five"),  QStringLiteral("six"),
                              QStringLiteral("seven"), QStringLiteral("eight"),
                              QStringLiteral("nine"),  QStringLiteral("ten")};
    // The filler rows share no bracketed phrase with a cue; they are there so that the script has
    // more content than the 600 pixel card can show.
    for (int i = 0; i < filler.size(); ++i)
        script.rows.append(
            row(5 + i, {QStringLiteral("Row %1 has words of its own").arg(filler.at(i))}));
    return script;
}

// The settings script and rows of filler after it, up to `rows` rows.
DemoScript longScript(int rows)
{
    DemoScript script = settingsScript();
    // Ids go on from the ten rows already there, so longScript(300) adds 11 to 300 and ids stay
    // consecutive. For ten rows or fewer the loop does not run and the ten rows come back as they
    // are.
    for (int id = int(script.rows.size()) + 1; id <= rows; ++id)
        script.rows.append(row(id,
                               {QStringLiteral("Row %1 goes on with the words of the talk").arg(id),
                                QStringLiteral("and a second line that tells the room more")}));
    return script;
}

// Cue 0 struck through; cues 1 to 4 are the demo's, cue 3 without a description.
CueStack settingsStack()
{
    // The words in square brackets tie a cue to its row: "[the blue button]" occurs in row 3, so
    // cue 2 lands there. The last argument strikes through cue 0, which lets a test see that it is
    // passed over when the next cue is chosen.
    CueStack stack = makeStack(
        {QStringLiteral("#"), QStringLiteral("Description")},
        {{QStringLiteral("1"), QStringLiteral("Walk-in")},
         {QStringLiteral("2"), QStringLiteral("DEMO Settings [open the settings page]")},
         {QStringLiteral("3"), QStringLiteral("DEMO Start [the blue button] then wait")},
         {QStringLiteral("4"), QString()},
         {QStringLiteral("5"), QStringLiteral("DEMO Close [we close the window]")}},
        {0});
    // Cue changes name their cue by id and not by index, so each cue needs an id of its own for
    // the tests to tell which one was written.
    for (Cue &cue : stack.cues)
        cue.id = QUuid::createUuid();
    return stack;
}

// The inputs for the settings script with the given live cue, or with none for std::nullopt.
// Callers get a copy of the stack, so editing it leaves the static one alone.
ScriptCardView::Inputs inputs(std::optional<int> liveCue, bool isLive = true)
{
    ScriptCardView::Inputs made;
    made.script = settingsScript();
    // One stack for the whole run, so that a new live cue is the only change.
    static const CueStack stack = settingsStack();
    made.stack = stack;
    made.liveCue = liveCue;
    made.cueIndices = {1, 2, 3, 4, 99};
    made.isLive = isLive;
    // A new token on each call counts as a request to follow the focus row again. A test that must
    // keep the token steady copies one Inputs value instead of calling inputs() twice.
    made.followToken = QUuid::createUuid();
    return made;
}

// The colour of the first painted word that equals `text` exactly. When there is none the result
// is an invalid colour, which equals no palette colour, so a missing word fails the comparison.
QColor wordColor(const ScriptCardRow *row, const QString &text)
{
    for (const ScriptCardRow::PaintedWord &word : row->words()) {
        if (word.text == text)
            return word.color;
    }
    return {};
}

} // namespace

// Holds one card at a time together with what its callbacks reported. m_card is built with
// m_pictures and declared after it, so it is destroyed before the cache.
class TestScriptCardView : public QObject
{
    Q_OBJECT

    ShowViewPictureCache m_pictures {8 * 1024 * 1024, 1024 * 1024};
    std::unique_ptr<ScriptCardView> m_card;
    // Saved rows in the order they were reported: the new lines and the row id. No lines at all,
    // std::nullopt, is the request to go back to the document's text, which differs from an empty
    // list.
    QList<std::pair<std::optional<QStringList>, qint64>> m_edits;
    // Cue cells the card asked to rewrite, each as cue id, column index and the full new text.
    QList<ScriptCardView::CueChange> m_cellWrites;

    // Builds the card, connects the callbacks and gives it its inputs before it is shown, so that
    // its first exposed state already has the script. The size decides how many rows fit and
    // whether there is anything to scroll.
    void makeCard(const ScriptCardView::Inputs &in, QSize size = QSize(900, 600))
    {
        m_card = std::make_unique<ScriptCardView>(m_pictures);
        m_card->setOnEdit([this](const std::optional<QStringList> &lines, qint64 rowID) {
            m_edits.append({lines, rowID});
        });
        m_card->setOnSetCueValue([this](const QUuid &cue, int column, const QString &text) {
            m_cellWrites.append({cue, column, text});
        });
        m_card->setInputs(in);
        m_card->resize(size);
        m_card->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_card.get()));
        // Runs the events still posted after the window is exposed, so that the counts and
        // positions a test reads next are settled ones.
        QApplication::processEvents();
    }

    // The rows made that show in the list's viewport.
    int rowsOnScreen() const
    {
        const QWidget *viewport = m_card->scrollArea()->viewport();
        int count = 0;
        // A row counts as soon as a part of it reaches into the viewport, so rows cut off at the
        // top or bottom edge are included.
        for (const ScriptCardRow *row : m_card->rowViews()) {
            if (QRect(row->mapTo(viewport, QPoint(0, 0)), row->size()).intersects(viewport->rect()))
                ++count;
        }
        return count;
    }

private Q_SLOTS:
    // Qt Test calls this after each test function and after each data row. The card goes first,
    // since its callbacks write to the two lists.
    void cleanup()
    {
        m_card.reset();
        m_edits.clear();
        m_cellWrites.clear();
    }

    void headerAndFocus()
    {
        makeCard(inputs(2));
        QCOMPARE(m_card->headerLabel()->text(), QStringLiteral("SCRIPT"));
        QCOMPARE(m_card->headerLabel()->palette().color(QPalette::WindowText),
                 ShowViewPalette::green());
        QCOMPARE(m_card->titleLabel()->text(), QStringLiteral("Settings Demo"));
        QVERIFY(m_card->cloudMark()->isHidden());
        // The alignment maps a cue index to a row id. With cue 2 live its row, 3, becomes the
        // focus row; the rows above it are dimmed and row 4 below is not.
        QCOMPARE(m_card->rowAlignment().value(1), 2);
        QCOMPARE(m_card->rowAlignment().value(2), 3);
        QCOMPARE(m_card->rowAlignment().value(4), 4);
        QCOMPARE(m_card->focusRow(), 3);
        QVERIFY(m_card->rowView(3)->isFocus());
        QVERIFY(m_card->rowView(1)->isDimmed());
        QVERIFY(m_card->rowView(2)->isDimmed());
        QVERIFY(!m_card->rowView(4)->isDimmed());
        // The out-of-range cue index 99 is ignored.
        QCOMPARE(m_card->groupCues().size(), 4);

        // A card that is not live, with cue 0 as the live cue although it is outside cueIndices.
        // The header turns to standby and the focus goes to the first row. The Drive id is set
        // here to bring out the cloud mark, which was hidden without one.
        ScriptCardView::Inputs standby = inputs(0, false);
        standby.script.driveFileID = QStringLiteral("doc-1");
        m_card->setInputs(standby);
        QCOMPARE(m_card->headerLabel()->text(), QStringLiteral("SCRIPT · STANDBY"));
        QCOMPARE(m_card->headerLabel()->palette().color(QPalette::WindowText),
                 ShowViewPalette::yellow());
        QVERIFY(!m_card->cloudMark()->isHidden());
        QCOMPARE(m_card->focusRow(), 1);
        QVERIFY(!m_card->rowView(1)->isDimmed());

        // A live card whose live cue has no row has no focus row.
        m_card->setInputs(inputs(std::nullopt));
        QCOMPARE(m_card->focusRow(), std::nullopt);
        QVERIFY(!m_card->rowView(1)->isDimmed());
    }

    // Follows the colours and chips of the same rows as the live cue changes. A cue's words and
    // its chip have to agree on whether it is passed, live or still ahead.
    void whenWordsAndChips()
    {
        makeCard(inputs(2));
        // Cue 1 is passed, cue 2 is live (still red), cue 4 still to come.
        QCOMPARE(wordColor(m_card->rowView(2), QStringLiteral("settings")),
                 ShowViewPalette::tertiaryText());
        QCOMPARE(wordColor(m_card->rowView(3), QStringLiteral("blue")), ShowViewPalette::red());
        QCOMPARE(wordColor(m_card->rowView(3), QStringLiteral("click")), ShowViewPalette::text());
        QCOMPARE(wordColor(m_card->rowView(4), QStringLiteral("window")), ShowViewPalette::red());
        // The stage direction counts no words: "open" is word 2 of row 2.
        QCOMPARE(m_card->goPointCues().value(ScriptGoPoint {2, 2}, -1), 1);
        // One offset for each line of talk, the number of spoken words before it. The first line
        // is a stage direction and adds none, so the second line starts at 0 as well, and "Let us
        // open" puts "open" at index 2.
        QCOMPARE(ScriptCardView::talkWordOffsets(settingsScript().rows.at(1).talk),
                 (QList<qsizetype> {0, 0}));

        // Each word has its own place: left to right on a line, wrapping below.
        const QList<ScriptCardRow::PaintedWord> words = m_card->rowView(3)->words();
        // "now click the blue button to start" is seven words. The loop checks neighbours: a word
        // either starts on a lower line or leaves a gap of at least 4 pixels after the one before
        // it.
        QCOMPARE(words.size(), 7);
        for (qsizetype i = 1; i < words.size(); ++i) {
            const QRectF &before = words.at(i - 1).rect;
            const QRectF &word = words.at(i).rect;
            QVERIFY(word.top() > before.top() || word.left() >= before.right() + 4);
        }

        QList<ScriptCardRow::PaintedChip> chips = m_card->rowView(3)->chips();
        QVERIFY(!chips.isEmpty());
        QCOMPARE(chips.at(0).label, QStringLiteral("LIVE"));
        QCOMPARE(chips.at(0).number, QStringLiteral("Q3"));
        QCOMPARE(chips.at(0).description, QStringLiteral("DEMO Start [the blue button] then wait"));
        QCOMPARE(chips.at(0).color, ShowViewPalette::green());
        // Cue 2 is live, so cue 3 is next even though its description is empty; cue 1 lies behind
        // and cue 4 after the next one.
        QCOMPARE(m_card->chipState(3), ScriptCardView::ChipState::next);
        QCOMPARE(m_card->chipState(1), ScriptCardView::ChipState::passed);
        QCOMPARE(m_card->chipState(4), ScriptCardView::ChipState::upcoming);
        const QList<ScriptCardRow::PaintedChip> closing = m_card->rowView(4)->chips();
        QCOMPARE(closing.size(), 1);
        QCOMPARE(closing.at(0).label, QStringLiteral("CUE"));
        QCOMPARE(closing.at(0).color, ShowViewPalette::red());

        // Without a live cue the first cue not struck through is next; the rest are to come.
        m_card->setInputs(inputs(std::nullopt));
        QCOMPARE(m_card->chipState(1), ScriptCardView::ChipState::next);
        QCOMPARE(m_card->rowView(2)->chips().at(0).label, QStringLiteral("NEXT"));
        QCOMPARE(m_card->chipState(2), ScriptCardView::ChipState::upcoming);
        QCOMPARE(wordColor(m_card->rowView(2), QStringLiteral("settings")), ShowViewPalette::red());

        // An empty description reads "Cue " and the position; no number column, no "Q".
        ScriptCardView::Inputs plain = inputs(2);
        // "Page" is no name for a number column, so the chips lose their "Q" numbers. Cue index 3
        // has no description either and falls back to its position counted from 1, "Cue 4".
        plain.stack.columns[0].name = QStringLiteral("Page");
        m_card->setInputs(plain);
        QCOMPARE(m_card->numberColumn(), std::nullopt);
        // The loop looks through all rows made, since cue 3 has no words to match and the test
        // does not fix which row shows it. The flag makes the test fail if no chip for it turns
        // up.
        bool sawCue4 = false;
        for (ScriptCardRow *rowView : m_card->rowViews()) {
            for (const ScriptCardRow::PaintedChip &chip : rowView->chips()) {
                QVERIFY(chip.number.isEmpty());
                if (chip.cueIndex == 3) {
                    QCOMPARE(chip.description, QStringLiteral("Cue 4"));
                    sawCue4 = true;
                }
            }
        }
        QVERIFY(sawCue4);
    }

    void numberColumn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        // Case and surrounding blanks do not matter, as " Cue " and "CUE #" show, but the whole
        // name has to match: "Cues" is refused although it begins with "Cue".
        for (const char *name :
             {"#", " Cue ", "CUE #", "cue#", "Q", "q#", "No", "no.", "Number", "cue number"})
            QTest::newRow(name) << QString::fromUtf8(name) << true;
        QTest::newRow("cues") << QStringLiteral("Cues") << false;
        QTest::newRow("description") << QStringLiteral("Description") << false;
    }

    void numberColumn()
    {
        QFETCH(QString, name);
        QFETCH(bool, matches);
        // The name under test goes in column 1 behind a column that never matches, so a hit has to
        // give index 1 and not just the first column.
        QList<Column> columns(2);
        columns[0].name = QStringLiteral("Description");
        columns[1].name = name;
        QCOMPARE(ScriptCardView::numberColumnIndex(columns),
                 matches ? std::optional<int>(1) : std::nullopt);
    }

    void cueStepRecoloursWithoutRebuilding()
    {
        makeCard(inputs(1));
        ScriptCardRow *rowView = m_card->rowView(3);
        ScriptCardRow *rowView4 = m_card->rowView(4);
        // The count is taken after the first build; the two cue steps that follow may only
        // recolour. By the second step cue 2 is passed, so its words in row 3 turn from red to the
        // tertiary colour.
        const int builds = m_card->rowBuildCount();
        m_card->setInputs(inputs(2));
        m_card->setInputs(inputs(4));
        QCOMPARE(m_card->rowBuildCount(), builds);
        QCOMPARE(m_card->rowView(3), rowView);
        QCOMPARE(wordColor(rowView, QStringLiteral("blue")), ShowViewPalette::tertiaryText());

        // A retyped row is made again alone; the others keep their views.
        ScriptCardView::Inputs edited = inputs(4);
        edited.script.rows[2].talk = {QStringLiteral("Other words")};
        m_card->setInputs(edited);
        QCOMPARE(m_card->rowBuildCount(), builds + 1);
        QCOMPARE(m_card->rowView(4), rowView4);
        // The build count went up by one, yet the pointer is the same: the retyped row is filled
        // again inside its existing widget, so pointers to it stay valid.
        QCOMPARE(m_card->rowView(3), rowView);
        QCOMPARE(rowView->row().talk, QStringList {QStringLiteral("Other words")});
    }

    // A script of many rows on a card of the Show View's height: only the rows in view are
    // made, and scrolling makes the rows it brings into view.
    void rowsAreMadeAsTheyComeIntoView()
    {
        ScriptCardView::Inputs in = inputs(2);
        in.script = longScript(300);
        makeCard(in);
        const QList<ScriptCardRow *> made = m_card->rowViews();
        QVERIFY(!made.isEmpty());
        // One row more than shows is allowed, which is far below the 300 of the script. The
        // message gives the number made when the limit is broken.
        QVERIFY2(made.size() <= rowsOnScreen() + 1, qPrintable(QString::number(made.size())));
        QScrollBar *bar = m_card->scrollArea()->verticalScrollBar();
        // No events are processed after the jump, so the rows at the end have to exist by the time
        // setValue() returns. The last view has to be row 300 and start above the viewport's lower
        // edge.
        bar->setValue(bar->maximum());
        const QWidget *viewport = m_card->scrollArea()->viewport();
        const ScriptCardRow *last = m_card->rowViews().constLast();
        QCOMPARE(last->row().id, in.script.rows.constLast().id);
        QVERIFY(last->isVisible());
        QVERIFY(last->mapTo(viewport, QPoint(0, 0)).y() < viewport->height());
    }

    // A cue edit lays out and makes again only the rows on screen and the row of the edited
    // cue; a cue outside the script changes no row.
    void cueEditLaysOutOnlyWhatChanged_data()
    {
        // Cue 2 belongs to row 3, so one row may change beside those on screen. Cue 0 is not among
        // the cueIndices, so it adds no row to the allowance.
        QTest::addColumn<int>("cue");
        QTest::addColumn<int>("changedRows");
        QTest::newRow("a cue of the script") << 2 << 1;
        QTest::newRow("a cue outside it") << 0 << 0;
    }

    void cueEditLaysOutOnlyWhatChanged()
    {
        QFETCH(int, cue);
        QFETCH(int, changedRows);
        ScriptCardView::Inputs in = inputs(2);
        in.script = longScript(300);
        makeCard(in);
        const int before = m_card->rowLayoutCount();
        // A copy keeps the follow token and the script, which leaves the edited description as the
        // only difference the card can react to.
        ScriptCardView::Inputs edited = in;
        edited.stack.cues[cue].values[1].append(QStringLiteral(" now"));
        m_card->setInputs(edited);
        QApplication::processEvents();
        const int work = m_card->rowLayoutCount() - before;
        // An upper limit and not an exact count, since the number of rows that fit depends on the
        // fonts. Laying out the whole script would give about 300 and fail.
        QVERIFY2(
            work <= rowsOnScreen() + changedRows,
            qPrintable(
                QStringLiteral("%1 rows laid out, %2 on screen").arg(work).arg(rowsOnScreen())));
    }

    // Full screen: every row is as tall as its content at the card's width, the focus row too.
    void rowsTakeTheirNaturalHeight()
    {
        ScriptCardView::Inputs in = inputs(2);
        in.script = longScript(300);
        makeCard(in, QSize(1920, 1080));
        const QList<ScriptCardRow *> rows = m_card->rowViews();
        QVERIFY(!rows.isEmpty());
        for (const ScriptCardRow *row : rows) {
            QCOMPARE(row->width(), m_card->scrollArea()->viewport()->width());
            // heightForWidth() is asked for the width the row really has, so a row stretched or
            // squeezed to fit the card would differ.
            QCOMPARE(row->height(), row->heightForWidth(row->width()));
        }
    }

    void followAndNudge()
    {
        // Without a live cue there is no focus row, so the nudges are counted from the top of the
        // script. The maximum above 0 makes sure that there is room to scroll.
        makeCard(inputs(std::nullopt));
        QScrollBar *bar = m_card->scrollArea()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        ScriptCardView::Inputs in = inputs(std::nullopt);
        // Three rows up from the top stops at index 0, and 50 down below stops at 9, the last of
        // ten rows. scriptTop() is a row index and rowView() takes an id, so index 9 is the row
        // with id 10.
        in.nudge = ScrollNudge {QUuid::createUuid(), -3};
        m_card->setInputs(in);
        QCOMPARE(m_card->scriptTop(), 0);
        in.nudge = ScrollNudge {QUuid::createUuid(), 50};
        m_card->setInputs(in);
        QCOMPARE(m_card->scriptTop(), 9);
        QCOMPARE(m_card->scrollTarget(), std::min(m_card->rowView(10)->y(), bar->maximum()));
        // The same request again is no new nudge.
        m_card->setInputs(in);
        QCOMPARE(m_card->scriptTop(), 9);

        // The focus row moves: the nudge is forgotten and the row comes to the reading
        // position.
        in.liveCue = 4;
        m_card->setInputs(in);
        QCOMPARE(m_card->scriptTop(), std::nullopt);
        const ScriptCardRow *focus = m_card->rowView(4);
        const int viewport = m_card->scrollArea()->viewport()->height();
        // Puts the point a tenth down the row at a tenth down the viewport. A row at y 500 with
        // height 100 in a viewport of 600 gives 500 + 10 - 60 = 450. The result is then held
        // within the scroll bar's range.
        const int expected = qRound(focus->y() + 0.1 * focus->height() - 0.1 * viewport);
        QCOMPARE(m_card->scrollTarget(), std::clamp(expected, 0, bar->maximum()));
        // The bar may take time to reach its target, so this keeps the event loop running until
        // the two agree or the time runs out.
        QTRY_COMPARE(bar->value(), m_card->scrollTarget());

        // A new follow token scrolls back to the focus row after a nudge.
        in.nudge = ScrollNudge {QUuid::createUuid(), 3};
        m_card->setInputs(in);
        QCOMPARE(m_card->scriptTop(), 6);
        // The old nudge is still in the inputs, but its id has been seen before. It is not applied
        // a second time, and the new token wins.
        in.followToken = QUuid::createUuid();
        m_card->setInputs(in);
        QCOMPARE(m_card->scriptTop(), std::nullopt);
        QCOMPARE(m_card->scrollTarget(), std::clamp(expected, 0, bar->maximum()));
    }

    void cueWordChanges_data()
    {
        // An empty `cell` means that no cue may change. Only the words inside the brackets count:
        // a new word outside them, or a comma put after the phrase, leaves the description alone.
        QTest::addColumn<QString>("retyped");
        QTest::addColumn<QString>("cell");
        QTest::newRow("the go words retyped")
            << QStringLiteral("now press the red button to start")
            << QStringLiteral("DEMO Start [the red button] then wait");
        QTest::newRow("only the first word")
            << QStringLiteral("so click the blue button to start") << QString();
        QTest::newRow("a comma after the phrase")
            << QStringLiteral("now click the blue button, to start") << QString();
        QTest::newRow("unchanged")
            << QStringLiteral("now click the blue button to start") << QString();
    }

    void cueWordChanges()
    {
        QFETCH(QString, retyped);
        QFETCH(QString, cell);
        makeCard(inputs(2));
        const ScriptRow edited = settingsScript().rows.at(2);
        // Compares row 3 as it was with its retyped line and returns the cells to write. "the blue
        // button" becomes "the red button" inside the brackets, while "DEMO Start" and "then wait"
        // around it are kept.
        const QList<ScriptCardView::CueChange> changes = m_card->cueWordChanges(edited, {retyped});
        if (cell.isEmpty()) {
            QVERIFY(changes.isEmpty());
        } else {
            QCOMPARE(changes.size(), 1);
            QCOMPARE(changes.at(0).cue, m_card->inputs().stack.cues.at(2).id);
            QCOMPARE(changes.at(0).column, 1);
            QCOMPARE(changes.at(0).text, cell);
        }
    }

    void draftLines()
    {
        // Each line is trimmed, which also removes the carriage return, and lines left empty are
        // dropped. A draft of blanks alone gives an empty list.
        QCOMPARE(ScriptCardView::draftLines(QStringLiteral("  one \n\n\t two\t\r\n   \n")),
                 (QStringList {QStringLiteral("one"), QStringLiteral("two")}));
        QCOMPARE(ScriptCardView::draftLines(QStringLiteral(" \n\n")), QStringList());
    }

    void editorSavesWithTheKeyAndRewritesTheCue()
    {
        makeCard(inputs(2));
        ScriptCardRow *rowView = m_card->rowView(3);
        // A point a little inside the talk column, since this is the part of the row where a
        // double click opens the editor.
        const QPoint talk = rowView->talkColumnRect().topLeft().toPoint() + QPoint(10, 20);
        QTest::mouseDClick(rowView, Qt::LeftButton, Qt::NoModifier, talk);
        QCOMPARE(m_card->editingRow(), 3);
        QVERIFY(rowView->editor());
        QPlainTextEdit *text = rowView->editor()->textEdit();
        QCOMPARE(text->toPlainText(), QStringLiteral("now click the blue button to start"));
        // The row has no original text to go back to, so its editor has no such button.
        QVERIFY(rowView->editor()->useDocumentTextButton() == nullptr);
        QVERIFY(
            rowView->editor()->hintLabel()->text().contains(QStringLiteral("Ctrl+Return saves.")));
        // Typing replaces the selection, so the draft is the new sentence alone. One save then has
        // to give both a row edit and the rewritten description of cue 2.
        text->selectAll();
        QTest::keyClicks(text, QStringLiteral("now press the red button to start"));
        QTest::keyClick(text, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(m_card->editingRow(), std::nullopt);
        QCOMPARE(m_edits.size(), 1);
        QCOMPARE(m_edits.at(0).first,
                 std::optional<QStringList>(
                     QStringList {QStringLiteral("now press the red button to start")}));
        QCOMPARE(m_edits.at(0).second, 3);
        QCOMPARE(m_cellWrites.size(), 1);
        QCOMPARE(m_cellWrites.at(0).text, QStringLiteral("DEMO Start [the red button] then wait"));
        // Lets posted events run while the card still exists; cleanup() destroys it next.
        QApplication::processEvents();
    }

    void editorCancelsWithEscapeAndMovesBetweenRows()
    {
        makeCard(inputs(2));
        // The real context menu of the talk column opens the editor.
        ScriptCardRow *rowView = m_card->rowView(2);
        bool chosen = false;
        // The menu runs inside sendEvent() below, so the click has to be queued before it. If no
        // menu is open or a check fails, the lambda returns early, `chosen` stays false and the
        // test fails after the event.
        QTimer::singleShot(0, [&]() {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            const QList<QAction *> actions = menu->actions();
            QCOMPARE(actions.size(), 1);
            QCOMPARE(actions.at(0)->text(), QStringLiteral("Edit What They Say…"));
            chosen = true;
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                              menu->actionGeometry(actions.at(0)).center());
        });
        const QPoint talk = rowView->talkColumnRect().topLeft().toPoint() + QPoint(10, 20);
        QContextMenuEvent event(QContextMenuEvent::Mouse, talk, rowView->mapToGlobal(talk));
        QApplication::sendEvent(rowView, &event);
        QVERIFY(chosen);
        QCOMPARE(m_card->editingRow(), 2);
        QCOMPARE(
            m_card->draft(),
            QStringLiteral("[Presenter walks to the laptop]\nLet us open the settings page now"));

        // Opening another row drops the first draft.
        m_card->beginEditing(4);
        // Only one row is edited at a time, so the editor of row 2 has to be gone. Neither its
        // dropped draft nor the one left with Escape may reach the lists.
        QCOMPARE(m_card->editingRow(), 4);
        QVERIFY(!rowView->editor());
        QPlainTextEdit *text = m_card->rowView(4)->editor()->textEdit();
        QTest::keyClicks(text, QStringLiteral(" more"));
        QTest::keyClick(text, Qt::Key_Escape);
        QCOMPARE(m_card->editingRow(), std::nullopt);
        QVERIFY(m_edits.isEmpty());
        QVERIFY(m_cellWrites.isEmpty());
        QApplication::processEvents();
    }

    void rewordedRowOffersTheDocumentText()
    {
        ScriptCardView::Inputs in = inputs(2);
        // Index 3 is the row with id 4. An original that is set marks the row as reworded and
        // brings out the button; row 3 has none and shows no button.
        in.script.rows[3].original = QStringList {QStringLiteral("The document's own words")};
        makeCard(in);
        ScriptCardRow *rowView = m_card->rowView(4);
        QVERIFY(rowView->useDocumentTextButton());
        QVERIFY(!m_card->rowView(3)->useDocumentTextButton());
        QTest::mouseClick(rowView->useDocumentTextButton(), Qt::LeftButton);
        QCOMPARE(m_edits.size(), 1);
        QCOMPARE(m_edits.at(0).first, std::nullopt);
        QCOMPARE(m_edits.at(0).second, 4);

        // The same request made from inside the editor also ends the editing. Going back to the
        // document's text writes no cue cell in either case.
        m_card->beginEditing(4);
        QPushButton *useDocument = m_card->rowView(4)->editor()->useDocumentTextButton();
        QVERIFY(useDocument);
        QTest::mouseClick(useDocument, Qt::LeftButton);
        QCOMPARE(m_card->editingRow(), std::nullopt);
        QCOMPARE(m_edits.size(), 2);
        QVERIFY(m_cellWrites.isEmpty());
        QApplication::processEvents();
    }

    void scriptWithoutRows()
    {
        ScriptCardView::Inputs in = inputs(2);
        in.script.rows.clear();
        makeCard(in);
        QVERIFY(m_card->rowViews().isEmpty());
        // With no rows there is no index to clamp the nudge to, so the top stays unset and does
        // not become 0.
        in.nudge = ScrollNudge {QUuid::createUuid(), 2};
        m_card->setInputs(in);
        QCOMPARE(m_card->scriptTop(), std::nullopt);
    }
};

// Widgets need a QApplication, which this macro creates. The moc include below is needed because
// the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestScriptCardView)
#include "tst_ScriptCardView.moc"
