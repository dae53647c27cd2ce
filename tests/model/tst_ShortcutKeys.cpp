/*
 * Checks the translation between Qt key events, the key and modifier names kept for a shortcut,
 * and QKeySequence. Every slot ending in _data fills a table, and Qt Test then runs the slot of
 * the same name once per row, so both must agree on column names and types. keyName and
 * modifierNames are tried from an event towards names, matches compares two such sets of names,
 * and keySequence goes from names to a sequence. Throughout, "command" stands for Qt's Control
 * flag and "control" for its Meta flag.
 */
#include "model/ShortcutKeys.h"

#include <QKeyEvent>
#include <QtTest>

using namespace ShortcutKeys;

class tst_ShortcutKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A row's values must have exactly the column's type, which is why scan codes carry the u
    // suffix and flags are cast to int. Plain string literals are accepted for QString columns.
    void keyNameOfEvent_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("scanCode");
        QTest::addColumn<QString>("expected");
        // With Ctrl the text is a control character; the name comes from the key.
        QTest::newRow("ctrl+s gives s, not the control character")
            << int(Qt::Key_S) << int(Qt::ControlModifier) << QString(QChar(0x13)) << 39u << "s";
        // Shift changes the text to "S" but not the name, because Shift is reported separately as
        // a modifier.
        QTest::newRow("shift+ctrl+S lower-cased")
            << int(Qt::Key_S) << int(Qt::ControlModifier | Qt::ShiftModifier) << "S" << 39u << "s";
        QTest::newRow("digit") << int(Qt::Key_1) << int(Qt::ControlModifier) << "1" << 10u << "1";
        QTest::newRow("bracket") << int(Qt::Key_BracketLeft) << int(Qt::ControlModifier) << "["
                                 << 34u << "[";
        QTest::newRow("equals") << int(Qt::Key_Equal) << 0 << "=" << 21u << "=";
        // Scan code 10 is also that of the "digit" row, so position alone must not decide the
        // name: here it is "!", not "1".
        QTest::newRow("shifted digit is its punctuation")
            << int(Qt::Key_Exclam) << int(Qt::ShiftModifier) << "!" << 10u << "!";
        QTest::newRow("non-ASCII letter") << int(Qt::Key_Adiaeresis) << 0 << "ä" << 48u << "ä";
        QTest::newRow("arrow up") << int(Qt::Key_Up) << 0 << "" << 111u << QString(QChar(0x2191));
        // With no text and scan code 0, the key code is all that is left to name the arrow.
        QTest::newRow("arrow left with command")
            << int(Qt::Key_Left) << int(Qt::ControlModifier) << "" << 0u << QString(QChar(0x2190));
        // A layout whose key at the bracket's place gives no usable character still names it.
        QTest::newRow("dead key at bracket position")
            << int(Qt::Key_Dead_Diaeresis) << int(Qt::ControlModifier) << "" << 34u << "[";
        // Only the scan code tells this row from the one before: 34 gives "[" and 35 gives "]".
        QTest::newRow("dead key at right bracket position")
            << int(Qt::Key_Dead_Acute) << int(Qt::ControlModifier) << "" << 35u << "]";
        // Space and Tab do carry text, yet like F5 they must give an empty name.
        QTest::newRow("space has no name") << int(Qt::Key_Space) << 0 << " " << 65u << "";
        QTest::newRow("function key has no name") << int(Qt::Key_F5) << 0 << "" << 71u << "";
        QTest::newRow("tab has no name") << int(Qt::Key_Tab) << 0 << "\t" << 23u << "";
    }

    void keyNameOfEvent()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(quint32, scanCode);
        QFETCH(QString, expected);
        // The two zeros are the native virtual key and native modifiers, so the name can depend
        // only on the row's columns.
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), scanCode, 0,
                              0, text);
        QCOMPARE(keyName(event), expected);
    }

    void modifierNamesInOrder()
    {
        QCOMPARE(modifierNames(Qt::NoModifier), QStringList());
        // Flags combined with | have no order, so the order of the list is the function's own and
        // must stay command, shift, option, control. The extra parentheses stop the commas in the
        // braces from splitting the macro's arguments.
        QCOMPARE(modifierNames(Qt::MetaModifier | Qt::AltModifier | Qt::ShiftModifier
                               | Qt::ControlModifier),
                 (QStringList {"command", "shift", "option", "control"}));
        // A flag without a name, such as the keypad's, is left out and does not disturb the
        // others.
        QCOMPARE(modifierNames(Qt::KeypadModifier | Qt::AltModifier), QStringList {"option"});
    }

    void matchingComparesModifierSets_data()
    {
        QTest::addColumn<QString>("shortcutKey");
        QTest::addColumn<QStringList>("shortcutModifiers");
        QTest::addColumn<QString>("eventKey");
        QTest::addColumn<QStringList>("eventModifiers");
        QTest::addColumn<bool>("expected");
        QTest::newRow("same") << "s" << QStringList {"command"} << "s" << QStringList {"command"}
                              << true;
        QTest::newRow("stored order differs") << "s" << QStringList {"shift", "command"} << "s"
                                              << QStringList {"command", "shift"} << true;
        // Modifiers must be equal as sets; it is not enough that the shortcut's are among those
        // held.
        QTest::newRow("extra modifier held")
            << "s" << QStringList {"command"} << "s" << QStringList {"command", "shift"} << false;
        QTest::newRow("other key")
            << "s" << QStringList {"command"} << "d" << QStringList {"command"} << false;
        QTest::newRow("bare key") << "x" << QStringList {} << "x" << QStringList {} << true;
        // keyName gives an empty string for keys it cannot name, and a shortcut with an empty key
        // must not catch other keys.
        QTest::newRow("empty key never matches a named key")
            << "" << QStringList {} << "x" << QStringList {} << false;
    }

    void matchingComparesModifierSets()
    {
        QFETCH(QString, shortcutKey);
        QFETCH(QStringList, shortcutModifiers);
        QFETCH(QString, eventKey);
        QFETCH(QStringList, eventModifiers);
        QFETCH(bool, expected);
        QCOMPARE(matches(shortcutKey, shortcutModifiers, eventKey, eventModifiers), expected);
    }

    void keySequenceOfTableEntry_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("modifiers");
        QTest::addColumn<QKeySequence>("expected");
        QTest::newRow("command n")
            << "n" << QStringList {"command"} << QKeySequence(Qt::CTRL | Qt::Key_N);
        // An upper-case key does not imply Shift: "N" and "n" give the same sequence.
        QTest::newRow("upper-case key is lower-cased")
            << "N" << QStringList {"command"} << QKeySequence(Qt::CTRL | Qt::Key_N);
        QTest::newRow("option right arrow") << QString(QChar(0x2192)) << QStringList {"option"}
                                            << QKeySequence(Qt::ALT | Qt::Key_Right);
        QTest::newRow("control is Meta") << "f" << QStringList {"command", "control"}
                                         << QKeySequence(Qt::CTRL | Qt::META | Qt::Key_F);
        QTest::newRow("bracket") << "]" << QStringList {"command"}
                                 << QKeySequence(Qt::CTRL | Qt::Key_BracketRight);
        QTest::newRow("unknown modifier ignored")
            << "1" << QStringList {"command", "hyper"} << QKeySequence(Qt::CTRL | Qt::Key_1);
        QTest::newRow("bare key") << "x" << QStringList {} << QKeySequence(Qt::Key_X);
        // A key is a single character. The word "Tab" has three and gives an empty sequence, while
        // the tab character is accepted further down.
        QTest::newRow("several characters give none")
            << "Tab" << QStringList {"command"} << QKeySequence();
        QTest::newRow("empty gives none") << "" << QStringList {"command"} << QKeySequence();
        // Qt matches a character Shift made without that Shift: Ctrl+Shift+1 matches Ctrl+!.
        QTest::newRow("shifted digit without its shift")
            << "!" << QStringList {"command", "shift"} << QKeySequence(Qt::CTRL | Qt::Key_Exclam);
        QTest::newRow("shifted bracket without its shift")
            << "{" << QStringList {"shift", "option"} << QKeySequence(Qt::ALT | Qt::Key_BraceLeft);
        QTest::newRow("shifted slash without its shift")
            << "?" << QStringList {"command", "shift"} << QKeySequence(Qt::CTRL | Qt::Key_Question);
        // Shift is dropped only where the character already contains it; "s" names the key itself,
        // so Shift has to stay.
        QTest::newRow("letter keeps its shift") << "s" << QStringList {"command", "shift"}
                                                << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
        QTest::newRow("arrow keeps its shift") << QString(QChar(0x2191)) << QStringList {"shift"}
                                               << QKeySequence(Qt::SHIFT | Qt::Key_Up);
        // The keys the recorder names by a character of their own.
        QTest::newRow("tab") << "\t" << QStringList {"command"}
                             << QKeySequence(Qt::CTRL | Qt::Key_Tab);
        // Qt reports Tab with Shift as Key_Backtab, so Shift is absorbed into the key and only
        // Ctrl remains.
        QTest::newRow("tab with shift is backtab")
            << "\t" << QStringList {"command", "shift"} << QKeySequence(Qt::CTRL | Qt::Key_Backtab);
        QTest::newRow("delete") << QString(QChar(0x232B)) << QStringList {"option"}
                                << QKeySequence(Qt::ALT | Qt::Key_Backspace);
        QTest::newRow("home") << QString(QChar(0x2196)) << QStringList {"command"}
                              << QKeySequence(Qt::CTRL | Qt::Key_Home);
        QTest::newRow("end") << QString(QChar(0x2198)) << QStringList {"command"}
                             << QKeySequence(Qt::CTRL | Qt::Key_End);
        QTest::newRow("page up") << QString(QChar(0x21DE)) << QStringList {"command"}
                                 << QKeySequence(Qt::CTRL | Qt::Key_PageUp);
        QTest::newRow("page down") << QString(QChar(0x21DF)) << QStringList {"command"}
                                   << QKeySequence(Qt::CTRL | Qt::Key_PageDown);
    }

    void keySequenceOfTableEntry()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, modifiers);
        QFETCH(QKeySequence, expected);
        QCOMPARE(keySequence(key, modifiers), expected);
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The moc file is included
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_ShortcutKeys)
#include "tst_ShortcutKeys.moc"
