/*
 * Checks the pane that lists the keyboard shortcuts by category and lets a row record new keys. A
 * click on a row's caps opens a recorder in that row, keys sent to the pane reach it, and Return
 * either stores the combination in the shortcuts manager or is refused with a note. The tests look
 * at both ends: the manager through shortcutOf(), and the row through its caps, labels and editing
 * state. Relaunching the fixture shows which keys were saved and which fall back to their
 * defaults.
 */
#include "KeyCapTexts.h"
#include "KeyboardHands.h"
#include "SettingsFixture.h"
#include "settings/CategorySection.h"
#include "settings/KeyCapText.h"
#include "settings/KeyCapsButton.h"
#include "settings/KeyCapsView.h"
#include "settings/KeyRecorderView.h"
#include "settings/KeyboardShortcutsView.h"
#include "settings/ShortcutRowView.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

using namespace KeyCapTexts;

// Returns a copy, so it shows the state at the time of the call and must be fetched again after
// each change. An unknown id gives a default shortcut, which makes the comparison in the test
// fail.
KeyboardShortcut shortcutOf(const SettingsManager &manager, const QString &id)
{
    for (const KeyboardShortcut &shortcut : manager.shortcutsManager().shortcuts()) {
        if (shortcut.id == id)
            return shortcut;
    }
    return {};
}

} // namespace

// The pane in a shown window, as the settings window holds it.
class ShortcutsHost
{
public:
    // The pane is built on the fixture's shortcuts manager, so the fixture must outlive the host.
    explicit ShortcutsHost(SettingsFixture &f) : pane(f.manager->shortcutsManager())
    {
        pane.resize(560, 600);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        pane.activateWindow();
        QApplication::setActiveWindow(&pane);
    }

    // The id must belong to a row of the pane: the helpers below use the result without a check.
    ShortcutRowView *row(const char *id) const { return pane.row(QString::fromLatin1(id)); }
    QStringList capsOf(const char *id) const { return row(id)->capsButton()->caps()->texts(); }
    // The visible recorders of the pane.
    QList<KeyRecorderView *> recorders() const
    {
        // Hidden recorders are found as well, so they are filtered out; the size of the result is
        // the number of recordings open on screen.
        QList<KeyRecorderView *> shown = pane.findChildren<KeyRecorderView *>();
        shown.removeIf([](KeyRecorderView *r) { return !r->isVisible(); });
        return shown;
    }
    void clickCaps(const char *id) const
    {
        QTest::mouseClick(row(id)->capsButton(), Qt::LeftButton);
    }
    // Records the keys for a row and confirms them with Return.
    void record(const char *id, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        clickCaps(id);
        // Only presses are sent. Return then arrives without modifiers, and the recorder must
        // still hold the whole combination.
        QTest::keyPress(&pane, key, modifiers);
        QTest::keyPress(&pane, Qt::Key_Return);
    }

    KeyboardShortcutsView pane;
};

