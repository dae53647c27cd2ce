/*
 * Drives a real PrintSettingsView through its widgets and checks the configuration, page layout,
 * labels and stored defaults that follow. A typical test builds stacks, hands them to a Sheet and,
 * once the view is on screen, clicks or types and reads the view's state back. Sheet plays the
 * surrounding application: a defaults file of its own, a runner that answers the dialogs, and a
 * record of what was printed or cancelled. Values the view should find stored must be set before
 * open(), which constructs it. The page setup is shared between tests, so it is reset before each
 * one.
 */
#include "FakePrintDialogRunner.h"
#include "StackFixtures.h"
#include "platform/UserDefaults.h"
#include "printing/ElidedCheckBox.h"
#include "printing/PrintColumnChooser.h"
#include "printing/PrintPreviewPane.h"
#include "printing/PrintSettingsPersistence.h"
#include "printing/PrintSettingsView.h"
#include "printing/SharedPrintInfo.h"

#include <QCheckBox>
#include <QLabel>
#include <QPageSize>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Cell texts join the column name and the row number, so the third column of the second cue reads
// "Video 1". Only four names exist, so columns must not exceed 4: names.at(c) asserts beyond that.
// With no cues the stack still has its columns, just no rows.
CueStack stackOf(const QString &name, int cues, int columns = 2)
{
    QStringList names {QStringLiteral("#"), QStringLiteral("Description"), QStringLiteral("Video"),
                       QStringLiteral("Audio")};
    QList<QStringList> rows;
    for (int i = 0; i < cues; ++i) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row.append(QStringLiteral("%1 %2").arg(names.at(c)).arg(i));
        rows.append(row);
    }
    // The header is cut to the same count as the cells of a row, so both have the same length.
    return makeStack(names.mid(0, columns), rows, {}, {}, name);
}

// The order of members matters. view comes last so that it is destroyed first, while the defaults,
// the runner and the records its callbacks write to still exist. dir comes before defaults because
// the file path is taken from it. The callbacks capture this, so a Sheet must stay where it is
// while its view lives.
struct Sheet
{
    QTemporaryDir dir;
    UserDefaults defaults {dir.filePath(QStringLiteral("defaults.json"))};
    FakePrintDialogRunner runner;
    // Gets one entry for each call of the print callback, so its size tells a single hand-over
    // from a repeated one.
    QList<PrintConfiguration> printed;
    int cancels = 0;
    std::unique_ptr<PrintSettingsView> view;

    // Without an initial stack the view picks one itself. The wait for exposure is needed because
    // the tests read isVisible() and laid-out sizes, which a window that was never shown cannot
    // give.
    void open(const QList<CueStack> &stacks, std::optional<QUuid> initial,
              QList<HighlightColorSetting> rules = {})
    {
        view = std::make_unique<PrintSettingsView>(
            stacks, initial, QStringLiteral("Gala"), rules,
            [this](const PrintConfiguration &c) { printed.append(c); }, [this] { ++cancels; },
            defaults, runner, nullptr);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }
};

} // namespace

class TestPrintSettingsView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void opensOnTheSelectedStack();
    void stackListHeight();
    void choicesChangeThePreview();
    void columnChooserCounts();
    void printSavesAndHandsOnOnce();
    void escapeCancelsAndSavesNothing();
    void storedTextSizeOutsideTheStepper();
    void paperColours();
    void paperColoursStayOpenAfterTheColourPanel();
    void longStackNamesKeepTheirCounts();
    void pageSetup();
    void previewPageWidth_data();
    void previewPageWidth();
    void previewPaintsOnlyVisiblePages();
};

void TestPrintSettingsView::init()
{
    // SharedPrintInfo::shared() outlives a test, so a paper or orientation left there would change
    // the page counts and summaries of the next one. The margins are in points, the default unit
    // of QPageLayout: 36 is half an inch on a 612 by 792 sheet.
    SharedPrintInfo::shared().setPageLayout(QPageLayout(
        QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36)));
}

