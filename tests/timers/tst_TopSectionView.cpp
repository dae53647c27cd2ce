/*
 * Drives the timer bar through real mouse and key events and checks the result on three sides:
 * what the widgets show, what the engine counts, and what the hub's playlist holds. Each test
 * builds its own bar over a rig, so no state passes from one test to the next. Commands reach the
 * engine at once, while playlist writes are queued and land when the rig's main queue is run;
 * tests that look at the playlist after a click or a Return depend on that order. Time moves on
 * through the rig's wait, except where a test waits in real time for the periodic refresh.
 */
#include "timers/TopSectionView.h"

#include "StdoutCapture.h"
#include "TimerBarRig.h"
#include "platform/NotificationCenter.h"
#include "timers/ClockDigits.h"
#include "timers/ClockFont.h"
#include "timers/PlaylistMiniCard.h"
#include "timers/TimerButton.h"
#include "timers/TimerPanelHeader.h"
#include "timers/ToolButton.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The day is fixed at Wednesday, June 12, 2024, so the date texts can be compared literally. Local
// time is the zone that main() sets before any test runs.
QDateTime at(int h, int m, int s)
{
    return QDateTime(QDate(2024, 6, 12), QTime(h, m, s), Qt::LocalTime);
}

// A bar on screen over a rig; every lookup is by the object names the bar gives its parts.
class Bar
{
public:
    explicit Bar(const QDateTime &start = at(9, 0, 0), const CountdownPlaylist &playlist = {})
        : rig(start)
    {
        // The playlist goes in before the view exists, so the tests also cover what the view shows
        // from its first moment, without any change notice.
        rig.setPlaylist(playlist);
        view = std::make_unique<TopSectionView>(*rig.engine, rig.hub, rig.settings);
        view->resize(1400, 260);
        view->show();
        // Focus and paint checks need a window that is really on screen, so construction waits for
        // the exposure.
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }

    // Never returns null: a missing name aborts the whole run and prints that name, so callers can
    // use the result without a check.
    template<typename T> T *find(const QString &name) const
    {
        T *child = view->findChild<T *>(name);
        if (!child)
            qFatal("no child %s", qPrintable(name));
        return child;
    }
    ClockDigits *digits(const QString &name) const { return find<ClockDigits>(name); }
    TimerButton *button(const QString &id) const { return find<TimerButton>(id); }
    QLineEdit *field(const QString &name) const { return find<QLineEdit>(name); }
    // The header is found by its type inside the named panel, so each panel must hold one header
    // for the lookup to be unambiguous.
    TimerPanelHeader *header(const QString &panel) const
    {
        return find<QWidget>(panel)->findChild<TimerPanelHeader *>();
    }
    // Tests index this list by playlist position, which holds as long as the strip adds its cards
    // in entry order. The list is built anew on each call, so call it again after a playlist
    // change instead of keeping old pointers.
    QList<PlaylistMiniCard *> cards() const
    {
        return find<QScrollArea>(QStringLiteral("playlistStrip"))
            ->widget()
            ->findChildren<PlaylistMiniCard *>();
    }
    // Returns the heights as laid out on screen, in contrast to the view's panelHeight(), which is
    // the height it asks for. The layout must have settled first.
    QList<int> panelHeights() const
    {
        QList<int> heights;
        for (const char *name : {"timeOfDayPanel", "countdownPanel", "countdownToTimePanel"})
            heights << find<QWidget>(QString::fromLatin1(name))->height();
        return heights;
    }
    void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    // Selecting everything first makes the typed text replace the old value. An empty text sends
    // no keys at all, so it leaves the old value in place, still selected.
    void type(QLineEdit *field, const QString &text)
    {
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    void pressReturn(QLineEdit *field) { QTest::keyClick(field, Qt::Key_Return); }
    // Lets the layout settle after a change of sizes or visibility.
    void settle() { QApplication::processEvents(); }

    // Declared before the view, so it is destroyed after it: the view is built on the rig's
    // engine, hub and settings and must not outlive them.
    TimerBarRig rig;
    std::unique_ptr<TopSectionView> view;
};

} // namespace

class TestTopSectionView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void timeOfDayWithDateAndAmPm();
    void timeOfDayRedrawsOncePerSecond();
    void panelHeights_data();
    void panelHeights();
    void panelsFollowTheClockSizeAndTheFirstEntry();
    void countdownDigits();
    void countdownButtons();
    void countdownEditWithTheKeyboard_data();
    void countdownEditWithTheKeyboard();
    void countdownFieldOpensWithTheShownValue();
    void countUpDigitsAndPause();
    void nextRule_data();
    void nextRule();
    void targetHeader();
    void targetFollowsTheEngineWithinASecond();
    void typedTargetSurvivesTheRefresh();
    void unreadableTargetIsRefused();
    void committedTargetWritesTheCurrentEntry();
    void targetWithoutCurrentEntryOnlyCommands();
    void clickedCardIsTheOneCountedTo();
    void cards();
    void resetCountdownNotification_data();
    void resetCountdownNotification();
    void buttonsShowTheirShortcuts();
    void narrowBarKeepsTitlesWhole_data();
    void narrowBarKeepsTitlesWhole();
    void settingsAndPlaylistButtons();
};

