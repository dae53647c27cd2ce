/*
 * Tests the general, clock and appearance panes against a real settings store, along with the
 * system colour dialog and the cue table preview. A test works a pane's slider, toggle or colour
 * well and then compares three places: the control, the manager's current settings and what was
 * written to the defaults. SettingsFixture supplies the store, and its relaunch() reads the
 * written values back as a new start would. It replaces the manager, so panes built on the old one
 * must be gone before it is called. Colours come from a queue in the fake chooser, filled before
 * the click that uses them.
 */
#include "SettingsFixture.h"
#include "settings/AppearancePreview.h"
#include "settings/AppearanceSettingsPane.h"
#include "settings/ClockSettingsPane.h"
#include "settings/ColorWell.h"
#include "settings/GeneralSettingsPane.h"
#include "settings/PointSizeSlider.h"
#include "settings/SystemColorChooser.h"
#include "stacks/CueRowState.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTimer>
#include <QtTest>

namespace {

// Changes the size from outside the pane. The settings are replaced as a whole, so the current
// ones are copied first to keep the other fields.
void setFontSize(SettingsManager &manager, double size)
{
    Settings settings = manager.settings();
    settings.fontSize = size;
    manager.setSettings(settings);
}

// Allows a difference of 2 in each channel, for the rounding that painting and blending can bring.
// Alpha is not compared.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2
        && qAbs(a.blue() - b.blue()) <= 2;
}

} // namespace