void TestPrintSettingsView::opensOnTheSelectedStack()
{
    // The three stacks cover a single cue, a line break in the name with no cues at all, and an
    // ampersand with two cues.
    const QList<CueStack> stacks {stackOf(QStringLiteral("One"), 1),
                                  stackOf(QStringLiteral("Two\nLines"), 0),
                                  stackOf(QStringLiteral("Close & Out"), 2)};
    {
        Sheet s;
        s.open(stacks, stacks.at(1).id);
        QCOMPARE(s.view->configuration().stackIDs, QSet<QUuid> {stacks.at(1).id});
        QVERIFY(!s.view->stackBox(0)->isChecked() && s.view->stackBox(1)->isChecked());
        // The line break turns into a space, so the name stays on one row of the list.
        QCOMPARE(s.view->stackBox(1)->text(), QStringLiteral("Two Lines"));
        // An ampersand shows as typed, not as a mnemonic mark.
        QCOMPARE(s.view->stackBox(2)->text(), QStringLiteral("Close && Out"));
        QCOMPARE(s.view->cueCountLabel(0)->text(), QStringLiteral("1 cue"));
        QCOMPARE(s.view->cueCountLabel(2)->text(), QStringLiteral("2 cues"));
        // The chosen stack has no cues, yet it can be printed: the button depends on a stack being
        // chosen, not on its having rows.
        QVERIFY(s.view->printButton()->isEnabled());
        QVERIFY(
            s.view->summaryLabel()->text().startsWith(QStringLiteral("US Letter · Portrait · ")));
    }
    {
        Sheet s;
        // With no stack given, the first of the list is chosen.
        s.open(stacks, std::nullopt);
        QCOMPARE(s.view->configuration().stackIDs, QSet<QUuid> {stacks.at(0).id});
    }
    {
        Sheet s;
        // An empty list leaves nothing to fall back on, so the view opens with its placeholder and
        // Print disabled.
        s.open({}, std::nullopt);
        QVERIFY(s.view->configuration().stackIDs.isEmpty());
        QVERIFY(!s.view->printButton()->isEnabled());
        QCOMPARE(s.view->summaryLabel()->text(), QStringLiteral("No cue stacks chosen"));
        QVERIFY(!s.view->preview()->showsPages());
    }
}

void TestPrintSettingsView::stackListHeight()
{
    QList<CueStack> stacks;
    for (int i = 0; i < 8; ++i)
        stacks.append(stackOf(QStringLiteral("S%1").arg(i), 1));
    Sheet five;
    five.open(stacks.mid(0, 5), std::nullopt);
    // Five rows take 165, which is 33 a row. Eight at that rate would take 264, so the 250
    // expected below shows that the height stops growing with the number of rows.
    QCOMPARE(five.view->stackListHeight(), 165);
    Sheet eight;
    eight.open(stacks, std::nullopt);
    QCOMPARE(eight.view->stackListHeight(), 250);
}

void TestPrintSettingsView::choicesChangeThePreview()
{
    // The 120 cues have to fill enough pages for a change of orientation or text size to alter the
    // page count; the chosen stack is this one, not the short one.
    const QList<CueStack> stacks {stackOf(QStringLiteral("Long"), 120),
                                  stackOf(QStringLiteral("Short"), 3)};
    Sheet s;
    s.open(stacks, stacks.at(0).id);
    const int portraitPages = int(s.view->layout()->pages.size());
    QVERIFY(s.view->summaryLabel()->text().endsWith(QStringLiteral("%1 pages").arg(portraitPages)));

    QTest::mouseClick(s.view->orientationButton(PrintOrientation::landscape), Qt::LeftButton);
    QCOMPARE(s.view->configuration().orientation, PrintOrientation::landscape);
    // A landscape page is lower and holds fewer rows, so the same cues need more pages.
    QVERIFY(s.view->layout()->pages.size() > portraitPages);
    QVERIFY(s.view->summaryLabel()->text().startsWith(QStringLiteral("US Letter · Landscape · ")));

    // Counted again in landscape, so that the next comparison shows the effect of the text size
    // alone.
    const int before = int(s.view->layout()->pages.size());
    s.view->textSizeBox()->stepUp();
    // One step up from 11 points; printSavesAndHandsOnOnce steps down from the same start and gets
    // 10.
    QCOMPARE(s.view->configuration().options.fontSize, 12.0);
    QVERIFY(s.view->layout()->pages.size() > before);

    s.view->headingsBox()->click();
    QVERIFY(!s.view->layout()->options.showColumnHeaders);
    s.view->pageNumbersBox()->click();
    s.view->documentInfoBox()->click();
    QVERIFY(!s.view->layout()->options.showPageNumbers
            && !s.view->layout()->options.showDocumentInfo);

    // Both stacks, then none: the placeholder and its summary at once.
    s.view->allButton()->click();
    QCOMPARE(s.view->layout()->stacks.size(), 2);
    s.view->stackBox(0)->click();
    s.view->stackBox(1)->click();
    // layout() still holds a value when no stack is chosen, so its presence does not mean that
    // pages are shown. showsPages() answers that.
    QVERIFY(s.view->layout().has_value());
    QVERIFY(!s.view->preview()->showsPages());
    QCOMPARE(s.view->summaryLabel()->text(), QStringLiteral("No cue stacks chosen"));
    QVERIFY(!s.view->printButton()->isEnabled());
}