// Covers the twelve-hour clock with its marker and the date below the title, on both sides of
// midnight.
void TestTopSectionView::timeOfDayWithDateAndAmPm()
{
    Bar bar(at(21, 5, 7));
    QCOMPARE(bar.header(QStringLiteral("timeOfDayPanel"))->title(), QStringLiteral("TIME OF DAY"));
    QCOMPARE(bar.header(QStringLiteral("timeOfDayPanel"))->subtitle(),
             QStringLiteral("Wed Jun 12, 2024"));
    ClockDigits *clock = bar.digits(QStringLiteral("timeOfDayDigits"));
    QCOMPARE(clock->text(), QStringLiteral("9:05:07"));
    QCOMPARE(clock->marker(), QStringLiteral("PM"));
    QCOMPARE(clock->color(), bar.rig.settings.settings().dateTimeColor);
    // A seven-segment clock face turns "M" into "n"; the marker then comes in the system font,
    // its capitals as tall as the half-size digits.
    const QFont markerFont = clock->markerFont(clock->fontPixelSize());
    // Which clock font is loaded decides what can be checked. With neither of the two known
    // families only the test for the letter M below applies.
    if (clockFontFamily().startsWith(QLatin1String("DSEG"))) {
        QCOMPARE(markerFont.family(),
                 QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
        QVERIFY(markerFont.bold());
        // The marker is measured against digits at half the clock's size, by their drawn height
        // rather than the font's line height.
        const QFont half = clockFont(clock->fontPixelSize() / 2);
        const qreal digitHeight
            = QFontMetricsF(half).tightBoundingRect(QStringLiteral("0123456789")).height();
        // Both heights are in pixels; the tolerance leaves room for rounding when a font size is
        // fitted to a wanted height.
        QVERIFY(qAbs(QFontMetricsF(markerFont).capHeight() - digitHeight) <= 1.5);
    } else if (clockFontFamily().startsWith(QLatin1String("Digital-7"))) {
        QCOMPARE(markerFont.family(), clockFontFamily());
    }
    // Holds for whichever font was chosen: without a glyph for M the marker could not be read as
    // AM or PM.
    QVERIFY(QFontMetricsF(markerFont).inFont(QLatin1Char('M')));

    // Three hours after 21:05:07 is 00:05:07 on the next day, so hour zero must show as 12, the
    // marker must change and the date must move on.
    bar.rig.wait(3 * 3600);
    QCOMPARE(clock->text(), QStringLiteral("12:05:07"));
    QCOMPARE(clock->marker(), QStringLiteral("AM"));
    QCOMPARE(bar.header(QStringLiteral("timeOfDayPanel"))->subtitle(),
             QStringLiteral("Thu Jun 13, 2024"));
}

// Guards against needless repainting: the rig moves in tenths of a second, but the shown text
// changes once per second.
void TestTopSectionView::timeOfDayRedrawsOncePerSecond()
{
    Bar bar(at(9, 0, 0));
    ClockDigits *clock = bar.digits(QStringLiteral("timeOfDayDigits"));
    ClockDigits *countdown = bar.digits(QStringLiteral("countdownDigits"));
    int clockPaints = 0;
    int countdownPaints = 0;
    struct PaintCounter : QObject
    {
        int &count;
        PaintCounter(int &c) : count(c) { }
        // Counts paint events on their way to the widget. Returning false lets them through, so
        // the widget still draws as usual.
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                ++count;
            return false;
        }
    } clockCounter(clockPaints), countdownCounter(countdownPaints);
    clock->installEventFilter(&clockCounter);
    countdown->installEventFilter(&countdownCounter);
    // Paints still pending from showing the window are let through first and then zeroed, or they
    // would be counted as redraws.
    QApplication::processEvents();
    clockPaints = countdownPaints = 0;

    // Nine steps of 0.1 s reach 0.9 s, still within the first second. Events are processed in each
    // step so that a requested repaint would really happen and be counted.
    for (int i = 0; i < 9; ++i) {
        bar.rig.wait(0.1);
        QApplication::processEvents();
    }
    QCOMPARE(clockPaints, 0); // still 09:00:00
    bar.rig.wait(0.1);
    QApplication::processEvents();
    QCOMPARE(clock->text(), QStringLiteral("9:00:01"));
    // Exactly one: zero would mean a stale clock, and more would mean extra drawing for the same
    // text.
    QCOMPARE(clockPaints, 1);
    QCOMPARE(countdownPaints, 0); // nothing changed there
}

// The expected height is the clock size plus 70, or plus 96 once the playlist has entries: 80
// gives 150 or 176, and 60 with two entries gives 156. The number of entries beyond the first
// makes no difference.
void TestTopSectionView::panelHeights_data()
{
    QTest::addColumn<double>("clockSize");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("height");

    QTest::newRow("no entries") << 80.0 << 0 << 150;
    QTest::newRow("one entry") << 80.0 << 1 << 176;
    QTest::newRow("three entries") << 80.0 << 3 << 176;
    QTest::newRow("larger clock, no entries") << 90.0 << 0 << 160;
    QTest::newRow("smaller clock with entries") << 60.0 << 2 << 156;
}

void TestTopSectionView::panelHeights()
{
    QFETCH(double, clockSize);
    QFETCH(int, entries);
    QFETCH(int, height);

    QStringList times;
    // Builds "10:00:00", "11:00:00" and so on by putting the index after the 1, which gives valid
    // hours up to index 9.
    for (int i = 0; i < entries; ++i)
        times << QStringLiteral("1%1:00:00").arg(i);
    Bar bar(at(9, 0, 0), TimerBarRig::playlist(times, entries > 0 ? 0 : -1));
    bar.rig.setClockFontSize(clockSize);
    bar.settle();
    QCOMPARE(bar.view->panelHeight(), height);
    // The three panels share one height, so their edges line up whatever each of them contains.
    QCOMPARE(bar.panelHeights(), (QList<int> {height, height, height}));
    QCOMPARE(bar.find<QWidget>(QStringLiteral("playlistStrip"))->isVisible(), entries > 0);
}

