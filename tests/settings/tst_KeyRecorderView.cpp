/*
 * Checks how the key recorder turns key events into a key and a list of modifiers, shows them as
 * caps, and ends in a recorded or a cancelled signal. The tests with a RecorderHost send their
 * keys to its text field, not to the recorder, so each capture also shows that the recorder gets
 * at keys meant for another widget. KeyboardHands plays presses and releases one by one, while
 * plain QTest calls send a key with its modifiers already attached. The last tests look at the cap
 * view and the cap texts without a recorder.
 */
#include "KeyCapTexts.h"
#include "KeyboardHands.h"
#include "settings/KeyCapText.h"
#include "settings/KeyCapsView.h"
#include "settings/KeyRecorderView.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

namespace {

using namespace KeyCapTexts;

// Uses the same separator as RecorderHost::shownCaps(), so a whole combination can be compared as
// one string.
QString caps(const QStringList &modifiers, const QString &key)
{
    return capTexts(modifiers, key).join(QLatin1Char(' '));
}

} // namespace

// A window with a text field and an application-wide shortcut, so that the test sees what
// the recorder keeps from them.
class RecorderHost
{
public:
    RecorderHost(const QString &key, const QStringList &modifiers)
    {
        auto *layout = new QVBoxLayout(&window);
        field = new QLineEdit(&window);
        layout->addWidget(field);
        recorder = new KeyRecorderView(key, modifiers, &window);
        layout->addWidget(recorder);
        shortcut = new QAction(&window);
        // An application-wide shortcut fires wherever the focus is in the application, so if it
        // stays silent during recording, focus cannot be the reason.
        shortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
        shortcut->setShortcutContext(Qt::ApplicationShortcut);
        window.addAction(shortcut);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        // Shortcuts and keyboard focus depend on an active window. This sets it from Qt's side, in
        // addition to the request made to the window system above.
        QApplication::setActiveWindow(&window);
        // With focus here, a key that the recorder let through would show up as text in the field.
        field->setFocus();
    }

    // Reads the caps on screen, which the tests compare separately from the captured key and
    // modifiers.
    QString shownCaps() const { return recorder->capturedCaps()->texts().join(QLatin1Char(' ')); }

    // Owns the widgets and the action below through Qt's parent relation, so the raw pointers are
    // valid as long as this member lives and must not be deleted.
    QWidget window;
    QLineEdit *field = nullptr;
    KeyRecorderView *recorder = nullptr;
    QAction *shortcut = nullptr;
};