void TestPrintSettingsView::columnChooserCounts()
{
    const CueStack stack = stackOf(QStringLiteral("Four"), 2, 4);
    Sheet s;
    s.open({stack}, stack.id);
    QToolButton *button = s.view->columnsButton(0);
    // The timer counts as a column of its own: four columns of the stack plus the timer make five.
    QCOMPARE(button->text(), QStringLiteral("5 of 5 columns"));
    QCOMPARE(button->toolTip(), QStringLiteral("Choose which columns print for Four"));
    QTest::mouseClick(button, Qt::LeftButton);
    PrintColumnChooser *chooser = s.view->columnChooser();
    QVERIFY(chooser && chooser->isVisible());
    // Column 2 is "Video". Dropping it and the timer leaves 5 - 2 = 3, and the button's text
    // follows while the chooser is still open.
    chooser->columnBox(stack.columns.at(2).id)->click();
    chooser->timerBox()->click();
    QCOMPARE(button->text(), QStringLiteral("3 of 5 columns"));
    QCOMPARE(s.view->layout()->stacks.at(0).columns,
             (QStringList {QStringLiteral("#"), QStringLiteral("Description"),
                           QStringLiteral("Audio")}));
    // The timer is not among the names in columns; the layout carries it as a separate flag, so
    // both have to be checked.
    QVERIFY(!s.view->layout()->stacks.at(0).showsTimer);

    // Unticking and ticking the stack again keeps its choices.
    s.view->stackBox(0)->click();
    QVERIFY(!button->isVisible());
    s.view->stackBox(0)->click();
    QCOMPARE(button->text(), QStringLiteral("3 of 5 columns"));

    QTest::mouseClick(button, Qt::LeftButton);
    // Asked for again after the second click, since the chooser of the first opening need not be
    // the same object.
    chooser = s.view->columnChooser();
    QVERIFY(chooser);
    const QList<QPushButton *> buttons = chooser->findChildren<QPushButton *>();
    // The chooser has one push button, which brings back every column and the timer. The count
    // guards the use of first(): a second button would make it unclear which one is clicked.
    QCOMPARE(buttons.size(), 1);
    buttons.first()->click();
    QVERIFY(chooser->timerBox()->isChecked());
    QVERIFY(chooser->columnBox(stack.columns.at(2).id)->isChecked());
    QCOMPARE(button->text(), QStringLiteral("5 of 5 columns"));
}