// Same height rule as in the table above, but for changes made while the bar is already on screen:
// the first entry adds 26, and a clock size of 70 then gives 70 + 96 = 166.
void TestTopSectionView::panelsFollowTheClockSizeAndTheFirstEntry()
{
    Bar bar(at(9, 0, 0), TimerBarRig::playlist({}));
    bar.settle();
    QCOMPARE(bar.panelHeights(), (QList<int> {150, 150, 150}));
    const qreal before = bar.digits(QStringLiteral("countdownDigits"))->fontPixelSize();

    bar.rig.setPlaylist(TimerBarRig::playlist({"10:00:00"}, 0));
    bar.settle();
    QCOMPARE(bar.panelHeights(), (QList<int> {176, 176, 176}));

    bar.rig.setClockFontSize(70);
    bar.settle();
    QCOMPARE(bar.panelHeights(), (QList<int> {166, 166, 166}));
    for (const char *name : {"timeOfDayDigits", "countdownDigits", "countdownToTimeDigits"})
        QCOMPARE(bar.digits(QString::fromLatin1(name))->fontPixelSize(), 70.0);
    // Shows that the size really changed; had it been 70 from the start, the loop above would
    // prove nothing.
    QVERIFY(before != 70.0);
}

// The form of the digits follows the running state: full with padded hours when stopped, compact
// when running. Start is the highlighted button only while the countdown is stopped.
void TestTopSectionView::countdownDigits()
{
    Bar bar;
    ClockDigits *digits = bar.digits(QStringLiteral("countdownDigits"));
    TimerButton *start = bar.button(QStringLiteral("countdownStart"));
    StdoutCapture quiet;
    bar.rig.engine->setCountdownTime(300);
    QCOMPARE(digits->text(), QStringLiteral("00:05:00"));
    QVERIFY(start->isPrimary());
    QCOMPARE(digits->color(), bar.rig.settings.settings().countdownColor);

    bar.click(start);
    QVERIFY(bar.rig.engine->countdownRunning());
    QCOMPARE(digits->text(), QStringLiteral("5:00"));
    QVERIFY(!start->isPrimary());
    // 300 - 241 = 59, which crosses into the last minute, where the compact form pads its minutes
    // again.
    bar.rig.wait(241);
    QCOMPARE(digits->text(), QStringLiteral("00:59"));
    bar.click(bar.button(QStringLiteral("countdownPause")));
    QVERIFY(!bar.rig.engine->countdownRunning());
    // The same 59 seconds as before the pause; only the form changes, because the countdown no
    // longer runs.
    QCOMPARE(digits->text(), QStringLiteral("00:00:59"));
    QVERIFY(start->isPrimary());

    bar.rig.engine->setCountdownTime(3725);
    QCOMPARE(digits->text(), QStringLiteral("01:02:05"));
}

void TestTopSectionView::countdownButtons()
{
    Bar bar;
    StdoutCapture quiet;
    // Everything is enabled while nothing runs.
    for (const char *id : {"countdownStart", "countdownPause", "countdownReset",
                           "countdownMinus1Min", "countdownPlus1Min"}) {
        // The id is passed as the failure message, so a failing run names the button.
        QVERIFY2(bar.button(QString::fromLatin1(id))->isEnabled(), id);
    }
    // The title has the typographic minus sign U+2212, not the hyphen of the keyboard, and a
    // comparison with a plain "-" would fail.
    QCOMPARE(bar.button(QStringLiteral("countdownMinus1Min"))->title(), QStringLiteral("\u22121m"));

    bar.rig.engine->setCountdownTime(600);
    // The buttons move the value in steps of 60: one up makes 660, then two down make 540.
    bar.click(bar.button(QStringLiteral("countdownPlus1Min")));
    QCOMPARE(bar.rig.engine->countdownTime(), 660);
    bar.click(bar.button(QStringLiteral("countdownMinus1Min")));
    bar.click(bar.button(QStringLiteral("countdownMinus1Min")));
    QCOMPARE(bar.rig.engine->countdownTime(), 540);
    bar.click(bar.button(QStringLiteral("countdownStart")));
    bar.rig.wait(10);
    // Pressed while running, reset does two things: it stops the countdown and puts back the
    // engine's last start time.
    bar.click(bar.button(QStringLiteral("countdownReset")));
    QVERIFY(!bar.rig.engine->countdownRunning());
    QCOMPARE(bar.rig.engine->countdownTime(), bar.rig.engine->lastStartTime());
}

// Each row starts from a countdown of 300. Where the text is refused the expected value is
// therefore that same 300, shown as "00:05:00".
void TestTopSectionView::countdownEditWithTheKeyboard_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("shown");

    QTest::newRow("2:30:00") << "2:30:00" << qint64(9000) << "02:30:00";
    QTest::newRow("minutes only is refused") << "2:30" << qint64(300) << "00:05:00";
    QTest::newRow("negative hour") << "-1:00:00" << qint64(-3600) << "-01:00:00";
    // -3600 + 1800 = -1800, so the digits afterwards show half an hour below zero and not the text
    // as typed.
    QTest::newRow("sign per piece") << "-1:30:00" << qint64(-1800) << "-00:30:00";
    QTest::newRow("minus zero hours") << "-0:05:00" << qint64(300) << "00:05:00";
    QTest::newRow("hundred hours") << "100:00:00" << qint64(360000) << "100:00:00";
    QTest::newRow("leading space refused") << " 1:00:00" << qint64(300) << "00:05:00";
}

