/*
 * Exercises the jump bar at two levels: the free functions that turn a cue stack and highlight
 * rules into sections, labels, help texts and widths, and the live widget with its buttons,
 * chooser, shortcuts and rename dialog. The widget tests go through BarOwner, which feeds rules
 * and a stack into the bar and records the jumps and renames that come back by callback. The
 * expected indices, titles and cue numbers rest largely on showStack() and videoThenDemo(), so a
 * change to either moves them in many tests. QTest runs a slot ending in _data first and then the
 * slot of the same name once per row.
 */
#include "StackFixtures.h"
#include "platform/UserDefaults.h"
#include "stacks/DemoJumpBar.h"
#include "stacks/JumpButton.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <cmath>

namespace {

// Columns "#", "Description"; rows give the cue number and the description.
CueStack showStack()
{
    // Tests refer to these cues by index from 0, not by the number in the first column. The demo
    // groups are cues 1 and 2 together and cue 5, the video groups are cue 3 and cue 6, and cues 0
    // and 4 match neither keyword. Cue 2 has no number and continues the run that cue 1 begins.
    return makeStack({QStringLiteral("#"), QStringLiteral("Description")},
                     {{QStringLiteral("1"), QStringLiteral("Walk-in")},
                      {QStringLiteral("2"), QStringLiteral("Demo: Word Copilot 10:15")},
                      {QString(), QStringLiteral("demo word continued")},
                      {QStringLiteral("4"), QStringLiteral("Video VT Sizzle reel & walk-in")},
                      {QStringLiteral("5"), QStringLiteral("Host")},
                      {QStringLiteral("6"), QStringLiteral("Demo - Excel")},
                      {QStringLiteral("7"), QStringLiteral("Video: Closing film")}});
}

// Video is rule 0 and demo is rule 1, but demo sections are put first, so the demo section stands
// at position 0 while its rule is 1. Code that confuses a rule index with a section position gives
// wrong results with this order.
QList<HighlightColorSetting> videoThenDemo()
{
    QList<HighlightColorSetting> rules
        = makeRules({QStringLiteral("video"), QStringLiteral("demo")});
    rules[0].color = QColor(10, 132, 255);
    rules[1].color = QColor(255, 69, 58);
    return rules;
}

// Writes the buttons in bar order as number, space, title. A button without a title keeps the
// trailing space, so the second video reads "2 ".
QStringList titles(const QList<JumpButton *> &buttons)
{
    QStringList result;
    for (const JumpButton *button : buttons)
        result << QString::number(button->number()) + QLatin1Char(' ') + button->title();
    return result;
}

// The text must match exactly, including the single ellipsis character in "Rename…". Null means
// there is no such entry, which the tests also use to check that one is absent.
QAction *findAction(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Owns a bar on its own window, applies renames to its stack like the cue table does.
struct BarOwner
{
    // Members are built in this order and destroyed in reverse. The folder must exist before the
    // defaults get a path in it, and the defaults and the window before the bar that takes both.
    // At the end the bar goes before the window and so leaves its parent's child list; otherwise
    // the window would delete a child that is also a member.
    QTemporaryDir dir;
    UserDefaults defaults {dir.filePath(QStringLiteral("defaults.json"))};
    QWidget window;
    DemoJumpBar bar {defaults, &window};
    CueStack stack = showStack();
    QList<int> jumps;
    // The first cue index of the group with the name passed on. An optional without a value stands
    // for going back to the default name.
    QList<std::pair<int, std::optional<QString>>> renames;

    explicit BarOwner(int width)
    {
        bar.setRules(videoThenDemo());
        bar.setCueStack(stack);
        bar.setOnJump([this](int first) { jumps << first; });
        // The name is stored under the group's first cue and the changed stack is handed back to
        // the bar. Tests that read a button's title straight after a rename rely on this round
        // trip.
        bar.setOnRename([this](int first, const std::optional<QString> &name) {
            renames.append({first, name});
            stack.setJumpName(name, first);
            bar.setCueStack(stack);
        });
        window.resize(width, 40);
        // The window has no layout, so the bar is placed by hand and a test can later resize the
        // bar alone.
        bar.setGeometry(0, 0, width, 36);
    }

    void show()
    {
        // Qt matches shortcuts against the active window, so being visible is not enough for the
        // digit tests.
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
};

} // namespace

class TestDemoJumpBar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sections();
    void currents_data();
    void currents();
    void labels_data();
    void labels();
    void helpTexts_data();
    void helpTexts();
    void requiredWidth();
    void numbersKeepTheirWidth();
    void formFollowsTheWidth();
    void chooserShowsTheSavedRule();
    void buttonsJumpAndShowTheCurrentGroup();
    void digitShortcuts();
    void renameAndDefaultName();
    void noSectionsShowsNothing();
};

void TestDemoJumpBar::sections()
{
    CueStack stack = showStack();
    QList<HighlightColorSetting> rules = videoThenDemo();
    // After these changes the rules are video 0, countdown timer 1, demo 2, the empty keyword 3
    // and the one without matches 4. That is why the demo section reports rule 2 and the video
    // section rule 0.
    rules.insert(1, makeRules({QStringLiteral("countdown timer")}).first());
    rules.append(makeRules({QString()}).first());
    rules.append(makeRules({QStringLiteral("nothing matches")}).first());

    QList<JumpBarSection> result = jumpBarSections(stack, rules);
    // Demo rules come first; the timer rule, the empty keyword and a rule without groups have
    // no section.
    QCOMPARE(result.size(), 2);
    QCOMPARE(result.at(0).rule, 2);
    QCOMPARE(result.at(1).rule, 0);
    QCOMPARE(result.at(0).groups.size(), 2);
    QCOMPARE(result.at(0).groups.at(0).cueIndices, (QList<int> {1, 2}));
    QCOMPARE(result.at(0).groups.at(0).title, QStringLiteral("Word"));

    // A custom jump name replaces the title, nothing else.
    stack.setJumpName(QStringLiteral("Copilot live"), 1);
    result = jumpBarSections(stack, rules);
    QCOMPARE(result.at(0).groups.at(0).title, QStringLiteral("Copilot live"));
    QCOMPARE(result.at(0).groups.at(0).name, QStringLiteral("Word Copilot"));
    // What counts as renamed is read from the stack passed in, not from the sections: the same
    // sections with a stack that has no jump names give an empty set.
    QCOMPARE(jumpBarRenamed(result, stack), QSet<int> {1});
    QCOMPARE(jumpBarRenamed(result, showStack()), QSet<int>());
}

void TestDemoJumpBar::currents_data()
{
    QTest::addColumn<std::optional<int>>("selected");
    QTest::addColumn<int>("demo"); // current demo group, 0 for none
    QTest::addColumn<int>("video");

    // A group is current when the selection is on one of its cues, not only on its first: cues 1
    // and 2 both give demo group 1. Cue 4 is in no group, so neither section has a current one.
    QTest::newRow("no selection") << std::optional<int>() << 0 << 0;
    QTest::newRow("first cue of a group") << std::optional<int>(1) << 1 << 0;
    QTest::newRow("last cue of a group") << std::optional<int>(2) << 1 << 0;
    QTest::newRow("between groups") << std::optional<int>(4) << 0 << 0;
    QTest::newRow("second demo") << std::optional<int>(5) << 2 << 0;
    QTest::newRow("a video") << std::optional<int>(6) << 0 << 2;
}

void TestDemoJumpBar::currents()
{
    QFETCH(std::optional<int>, selected);
    QFETCH(int, demo);
    QFETCH(int, video);
    const QList<JumpBarSection> sections = jumpBarSections(showStack(), videoThenDemo());
    const QHash<int, int> currents = jumpBarCurrents(sections, selected);
    // The hash is keyed by rule index, so 1 asks for demo and 0 for video. Group numbers start at
    // 1, which leaves the default 0 free to mean that the rule has no current group.
    QCOMPARE(currents.value(1, 0), demo);
    QCOMPARE(currents.value(0, 0), video);
}

void TestDemoJumpBar::labels_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("titled");
    QTest::newRow("demo") << QStringLiteral("demo") << QStringLiteral("DEMOS")
                          << QStringLiteral("Demo");
    // The label is the keyword in upper case with an S added even if it already ends in one. The
    // titled form changes only the case, as "live SHOT" to "Live Shot" shows.
    QTest::newRow("already plural")
        << QStringLiteral("videos") << QStringLiteral("VIDEOSS") << QStringLiteral("Videos");
    QTest::newRow("two words") << QStringLiteral("live SHOT") << QStringLiteral("LIVE SHOTS")
                               << QStringLiteral("Live Shot");
}

