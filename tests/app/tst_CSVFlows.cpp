/*
 * Runs CSV import and export on the real main window, from the menu item, shortcut or posted
 * command to the resulting stacks, undo history and written file. FakeDesktopPanels replaces the
 * file dialogs: a test sets the answer, triggers the command, works the sheet with simulated keys
 * and clicks, then checks the hub, the editor's history and the document's dirty flag. openShow()
 * has to come first in each test, because it builds the fixture that f() dereferences. Tests that
 * expect a message box arrange its answer beforehand, since the box runs its own modal loop.
 */
#include "ShellFixture.h"
#include "StdoutCapture.h"
#include "app/AppCommandNames.h"
#include "app/CSVFlows.h"
#include "app/FileMenuCommands.h"
#include "app/MainWindowSheets.h"
#include "document/DocumentController.h"
#include "editing/CueEditorController.h"
#include "editing/PaintedCheckList.h"
#include "exchange/CSVChoiceButton.h"
#include "exchange/CSVExportSheetInline.h"
#include "exchange/CSVImportSheet.h"
#include "exchange/CSVStackList.h"
#include "exchange/CueCSV.h"
#include "platform/NotificationCenter.h"

#include <QFile>
#include <QMenu>

namespace {

// Cue texts carry the stack's name, such as "Act 1 cue 2", so a cue can be traced to its stack
// after an import. Column ids are new on every call, so two stacks built with the same arguments
// are still not equal.
CueStack stackNamed(const QString &name, int cues)
{
    CueStack stack;
    stack.name = name;
    stack.columns = {Column {QUuid::createUuid(), QStringLiteral("#"), 60},
                     Column {QUuid::createUuid(), QStringLiteral("Description"), 200}};
    for (int i = 0; i < cues; ++i) {
        Cue cue;
        cue.values = {QString::number(i + 1), name + QStringLiteral(" cue %1").arg(i + 1)};
        stack.cues.append(cue);
    }
    return stack;
}

QStringList namesOf(const QList<CueStack> &stacks)
{
    QStringList names;
    for (const CueStack &stack : stacks)
        names.append(stack.name);
    return names;
}

// One row per stack, chosen to meet several rules at once: "Main" clashes with a stack of the open
// show, "Sound" is a column the show's stacks do not have, and only "Encore" is struck through and
// has empty fields.
const QByteArray twoStackFile
    = "# Brevant CSV v1\r\nCue Stack,#,Description,Sound,Timer,Strikethrough\r\n"
      "Main,1,Walk-in,Q1,0:30,FALSE\r\nEncore,1,Bows,,,TRUE\r\n";

} // namespace