// A click on the digits swaps them for the field, and Return swaps them back. The two must never
// be visible together.
void TestTopSectionView::countdownEditWithTheKeyboard()
{
    QFETCH(QString, typed);
    QFETCH(qint64, seconds);
    QFETCH(QString, shown);

    Bar bar;
    StdoutCapture quiet;
    bar.rig.engine->setCountdownTime(300);
    ClockDigits *digits = bar.digits(QStringLiteral("countdownDigits"));
    QLineEdit *field = bar.field(QStringLiteral("countdownField"));
    QVERIFY(!field->isVisible());

    bar.click(digits);
    QVERIFY(bar.view->isEditingCountdown());
    QVERIFY(field->isVisible());
    QVERIFY(!digits->isVisible());
    QCOMPARE(field->text(), QStringLiteral("00:05:00"));
    // The click alone must give the field the focus, so the user can type straight away.
    QVERIFY(field->hasFocus());

    bar.type(field, typed);
    bar.pressReturn(field);
    QCOMPARE(bar.rig.engine->countdownTime(), seconds);
    // Editing ends even when the text was refused. The target field behaves differently and stays
    // open on a refused text.
    QVERIFY(!bar.view->isEditingCountdown());
    QVERIFY(!field->isVisible());
    QVERIFY(digits->isVisible());
    QCOMPARE(digits->text(), shown);
    QCOMPARE(bar.view->editableCountdownTime(), typed); // kept until the next edit
}

void TestTopSectionView::countdownFieldOpensWithTheShownValue()
{
    Bar bar;
    StdoutCapture quiet;
    bar.rig.engine->setCountdownTime(3725);
    bar.click(bar.button(QStringLiteral("countdownStart")));
    // 3725 - 5 = 3720, which is 1:02:00. The value offered for editing is the remaining time at
    // the click, not the one the countdown started from.
    bar.rig.wait(5);
    bar.click(bar.digits(QStringLiteral("countdownDigits")));
    QLineEdit *field = bar.field(QStringLiteral("countdownField"));
    QCOMPARE(field->text(), QStringLiteral("01:02:00")); // full form, even while running
    // Leaving the field does nothing: it stays until Return.
    bar.click(bar.button(QStringLiteral("countdownPause")));
    QVERIFY(field->isVisible());
    QVERIFY(bar.view->isEditingCountdown());
}

// The engine calls this mode counting up, yet the digits show the time left until the target: from
// 9:15 to 10:00 is 45:00.
void TestTopSectionView::countUpDigitsAndPause()
{
    Bar bar(at(9, 15, 0), TimerBarRig::playlist({"10:00:00|Keynote", "10:30:00|Break"}, 0));
    ClockDigits *digits = bar.digits(QStringLiteral("countdownToTimeDigits"));
    TimerButton *pause = bar.button(QStringLiteral("countdownToTimePause"));
    const QColor countdownColor = bar.rig.settings.settings().countdownColor;
    QCOMPARE(digits->text(), QStringLiteral("--:--:--"));
    // Idle dashes are drawn in the countdown colour at 40 percent of its opacity. The small
    // tolerance is for the rounding of stored colour channels.
    QVERIFY(qAbs(digits->color().alphaF() - countdownColor.alphaF() * 0.4) < 0.01);
    QVERIFY(!pause->isEnabled());
    QVERIFY(!pause->isPrimary());
    QVERIFY(!bar.button(QStringLiteral("countdownToTimeStart"))->isPrimary());

    StdoutCapture quiet;
    bar.click(bar.button(QStringLiteral("countdownToTimeStart")));
    QVERIFY(bar.rig.engine->countUpRunning());
    QCOMPARE(digits->text(), QStringLiteral("45:00"));
    QCOMPARE(digits->color(), countdownColor);
    QVERIFY(pause->isEnabled());

    // Next keeps the count running and moves it to the following entry: from 9:15 to 10:30 is
    // 1:15:00, now with an hours part.
    bar.click(bar.button(QStringLiteral("countdownToTimeNext")));
    QCOMPARE(digits->text(), QStringLiteral("1:15:00"));
    bar.click(pause);
    QVERIFY(!bar.rig.engine->countUpRunning());
    QCOMPARE(digits->text(), QStringLiteral("--:--:--"));
    QVERIFY(!pause->isEnabled());
    // A disabled button takes no clicks.
    bar.click(pause);
    QVERIFY(!bar.rig.engine->countUpRunning());
}

// Next is possible when the playlist has entries and either none is current, a later one follows,
// or looping is on. An empty playlist rules it out even when looping.
void TestTopSectionView::nextRule_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("empty playlist") << 0 << -1 << false << false;
    QTest::newRow("empty playlist, looping") << 0 << -1 << true << false;
    QTest::newRow("second of two, no loop") << 2 << 1 << false << false;
    QTest::newRow("second of two, looping") << 2 << 1 << true << true;
    QTest::newRow("first of two") << 2 << 0 << false << true;
    QTest::newRow("no current entry") << 2 << -1 << false << true;
}

void TestTopSectionView::nextRule()
{
    QFETCH(int, entries);
    QFETCH(int, current);
    QFETCH(bool, loop);
    QFETCH(bool, enabled);

    QStringList times;
    for (int i = 0; i < entries; ++i)
        times << QStringLiteral("1%1:00:00").arg(i);
    Bar bar(at(9, 0, 0), TimerBarRig::playlist(times, current, loop));
    QCOMPARE(bar.button(QStringLiteral("countdownToTimeNext"))->isEnabled(), enabled);
    // The button and the view's own answer must agree, so both are compared with the same
    // expectation.
    QCOMPARE(bar.view->canAdvancePlaylist(), enabled);
    // Start stays enabled even with nothing to start.
    QVERIFY(bar.button(QStringLiteral("countdownToTimeStart"))->isEnabled());
}