void TestDemoJumpBar::labels()
{
    QFETCH(QString, keyword);
    QFETCH(QString, label);
    QFETCH(QString, titled);
    QCOMPARE(jumpBarSectionLabel(keyword), label);
    QCOMPARE(titleCasedKeyword(keyword), titled);
}

void TestDemoJumpBar::helpTexts_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("cueNumber");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("help");

    // The section position picks the modifiers and the group number the digit: position 0 with
    // group 3 gives Alt+3, position 1 with group 2 gives Alt+Shift+2. The title here is just the
    // first word of the name, and the text shows the longer name.
    QTest::newRow("first section")
        << 3 << QStringLiteral("Word Copilot") << QStringLiteral("Word") << QStringLiteral("42")
        << 0
        << QStringLiteral("Jump to the cue before Demo 3, so GO starts it: Word Copilot (cue 42)  "
                          "Alt+3\nRight-click to rename.");
    QTest::newRow("second section")
        << 2 << QStringLiteral("Word Copilot") << QStringLiteral("Word") << QString() << 1
        << QStringLiteral(
               "Jump to the cue before Demo 2, so GO starts it: Word Copilot  Alt+Shift+2\n"
               "Right-click to rename.");
    QTest::newRow("third section has no shortcut")
        << 2 << QStringLiteral("Word") << QStringLiteral("Word") << QStringLiteral("7") << 2
        << QStringLiteral("Jump to the cue before Demo 2, so GO starts it: Word (cue 7)\n"
                          "Right-click to rename.");
    // Position 0 has a modifier, but 10 is not a single digit key, so the text names no shortcut.
    QTest::newRow("group 10 has no shortcut")
        << 10 << QStringLiteral("Ten") << QStringLiteral("Ten") << QString() << 0
        << QStringLiteral("Jump to the cue before Demo 10, so GO starts it: Ten\n"
                          "Right-click to rename.");
    // The title is not the first word of the name here, and it is shown in place of "Word
    // Copilot".
    QTest::newRow("custom name shown after the colon")
        << 1 << QStringLiteral("Word Copilot") << QStringLiteral("Keynote") << QString() << 0
        << QStringLiteral("Jump to the cue before Demo 1, so GO starts it: Keynote  Alt+1\n"
                          "Right-click to rename.");
    QTest::newRow("no name or title")
        << 1 << QString() << QString() << QString() << 0
        << QStringLiteral("Jump to the cue before Demo 1, so GO starts it  Alt+1\n"
                          "Right-click to rename.");
}