class tst_CSVFlows : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ShellFixture> m_f;

    ShellFixture &f() { return *m_f; }

    // A shown window holding "Main" (3 cues), "Act 1" and "Act 2", with "Act 1" selected.
    void openShow()
    {
        m_f = std::make_unique<ShellFixture>();
        f().show();
        f().hub().setCueStacks(
            {stackNamed("Main", 3), stackNamed("Act 1", 2), stackNamed("Act 2", 1)}, 1);
        // Records the loaded stacks as a history step, so that undoing an import comes back to
        // them.
        f().content().editor().pushHistory();
        // Cleared last, so that a dirty flag seen later comes from the test's own action and not
        // from this setup.
        f().content().document()->setDirty(false);
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = f().dir.filePath(name);
        QFile file(path);
        // Opened without text translation, so line ends and invalid UTF-8 reach the file exactly
        // as given. A failed or short write aborts the run, since a test on half a file would mean
        // nothing.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // Chooses the item in the File menu opened as a popup, as a user does with the keys.
    void chooseFromFileMenu(const QString &title)
    {
        QMenu *menu = f().app->fileMenuCommands()->menu();
        menu->popup(f().window()->geometry().topLeft() + QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QAction *found = nullptr;
        for (QAction *action : menu->actions()) {
            // The whole text has to match, including the ellipsis character in titles such as
            // "Import CSV…".
            if (action->text() == title)
                found = action;
        }
        QVERIFY(found);
        // Return triggers the menu's active action, so the item has to be made active first.
        menu->setActiveAction(found);
        QTest::keyClick(menu, Qt::Key_Return);
    }

    // Looks the sheet up afresh on every call, so that tests can poll until it is gone. Null when
    // there is no sheets object, no import sheet or a widget of another type.
    CSVImportSheet *importSheet()
    {
        MainWindowSheets *sheets = f().content().sheets();
        return qobject_cast<CSVImportSheet *>(sheets ? sheets->csvImportSheet() : nullptr);
    }

    // The mode buttons share one object name and are told apart by their importMode property. Null
    // means the sheet does not offer that mode, which importWithoutAValidSelection() relies on.
    CSVChoiceButton *option(CSVImportSheet *sheet, CSVImportMode mode)
    {
        for (auto *button : sheet->findChildren<CSVChoiceButton *>(QStringLiteral("modeOption"))) {
            if (button->property("importMode").toString() == CSVImportModes::rawValue(mode))
                return button;
        }
        return nullptr;
    }

    // Clicks the imported stack's entry in the sheet's list.
    void clickEntry(CSVImportSheet *sheet, const QString &name)
    {
        CSVStackList *list = sheet->stackList();
        for (int i = 0; i < list->entryCount(); ++i) {
            if (list->entryName(i) == name) {
                // A scroll area receives its mouse events on the viewport, so the click goes
                // there, to the middle of the entry's rectangle.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->entryRect(i).center());
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no entry ") + name));
    }

    // Opens the import sheet for the bytes through the File menu.
    CSVImportSheet *importThroughTheMenu(const QByteArray &bytes)
    {
        // Set before the menu item is chosen, because the command asks the fake panel for its
        // answer.
        f().panels.openAnswer = writeFile(QStringLiteral("cues.csv"), bytes);
        chooseFromFileMenu(QStringLiteral("Import CSV…"));
        CSVImportSheet *sheet = nullptr;
        // The condition also assigns `sheet` on each poll, so the sheet may appear late. If none
        // turns up, null is returned and the caller's own check fails.
        if (!QTest::qWaitFor([&] { return (sheet = importSheet()) && sheet->isVisible(); }))
            qWarning("no import sheet");
        return sheet;
    }

private Q_SLOTS:
    // Runs after failed tests too; the fixture's destructor closes any modal widget still open, so
    // the next test starts without it.
    void cleanup() { m_f.reset(); }

    void importOneStackThroughTheMenu()
    {
        openShow();
        // "Act 1" is remembered by id because the import moves it to another index.
        const QUuid selectedID = f().hub().cueStacks().at(1).id;
        f().hub().setSelectedCueIndex(1);
        const int steps = f().content().editor().history().index();
        CSVImportSheet *sheet = importThroughTheMenu(twoStackFile);
        QVERIFY(sheet);
        QCOMPARE(f().panels.openPanels, 1);
        QCOMPARE(f().panels.lastOpenPanel.nameFilters, CSVFlows::nameFilters());
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QCOMPARE(sheet->parentWidget(), f().window());
        QVERIFY(f().content().showCSVImportSheet());
        QCOMPARE(f().content().pendingCSVImport()->sourceName, "cues.csv");
        QCOMPARE(sheet->findChild<QLabel *>("sourceNameLabel")->text(), "cues.csv");
        QCOMPARE(sheet->findChild<QLabel *>("summaryCurrentStack")->text(), "Act 1");
        // Nothing has been clicked yet: the sheet starts on the first stack of the file and on
        // importing just that one, and Return below confirms these presets.
        QCOMPARE(sheet->selectedStackName(), "Main");
        QCOMPARE(sheet->mode(), CSVImportMode::importOneStack);

        QTest::keyClick(sheet, Qt::Key_Return);
        QVERIFY(!f().content().showCSVImportSheet());
        QVERIFY(!f().content().pendingCSVImport());
        // The new stack goes in front of the others. "Main" is already taken, so it is numbered
        // "Main (2)"; "Encore" stays out because only one stack was chosen.
        QCOMPARE(namesOf(f().hub().cueStacks()),
                 (QStringList {"Main (2)", "Main", "Act 1", "Act 2"}));
        // One stack was inserted before "Act 1", so the selection moves from 1 to 2 to stay on it.
        QCOMPARE(f().hub().selectedCueStackIndex(), 2);
        QCOMPARE(f().hub().cueStacks().at(2).id, selectedID);
        QCOMPARE(f().hub().selectedCueIndex(), 1); // same stack, same selection
        const CueStack &added = f().hub().cueStacks().at(0);
        QCOMPARE(added.cues.size(), 1);
        // The values are "#", "Description" and "Sound"; the Timer field goes to timerValue and
        // the Strikethrough field is not among the values either.
        QCOMPARE(added.cues.at(0).values, (QStringList {"1", "Walk-in", "Q1"}));
        QCOMPARE(added.cues.at(0).timerValue, "0:30");
        // The whole import is one history step, which is why the single undo below brings all
        // three stacks back as they were.
        QCOMPARE(f().content().editor().history().index(), steps + 1);
        QVERIFY(f().content().document()->isDirty());
        QTRY_VERIFY(!importSheet());

        f().content().editor().undo();
        QCOMPARE(namesOf(f().hub().cueStacks()), (QStringList {"Main", "Act 1", "Act 2"}));
    }

    void importModes_data()
    {
        // `stack` is the entry clicked in the sheet; `names` and `selected` are the stack names
        // and the selected index expected afterwards.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("stack");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("selected");
        // Two stacks are inserted in front, so "Act 1" moves from index 1 to 3 and stays selected.
        // Only the clashing "Main" gets a number.
        QTest::newRow("add all") << int(CSVImportMode::addStacks) << "Main"
                                 << QStringList {"Main (2)", "Encore", "Main", "Act 1", "Act 2"}
                                 << 3;
        // With the old stacks gone there is no clash, so "Main" keeps its plain name, and the
        // selection goes to the first stack.
        QTest::newRow("replace all")
            << int(CSVImportMode::replaceAll) << "Main" << QStringList {"Main", "Encore"} << 0;
        // The list of stacks stays the same; only the cues of "Encore" go into the selected "Act
        // 1".
        QTest::newRow("merge") << int(CSVImportMode::mergeIntoSelected) << "Encore"
                               << QStringList {"Main", "Act 1", "Act 2"} << 1;
    }

    void importModes()
    {
        QFETCH(int, mode);
        QFETCH(QString, stack);
        QFETCH(QStringList, names);
        QFETCH(int, selected);
        openShow();
        const CueStack before = f().hub().cueStacks().at(1);
        f().hub().setSelectedCueIndex(1);
        f().hub().setActiveCueIndex(0);
        // Puts a cue into editing so that the check below can show the import ends it in every
        // mode.
        f().content().setEditingCueIndex(1);
        const int steps = f().content().editor().history().index();
        CSVImportSheet *sheet = importThroughTheMenu(twoStackFile);
        QVERIFY(sheet);
        QTest::mouseClick(option(sheet, CSVImportMode(mode)), Qt::LeftButton);
        // Decides the outcome only for the merge. The other two modes take both stacks of the
        // file, although "Main" alone is clicked.
        clickEntry(sheet, stack);
        QTest::mouseClick(sheet->findChild<QPushButton *>("confirmButton"), Qt::LeftButton);
        QCOMPARE(namesOf(f().hub().cueStacks()), names);
        QCOMPARE(f().hub().selectedCueStackIndex(), selected);
        QCOMPARE(f().content().editor().history().index(), steps + 1);
        QVERIFY(f().content().document()->isDirty());
        QVERIFY(!f().content().editingCueIndex());
        if (CSVImportMode(mode) == CSVImportMode::replaceAll) {
            // Indices into the replaced stack have no meaning in the new one, so both the selected
            // and the active cue go back to -1.
            QCOMPARE(f().hub().selectedCueIndex(), -1);
            QCOMPARE(f().hub().activeCueIndex(), -1);
            QVERIFY(!f().content().editor().effectiveSelection());
        }
        if (CSVImportMode(mode) == CSVImportMode::mergeIntoSelected) {
            const CueStack &merged = f().hub().cueStacks().at(1);
            QCOMPARE(merged.id, before.id);
            // Merging appends: the two cues "Act 1" had stay unchanged at 0 and 1, and "Bows"
            // follows at 2, which makes three.
            QCOMPARE(merged.cues.mid(0, 2), before.cues);
            QCOMPARE(merged.cues.size(), 3);
            // "Act 1" has no "Sound" column, and the field is empty in the "Encore" row, so the
            // cue has two values and not three.
            QCOMPARE(merged.cues.at(2).values, (QStringList {"1", "Bows"}));
            QVERIFY(merged.cues.at(2).isStruckThrough);
            // The old cues kept their places, so the selected and active indices still point at
            // the same cues.
            QCOMPARE(f().hub().selectedCueIndex(), 1);
            QCOMPARE(f().hub().activeCueIndex(), 0);
        }
    }

    void importWithoutAValidSelection()
    {
        openShow();
        // The show has three stacks, so index 7 selects none. The sheet then has no current stack
        // to name or to merge into.
        f().hub().setSelectedCueStackIndex(7);
        CSVImportSheet *sheet = importThroughTheMenu(twoStackFile);
        QVERIFY(sheet);
        QVERIFY(!option(sheet, CSVImportMode::mergeIntoSelected));
        QVERIFY(!sheet->findChild<QLabel *>("summaryCurrentStack"));
        QTest::keyClick(sheet, Qt::Key_Return);
        QCOMPARE(namesOf(f().hub().cueStacks()),
                 (QStringList {"Main (2)", "Main", "Act 1", "Act 2"}));
        // There is no earlier selection to keep, so the imported stack at index 0 becomes the
        // selected one.
        QCOMPARE(f().hub().selectedCueStackIndex(), 0);
    }

    void cancellingChangesNothing()
    {
        openShow();
        const QList<CueStack> before = f().hub().cueStacks();
        const int steps = f().content().editor().history().index();
        CSVImportSheet *sheet = importThroughTheMenu(twoStackFile);
        QVERIFY(sheet);
        QTest::keyClick(sheet, Qt::Key_Escape);
        QVERIFY(!f().content().showCSVImportSheet());
        QVERIFY(!f().content().pendingCSVImport());
        QTRY_VERIFY(!importSheet());
        QCOMPARE(f().hub().cueStacks(), before);
        QCOMPARE(f().content().editor().history().index(), steps);
        QVERIFY(!f().content().document()->isDirty());
    }

    void badFilesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // When true, no file is written and the panel answers with a path that does not exist;
        // `bytes` is then unused.
        QTest::addColumn<bool>("missing");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        // Rows are counted from the top of the file: the marker is row 1, the header with its four
        // columns row 2, and "Main,1,0:30" with three fields row 3.
        QTest::newRow("short row")
            << QByteArray("# Brevant CSV v1\r\nCue Stack,#,Timer,Strikethrough\r\n"
                          "Main,1,0:30\r\n")
            << false << "Could not import CSV"
            << "Row 3: expected 4 columns, found 3.";
        // The byte before "n" opens a multi-byte sequence that "n" cannot continue, which makes
        // the text invalid as UTF-8.
        QTest::newRow("not UTF-8")
            << QByteArray("Cue Stack,#\r\nMa\xEEn,1\r\n") << false << "Could not import CSV"
            << "The file could not be read as UTF-8 text.";
        QTest::newRow("no cue rows")
            << QByteArray("Cue Stack,#,Timer,Strikethrough\r\n") << false << "Nothing to import"
            << "The CSV file does not contain any cue rows.";
        QTest::newRow("unreadable") << QByteArray() << true << "Could not read CSV file"
                                    << "No such file or directory";
    }

    void badFilesChangeNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, missing);
        QFETCH(QString, title);
        QFETCH(QString, message);
        openShow();
        const QList<CueStack> before = f().hub().cueStacks();
        const int steps = f().content().editor().history().index();
        f().panels.openAnswer
            = missing ? f().dir.filePath("gone.csv") : writeFile(QStringLiteral("bad.csv"), bytes);
        QList<SeenMessageBox> seen;
        // Has to be armed before the shortcut: the box runs its own modal loop, and code after the
        // key press might not be reached until it is answered.
        answerNextMessageBox(QStringLiteral("OK"), &seen);
        QTest::keyClick(f().window(), Qt::Key_I, Qt::ControlModifier);
        QTRY_COMPARE(seen.size(), 1);
        QCOMPARE(seen.at(0).text, title);
        QCOMPARE(seen.at(0).windowTitle, title);
        QCOMPARE(seen.at(0).informativeText, message);
        QCOMPARE(seen.at(0).buttons.keys(), QStringList {"OK"});
        QVERIFY(!f().content().showCSVImportSheet());
        QVERIFY(!f().content().pendingCSVImport());
        QCOMPARE(f().hub().cueStacks(), before);
        QCOMPARE(f().content().editor().history().index(), steps);
        QVERIFY(!f().content().document()->isDirty());
    }

    void cancelledOpenPanelDoesNothing()
    {
        openShow();
        // An empty optional stands for a panel the user cancelled. The panel still counts as
        // opened once, but no sheet may follow.
        f().panels.openAnswer.reset();
        NotificationCenter::defaultCenter().post(AppCommandNames::importCSV);
        QCOMPARE(f().panels.openPanels, 1);
        QVERIFY(!f().content().showCSVImportSheet());
    }

    void exportThroughTheMenu()
    {
        openShow();
        f().content().document()->setDirty(false);
        const QString path = f().dir.filePath(QStringLiteral("out.csv"));
        f().panels.saveAnswer = path;
        chooseFromFileMenu(QStringLiteral("Export CSV…"));
        CSVExportSheetInline *sheet = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            sheet = f().content().sheets()->csvExportSheet();
            return sheet && sheet->isVisible();
        }));
        // Every stack is ticked when the sheet opens, and the button's label follows the number of
        // ticks, down to the singular "Export 1 Stack…" below.
        QCOMPARE(f().content().csvExportSelectedIndices(), (QSet<int> {0, 1, 2}));
        QCOMPARE(sheet->findChild<QPushButton *>("exportButton")->text(), "Export All 3 Stacks…");
        // Untick the first and second stacks in the real checklist.
        auto *stacks = sheet->findChild<PaintedCheckList *>("stackList");
        QVERIFY(stacks);
        // Leaves only index 2, "Act 2", which then supplies the name in the panel's message and
        // the proposed file name.
        for (int i : {0, 1})
            QTest::mouseClick(stacks->viewport(), Qt::LeftButton, {}, stacks->tickRect(i).center());
        QCOMPARE(f().content().csvExportSelectedIndices(), QSet<int> {2});
        QCOMPARE(sheet->findChild<QPushButton *>("exportButton")->text(), "Export 1 Stack…");

        // Started just before the sheet is confirmed, so that it holds the success line and
        // nothing printed while the sheet was opening.
        StdoutCapture out;
        QTest::keyClick(sheet, Qt::Key_Return);
        QVERIFY(!f().content().showCSVExportSheet());
        // The panel opens only once the sheet has gone.
        QVERIFY(f().panels.savePanels.isEmpty());
        QTRY_COMPARE(f().panels.savePanels.size(), 1);
        const QStringList lines = out.finish();
        QCOMPARE(f().panels.lastSavePanel.title, "Export CSV");
        QCOMPARE(f().panels.lastSavePanel.message, "Export \"Act 2\" to a CSV file.");
        QCOMPARE(f().panels.lastSavePanel.proposedName, "Act 2.csv");
        QVERIFY(!f().content().pendingCSVExportIndices());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The file has to match, byte for byte, what the exporter gives for that one stack, so the
        // flow itself adds or changes nothing.
        QCOMPARE(bytes, exportCueStacksCSV({f().hub().cueStacks().at(2)}, true, false));
        QVERIFY(bytes.startsWith("# Brevant CSV v1\r\n"));
        QCOMPARE(lines,
                 QStringList {QStringLiteral("✅ CSV exported to ") + path + " ("
                              + QString::number(bytes.size()) + " bytes, 1 stack)"});
        QVERIFY(!f().content().document()->isDirty());
    }

    void exportTickedStacksInDocumentOrder()
    {
        openShow();
        const QString path = f().dir.filePath(QStringLiteral("two.csv"));
        f().panels.saveAnswer = path;
        QTest::keyClick(f().window(), Qt::Key_E, Qt::ControlModifier);
        CSVExportSheetInline *sheet = f().content().sheets()->csvExportSheet();
        QVERIFY(sheet);
        // Given as 2 before 0, and a QSet keeps no order anyway: "Main" before "Act 2" in the file
        // has to come from the document.
        f().content().setCsvExportSelectedIndices({2, 0});
        QCOMPARE(sheet->findChild<QPushButton *>("exportButton")->text(), "Export 2 Stacks…");
        QTest::mouseClick(sheet->findChild<QPushButton *>("exportButton"), Qt::LeftButton);
        QTRY_COMPARE(f().panels.savePanels.size(), 1);
        // For several stacks the message gives their number, and the proposed name comes from the
        // document instead of from a stack.
        QCOMPARE(f().panels.lastSavePanel.message, "Export 2 cue stacks to a single CSV file.");
        QCOMPARE(f().panels.lastSavePanel.proposedName,
                 f().content().document()->displayFileName() + ".csv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Read back with the importer's parser, so this also shows that an exported file can be
        // imported again.
        const auto read = parseCueStacksCSV(file.readAll());
        QVERIFY(read);
        QCOMPARE(namesOf(read->stacks), (QStringList {"Main", "Act 2"}));
    }

    void cancellingTheExportSheetOpensNoPanel()
    {
        openShow();
        QTest::keyClick(f().window(), Qt::Key_E, Qt::ControlModifier);
        CSVExportSheetInline *sheet = f().content().sheets()->csvExportSheet();
        QVERIFY(sheet);
        QTest::keyClick(sheet, Qt::Key_Escape);
        QVERIFY(!f().content().showCSVExportSheet());
        QTRY_VERIFY(!f().content().sheets()->csvExportSheet());
        // After a confirmed sheet the panel opens on a later turn, so an immediate check would
        // pass even if cancelling had scheduled one.
        QTest::qWait(50);
        QVERIFY(f().panels.savePanels.isEmpty());
    }

    void exportWithoutStacks()
    {
        openShow();
        f().hub().setCueStacks({}, 0);
        QList<SeenMessageBox> seen;
        answerNextMessageBox(QStringLiteral("OK"), &seen);
        QTest::keyClick(f().window(), Qt::Key_E, Qt::ControlModifier);
        QTRY_COMPARE(seen.size(), 1);
        QCOMPARE(seen.at(0).text, "Nothing to export");
        QCOMPARE(seen.at(0).informativeText, "There are no cue stacks in this document yet.");
        QVERIFY(!f().content().showCSVExportSheet());
    }

    void failedWriteIsReported()
    {
        openShow();
        // The folder is missing and opening a file does not create it, so the write has to fail.
        const QString path = f().dir.filePath(QStringLiteral("no such folder/out.csv"));
        QList<SeenMessageBox> seen;
        answerNextMessageBox(QStringLiteral("OK"), &seen);
        StdoutCapture out;
        // Called directly, without sheet or panel. The box is answered inside this call, so `seen`
        // is checked afterwards without polling.
        QVERIFY(!f().content().csvFlows()->writeCSVExport(path, f().hub().cueStacks()));
        const QStringList lines = out.finish();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.at(0).text, "Error Saving File");
        QVERIFY(!seen.at(0).informativeText.isEmpty());
        // Filtered because other output may be captured as well. The printed reason has to be the
        // same text that the box showed.
        QCOMPARE(lines.filter(QStringLiteral("CSV export")),
                 QStringList {"❌ CSV export failed: " + seen.at(0).informativeText});
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(tst_CSVFlows)
#include "tst_CSVFlows.moc"