void TestTopSectionView::targetHeader()
{
    // In the rig's notation the label follows the bar character. The three entries cover a filled
    // label, an empty one and none at all.
    Bar bar(at(9, 0, 0), TimerBarRig::playlist({"10:00:00|Doors", "11:00:00|", "12:00:00"}, 0));
    TimerPanelHeader *header = bar.header(QStringLiteral("countdownToTimePanel"));
    QCOMPARE(header->title(), QStringLiteral("TO 10:00:00"));
    QCOMPARE(header->subtitle(), QStringLiteral("Doors"));

    bar.rig.setPlaylist(TimerBarRig::playlist({"10:00:00|Doors", "11:00:00|", "12:00:00"}, 1));
    QCOMPARE(header->title(), QStringLiteral("TO 11:00:00"));
    QCOMPARE(header->subtitle(), std::nullopt); // an empty label shows no subtitle
    bar.rig.setPlaylist(TimerBarRig::playlist({"10:00:00|Doors", "11:00:00|", "12:00:00"}, 2));
    QCOMPARE(header->subtitle(), std::nullopt);

    // Without a current entry the header follows the engine's target, here none at all.
    Bar empty(at(9, 0, 0), TimerBarRig::playlist({}));
    {
        StdoutCapture quiet;
        // A command with no target time clears the engine's target, which leaves the header
        // nothing to follow.
        TimerCommand clear(QStringLiteral("setCountdownToTime"));
        clear.targetTimeString = QString();
        empty.rig.engine->handle(clear);
        QCOMPARE(empty.rig.engine->targetTimeString(), QString());
    }
    // The notification makes the view read the target again at once, so the title can be checked
    // without waiting for the periodic refresh.
    NotificationCenter::defaultCenter().post(QStringLiteral("PlaylistAdvanced"));
    QCOMPARE(empty.header(QStringLiteral("countdownToTimePanel"))->title(),
             QStringLiteral("TO 00:00:00"));
    empty.click(empty.digits(QStringLiteral("countdownToTimeDigits")));
    // With no target the field opens on "10:00:00", although the header shows "TO 00:00:00"; the
    // two have separate fallbacks.
    QCOMPARE(empty.field(QStringLiteral("targetTimeField"))->text(), QStringLiteral("10:00:00"));
    QVERIFY(!empty.find<QLabel>(QStringLiteral("editingCaption"))->isVisible());
}

void TestTopSectionView::targetFollowsTheEngineWithinASecond()
{
    // A negative index counts as no current entry.
    Bar bar(at(9, 0, 0), TimerBarRig::playlist({"10:00:00"}, -1));
    {
        CountdownPlaylist p = TimerBarRig::playlist({"10:00:00"});
        // Set on the struct directly, so the index reaches the hub as a negative number and not as
        // an absent value.
        p.currentIndex = -3;
        bar.rig.setPlaylist(p);
    }
    StdoutCapture quiet;
    TimerCommand command(QStringLiteral("setCountdownToTime"));
    command.targetTimeString = QStringLiteral("14:15:00");
    bar.rig.engine->handle(command); // as a keyboard shortcut would
    TimerPanelHeader *header = bar.header(QStringLiteral("countdownToTimePanel"));
    // The header catches up on a timer that runs in real time, so this polls while events are
    // handled. The limit of 3000 ms leaves room beyond the expected second on a slow machine.
    QTRY_COMPARE_WITH_TIMEOUT(header->title(), QStringLiteral("TO 14:15:00"), 3000);
    QCOMPARE(bar.view->targetTimeString(), QStringLiteral("14:15:00"));
}

void TestTopSectionView::typedTargetSurvivesTheRefresh()
{
    Bar bar(at(9, 0, 0), TimerBarRig::playlist({"10:00:00|Doors"}, 0));
    bar.click(bar.digits(QStringLiteral("countdownToTimeDigits")));
    QLineEdit *field = bar.field(QStringLiteral("targetTimeField"));
    QVERIFY(field->isVisible());
    QCOMPARE(field->text(), QStringLiteral("10:00:00"));
    bar.type(field, QStringLiteral("11:11:11"));
    // The title follows the text while it is being typed, before Return has sent anything to the
    // engine.
    QCOMPARE(bar.header(QStringLiteral("countdownToTimePanel"))->title(),
             QStringLiteral("TO 11:11:11"));

    // Two refresh ticks and a document change pass; the typing stays.
    QTest::qWait(2200);
    // The new playlist still has 10:00:00 as its current entry, so a view that took its target
    // from the playlist again would overwrite the typed text.
    bar.rig.setPlaylist(TimerBarRig::playlist({"10:00:00|Doors", "12:00:00"}, 0));
    NotificationCenter::defaultCenter().post(QStringLiteral("PlaylistAdvanced"), {},
                                             {{QStringLiteral("newIndex"), 0}});
    QCOMPARE(field->text(), QStringLiteral("11:11:11"));
    QCOMPARE(bar.view->targetTimeString(), QStringLiteral("11:11:11"));
    QVERIFY(bar.view->isEditingCountdownToTime());
}