void TestDemoJumpBar::helpTexts()
{
    QFETCH(int, number);
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QString, cueNumber);
    QFETCH(int, position);
    QFETCH(QString, help);
    CueJumpGroup group;
    group.number = number;
    // The help text names the cue by cueNumber, so this index appears in none of the expected
    // strings.
    group.cueIndices = {4};
    group.name = name;
    group.title = title;
    group.cueNumber = cueNumber;
    QCOMPARE(jumpButtonHelpText(group, QStringLiteral("demo"), position), help);
    QCOMPARE(jumpButtonAccessibleName(group, QStringLiteral("demo")),
             QStringLiteral("Stand by for Demo ") + QString::number(number)
                 + (title.isEmpty() ? QString() : QStringLiteral(", ") + title));
}

void TestDemoJumpBar::requiredWidth()
{
    const QList<HighlightColorSetting> rules = videoThenDemo();
    const QList<JumpBarSection> both = jumpBarSections(showStack(), rules);
    QCOMPARE(requiredJumpBarWidth({}, rules), 0);
    // Each single width already includes the 4 that a bar counts once, so it is taken off both
    // before they are added. With 200 for demo and 150 for video, both together need 196 + 146 +
    // 12 + 28 + 4 = 386.
    const int demo = requiredJumpBarWidth({both.at(0)}, rules);
    const int video = requiredJumpBarWidth({both.at(1)}, rules);
    // One section: its width plus 4; two: both widths, 12 per further section and 28 for the
    // gap, plus 4.
    QCOMPARE(requiredJumpBarWidth(both, rules), (demo - 4) + (video - 4) + 12 + 28 + 4);

    int buttons = 0;
    for (const CueJumpGroup &group : both.at(0).groups)
        buttons += JumpButton::buttonWidth(group.number, group.title);
    // The width of the section label depends on the font, so only a lower bound is checked: the
    // section must be wider than its buttons and fixed spacing.
    QVERIFY(demo > buttons + 6 + 8 + 4);

    // A title is counted up to 170 points; a button is at least 32 wide.
    const int digit = int(
        std::ceil(QFontMetricsF(JumpButton::digitFont()).horizontalAdvance(QStringLiteral("1"))));
    // With a digit 9 wide, a button without a title would be 29 and is raised to 32. A title adds
    // its own width and 5 more, and the 200 letters are cut to 170, which gives 9 + 170 + 5 + 20 =
    // 204.
    QCOMPARE(JumpButton::buttonWidth(1, QString()), std::max(digit + 20, 32));
    QCOMPARE(JumpButton::buttonWidth(1, QString(200, QLatin1Char('W'))), digit + 170 + 5 + 20);
}