void TestPrintSettingsView::printSavesAndHandsOnOnce()
{
    const CueStack stack = stackOf(QStringLiteral("One"), 3);
    Sheet s;
    s.open({stack}, stack.id);
    s.view->textSizeBox()->stepDown();
    // Taken after the view has opened, so the later check on printedAt shows that the time is
    // stamped when printing, not when the sheet is built.
    const QDateTime before = QDateTime::currentDateTime();
    QTest::keyClick(s.view.get(), Qt::Key_Return);
    QVERIFY(!s.view->isVisible());
    // Handed on only on the next turn, after the sheet has closed.
    QVERIFY(s.printed.isEmpty());
    QTRY_COMPARE(s.printed.size(), 1);
    // Leaves time for a second hand-over to arrive; without the wait a double call could go
    // unnoticed.
    QTest::qWait(20);
    QCOMPARE(s.printed.size(), 1);
    QCOMPARE(s.printed.first().stackIDs, QSet<QUuid> {stack.id});
    QCOMPARE(s.printed.first().options.fontSize, 10.0);
    QCOMPARE(s.printed.first().options.documentName, QStringLiteral("Gala"));
    QVERIFY(s.printed.first().options.printedAt >= before);
    QCOMPARE(s.defaults.doubleValue(PrintSettingsKeys::fontSize), std::optional(10.0));
    // Closing the sheet by printing must not also count as a cancel.
    QCOMPARE(s.cancels, 0);
}

void TestPrintSettingsView::escapeCancelsAndSavesNothing()
{
    const CueStack stack = stackOf(QStringLiteral("One"), 3);
    Sheet s;
    s.open({stack}, stack.id);
    // Changes a value first, so that there is something which a wrong save would leave in the
    // defaults.
    s.view->textSizeBox()->stepUp();
    QTest::keyClick(s.view.get(), Qt::Key_Escape);
    QVERIFY(!s.view->isVisible());
    // The cancel callback runs within the key press itself, unlike the print callback, which needs
    // a turn of the event loop. The wait below gives a late print the chance to show up.
    QCOMPARE(s.cancels, 1);
    QTest::qWait(20);
    QVERIFY(s.printed.isEmpty());
    QVERIFY(!s.defaults.contains(PrintSettingsKeys::fontSize));
}

void TestPrintSettingsView::storedTextSizeOutsideTheStepper()
{
    const CueStack stack = stackOf(QStringLiteral("One"), 3);
    Sheet s;
    s.defaults.setValue(PrintSettingsKeys::fontSize, 18.0);
    s.defaults.setValue(PrintSettingsKeys::landscapeOrientation, true);
    s.open({stack}, stack.id);
    // A spin box clamps its value to its range, so showing 18 means that the range was widened to
    // take in the stored size.
    QCOMPARE(s.view->textSizeBox()->value(), 18);
    QCOMPARE(s.view->textSizeBox()->text(), QStringLiteral("18 pt"));
    QCOMPARE(s.view->layout()->options.fontSize, 18.0);
    QVERIFY(s.view->orientationButton(PrintOrientation::landscape)->isChecked());
    s.view->textSizeBox()->setValue(16);
    // Once a size within the normal range is set, the maximum falls back to 16 and 18 can no
    // longer be reached.
    QCOMPARE(s.view->textSizeBox()->maximum(), 16);
}

void TestPrintSettingsView::paperColours()
{
    const CueStack stack
        = makeStack({QStringLiteral("Description")}, {{QStringLiteral("roll video")}});
    QList<HighlightColorSetting> rules
        = makeRules({QStringLiteral("video"), QStringLiteral("demo")});
    Sheet s;
    s.open({stack}, stack.id, rules);
    QVERIFY(s.view->editColorsButton()->isVisible());
    s.view->colorsBox()->click();
    // With colours switched off there is nothing to edit, so the button goes; the second click on
    // the box brings it back for the next step.
    QVERIFY(!s.view->editColorsButton()->isVisible());
    s.view->colorsBox()->click();
    QTest::mouseClick(s.view->editColorsButton(), Qt::LeftButton);
    QVERIFY(s.view->paperColors());
    // The fake runner answers the colour panel with this colour, so it must be set before the well
    // is clicked.
    s.runner.color = QColor(0, 0, 128);
    s.view->paperColors()->colorWell(0)->click();
    QCOMPARE(s.runner.colorPanels, 1);
    QCOMPARE(s.view->layout()->options.highlightColors.at(0).color, QColor(0, 0, 128));
    const QList<QPushButton *> buttons = s.view->paperColors()->findChildren<QPushButton *>();
    // The wells are not push buttons, or the count would be higher. The one that is puts the
    // colours back to the rules the sheet was opened with.
    QCOMPARE(buttons.size(), 1);
    buttons.first()->click();
    QCOMPARE(s.view->layout()->options.highlightColors, rules);

    // The same stack without highlight rules: no colours to edit, so the button stays hidden from
    // the start.
    Sheet none;
    none.open({stack}, stack.id);
    QVERIFY(!none.view->editColorsButton()->isVisible());
}