// A target typed with a current entry has to be a real time of day: three parts, hours up to 23,
// minutes and seconds up to 59. This is stricter than the countdown field, where "0:90:00" is a
// valid duration.
void TestTopSectionView::unreadableTargetIsRefused()
{
    Bar bar(at(9, 0, 0), TimerBarRig::playlist({"10:00:00|Doors"}, 0));
    bar.click(bar.digits(QStringLiteral("countdownToTimeDigits")));
    QLineEdit *field = bar.field(QStringLiteral("targetTimeField"));
    StdoutCapture quiet;
    // Times the engine would read leniently are refused too: they would go into the entry.
    for (const QString &typed :
         {QStringLiteral("junk"), QStringLiteral("10:30"), QStringLiteral(""),
          QStringLiteral("1:2:3:4"), QStringLiteral("24:00:00"), QStringLiteral("10:90:00"),
          QStringLiteral("25:00:00"), QStringLiteral("10:00:60")}) {
        bar.type(field, typed);
        // Typing an empty text sends no keys, so the selected old value is removed by Backspace;
        // otherwise Return would commit the text of the round before.
        if (typed.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        bar.pressReturn(field);
        // Runs the queue so that a write made by mistake would land before the playlist is
        // checked.
        TimerBarRig::runMainQueue();
        // The field stays open with the refused text, so each round can type over it without
        // another click.
        QVERIFY2(bar.view->isEditingCountdownToTime(), qPrintable(typed));
        QVERIFY(field->isVisible());
        QCOMPARE(bar.rig.hub.countdownPlaylist().entries.at(0).timeString,
                 QStringLiteral("10:00:00"));
        QCOMPARE(bar.rig.engine->targetTimeString(), QStringLiteral("10:00:00"));
    }
    // The last second of the day is the upper limit and is accepted, while "24:00:00" above is
    // not.
    bar.type(field, QStringLiteral("23:59:59"));
    bar.pressReturn(field);
    QVERIFY(!bar.view->isEditingCountdownToTime());

    // With no current entry nothing is written: the engine's lenient reading is enough
    // ("25:00:00" is one o'clock tomorrow).
    Bar free(at(9, 0, 0), TimerBarRig::playlist({}, -1));
    free.click(free.digits(QStringLiteral("countdownToTimeDigits")));
    QLineEdit *freeField = free.field(QStringLiteral("targetTimeField"));
    free.type(freeField, QStringLiteral("25:00:00"));
    free.pressReturn(freeField);
    QVERIFY(!free.view->isEditingCountdownToTime());
    // The engine keeps the text as typed and does not turn it into "01:00:00".
    QCOMPARE(free.rig.engine->targetTimeString(), QStringLiteral("25:00:00"));
}

// With a current entry, Return does two things: it commands the engine and rewrites the time of
// that entry. Using the second entry shows that the write goes to the current index and not simply
// to the first.
void TestTopSectionView::committedTargetWritesTheCurrentEntry()
{
    Bar bar(at(9, 0, 0), TimerBarRig::playlist({"10:00:00|Doors", "11:00:00|Show"}, 1));
    bar.click(bar.digits(QStringLiteral("countdownToTimeDigits")));
    QLineEdit *field = bar.field(QStringLiteral("targetTimeField"));
    QCOMPARE(field->text(), QStringLiteral("11:00:00"));
    QLabel *caption = bar.find<QLabel>(QStringLiteral("editingCaption"));
    // The caption warns that Return will change the playlist too. It stays hidden when there is no
    // current entry.
    QVERIFY(caption->isVisible());
    QCOMPARE(caption->text(), QStringLiteral("Editing playlist entry"));

    // The printed lines are read back below, so the capture has to exist before Return is pressed.
    StdoutCapture capture;
    bar.type(field, QStringLiteral("11:30:00"));
    bar.pressReturn(field);
    QVERIFY(!bar.view->isEditingCountdownToTime());
    QVERIFY(bar.digits(QStringLiteral("countdownToTimeDigits"))->isVisible());
    QCOMPARE(bar.rig.engine->targetTimeString(), QStringLiteral("11:30:00"));
    // The hub's write is queued: it lands on the next turn, label unchanged.
    QCOMPARE(bar.rig.hub.countdownPlaylist().entries.at(1).timeString, QStringLiteral("11:00:00"));
    // Before this call the engine has 11:30:00 and the playlist still 11:00:00. Afterwards they
    // agree.
    TimerBarRig::runMainQueue();
    const PlaylistEntry written = bar.rig.hub.countdownPlaylist().entries.at(1);
    QCOMPARE(written.timeString, QStringLiteral("11:30:00"));
    QCOMPARE(written.label, QStringLiteral("Show"));
    // The neighbouring entry must be untouched by the write.
    QCOMPARE(bar.rig.hub.countdownPlaylist().entries.at(0).timeString, QStringLiteral("10:00:00"));
    QVERIFY(capture.lines().contains(
        QStringLiteral("✅ Updated playlist entry at index 1: 11:30:00 - Show")));
    QCOMPARE(bar.header(QStringLiteral("countdownToTimePanel"))->title(),
             QStringLiteral("TO 11:30:00"));
}

// The playlist has an entry but none is current, so the typed time has no entry to go into and
// must not end up in "Doors".
void TestTopSectionView::targetWithoutCurrentEntryOnlyCommands()
{
    Bar bar(at(9, 0, 0), TimerBarRig::playlist({"10:00:00|Doors"}));
    // A full copy from before the edit, so the comparison below covers times, labels and current
    // index together.
    const CountdownPlaylist before = bar.rig.hub.countdownPlaylist();
    bar.click(bar.digits(QStringLiteral("countdownToTimeDigits")));
    QLineEdit *field = bar.field(QStringLiteral("targetTimeField"));
    QVERIFY(!bar.find<QLabel>(QStringLiteral("editingCaption"))->isVisible());
    StdoutCapture quiet;
    bar.type(field, QStringLiteral("15:00:00"));
    bar.pressReturn(field);
    // Without this turn of the queue the playlist would look unchanged even if a write were
    // waiting.
    TimerBarRig::runMainQueue();
    QCOMPARE(bar.rig.hub.countdownPlaylist(), before);
    QCOMPARE(bar.rig.engine->targetTimeString(), QStringLiteral("15:00:00"));
}

// A click on a card starts the count to that entry at once and makes it current a turn later. In
// between, the engine must already have the clicked time and not that of the old current entry.
void TestTopSectionView::clickedCardIsTheOneCountedTo()
{
    Bar bar(at(9, 0, 0), TimerBarRig::playlist({"10:00:00|A", "11:00:00|B", "12:00:00|C"}));
    QCOMPARE(bar.cards().size(), 3);
    StdoutCapture quiet;
    bar.click(bar.cards().at(2));
    // Before the hub's write lands the engine already counts to the clicked entry.
    QVERIFY(bar.rig.engine->countUpRunning());
    QCOMPARE(bar.rig.engine->targetTimeString(), QStringLiteral("12:00:00"));
    // From 9:00 to 12:00 is three hours, so 10800 seconds are left.
    QCOMPARE(bar.rig.engine->countUpTime(), 3 * 3600);
    QCOMPARE(bar.rig.hub.countdownPlaylist().currentIndex, std::nullopt);
    TimerBarRig::runMainQueue();
    QCOMPARE(bar.rig.hub.countdownPlaylist().currentIndex, 2);
    // The landing write must not restart the engine with another target.
    QCOMPARE(bar.rig.engine->targetTimeString(), QStringLiteral("12:00:00"));
    QVERIFY(bar.cards().at(2)->isCurrent());
    QVERIFY(!bar.cards().at(0)->isCurrent());

    // From a stopped countdown with a current entry, too.
    bar.click(bar.button(QStringLiteral("countdownToTimePause")));
    // The third entry is still current at this click, so a start that read the playlist too early
    // would count to 12:00:00.
    bar.click(bar.cards().at(0));
    QVERIFY(bar.rig.engine->countUpRunning());
    QCOMPARE(bar.rig.engine->targetTimeString(), QStringLiteral("10:00:00"));
    TimerBarRig::runMainQueue();
    QCOMPARE(bar.rig.hub.countdownPlaylist().currentIndex, 0);
}

void TestTopSectionView::cards()
{
    // The four entries cover a short label, an empty one, a missing one and one too long for its
    // card.
    Bar bar(at(9, 0, 0),
            TimerBarRig::playlist({"10:00:00|Doors", "11:00:00|", "12:00:00",
                                   "13:00:00|A very long label for a card"},
                                  0));
    const QList<PlaylistMiniCard *> cards = bar.cards();
    QCOMPARE(cards.size(), 4);
    QCOMPARE(cards.at(0)->time(), QStringLiteral("10:00:00"));
    QCOMPARE(cards.at(0)->shownLabel(), QStringLiteral("Doors"));
    QVERIFY(cards.at(0)->isCurrent());
    QCOMPARE(cards.at(1)->shownLabel(), QString());
    QCOMPARE(cards.at(2)->shownLabel(), QString());
    // U+2026 is the ellipsis, a single character, and marks a label that was cut to fit.
    QVERIFY(cards.at(3)->shownLabel().endsWith(QChar(0x2026)));
    QCOMPARE(cards.at(3)->toolTip(), QStringLiteral("Tap to countdown to this time"));

    // The strip has no band of its own: beside the cards it shows the panel's background.
    auto *strip = bar.find<QWidget>(QStringLiteral("playlistStrip"));
    const QImage shot = bar.view->grab().toImage();
    // A point two pixels in from the left edge at half height, converted to the view's coordinates
    // because the screenshot is of the whole view. Going up by half the height plus 3 lands three
    // pixels above the strip.
    const QPoint stripEdge = strip->mapTo(bar.view.get(), QPoint(2, strip->height() / 2));
    // Compared with the gap just above the strip, between it and the buttons.
    QCOMPARE(shot.pixelColor(stripEdge),
             shot.pixelColor(stripEdge - QPoint(0, strip->height() / 2 + 3)));

    bar.rig.setPlaylist(TimerBarRig::playlist({}));
    bar.settle();
    QVERIFY(!bar.find<QWidget>(QStringLiteral("playlistStrip"))->isVisible());
    // The cards must be gone and not merely hidden along with the strip.
    QVERIFY(bar.cards().isEmpty());
}

// The value decides by type and content: a number without a fraction restarts the countdown, even
// when stored as a double. A fraction is not rounded, and text is not converted although "90"
// would read as a number.
void TestTopSectionView::resetCountdownNotification_data()
{
    QTest::addColumn<QVariant>("object");
    QTest::addColumn<bool>("restarts");

    QTest::newRow("whole number") << QVariant(qint64(90)) << true;
    QTest::newRow("int") << QVariant(90) << true;
    QTest::newRow("whole double") << QVariant(90.0) << true;
    QTest::newRow("fraction") << QVariant(90.5) << false;
    QTest::newRow("text") << QVariant(QStringLiteral("90")) << false;
    QTest::newRow("none") << QVariant() << false;
}

void TestTopSectionView::resetCountdownNotification()
{
    QFETCH(QVariant, object);
    QFETCH(bool, restarts);

    Bar bar;
    StdoutCapture quiet;
    bar.rig.engine->setCountdownTime(300);
    // The view reacts within the post itself, so the engine can be checked on the next line
    // without running events.
    NotificationCenter::defaultCenter().post(QStringLiteral("ResetCountdown"), object);
    QCOMPARE(bar.rig.engine->countdownRunning(), restarts);
    // A refused value leaves the earlier 300 in place, and the countdown stays stopped.
    QCOMPARE(bar.rig.engine->countdownTime(), restarts ? 90 : 300);
}

void TestTopSectionView::buttonsShowTheirShortcuts()
{
    Bar bar;
    TimerButton *start = bar.button(QStringLiteral("countdownStart"));
    TimerButton *minus = bar.button(QStringLiteral("countdownMinus1Min"));
    QCOMPARE(start->shortcutText(), QStringLiteral("Ctrl+1"));
    QCOMPARE(start->toolTip(), QStringLiteral("Start (Ctrl+1)"));
    QCOMPARE(minus->shortcutText(), QStringLiteral("Ctrl+-"));
    // The title has the minus sign U+2212 while the shortcut names the hyphen key, so the two
    // characters differ within one text.
    QCOMPARE(minus->toolTip(), QStringLiteral("\u22121m (Ctrl+-)"));
    QCOMPARE(bar.button(QStringLiteral("countdownPlaylist"))->shortcutText(),
             QStringLiteral("Ctrl+Shift+P"));
    // Taken while the button shows "Ctrl+1"; the longer and the missing shortcut below are both
    // measured against it.
    const int widthBefore = start->sizeHint().width();

    KeyboardShortcutsManager &shortcuts = bar.rig.settings.shortcutsManager();
    // The modifiers are shown in a fixed order, whatever order they are given in, and the key
    // letter is shown in upper case.
    shortcuts.updateShortcut(
        QStringLiteral("countdownStart"), QStringLiteral("g"),
        {QStringLiteral("command"), QStringLiteral("option"), QStringLiteral("control")});
    QCOMPARE(start->shortcutText(), QStringLiteral("Meta+Ctrl+Alt+G"));
    QCOMPARE(start->toolTip(), QStringLiteral("Start (Meta+Ctrl+Alt+G)"));
    QVERIFY(start->sizeHint().width() > widthBefore); // grows rather than cutting it off

    // An update with no key and no modifiers removes the shortcut. The tooltip then loses its
    // brackets and the button gives back the width.
    shortcuts.updateShortcut(QStringLiteral("countdownStart"), QString(), {});
    QCOMPARE(start->shortcutText(), std::nullopt);
    QCOMPARE(start->toolTip(), QStringLiteral("Start"));
    QVERIFY(start->sizeHint().width() < widthBefore);
}

void TestTopSectionView::narrowBarKeepsTitlesWhole_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("keysShown");
    // The bar in the narrowest main window has no room for "Ctrl+Shift+P" beside every title.
    QTest::newRow("narrowest window") << 1200 << false;
    QTest::newRow("wide screen") << 2600 << true;
}