void TestDemoJumpBar::numbersKeepTheirWidth()
{
    const QFontMetricsF digits(JumpButton::digitFont());
    const qreal zero = digits.horizontalAdvance(QLatin1Char('0'));
    for (char digit = '1'; digit <= '9'; ++digit)
        QCOMPARE(digits.horizontalAdvance(QLatin1Char(digit)), zero);

    // A button does not change width as its number changes to one of as many digits.
    const JumpButton eleven(11, QString(), Qt::red, false);
    // The two buttons also differ in the last argument, so the size hint must not depend on that
    // either.
    const JumpButton eightyEight(88, QString(), Qt::red, true);
    QCOMPARE(eleven.sizeHint(), eightyEight.sizeHint());
    QCOMPARE(JumpButton::buttonWidth(111, QStringLiteral("Word")),
             JumpButton::buttonWidth(808, QStringLiteral("Word")));
}

void TestDemoJumpBar::formFollowsTheWidth()
{
    BarOwner owner(1200);
    owner.show();
    DemoJumpBar &bar = owner.bar;
    const int needed = requiredJumpBarWidth(bar.sections(), videoThenDemo());
    QVERIFY(needed < 1200);
    QVERIFY(bar.isOneLine());
    QVERIFY(!bar.chooser());
    QCOMPARE(titles(bar.buttons()),
             (QStringList {QStringLiteral("1 Word"), QStringLiteral("2 Excel"),
                           QStringLiteral("1 Sizzle reel"), QStringLiteral("2 ")}));

    // The switch is exact: the needed width still gives one line, one less gives the chooser with
    // the buttons of a single section. The state is read right after resize() with no event loop
    // between, so the bar has to choose its form during the resize.
    bar.resize(needed - 1, 36);
    QVERIFY(!bar.isOneLine());
    QVERIFY(bar.chooser());
    QCOMPARE(titles(bar.buttons()),
             (QStringList {QStringLiteral("1 Word"), QStringLiteral("2 Excel")}));

    bar.resize(needed, 36);
    QVERIFY(bar.isOneLine());
}