class tst_DisplayPanes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textSizeSliderWritesEachStep()
    {
        SettingsFixture f;
        GeneralSettingsPane pane(*f.manager);
        QCOMPARE(pane.fontSizeSlider()->valueLabel()->text(), QStringLiteral("14 pt"));
        QSignalSpy changes(f.manager.get(), &SettingsManager::settingsChanged);
        QList<double> written;
        // Reads the store inside the signal, so each value must already be written when
        // settingsChanged reaches this slot. Reading it after the loop would show only the last
        // one.
        connect(f.manager.get(), &SettingsManager::settingsChanged, this,
                [&]() { written.append(f.storedSettings()->fontSize); });
        for (int step = 0; step < 4; ++step)
            QTest::keyClick(pane.fontSizeSlider()->slider(), Qt::Key_Right);
        // Four presses from 14 give four separate writes; steps merged into one would leave a
        // shorter list.
        QCOMPARE(written, (QList<double> {15, 16, 17, 18}));
        QCOMPARE(pane.fontSizeSlider()->valueLabel()->text(), QStringLiteral("18 pt"));
    }

    void slidersStopAtTheirEnds_data()
    {
        QTest::addColumn<bool>("clock");
        QTest::addColumn<int>("key");
        QTest::addColumn<double>("end");
        QTest::newRow("text smallest") << false << int(Qt::Key_Home) << 10.0;
        QTest::newRow("text largest") << false << int(Qt::Key_End) << 24.0;
        QTest::newRow("clock smallest") << true << int(Qt::Key_Home) << 40.0;
        QTest::newRow("clock largest") << true << int(Qt::Key_End) << 120.0;
    }

    void slidersStopAtTheirEnds()
    {
        QFETCH(bool, clock);
        // The key travels as an int because the table's column is declared so, and is cast back
        // where it is pressed.
        QFETCH(int, key);
        QFETCH(double, end);
        SettingsFixture f;
        GeneralSettingsPane general(*f.manager);
        ClockSettingsPane clocks(*f.manager, f.chooser);
        QSlider *slider
            = clock ? clocks.clockSizeSlider()->slider() : general.fontSizeSlider()->slider();
        QTest::keyClick(slider, Qt::Key(key));
        // Further presses go no further.
        QTest::keyClick(slider, key == Qt::Key_Home ? Qt::Key_Left : Qt::Key_Right);
        // Both extra keys push on in the direction of the end already reached, one by a single
        // step and one by a page.
        QTest::keyClick(slider, key == Qt::Key_Home ? Qt::Key_PageDown : Qt::Key_PageUp);
        const Settings &settings = f.manager->settings();
        QCOMPARE(clock ? settings.clockFontSize : settings.fontSize, end);
        // Settings are stored as a whole, so this holds in the clock rows too, where the text size
        // was not touched but is written along with the clock size.
        QCOMPARE(f.storedSettings()->fontSize, settings.fontSize);
    }

    void clockSliderMovesInStepsOfTwo()
    {
        SettingsFixture f;
        ClockSettingsPane pane(*f.manager, f.chooser);
        QTest::keyClick(pane.clockSizeSlider()->slider(), Qt::Key_Right);
        // One press moves 80 to 82.
        QCOMPARE(f.manager->settings().clockFontSize, 82.0);
        QCOMPARE(pane.clockSizeSlider()->valueLabel()->text(), QStringLiteral("82 pt"));
    }

    void clockSizeOutsideTheLoadedRangeHoldsUntilRelaunch_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<double>("chosen");
        QTest::addColumn<double>("relaunched");
        // The slider reaches 40 to 120, but loading brings the clock size into 70 to 90: a stored
        // 40 comes back as 70 and a stored 120 as 90.
        QTest::newRow("smallest") << int(Qt::Key_Home) << 40.0 << 70.0;
        QTest::newRow("largest") << int(Qt::Key_End) << 120.0 << 90.0;
    }

    void clockSizeOutsideTheLoadedRangeHoldsUntilRelaunch()
    {
        QFETCH(int, key);
        QFETCH(double, chosen);
        QFETCH(double, relaunched);
        SettingsFixture f;
        {
            ClockSettingsPane pane(*f.manager, f.chooser);
            QTest::keyClick(pane.clockSizeSlider()->slider(), Qt::Key(key));
            // The chosen size is written as it is; the narrower range applies only when the store
            // is read again.
            QCOMPARE(f.storedSettings()->clockFontSize, chosen);
        }
        // The first pane ends with the block above, because relaunch() destroys the manager it was
        // built on.
        f.relaunch();
        ClockSettingsPane pane(*f.manager, f.chooser);
        QCOMPARE(f.manager->settings().clockFontSize, relaunched);
        QCOMPARE(pane.clockSizeSlider()->valueLabel()->text(),
                 QString::number(int(relaunched)) + QStringLiteral(" pt"));
    }

    void fractionalSizeIsLabelledByItsWholePoints()
    {
        SettingsFixture f;
        setFontSize(*f.manager, 14.6);
        GeneralSettingsPane pane(*f.manager);
        // The fraction is dropped, not rounded: 14.6 would otherwise read "15 pt". The slider,
        // which holds whole numbers, agrees with the label.
        QCOMPARE(pane.fontSizeSlider()->valueLabel()->text(), QStringLiteral("14 pt"));
        QCOMPARE(pane.fontSizeSlider()->slider()->value(), 14);
        // A change made elsewhere shows at once.
        setFontSize(*f.manager, 21);
        QCOMPARE(pane.fontSizeSlider()->valueLabel()->text(), QStringLiteral("21 pt"));
        QCOMPARE(pane.fontSizeSlider()->slider()->value(), 21);
    }

    void stopAtZeroSurvivesARelaunch()
    {
        SettingsFixture f;
        {
            GeneralSettingsPane pane(*f.manager);
            QVERIFY(pane.stopAtZeroToggle()->isChecked());
            pane.show();
            QVERIFY(QTest::qWaitForWindowExposed(&pane));
            // Clicks near the left edge, halfway down. A Qt check box reacts only over its
            // indicator and text, and the centre of a stretched one can lie beyond both. The pane
            // is shown first so that the height is the laid-out one.
            QTest::mouseClick(pane.stopAtZeroToggle(), Qt::LeftButton, {},
                              QPoint(8, pane.stopAtZeroToggle()->height() / 2));
            QVERIFY(!f.manager->settings().stopAtZero);
        }
        f.relaunch();
        GeneralSettingsPane pane(*f.manager);
        QVERIFY(!pane.stopAtZeroToggle()->isChecked());
    }

    void colourWellsWriteTheirField_data()
    {
        // well is the object name by which the button is found, title the text the chooser must be
        // asked with.
        QTest::addColumn<QString>("well");
        QTest::addColumn<QString>("title");
        QTest::newRow("text") << "textWell"
                              << "Text";
        QTest::newRow("window background") << "windowBackgroundWell"
                                           << "Window background";
        QTest::newRow("row background") << "rowBackgroundWell"
                                        << "Row background";
        QTest::newRow("time of day") << "timeOfDayWell"
                                     << "Time of day";
        QTest::newRow("countdowns") << "countdownWell"
                                    << "Countdowns";
    }

    void colourWellsWriteTheirField()
    {
        QFETCH(QString, well);
        QFETCH(QString, title);
        SettingsFixture f;
        AppearanceSettingsPane appearance(*f.manager, f.chooser);
        ClockSettingsPane clocks(*f.manager, f.chooser);
        // The wells are spread over two panes; findChild gives null where the name is not found,
        // and the other pane is tried.
        auto *button = appearance.findChild<ColorWell *>(well);
        if (!button)
            button = clocks.findChild<ColorWell *>(well);
        QVERIFY(button);
        // A copy, not a reference, so it keeps the old values for both comparisons below.
        const Settings before = f.manager->settings();

        // Cancelled: nothing changes.
        QTest::mouseClick(button, Qt::LeftButton);
        // The chooser's queue is still empty, so it answers as a cancelled dialog but records the
        // title all the same.
        QCOMPARE(f.chooser.titles, QStringList {title});
        QCOMPARE(f.manager->settings(), before);

        // A colour with transparency is stored opaque.
        f.chooser.answers = {QColor(10, 20, 30, 100)};
        QTest::mouseClick(button, Qt::LeftButton);
        const Settings after = f.manager->settings();
        const QColor expected(10, 20, 30);
        // Maps each well to the field it should write, so a well connected to the wrong colour
        // fails on its own row.
        const QMap<QString, QColor> fields {
            {"textWell", after.fontColor},
            {"windowBackgroundWell", after.backgroundColor},
            {"rowBackgroundWell", after.tableBackgroundColor},
            {"timeOfDayWell", after.dateTimeColor},
            {"countdownWell", after.countdownColor},
        };
        QCOMPARE(fields.value(well), expected);
        QCOMPARE(button->color(), expected);
        // With the five colours put back, the rest must equal the settings from before the click:
        // choosing a colour touches no size or switch.
        Settings others = after;
        others.fontColor = before.fontColor;
        others.backgroundColor = before.backgroundColor;
        others.tableBackgroundColor = before.tableBackgroundColor;
        others.dateTimeColor = before.dateTimeColor;
        others.countdownColor = before.countdownColor;
        QCOMPARE(others, before);
        QCOMPARE(f.storedSettings(), std::optional<Settings>(after));
    }

    void systemChooserAnswersFromTheColourDialog_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }

    void systemChooserAnswersFromTheColourDialog()
    {
        QFETCH(bool, accept);
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool seen = false;
        // Starts as true, so the check below can pass only if the dialog was really looked at.
        bool offeredAlpha = true;
        // chooseColor() blocks until the dialog closes, so the answer has to be queued beforehand.
        // The timer fires in the dialog's own event loop and finds it as the active modal widget.
        QTimer::singleShot(0, &window, [&]() {
            auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen = true;
            offeredAlpha = dialog->testOption(QColorDialog::ShowAlphaChannel);
            dialog->setCurrentColor(QColor(12, 34, 56));
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        SystemColorChooser chooser;
        const std::optional<QColor> chosen
            = chooser.chooseColor(&window, QColor(Qt::white), QStringLiteral("Text"));
        QVERIFY(seen);
        QVERIFY(!offeredAlpha);
        if (accept)
            QCOMPARE(chosen, std::optional<QColor>(QColor(12, 34, 56)));
        else
            QVERIFY(!chosen);
    }

    void previewFollowsTheColours()
    {
        SettingsFixture f;
        AppearanceSettingsPane pane(*f.manager, f.chooser);
        pane.resize(560, 400);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        f.chooser.answers = {QColor(0, 0, 200)};
        QTest::mouseClick(pane.rowBackgroundWell(), Qt::LeftButton);
        // Each answer is taken from the queue by one click, so the second colour is queued after
        // the first was used.
        f.chooser.answers = {QColor(200, 0, 0)};
        QTest::mouseClick(pane.textWell(), Qt::LeftButton);
        QCOMPARE(pane.preview()->settings(), f.manager->settings());

        const QImage image = pane.preview()->grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        const int w = int(image.width() / ratio);
        const int h = int(image.height() / ratio);
        // The grabbed image is in device pixels. Positions are worked out in logical ones and
        // scaled here, so the samples hit the same spots on a high-density screen.
        auto at = [&](int x, int y) {
            return image.pixelColor(int(x * ratio), int(y * ratio));
        };
        // Two equal rows, with 10 left free above and below and 4 between them. At a height of 104
        // each row is 40 high, the live one centred at 30 and the plain one at 104 - 10 - 20 = 74.
        const int rowHeight = (h - 20 - 4) / 2;
        const int liveMiddle = 10 + rowHeight / 2;
        const int plainMiddle = h - 10 - rowHeight / 2;
        // The plain row stands on the new row background, the live one keeps its green wash
        // and its bar at the leading edge; around them the window background.
        QVERIFY(near(at(w - 20, plainMiddle), QColor(0, 0, 200)));
        // The row background has neither red nor green, so more green than red can come only from
        // the wash painted over it.
        QVERIFY(at(w - 20, liveMiddle).green() > at(w - 20, liveMiddle).red());
        // x = 11 lies just inside the margin of 10, on the bar; x = 4 below lies in the margin
        // itself, where the window background shows.
        QVERIFY(near(at(11, liveMiddle), liveRowColor()));
        QVERIFY(near(at(4, h / 2), f.manager->settings().backgroundColor));
        QCOMPARE(pane.preview()->accessibleName(),
                 QStringLiteral("Preview of the cue table colors"));
    }
};

QTEST_MAIN(tst_DisplayPanes)
#include "tst_DisplayPanes.moc"