void TestPrintSettingsView::paperColoursStayOpenAfterTheColourPanel()
{
    // Each rule's word occurs in one row, "video" in the first and "demo" in the second, so both
    // colours are in use on the page.
    const CueStack stack = makeStack({QStringLiteral("Description")},
                                     {{QStringLiteral("roll video")}, {QStringLiteral("demo")}});
    const QList<HighlightColorSetting> rules
        = makeRules({QStringLiteral("video"), QStringLiteral("demo")});
    Sheet s;
    s.open({stack}, stack.id, rules);
    s.runner.modalColorPanel = true;
    QTest::mouseClick(s.view->editColorsButton(), Qt::LeftButton);
    // A QPointer turns null if the popover is deleted while the colour panel is up, where a plain
    // pointer would dangle.
    QPointer<PaperColorsPopover> popover = s.view->paperColors();
    QVERIFY(popover && popover->isVisible());
    // One colour after the other, each from a well of the same open popover.
    s.runner.color = QColor(0, 0, 128);
    QTest::mouseClick(popover->colorWell(0), Qt::LeftButton);
    QCOMPARE(s.runner.colorPanels, 1);
    QCOMPARE(s.view->layout()->options.highlightColors.at(0).color, QColor(0, 0, 128));
    // The popover may come back only after some turns of the event loop, hence the retrying check.
    // It is fetched anew afterwards because it may be another object.
    QTRY_VERIFY(s.view->paperColors() && s.view->paperColors()->isVisible());
    popover = s.view->paperColors();
    s.runner.color = QColor(128, 0, 0);
    QTest::mouseClick(popover->colorWell(1), Qt::LeftButton);
    QCOMPARE(s.runner.colorPanels, 2);
    QCOMPARE(s.view->layout()->options.highlightColors.at(1).color, QColor(128, 0, 0));
    QTRY_VERIFY(s.view->paperColors() && s.view->paperColors()->isVisible());
    // A cancelled panel changes nothing and leaves the popover open too.
    s.runner.color.reset();
    QTest::mouseClick(s.view->paperColors()->colorWell(0), Qt::LeftButton);
    QCOMPARE(s.view->layout()->options.highlightColors.at(0).color, QColor(0, 0, 128));
    QTRY_VERIFY(s.view->paperColors() && s.view->paperColors()->isVisible());
    // Escape closes it as any popup.
    QTest::keyClick(s.view->paperColors(), Qt::Key_Escape);
    QTRY_VERIFY(!s.view->paperColors() || !s.view->paperColors()->isVisible());
    // Escape on the sheet itself would cancel it, so the key must end with the popover and leave
    // the sheet open.
    QVERIFY(s.view->isVisible());
}