class tst_KeyboardShortcutsView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Keys a fixed key outside the table runs are refused: the row keeps its keys, says who
    // holds them and goes on recording; a free key is then taken and the note goes.
    void keysOfAFixedCommandAreRefused_data()
    {
        // The note is compared word for word, and names the command that already has the keys.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("note");
        QTest::newRow("Debug Console")
            << int(Qt::Key_D) << int(Qt::ControlModifier | Qt::AltModifier)
            << "Used by Debug Console";
        QTest::newRow("Show View")
            << int(Qt::Key_V) << int(Qt::ControlModifier | Qt::AltModifier) << "Used by Show View";
        QTest::newRow("Find and Replace")
            << int(Qt::Key_F) << int(Qt::ControlModifier | Qt::AltModifier)
            << "Used by Find and Replace";
        QTest::newRow("Restore from Backup")
            << int(Qt::Key_R) << int(Qt::ControlModifier | Qt::ShiftModifier)
            << "Used by Restore from Backup";
        QTest::newRow("Delete") << int(Qt::Key_Backspace) << int(Qt::ControlModifier)
                                << "Used by Delete";
#ifndef Q_OS_MACOS
        // This row and the jump bar rows are left out on macOS.
        QTest::newRow("Hide Cue Stacks")
            << int(Qt::Key_S) << int(Qt::ControlModifier | Qt::AltModifier)
            << "Used by Hide Cue Stacks";
        QTest::newRow("jump bar, first section")
            << int(Qt::Key_1) << int(Qt::AltModifier) << "Used by Jump Bar";
        // Alt+Shift+2 arrives as Alt+Shift+@.
        QTest::newRow("jump bar, second section")
            << int(Qt::Key_At) << int(Qt::AltModifier | Qt::ShiftModifier) << "Used by Jump Bar";
#endif
    }

    void keysOfAFixedCommandAreRefused()
    {
        // Runs in two halves on one open recorder: first the refused keys, then free ones.
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, note);
        SettingsFixture f;
        ShortcutsHost host(f);
        host.record("countdownStart", Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        KeyboardShortcut kept = shortcutOf(*f.manager, QStringLiteral("countdownStart"));
        // The stored keys of this row are Ctrl 1, and the refusal must leave them alone.
        QCOMPARE(kept.key, QStringLiteral("1"));
        QCOMPARE(kept.modifiers, QList<QString> {QStringLiteral("command")});
        ShortcutRowView *row = host.row("countdownStart");
        // Finding the label proves little, because a hidden child is found too; its visibility is
        // checked separately.
        auto *label = row->findChild<QLabel *>(QStringLiteral("shortcutNoteLabel"));
        QVERIFY(label);
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), note);
        QVERIFY(row->isEditing());

        // No new click on the caps: the row is still recording, so these keys go to the same
        // recorder. Ctrl Alt K is free.
        QTest::keyPress(&host.pane, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
        QTest::keyPress(&host.pane, Qt::Key_Return);
        kept = shortcutOf(*f.manager, QStringLiteral("countdownStart"));
        QCOMPARE(kept.key, QStringLiteral("k"));
        QVERIFY(!row->isEditing());
        QVERIFY(!label->isVisible());
    }

    // Keys pressed and let go as people do: the refused combination leaves the recorder on the
    // stored keys, so Return keeps them; a free combination, its modifiers let go before
    // Return, is stored whole.
    void aRefusedCombinationGivesBackTheStoredKeys()
    {
        SettingsFixture f;
        ShortcutsHost host(f);
        KeyboardHands hands(&host.pane);
        host.clickCaps("countdownStart");
        ShortcutRowView *row = host.row("countdownStart");
        // Every key is let go before Return, so the refusal has to work on what was captured and
        // not on what is held.
        hands.play(QStringLiteral("+Ctrl +Alt +D -D -Alt -Ctrl +Return -Return"));
        QCOMPARE(row->noteLabel()->text(), QStringLiteral("Used by Debug Console"));
        QVERIFY(row->isEditing());
        // Back to Ctrl 1, not the refused Ctrl Alt D. Otherwise a second Return would be refused
        // over and over.
        QCOMPARE(row->recorder()->capturedKey(), QStringLiteral("1"));
        QCOMPARE(row->recorder()->capturedModifiers(), QStringList {command});
        // A lone modifier gives back the stored keys too.
        hands.play(QStringLiteral("+Shift -Shift"));
        QCOMPARE(row->recorder()->capturedCaps()->texts(),
                 capTexts({command}, QStringLiteral("1")));
        // Confirms the row's own keys, which must not be refused as already in use.
        hands.type(Qt::Key_Return);
        QVERIFY(!row->isEditing());
        KeyboardShortcut kept = shortcutOf(*f.manager, QStringLiteral("countdownStart"));
        QCOMPARE(kept.key, QStringLiteral("1"));
        QCOMPARE(kept.modifiers, QList<QString> {command});

        host.clickCaps("countdownStart");
        // Ctrl is up before Return is pressed, yet it has to be stored together with the 2.
        hands.play(QStringLiteral("+Ctrl +2 -2 -Ctrl +Return -Return"));
        QVERIFY(!row->isEditing());
        kept = shortcutOf(*f.manager, QStringLiteral("countdownStart"));
        QCOMPARE(kept.key, QStringLiteral("2"));
        QCOMPARE(kept.modifiers, QList<QString> {command});
    }

    void sectionsAndRowsInOrder()
    {
        SettingsFixture f;
        ShortcutsHost host(f);
        QStringList headers;
        // The sections are read in the order the pane gives them, so the comparison covers their
        // order as well as the upper-case titles.
        for (const CategorySection *section : host.pane.sections())
            headers.append(section->headerLabel()->text());
        QCOMPARE(headers, (QStringList {"APP", "CUES", "EDIT", "FILE", "TIMER", "VIEW"}));

        // Index 3 is the FILE section in the order checked just above.
        const CategorySection *file = host.pane.sections().at(3);
        QStringList commands;
        QList<QPoint> cells;
        auto *grid = file->findChild<QGridLayout *>();
        QVERIFY(grid);
        for (ShortcutRowView *row : file->rows()) {
            commands.append(row->commandLabel()->text());
            int r = 0, c = 0, rs = 0, cs = 0;
            // Fills in row, column and the two spans. The point is then built as column first, row
            // second.
            grid->getItemPosition(grid->indexOf(row), &r, &c, &rs, &cs);
            cells.append(QPoint(c, r));
        }
        QCOMPARE(commands,
                 (QStringList {"New", "Open...", "Save", "Save As...", "Duplicate...",
                               "Import CSV...", "Export CSV...", "Print"}));
        QCOMPARE(cells,
                 (QList<QPoint> {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}}));
    }

    void capsFollowTheStoredOrder()
    {
        SettingsFixture f;
        ShortcutsHost host(f);
        // A shortcut without keys shows a single dash.
        QCOMPARE(host.capsOf("delete"), QStringList {QStringLiteral("\u2014")});
        QCOMPARE(host.capsOf("saveAs"), capTexts({command, shift}, QStringLiteral("s")));
        // The hint for assistive technology is the shortcut's display text.
        QCOMPARE(host.row("saveAs")->capsButton()->accessibleName(),
                 *f.manager->shortcutsManager().shortcutDisplayString(QStringLiteral("saveAs")));
    }

    void returnAtOnceStoresTheSameKeys()
    {
        SettingsFixture f;
        ShortcutsHost host(f);
        // The whole list is kept for comparison, so a change to another shortcut would be noticed
        // too.
        const QList<KeyboardShortcut> before = f.manager->shortcutsManager().shortcuts();
        host.clickCaps("nextCue");
        QCOMPARE(host.pane.editingShortcutId(), QStringLiteral("nextCue"));
        QVERIFY(host.row("nextCue")->isEditing());
        // Only the clicked row may have a recorder open, and it starts from that row's stored
        // keys.
        QCOMPARE(host.recorders().size(), 1);
        QCOMPARE(host.recorders().at(0)->capturedCaps()->texts(),
                 capTexts({command}, QStringLiteral("]")));
        QTest::keyClick(&host.pane, Qt::Key_Return);
        QVERIFY(host.pane.editingShortcutId().isEmpty());
        QVERIFY(!host.row("nextCue")->isEditing());
        QVERIFY(host.recorders().isEmpty());
        QCOMPARE(f.manager->shortcutsManager().shortcuts(), before);
    }

    void recordingStoresTheCapturedKeys()
    {
        SettingsFixture f;
        ShortcutsHost host(f);
        host.record("addCue", Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
        const KeyboardShortcut stored = shortcutOf(*f.manager, QStringLiteral("addCue"));
        QCOMPARE(stored.key, QStringLiteral("n"));
        // The modifiers are stored in the recorder's fixed order, command before option.
        QCOMPARE(stored.modifiers, (QStringList {command, option}));
        QCOMPARE(host.capsOf("addCue"), capTexts({command, option}, QStringLiteral("n")));
        // These keys outlast a relaunch, as checked below, so the row has no reason to warn.
        QVERIFY(!host.row("addCue")->untilRelaunchLabel()->isVisible());

        // The store saved it: the next launch has it.
        f.relaunch();
        QCOMPARE(shortcutOf(*f.manager, QStringLiteral("addCue")).modifiers,
                 (QStringList {command, option}));
    }

    void anotherRowTakesOverTheRecording()
    {
        SettingsFixture f;
        ShortcutsHost host(f);
        const QList<KeyboardShortcut> before = f.manager->shortcutsManager().shortcuts();
        host.clickCaps("nextCue");
        // Captured but not confirmed, so these keys must be lost when another row is clicked.
        QTest::keyPress(&host.pane, Qt::Key_J, Qt::ControlModifier);
        host.clickCaps("previousCue");
        QVERIFY(!host.row("nextCue")->isEditing());
        QCOMPARE(host.capsOf("nextCue"), capTexts({command}, QStringLiteral("]")));
        QCOMPARE(host.recorders().size(), 1);
        // The new recorder shows the keys of its own row, not the Ctrl J left over from the other
        // one.
        QCOMPARE(host.recorders().at(0)->capturedCaps()->texts(),
                 capTexts({command}, QStringLiteral("[")));
        QTest::keyClick(&host.pane, Qt::Key_Escape);
        QVERIFY(host.recorders().isEmpty());
        // Neither the switch to another row nor Escape may store anything.
        QCOMPARE(f.manager->shortcutsManager().shortcuts(), before);
    }

    void aKeyInUseIsStoredAllTheSame()
    {
        SettingsFixture f;
        ShortcutsHost host(f);
        // Ctrl ] already belongs to nextCue. Unlike the fixed commands above, another shortcut of
        // the table does not block the keys, so both rows end up with "]".
        host.record("countdownStart", Qt::Key_BracketRight, Qt::ControlModifier);
        QCOMPARE(shortcutOf(*f.manager, QStringLiteral("countdownStart")).key, QStringLiteral("]"));
        QCOMPARE(shortcutOf(*f.manager, QStringLiteral("nextCue")).key, QStringLiteral("]"));
    }

    void fixedCategoriesSayTheirKeysLastUntilRelaunch()
    {
        SettingsFixture f;
        {
            // The inner block destroys this pane before the relaunch; the next one is then built
            // on the manager as the relaunch leaves it.
            ShortcutsHost host(f);
            host.record("print", Qt::Key_K, Qt::ControlModifier);
            QCOMPARE(shortcutOf(*f.manager, QStringLiteral("print")).key, QStringLiteral("k"));
            // The new keys work for now but are not kept, and the label tells the user so.
            QVERIFY(host.row("print")->untilRelaunchLabel()->isVisible());
            QCOMPARE(host.row("print")->untilRelaunchLabel()->text(),
                     QStringLiteral("Until next launch"));
            // A Timer row keeps its keys and says nothing.
            host.record("countdownReset", Qt::Key_9, Qt::ControlModifier);
            QVERIFY(!host.row("countdownReset")->untilRelaunchLabel()->isVisible());
        }
        f.relaunch();
        ShortcutsHost host(f);
        // Back to the default "p", so the label has nothing left to say.
        QCOMPARE(shortcutOf(*f.manager, QStringLiteral("print")).key, QStringLiteral("p"));
        QVERIFY(!host.row("print")->untilRelaunchLabel()->isVisible());
        // The Timer row went through the same relaunch and kept its "9".
        QCOMPARE(shortcutOf(*f.manager, QStringLiteral("countdownReset")).key, QStringLiteral("9"));
        // Recording the default keys again leaves nothing to say.
        host.record("undo", Qt::Key_Z, Qt::ControlModifier);
        // The label depends on the keys differing from the defaults, not on the row having been
        // recorded.
        QVERIFY(!host.row("undo")->untilRelaunchLabel()->isVisible());
    }

    void blankKeysAreStoredAndShown()
    {
        SettingsFixture f;
        ShortcutsHost host(f);
        host.record("countdownPause", Qt::Key_Space, Qt::ControlModifier);
        // The space is kept as a real character. Trimming it would leave a shortcut without a key.
        QCOMPARE(shortcutOf(*f.manager, QStringLiteral("countdownPause")).key, QStringLiteral(" "));
        QCOMPARE(host.capsOf("countdownPause"), capTexts({command}, QStringLiteral(" ")));
    }

    void restoreDefaultsWhileRecording()
    {
        SettingsFixture f;
        // Changed before the pane is built and before the spy exists, so there is something to
        // restore and this change is not counted.
        f.manager->shortcutsManager().updateShortcut(QStringLiteral("nextCue"), QStringLiteral("j"),
                                                     {option});
        ShortcutsHost host(f);
        // Recording is open on a different row from the changed one; restoring has to close it as
        // well.
        host.clickCaps("previousCue");
        QSignalSpy changes(&f.manager->shortcutsManager(),
                           &KeyboardShortcutsManager::shortcutsChanged);
        QTest::mouseClick(host.pane.restoreDefaultsButton(), Qt::LeftButton);
        QCOMPARE(changes.size(), 2); // emptied, then the defaults
        QVERIFY(host.pane.editingShortcutId().isEmpty());
        QVERIFY(host.recorders().isEmpty());
        QCOMPARE(f.manager->shortcutsManager().shortcuts(),
                 KeyboardShortcutsManager::defaultShortcuts());
        QCOMPARE(host.capsOf("nextCue"), capTexts({command}, QStringLiteral("]")));
        // The list is empty for a moment during the restore, and the pane must come out of it with
        // its six sections, neither missing nor doubled.
        QCOMPARE(host.pane.sections().size(), 6);
        // The row is looked up again instead of being kept from before, so the check holds even if
        // the pane replaced its rows.
        QVERIFY(host.row("nextCue")->isVisible());
        f.relaunch();
        QCOMPARE(shortcutOf(*f.manager, QStringLiteral("nextCue")).key, QStringLiteral("]"));
    }

    void leavingThePaneEndsTheRecording()
    {
        SettingsFixture f;
        ShortcutsHost host(f);
        host.clickCaps("nextCue");
        QTest::keyPress(&host.pane, Qt::Key_J, Qt::ControlModifier);
        // Hiding the pane while Ctrl J waits for Return must end the recording without storing it.
        host.pane.hide();
        QVERIFY(host.pane.editingShortcutId().isEmpty());
        host.pane.show();
        // Showing the pane again must not bring the old recorder back.
        QVERIFY(host.recorders().isEmpty());
        QCOMPARE(shortcutOf(*f.manager, QStringLiteral("nextCue")).key, QStringLiteral("]"));
    }
};

QTEST_MAIN(tst_KeyboardShortcutsView)
#include "tst_KeyboardShortcutsView.moc"