void TestDemoJumpBar::chooserShowsTheSavedRule()
{
    BarOwner owner(200);
    owner.show();
    DemoJumpBar &bar = owner.bar;
    QVERIFY(!bar.isOneLine());
    // Nothing has been stored in this new defaults file yet, so "demo" is the value the bar falls
    // back on.
    QCOMPARE(bar.savedKeyword(), QStringLiteral("demo"));
    auto *chooser = qobject_cast<QToolButton *>(bar.chooser());
    QVERIFY(chooser);
    QCOMPARE(chooser->text(), QStringLiteral("DEMOS"));
    QCOMPARE(chooser->toolTip(), QStringLiteral("Choose which highlight these buttons jump to"));
    QStringList items;
    // An icon on the action is what marks the chosen entry. The entries follow the order of the
    // sections, demo first, and not the order of the rules.
    for (QAction *action : bar.chooserMenu()->actions())
        items << action->text() + (action->icon().isNull() ? QString() : QStringLiteral(" ✓"));
    QCOMPARE(items, (QStringList {QStringLiteral("Demo ✓"), QStringLiteral("Video")}));

    // Choosing the video rule keeps it and shows its section with the second section's keys.
    findAction(bar.chooserMenu(), QStringLiteral("Video"))->trigger();
    QCOMPARE(owner.defaults.stringValue(DemoJumpBar::ruleKeywordKey), QStringLiteral("video"));
    // The position is the section's place among all sections, not among those shown. Video
    // therefore stays at 1 and keeps Alt+Shift even while it is the only section on the bar.
    QCOMPARE(bar.shownSectionPosition(), std::optional<int>(1));
    QCOMPARE(qobject_cast<QToolButton *>(bar.chooser())->text(), QStringLiteral("VIDEOS"));
    QCOMPARE(titles(bar.buttons()),
             (QStringList {QStringLiteral("1 Sizzle reel"), QStringLiteral("2 ")}));
    QVERIFY(bar.buttons().first()->helpText().contains(QStringLiteral("Alt+Shift+1")));

    // Case is ignored; a keyword of a rule that is gone shows the first section unchanged.
    owner.defaults.setValue(DemoJumpBar::ruleKeywordKey, QStringLiteral("Demo"));
    // The stored value was changed without a call to the bar, so the position has to be worked out
    // from the defaults each time it is asked for.
    QCOMPARE(bar.shownSectionPosition(), std::optional<int>(0));
    owner.defaults.setValue(DemoJumpBar::ruleKeywordKey, QStringLiteral("walk-in"));
    QCOMPARE(bar.shownSectionPosition(), std::optional<int>(0));
    QCOMPARE(owner.defaults.stringValue(DemoJumpBar::ruleKeywordKey), QStringLiteral("walk-in"));

    // With one section the chooser is the plain label.
    bar.setRules(makeRules({QStringLiteral("demo")}));
    // One section needs less room than two, so the bar is made narrower still to keep it out of
    // the one-line form.
    bar.resize(130, 36);
    QVERIFY(!bar.isOneLine());
    QVERIFY(!qobject_cast<QToolButton *>(bar.chooser()));
    auto *label = qobject_cast<QLabel *>(bar.chooser());
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("DEMOS"));
}

void TestDemoJumpBar::buttonsJumpAndShowTheCurrentGroup()
{
    BarOwner owner(1200);
    owner.show();
    DemoJumpBar &bar = owner.bar;
    QList<JumpButton *> buttons = bar.buttons();
    // The callback gets the index of the group's first cue, 5 for Excel and 3 for the first video.
    // It is not the index of the cue before it, which the help text speaks of.
    QTest::mouseClick(buttons.at(1), Qt::LeftButton);
    QCOMPARE(owner.jumps, QList<int> {5});
    QTest::mouseClick(buttons.at(2), Qt::LeftButton);
    QCOMPARE(owner.jumps, (QList<int> {5, 3}));

    for (const JumpButton *button : bar.buttons())
        QVERIFY(!button->isCurrent());
    bar.setSelectedCueIndex(2);
    // The buttons are fetched again after the selection changes, so the checks do not depend on
    // the earlier pointers still being the bar's buttons.
    buttons = bar.buttons();
    QVERIFY(buttons.at(0)->isCurrent());
    QVERIFY(!buttons.at(1)->isCurrent() && !buttons.at(2)->isCurrent());
    QCOMPARE(buttons.at(0)->accessibleName(), QStringLiteral("Stand by for Demo 1, Word"));
    QCOMPARE(buttons.at(0)->helpText(),
             QStringLiteral("Jump to the cue before Demo 1, so GO starts it: Word Copilot (cue 2)  "
                            "Alt+1\nRight-click to rename."));
    // Shown escaped: a cue's text is never read as markup.
    QVERIFY(buttons.at(0)->toolTip().contains(QStringLiteral("<br>")));
}

