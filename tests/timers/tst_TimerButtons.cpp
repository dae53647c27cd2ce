/*
 * Checks the look and behaviour of the two button widgets of the timer bar: colours by state,
 * clicks, shortcut tooltips and the badge dot. Each test builds its own TimerBarRig, whose
 * settings object the buttons are given. Tests change those settings after the buttons exist and
 * then read the buttons again, which proves that they follow changes instead of keeping the values
 * they started with.
 */
#include "timers/TimerButton.h"
#include "timers/ToolButton.h"

#include "TimerBarRig.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

class TestTimerButtons : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void timerButtonColours_data();
    void timerButtonColours();
    void disabledButtonTakesNoClicks();
    void shortcutLookups_data();
    void shortcutLookups();
    void coloursFollowTheSettings();
    void toolButton();
};

void TestTimerButtons::timerButtonColours_data()
{
    // Colours are written as a name with an optional opacity, such as "font 40%", because the real
    // values come from the rig's settings when the test runs.
    QTest::addColumn<bool>("primary");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("foreground");
    QTest::addColumn<QString>("background");

    QTest::newRow("primary") << true << true << "black 85%"
                             << "countdown";
    QTest::newRow("plain") << false << true << "font"
                           << "background 45%";
    // Being disabled outranks being primary: both disabled rows expect the same pair of colours.
    QTest::newRow("primary disabled") << true << false << "font 40%"
                                      << "background 18%";
    QTest::newRow("plain disabled") << false << false << "font 40%"
                                    << "background 18%";
}

void TestTimerButtons::timerButtonColours()
{
    QFETCH(bool, primary);
    QFETCH(bool, enabled);
    QFETCH(QString, foreground);
    QFETCH(QString, background);

    TimerBarRig rig(QDateTime::currentDateTime());
    const Settings &s = rig.settings.settings();
    // Turns "font 40%" into the settings' font colour with alpha 0.4: chopped(1) drops the percent
    // sign and 40 is divided by 100. Without a percentage the colour keeps its own alpha. A name
    // other than black, font or countdown yields the background colour.
    const auto expected = [&](const QString &name) {
        const QStringList words = name.split(u' ');
        QColor c = words[0] == u"black" ? QColor(Qt::black)
            : words[0] == u"font"       ? s.fontColor
            : words[0] == u"countdown"  ? s.countdownColor
                                        : s.backgroundColor;
        if (words.size() > 1)
            c.setAlphaF(words[1].chopped(1).toDouble() / 100.0);
        return c;
    };
    TimerButton button(QStringLiteral("Start"), QStringLiteral("countdownStart"), rig.settings);
    button.setPrimary(primary);
    button.setEnabled(enabled);
    // rgb() leaves out the alpha, so the colour is compared exactly and the opacity separately
    // with a tolerance, as QColor stores alpha in integer steps.
    QCOMPARE(button.foregroundColor().rgb(), expected(foreground).rgb());
    QVERIFY(qAbs(button.foregroundColor().alphaF() - expected(foreground).alphaF()) < 0.01);
    QCOMPARE(button.backgroundColor().rgb(), expected(background).rgb());
    QVERIFY(qAbs(button.backgroundColor().alphaF() - expected(background).alphaF()) < 0.01);
    QVERIFY(button.sizeHint().height() >= 26);
}

void TestTimerButtons::disabledButtonTakesNoClicks()
{
    TimerBarRig rig(QDateTime::currentDateTime());
    TimerButton button(QStringLiteral("Pause"), std::nullopt, rig.settings);
    button.resize(button.sizeHint());
    button.show();
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    // The spy keeps counting from the first click, so a total still at 1 means the disabled button
    // sent nothing.
    QCOMPARE(clicked.count(), 1);
}

void TestTimerButtons::shortcutLookups_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("modifiers");
    QTest::addColumn<QString>("tooltip");

    QTest::newRow("no id") << QString() << QString() << QStringList {} << "Go";
    QTest::newRow("unknown id") << "noSuchShortcut" << QString() << QStringList {} << "Go";
    // A modifier without a key is no shortcut, so the tooltip stays the bare title.
    QTest::newRow("empty key") << "countdownReset"
                               << "" << QStringList {"command"} << "Go";
    // The key is the same character as nothing else in the text but close to the plus separator,
    // and must appear as the key itself: "Ctrl+-".
    QTest::newRow("minus key") << "countdownReset"
                               << "-" << QStringList {"command"} << "Go (Ctrl+-)";
    // The output order is Meta, Ctrl, Alt, Shift, whatever order the list has. Here command
    // becomes Ctrl, control becomes Meta, option becomes Alt, and the letter is shown in upper
    // case.
    QTest::newRow("fixed modifier order")
        << "countdownReset"
        << "r" << QStringList {"command", "shift", "control", "option"}
        << "Go (Meta+Ctrl+Alt+Shift+R)";
    // The arrow character U+2192 is stored as the key but shown by its name, Right.
    QTest::newRow("arrow key") << "countdownReset"
                               << "\u2192" << QStringList {"option"} << "Go (Alt+Right)";
}