void TestPrintSettingsView::longStackNamesKeepTheirCounts()
{
    const QString forty = QStringLiteral("Main Keynote Session, Day Two, Hall A 40");
    QCOMPARE(forty.size(), 40);
    // The phrase has 37 characters, so seven repeats give 259 and left(230) cuts within the last
    // one.
    const QString longest
        = QStringLiteral("Closing Awards Ceremony and Walk-Out ").repeated(7).left(230);
    QCOMPARE(longest.size(), 230);
    const QList<CueStack> stacks {stackOf(QStringLiteral("Walk-In"), 3, 4), stackOf(forty, 2, 4),
                                  stackOf(longest, 1, 4)};
    Sheet s;
    s.open(stacks, stacks.at(1).id);
    auto *scroll = qobject_cast<QScrollArea *>(s.view->stackBox(0)->parentWidget());
    // The content of a scroll area lies below its viewport, so the box's direct parent is not the
    // area itself. The loop climbs until the cast succeeds or the parents run out.
    for (QWidget *w = s.view->stackBox(0); w && !scroll; w = w->parentWidget())
        scroll = qobject_cast<QScrollArea *>(w);
    QVERIFY(scroll);
    const QRect viewport = scroll->viewport()->rect();
    // Checks that a ticked row shows its columns button and an unticked one its cue count, whole
    // and to the right of the name. A failed check returns from the lambda only; the text passed
    // as when and the row number tell which pass and row it was.
    const auto checkRows = [&](const char *when) {
        for (int i = 0; i < stacks.size(); ++i) {
            const bool chosen = s.view->stackBox(i)->isChecked();
            QWidget *shown = chosen ? static_cast<QWidget *>(s.view->columnsButton(i))
                                    : static_cast<QWidget *>(s.view->cueCountLabel(i));
            const QString where = QStringLiteral("%1, row %2").arg(QLatin1String(when)).arg(i);
            QVERIFY2(shown->isVisible(), qPrintable(where));
            // Whole: as wide as its text asks and inside the visible part of the list.
            QVERIFY2(shown->width() >= shown->sizeHint().width(), qPrintable(where));
            const QRect at(shown->mapTo(scroll->viewport(), QPoint(0, 0)), shown->size());
            QVERIFY2(viewport.contains(at), qPrintable(where));
            QCheckBox *box = s.view->stackBox(i);
            const QRect boxAt(box->mapTo(scroll->viewport(), QPoint(0, 0)), box->size());
            QVERIFY2(viewport.contains(boxAt), qPrintable(where));
            // QRect::right() is left + width - 1, so a box at 0 that is 100 wide ends at 99 and
            // may touch a neighbour starting at 100, but not overlap it.
            QVERIFY2(boxAt.right() < at.left(), qPrintable(where));
        }
    };
    checkRows("one chosen");
    // The names keep one line, the long ones cut with an ellipsis at their end.
    const auto shown = [&](int i) {
        return qobject_cast<ElidedCheckBox *>(s.view->stackBox(i))->shownLabel();
    };
    QCOMPARE(shown(0), QStringLiteral("Walk-In"));
    QVERIFY2(shown(2).endsWith(QChar(0x2026)) && shown(2).size() < 60, qPrintable(shown(2)));
    // Without its last character, the ellipsis, the shown text must be the plain beginning of the
    // name. The full name remains in the tooltip.
    QVERIFY(longest.startsWith(shown(2).chopped(1)));
    QCOMPARE(s.view->stackBox(2)->toolTip(), longest);
    // Less than two lines of text high, so the name was cut rather than wrapped.
    QVERIFY(s.view->stackBox(2)->height() < 2 * s.view->stackBox(0)->fontMetrics().height());
    QCOMPARE(s.view->columnsButton(1)->text(), QStringLiteral("5 of 5 columns"));
    s.view->allButton()->click();
    checkRows("all chosen");
    // The column chooser of the longest stack opens from its button.
    QTest::mouseClick(s.view->columnsButton(2), Qt::LeftButton);
    QVERIFY(s.view->columnChooser() && s.view->columnChooser()->isVisible());

    // A long column name keeps the chooser's width and shows cut, not clipped.
    CueStack wide = stackOf(QStringLiteral("Wide"), 1, 2);
    // Renamed before the sheet opens, since the stack is handed over there. The column keeps its
    // id, by which its box is found below.
    wide.columns[1].name
        = QStringLiteral("Stage manager's notes for the follow spots ").repeated(3);
    Sheet w;
    w.open({wide}, wide.id);
    QTest::mouseClick(w.view->columnsButton(0), Qt::LeftButton);
    PrintColumnChooser *chooser = w.view->columnChooser();
    QVERIFY(chooser && chooser->isVisible());
    QCOMPARE(chooser->width(), 240);
    QCheckBox *box = chooser->columnBox(wide.columns.at(1).id);
    // The box's rectangle is mapped into the chooser's coordinates first; its own geometry is
    // relative to its parent.
    QVERIFY(
        chooser->contentsRect().contains(QRect(box->mapTo(chooser, QPoint(0, 0)), box->size())));
    auto *elided = qobject_cast<ElidedCheckBox *>(box);
    QVERIFY(elided);
    QVERIFY(elided->shownLabel().endsWith(QChar(0x2026)));
    // label() keeps the whole name while shownLabel() gives the cut one.
    QCOMPARE(elided->label(), wide.columns.at(1).name);
}