class tst_KeyRecorderView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsFromTheShortcutsKeys()
    {
        RecorderHost host(QStringLiteral("]"), {command});
        // Recording begins when the recorder is shown; no click or focus change is needed.
        QVERIFY(host.recorder->isRecording());
        QVERIFY(host.recorder->findChild<QWidget *>(QStringLiteral("recordingDot"))->isVisible());
        QCOMPARE(host.shownCaps(), caps({command}, QStringLiteral("]")));
        QSignalSpy recorded(host.recorder, &KeyRecorderView::recorded);
        // Return confirms and is not captured itself, so the keys handed on are still the initial
        // ones.
        QTest::keyClick(host.field, Qt::Key_Return);
        QCOMPARE(recorded.size(), 1);
        // Argument 0 of the signal is the key, argument 1 the modifier names.
        QCOMPARE(recorded.at(0).at(0).toString(), QStringLiteral("]"));
        QCOMPARE(recorded.at(0).at(1).toStringList(), QStringList {command});
    }

    void returnWhileHoldingKeepsTheModifiers()
    {
        RecorderHost host(QStringLiteral("p"), {command});
        QSignalSpy recorded(host.recorder, &KeyRecorderView::recorded);
        // Only a press is sent, so the combination still counts as held when Return arrives. Qt's
        // ControlModifier is captured under the name "command".
        QTest::keyPress(host.field, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(host.shownCaps(), caps({command}, QStringLiteral("k")));
        // Return carries the Ctrl modifier here and must still confirm, not be captured as Ctrl
        // Return.
        QTest::keyClick(host.field, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(recorded.size(), 1);
        QCOMPARE(recorded.at(0).at(0).toString(), QStringLiteral("k"));
        QCOMPARE(recorded.at(0).at(1).toStringList(), QStringList {command});
    }

    // Keys pressed and let go one at a time, as people do, then Return: what the recorder
    // hands on.
    void keysAsPeoplePressThem_data()
    {
        // In the steps, + presses a key and - lets it go, in the order written. The other two
        // columns are what must be handed on after Return.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("modifiers");
        QTest::newRow("Ctrl let go after the key") << "+Ctrl +2 -2 -Ctrl"
                                                   << "2" << QStringList {command};
        // K comes up when Ctrl is already gone. A release must not capture the key again, or the
        // result would be a bare "k".
        QTest::newRow("Ctrl let go before the key") << "+Ctrl +K -Ctrl -K"
                                                    << "k" << QStringList {command};
        // With Shift down the key arrives as "!", not "1", and Shift is still listed as a
        // modifier.
        QTest::newRow("Shift let go before Ctrl") << "+Ctrl +Shift +! -! -Shift -Ctrl"
                                                  << "!" << QStringList {command, shift};
        // Ctrl stays down throughout, so the second key replaces the first and keeps the modifier.
        QTest::newRow("a second key while Ctrl is held") << "+Ctrl +2 -2 +3 -3 -Ctrl"
                                                         << "3" << QStringList {command};
        // A modifier let go before the key leaves no trace: the result is a bare "2", without the
        // Ctrl of the host's starting keys either.
        QTest::newRow("Ctrl pressed and let go before the key") << "+Ctrl -Ctrl +2 -2"
                                                                << "2" << QStringList();
        // Alt begins a combination that never gets a key, so letting it go brings back Ctrl 2.
        QTest::newRow("a modifier alone gives back the key before it")
            << "+Ctrl +2 -2 -Ctrl +Alt -Alt"
            << "2" << QStringList {command};
        QTest::newRow("modifiers alone, let go one by one")
            << "+Ctrl +2 -2 -Ctrl +Shift +Alt -Shift -Alt"
            << "2" << QStringList {command};
        // Nothing has been captured yet, so the fallback is the Ctrl P the host was built with.
        QTest::newRow("a modifier alone gives back the shortcut's keys")
            << "+Alt -Alt"
            << "p" << QStringList {command};
        // Only option is expected: the Ctrl of the earlier combination must not be mixed into the
        // new one.
        QTest::newRow("a new combination replaces the one before")
            << "+Ctrl +2 -2 -Ctrl +Alt +K -K -Alt"
            << "k" << QStringList {option};
    }

    void keysAsPeoplePressThem()
    {
        QFETCH(QString, steps);
        QFETCH(QString, key);
        QFETCH(QStringList, modifiers);
        RecorderHost host(QStringLiteral("p"), {command});
        QSignalSpy recorded(host.recorder, &KeyRecorderView::recorded);
        KeyboardHands hands(host.field);
        hands.play(steps);
        // The caps are checked before Return and the signal after it, so display and result must
        // agree. Every row of steps ends with all its keys let go.
        QCOMPARE(host.shownCaps(), caps(modifiers, key));
        hands.type(Qt::Key_Return);
        QCOMPARE(recorded.size(), 1);
        QCOMPARE(recorded.at(0).at(0).toString(), key);
        QCOMPARE(recorded.at(0).at(1).toStringList(), modifiers);
    }

    // Modifiers pressed after a key begin a new combination, shown as it grows with no key.
    void aNewCombinationShowsAsItGrows()
    {
        RecorderHost host(QStringLiteral("p"), {command});
        KeyboardHands hands(host.field);
        hands.play(QStringLiteral("+Ctrl +2 -2 -Ctrl"));
        QCOMPARE(host.shownCaps(), caps({command}, QStringLiteral("2")));
        hands.press(Qt::Key_Alt);
        // The earlier Ctrl 2 disappears completely, its modifier included, as soon as Alt goes
        // down.
        QCOMPARE(host.shownCaps(), caps({option}, {}));
        hands.press(Qt::Key_Shift);
        // Shift is listed before Alt although Alt was pressed first: the order is fixed and does
        // not follow the presses.
        QCOMPARE(host.shownCaps(), caps({shift, option}, {}));
        hands.press(Qt::Key_K);
        QCOMPARE(host.shownCaps(), caps({shift, option}, QStringLiteral("k")));
        hands.play(QStringLiteral("-K -Shift -Alt"));
        // Once a key has been captured, letting the modifiers go no longer alters the combination.
        QCOMPARE(host.shownCaps(), caps({shift, option}, QStringLiteral("k")));
    }

    void capturesKeys_data()
    {
        // Key and modifiers travel as plain ints and are cast back to the Qt types when the press
        // is sent.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("keyText");
        QTest::addColumn<QStringList>("modifierNames");
        const int all
            = Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ControlModifier;
        // Control becomes command, Alt becomes option and Meta becomes control; the names come in
        // this order whatever the order of the flags.
        QTest::newRow("all four, fixed order")
            << int(Qt::Key_Z) << all << "z" << QStringList {command, shift, option, control};
        // Shift is applied to the key's character, which stays as it is.
        QTest::newRow("shift with a digit")
            << int(Qt::Key_Exclam) << int(Qt::ShiftModifier) << "!" << QStringList {shift};
        // Keys without a printable character are captured as a symbol: the left arrow is the
        // single character U+2190.
        QTest::newRow("left arrow") << int(Qt::Key_Left) << int(Qt::ControlModifier)
                                    << QString(QChar(0x2190)) << QStringList {command};
        // Backspace is an ordinary key to capture here; it does not clear what was captured
        // before.
        QTest::newRow("backspace")
            << int(Qt::Key_Backspace) << 0 << QString(QChar(0x232B)) << QStringList();
        QTest::newRow("space") << int(Qt::Key_Space) << int(Qt::ControlModifier) << " "
                               << QStringList {command};
        // Tab must be captured as a tab character and not move the focus.
        QTest::newRow("tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << "\t"
                             << QStringList {command};
        QTest::newRow("home") << int(Qt::Key_Home) << 0 << QString(QChar(0x2196)) << QStringList();
        QTest::newRow("page down")
            << int(Qt::Key_PageDown) << 0 << QString(QChar(0x21DF)) << QStringList();
        QTest::newRow("bracket") << int(Qt::Key_BracketRight) << int(Qt::AltModifier) << "]"
                                 << QStringList {option};
        // The letter is stored in lower case even with Shift held; Shift is recorded in the
        // modifier list alone.
        QTest::newRow("letter lower-cased")
            << int(Qt::Key_G) << int(Qt::ShiftModifier | Qt::ControlModifier) << "g"
            << QStringList {command, shift};
    }

    void capturesKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, keyText);
        QFETCH(QStringList, modifierNames);
        // Starting with no keys at all means that whatever is found afterwards came from the press
        // below.
        RecorderHost host({}, {});
        // No release follows, so the capture has to happen on the press.
        QTest::keyPress(host.field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(host.recorder->capturedKey(), keyText);
        QCOMPARE(host.recorder->capturedModifiers(), modifierNames);
        QCOMPARE(host.shownCaps(), caps(modifierNames, keyText));
    }

    void functionKeyChangesNothing()
    {
        RecorderHost host(QStringLiteral("p"), {command});
        // F5 is sent without modifiers. Had it counted as a key, both the "p" and the command
        // modifier would have been replaced.
        QTest::keyPress(host.field, Qt::Key_F5);
        QCOMPARE(host.recorder->capturedKey(), QStringLiteral("p"));
        QCOMPARE(host.recorder->capturedModifiers(), QStringList {command});
    }

    void escapeAndCancelGiveUp()
    {
        RecorderHost host(QStringLiteral("p"), {command});
        QSignalSpy cancelled(host.recorder, &KeyRecorderView::cancelled);
        QSignalSpy recorded(host.recorder, &KeyRecorderView::recorded);
        QTest::keyClick(host.field, Qt::Key_Escape);
        QCOMPARE(cancelled.size(), 1);
        QTest::mouseClick(host.recorder->cancelButton(), Qt::LeftButton);
        // The recorder does not go away by itself after Escape, so the button on the same recorder
        // can cancel a second time.
        QCOMPARE(cancelled.size(), 2);
        QCOMPARE(recorded.size(), 0);
    }

    void nothingCapturedDisablesSave()
    {
        RecorderHost host({}, {});
        // With neither key nor modifiers, the caps give way to this prompt.
        QCOMPARE(host.shownCaps(), QStringLiteral("Press keys..."));
        QVERIFY(!host.recorder->saveButton()->isEnabled());
        QSignalSpy recorded(host.recorder, &KeyRecorderView::recorded);
        QSignalSpy cancelled(host.recorder, &KeyRecorderView::cancelled);
        QTest::keyClick(host.field, Qt::Key_Return);
        // Return with nothing captured is swallowed: neither signal is sent and recording goes on.
        // That differs from calling save(), which cancels.
        QCOMPARE(recorded.size(), 0);
        QCOMPARE(cancelled.size(), 0);
        // Save with nothing captured is a cancel.
        host.recorder->save();
        QCOMPARE(cancelled.size(), 1);
        QTest::keyPress(host.field, Qt::Key_Alt);
        QCOMPARE(host.shownCaps(), caps({option}, {}));
        // A modifier alone already counts as something to save.
        QVERIFY(host.recorder->saveButton()->isEnabled());
    }

    void saveButtonTakesTheCombinationShown()
    {
        RecorderHost host(QStringLiteral("p"), {command});
        QSignalSpy recorded(host.recorder, &KeyRecorderView::recorded);
        KeyboardHands hands(host.field);
        // Holding only Alt: a new combination, Alt alone so far.
        hands.press(Qt::Key_Alt);
        QCOMPARE(host.shownCaps(), caps({option}, {}));
        QTest::mouseClick(host.recorder->saveButton(), Qt::LeftButton);
        QCOMPARE(recorded.size(), 1);
        // Alt alone is handed on as an empty key with one modifier, so receivers of the signal
        // must cope with an empty key.
        QCOMPARE(recorded.at(0).at(0).toString(), QString());
        QCOMPARE(recorded.at(0).at(1).toStringList(), QStringList {option});
        // Letting go of Alt with no key gives back Ctrl P.
        hands.release(Qt::Key_Alt);
        QCOMPARE(host.shownCaps(), caps({command}, QStringLiteral("p")));
        QTest::mouseClick(host.recorder->saveButton(), Qt::LeftButton);
        // Saving does not end the recorder here; one recorder hands on three combinations in turn,
        // read by index 0, 1 and 2.
        QCOMPARE(recorded.size(), 2);
        QCOMPARE(recorded.at(1).at(0).toString(), QStringLiteral("p"));
        QCOMPARE(recorded.at(1).at(1).toStringList(), QStringList {command});
        // A key captured with Alt keeps it once Alt is let go.
        hands.play(QStringLiteral("+Alt +K -K -Alt"));
        QTest::mouseClick(host.recorder->saveButton(), Qt::LeftButton);
        QCOMPARE(recorded.size(), 3);
        QCOMPARE(recorded.at(2).at(0).toString(), QStringLiteral("k"));
        QCOMPARE(recorded.at(2).at(1).toStringList(), QStringList {option});
    }

    void keysReachNothingElseWhileRecording()
    {
        RecorderHost host({}, {});
        QSignalSpy fired(host.shortcut, &QAction::triggered);
        QTest::keyClick(host.field, Qt::Key_A);
        // This is the host's own shortcut, which would trigger if the recorder let the press
        // through.
        QTest::keyClick(host.field, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(host.field->text(), QString());
        QCOMPARE(fired.size(), 0);
        // Both presses did arrive at the recorder; the later one replaced "a".
        QCOMPARE(host.recorder->capturedKey(), QStringLiteral("k"));

        // Off screen the recorder stops listening; keys go where they went before.
        host.recorder->hide();
        QVERIFY(!host.recorder->isRecording());
        QTest::keyClick(host.field, Qt::Key_A);
        QCOMPARE(host.field->text(), QStringLiteral("a"));
        QTest::keyClick(host.field, Qt::Key_K, Qt::ControlModifier);
        // The same keys now fire the shortcut, which shows that it works and that the recorder was
        // what held it back before.
        QCOMPARE(fired.size(), 1);
    }

    void showingAgainStartsFromTheInitialKeys()
    {
        RecorderHost host(QStringLiteral("p"), {command});
        // Alt Q is captured but never confirmed, so hiding the recorder has to discard it.
        QTest::keyPress(host.field, Qt::Key_Q, Qt::AltModifier);
        host.recorder->hide();
        host.recorder->show();
        QCOMPARE(host.recorder->capturedKey(), QStringLiteral("p"));
        QCOMPARE(host.recorder->capturedModifiers(), QStringList {command});
    }

    void modifierCapsFollowTheListOrder()
    {
        KeyCapsView view(KeyCapsView::Style::shortcut);
        view.setKeys(QStringLiteral("s"), {command, shift});
        // The view keeps the order it is given and shows the letter in upper case: "s" becomes
        // "S".
        QCOMPARE(view.texts(),
                 (QStringList {KeyCapText::modifierSymbol(command),
                               KeyCapText::modifierSymbol(shift), QStringLiteral("S")}));
        view.setKeys({}, {});
        // No key and no modifiers give a single dash cap, not an empty view.
        QCOMPARE(view.texts(), QStringList {QStringLiteral("\u2014")});
    }

    void capTexts_data()
    {
        // Names are matched without regard to case, as the rows with "Option" and "CONTROL"
        // require.
        QTest::addColumn<QString>("modifier");
        QTest::addColumn<QString>("symbol");
#ifdef Q_OS_MACOS
        QTest::newRow("command") << "command" << QStringLiteral("\u2318");
        QTest::newRow("shift") << "shift" << QStringLiteral("\u21E7");
        QTest::newRow("option") << "Option" << QStringLiteral("\u2325");
        QTest::newRow("control") << "CONTROL" << QStringLiteral("\u2303");
#else
        // Outside macOS the caps are words, and command stands for Ctrl while control stands for
        // the Meta key.
        QTest::newRow("command") << "command" << QStringLiteral("Ctrl");
        QTest::newRow("shift") << "shift" << QStringLiteral("Shift");
        QTest::newRow("option") << "Option" << QStringLiteral("Alt");
        QTest::newRow("control") << "CONTROL" << QStringLiteral("Meta");
#endif
        // An unknown name gives an empty text, not the name itself.
        QTest::newRow("unknown") << "hyper" << QString();
    }

    // Inside this class the unqualified name capTexts means this test and hides the helper of the
    // same name. The tests above go through caps(), which stands outside the class.
    void capTexts()
    {
        QFETCH(QString, modifier);
        QFETCH(QString, symbol);
        QCOMPARE(KeyCapText::modifierSymbol(modifier), symbol);
    }

    void blankKeysHaveVisibleCaps()
    {
        // Tab and space would leave a cap with nothing to see, so their text must still contain
        // something after trimming.
        for (const QString &key : {QStringLiteral("\t"), QStringLiteral(" ")}) {
            const QString text = KeyCapText::keyText(key);
            QVERIFY2(!text.trimmed().isEmpty(), qPrintable(text));
        }
        QCOMPARE(KeyCapText::keyText(QStringLiteral("n")), QStringLiteral("N"));
        // A character without an upper-case form, such as the left arrow, passes through
        // unchanged.
        QCOMPARE(KeyCapText::keyText(QString(QChar(0x2190))), QString(QChar(0x2190)));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_KeyRecorderView)
#include "tst_KeyRecorderView.moc"