void TestTimerButtons::shortcutLookups()
{
    QFETCH(QString, id);
    QFETCH(QString, key);
    QFETCH(QStringList, modifiers);
    QFETCH(QString, tooltip);

    TimerBarRig rig(QDateTime::currentDateTime());
    // The button is built before the shortcut is updated, so the tooltip has to follow the change.
    // An empty id column stands for a button without any shortcut id.
    TimerButton button(QStringLiteral("Go"),
                       id.isEmpty() ? std::nullopt : std::optional<QString>(id), rig.settings);
    rig.settings.shortcutsManager().updateShortcut(QStringLiteral("countdownReset"), key,
                                                   modifiers);
    QCOMPARE(button.toolTip(), tooltip);
    // A tooltip equal to the title alone means no shortcut, so shortcutText() must be empty in
    // just those rows.
    QCOMPARE(button.shortcutText().has_value(), tooltip != u"Go");
}

void TestTimerButtons::coloursFollowTheSettings()
{
    TimerBarRig rig(QDateTime::currentDateTime());
    TimerButton button(QStringLiteral("Start"), std::nullopt, rig.settings);
    button.setPrimary(true);
    // Copies the whole settings and changes one field, leaving the others as they were. The button
    // is primary because that is the state whose background is the countdown colour.
    Settings s = rig.settings.settings();
    s.countdownColor = QColor(0x12, 0x34, 0x56);
    rig.settings.setSettings(s);
    QCOMPARE(button.backgroundColor(), QColor(0x12, 0x34, 0x56));
}

void TestTimerButtons::toolButton()
{
    TimerBarRig rig(QDateTime::currentDateTime());
    // Declared before the buttons so that it is destroyed after them; a parent that went first
    // would try to delete children living on the stack.
    QWidget surrounding;
    ToolButton plain(QStringLiteral("Settings"), QStringLiteral("gearshape"),
                     QStringLiteral("Settings (Ctrl+,)"), rig.settings, std::nullopt, std::nullopt,
                     &surrounding);
    ToolButton tinted(QStringLiteral("Alert"), QStringLiteral("gearshape"), QStringLiteral("x"),
                      rig.settings, QColor(Qt::yellow), QColor(Qt::red), &surrounding);
    QCOMPARE(plain.contentColor(), rig.settings.settings().fontColor);
    QCOMPARE(plain.accessibleName(), QStringLiteral("Settings"));
    QCOMPARE(tinted.contentColor(), QColor(Qt::yellow));
    QVERIFY(plain.sizeHint().height() >= 30);
    // The badge is a dot painted in its colour beside the symbol; the plain button has none.
    const auto redPixels = [](QWidget &button) {
        // grab() renders the widget without showing it, so it first needs its proper size. The
        // count is in image pixels and grows with the screen's scale factor, which is why the
        // check below is a minimum.
        button.resize(button.sizeHint());
        const QImage image = button.grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The limits on green and blue keep the yellow symbol out, as its green is high;
                // blended pixels at the dot's edge may drop out too.
                count += c.red() > 200 && c.green() < 60 && c.blue() < 60 ? 1 : 0;
            }
        }
        return count;
    };
    QVERIFY(redPixels(tinted) >= 9);
    QCOMPARE(redPixels(plain), 0);

    // Disabling the parent disables the button as well. The dimming is reported through
    // contentOpacity() while contentColor() stays the plain font colour, unlike TimerButton, which
    // puts the opacity into its colours.
    surrounding.setEnabled(false);
    QCOMPARE(plain.contentOpacity(), 0.7);
    QCOMPARE(plain.contentColor(), rig.settings.settings().fontColor);

    Settings s = rig.settings.settings();
    s.fontColor = QColor(Qt::cyan);
    rig.settings.setSettings(s);
    QCOMPARE(plain.contentColor(), QColor(Qt::cyan));
}

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestTimerButtons)
#include "tst_TimerButtons.moc"