void TestPrintSettingsView::pageSetup()
{
    const CueStack stack = stackOf(QStringLiteral("One"), 3);
    Sheet s;
    s.open({stack}, stack.id);
    s.runner.acceptPageSetup = false;
    // Kept to show that a page setup which is turned down leaves paper, orientation and page count
    // as they were.
    const QString summary = s.view->summaryLabel()->text();
    s.view->pageSetupButton()->click();
    QCOMPARE(s.view->summaryLabel()->text(), summary);
    s.runner.acceptPageSetup = true;
    s.runner.chosenLayout
        = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(36, 36, 36, 36));
    s.view->pageSetupButton()->click();
    QCOMPARE(s.view->summaryLabel()->text(), QStringLiteral("A4 · Landscape · 1 page"));
    QVERIFY(s.view->orientationButton(PrintOrientation::landscape)->isChecked());
    // A4 is 595 by 842 points, and the layout's paper is already turned: the long side is the
    // width.
    QCOMPARE(s.view->layout()->geometry.paper.toSize(), QSize(842, 595));
}

void TestPrintSettingsView::previewPageWidth_data()
{
    QTest::addColumn<double>("w");
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("pw");
    QTest::addColumn<double>("ph");
    QTest::addColumn<double>("width");
    // The expected widths fit one reckoning: 70 off the height and 48 off the width, then the page
    // scaled to fit. Here 800 - 70 = 730, and 730 * 612 / 792 = 564.09.
    QTest::newRow("tall pane") << 709.0 << 800.0 << 612.0 << 792.0 << 564.09;
    // Fitting the height would give 530 * 612 / 792 = 409.55, just under 62% of the available
    // width, 0.62 * 661 = 409.82, so the floor wins.
    QTest::newRow("62% floor") << 709.0 << 600.0 << 612.0 << 792.0 << 409.82;
    // Fitting the height would give 530 * 792 / 612 = 685.88, more than the 709 - 48 = 661
    // available, so the width limits it.
    QTest::newRow("landscape capped") << 709.0 << 600.0 << 792.0 << 612.0 << 661.0;
    // Only 240 - 48 = 192 is available, yet the page does not get narrower than 200.
    QTest::newRow("minimum") << 240.0 << 600.0 << 612.0 << 792.0 << 200.0;
}

void TestPrintSettingsView::previewPageWidth()
{
    QFETCH(double, w);
    QFETCH(double, h);
    QFETCH(double, pw);
    QFETCH(double, ph);
    QFETCH(double, width);
    // The table rounds to two decimals, so an exact comparison would fail: the first row is really
    // 564.0909.
    QVERIFY(std::abs(PrintPreviewPane::pageWidth(w, h, pw, ph) - width) < 0.01);
}

void TestPrintSettingsView::previewPaintsOnlyVisiblePages()
{
    // Enough cues for over a hundred pages, so painting them all would be plain to see in the list
    // of painted pages.
    const CueStack stack = stackOf(QStringLiteral("Huge"), 5000, 3);
    Sheet s;
    s.open({stack}, stack.id);
    PrintPreviewPane *pane = s.view->preview();
    const int pages = int(s.view->layout()->pages.size());
    QVERIFY(pages > 100);
    // repaint() paints at once, where update() would only queue it, so lastPaintedPages() belongs
    // to the current scroll position.
    pane->viewport()->repaint();
    QVERIFY(!pane->lastPaintedPages().isEmpty());
    QVERIFY(pane->lastPaintedPages().size() <= 3);
    QCOMPARE(pane->lastPaintedPages().first(), 0);
    pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
    pane->viewport()->repaint();
    QVERIFY(pane->lastPaintedPages().size() <= 3);
    // At the end of the scroll range the last page must be among the painted ones, so the limit of
    // three is not met by leaving it out.
    QCOMPARE(pane->lastPaintedPages().last(), pages - 1);
}

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included below it.
QTEST_MAIN(TestPrintSettingsView)
#include "tst_PrintSettingsView.moc"