// When space is short the bar leaves out the shortcut texts, never part of a title. Each row
// expects one answer for all the buttons, so they switch together.
void TestTopSectionView::narrowBarKeepsTitlesWhole()
{
    QFETCH(int, width);
    QFETCH(bool, keysShown);
    Bar bar(at(9, 0, 0), TimerBarRig::playlist({"10:00:00|Doors"}, 0));
    // As in the main window, whose own minimum width holds however wide the bar would like to be.
    bar.view->setMinimumSize(width, 1);
    bar.view->resize(width, 260);
    QTRY_COMPARE(bar.view->width(), width);
    bar.settle();
    const QList<TimerButton *> buttons = bar.view->findChildren<TimerButton *>();
    // Six in the countdown panel and three in the one for the target time. The count also keeps
    // the loop below from passing on an empty list; the settings button is of another type and is
    // not included.
    QCOMPARE(buttons.size(), 9);
    for (const TimerButton *button : buttons) {
        // Retried because the choice depends on the width and may settle some event turns after
        // the resize.
        QTRY_COMPARE(button->showsShortcutText(), keysShown);
        // Equal to the size hint means neither squeezed nor stretched. The hint follows what is
        // shown, so it is smaller without the shortcut text.
        QTRY_COMPARE(button->width(), button->sizeHint().width()); // never cut
        // The key is still named where the button has no room for it.
        QVERIFY(button->toolTip().contains(*button->shortcutText()));
    }
}