void TestDemoJumpBar::digitShortcuts()
{
    BarOwner owner(1200);
    owner.show();
    // Super with digits is the desktop's on Linux: the bar takes Alt, then Alt with Shift.
    QTest::keyClick(&owner.window, Qt::Key_2, Qt::AltModifier);
    QCOMPARE(owner.jumps, QList<int> {5});
    QTest::keyClick(&owner.window, Qt::Key_1, Qt::AltModifier | Qt::ShiftModifier);
    QCOMPARE(owner.jumps, (QList<int> {5, 3}));
    // There is no third demo group, and Control is not one of the bar's modifiers, so neither key
    // adds a jump.
    QTest::keyClick(&owner.window, Qt::Key_3, Qt::AltModifier);
    QTest::keyClick(&owner.window, Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(owner.jumps, (QList<int> {5, 3}));

    // In the chooser form only the shown section answers, with its own modifiers.
    owner.bar.resize(200, 36);
    QVERIFY(!owner.bar.isOneLine());
    // The demo section is the one shown, so the video keys are dead here although they worked in
    // the one-line form. Alt+1 then jumps to cue 1, the start of the first demo.
    QTest::keyClick(&owner.window, Qt::Key_1, Qt::AltModifier | Qt::ShiftModifier);
    QCOMPARE(owner.jumps, (QList<int> {5, 3}));
    QTest::keyClick(&owner.window, Qt::Key_1, Qt::AltModifier);
    QCOMPARE(owner.jumps, (QList<int> {5, 3, 1}));
}

void TestDemoJumpBar::renameAndDefaultName()
{
    BarOwner owner(1200);
    owner.show();
    DemoJumpBar &bar = owner.bar;

    // The test deletes the menu it gets from contextMenu(). The entry for the default name is
    // offered only for a group with a custom name, so it is missing here and present after the
    // rename below.
    QMenu *menu = bar.contextMenu(bar.buttons().at(0));
    QVERIFY(findAction(menu, QStringLiteral("Rename…")));
    QVERIFY(!findAction(menu, QStringLiteral("Use Default Name")));
    delete menu;

    QString seenTitle;
    QString seenText;
    // renameGroup() returns only after its modal dialog has closed, so the typing must be
    // scheduled before the call. The zero timer fires inside the dialog's event loop, where the
    // dialog is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        seenTitle = dialog->windowTitle();
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("jumpNameField"));
        seenText = field->text();
        // The field starts with the current title; without the selection the typed text would be
        // added to "Word" instead of replacing it.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("Copilot live"));
        QTest::keyClick(field, Qt::Key_Return);
    });
    bar.renameGroup(bar.buttons().at(0));
    QCOMPARE(seenTitle, QStringLiteral("Rename Demo 1"));
    QCOMPARE(seenText, QStringLiteral("Word"));
    QCOMPARE(owner.renames.size(), 1);
    QCOMPARE(owner.renames.last().first, 1);
    QCOMPARE(owner.renames.last().second, std::optional<QString>(QStringLiteral("Copilot live")));
    QCOMPARE(bar.buttons().at(0)->title(), QStringLiteral("Copilot live"));
    QVERIFY(bar.buttons().at(0)->helpText().contains(QStringLiteral(": Copilot live (cue 2)")));

    // Cancel changes nothing.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == QStringLiteral("Cancel"))
                button->click();
        }
    });
    bar.renameGroup(bar.buttons().at(0));
    QCOMPARE(owner.renames.size(), 1);

    menu = bar.contextMenu(bar.buttons().at(0));
    QAction *reset = findAction(menu, QStringLiteral("Use Default Name"));
    QVERIFY(reset);
    reset->trigger();
    delete menu;
    // Resetting passes no value at all, unlike a blank text, which arrives as a string. The title
    // then comes from the description again.
    QCOMPARE(owner.renames.last().second, std::nullopt);
    QCOMPARE(bar.buttons().at(0)->title(), QStringLiteral("Word"));
    QVERIFY(bar.renamed().isEmpty());

    // Only spaces are passed on as typed; the stack's setter drops the name.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("jumpNameField"));
        field->setText(QStringLiteral("   "));
        QTest::keyClick(field, Qt::Key_Return);
    });
    bar.renameGroup(bar.buttons().at(0));
    QCOMPARE(owner.renames.last().second, std::optional<QString>(QStringLiteral("   ")));
    // The optional itself must be empty, not just the map inside it, once the last stored name is
    // gone.
    QVERIFY(!owner.stack.jumpNames);
}

void TestDemoJumpBar::noSectionsShowsNothing()
{
    BarOwner owner(600);
    owner.bar.setRules(makeRules({QStringLiteral("timer")}));
    owner.show();
    QVERIFY(owner.bar.sections().isEmpty());
    QVERIFY(owner.bar.buttons().isEmpty());
    QVERIFY(!owner.bar.chooser());
    // No sections need a width of 0, which would fit into 600, yet an empty bar does not count as
    // one line.
    QVERIFY(!owner.bar.isOneLine());
}

QTEST_MAIN(TestDemoJumpBar)
#include "tst_DemoJumpBar.moc"