void TestTopSectionView::settingsAndPlaylistButtons()
{
    Bar bar;
    auto *settings = bar.find<ToolButton>(QStringLiteral("settingsButton"));
    QCOMPARE(settings->title(), QStringLiteral("Settings"));
    QCOMPARE(settings->toolTip(), QStringLiteral("Settings (Ctrl+,)"));
    QCOMPARE(settings->systemImage(), QStringLiteral("gearshape"));
    QCOMPARE(settings->contentColor(), bar.rig.settings.settings().fontColor);
    // The settings button has a fixed width, unlike the timer buttons, which follow their content.
    QCOMPARE(settings->width(), 104);

    // Spies record only what is emitted after they are made, so they come before the first click.
    QSignalSpy toggled(bar.view.get(), &TopSectionView::settingsToggled);
    QSignalSpy editor(bar.view.get(), &TopSectionView::playlistEditorRequested);
    bar.click(settings);
    bar.click(settings);
    // Both clicks send the same signal without saying open or closed; the receiver keeps that
    // state.
    QCOMPARE(toggled.count(), 2);
    bar.click(bar.button(QStringLiteral("countdownPlaylist")));
    QCOMPARE(editor.count(), 1);
}

int main(int argc, char *argv[])
{
    // The zone is set before the application and any date exist, and tzset() makes the C library
    // read it. A fixed zone keeps the local times the same on every machine.
    qputenv("TZ", "Europe/London");
    tzset();
    // Day names, month names and AM or PM depend on the locale. It is set before any widget is
    // made, so the expected English texts hold on any system.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    TestTopSectionView test;
    // The return value is the number of failed tests, so the process exits with zero only when all
    // pass.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_TopSectionView.moc"
