/*
 * Checks the import rules on plain data, without a window: naming, merging, applying an action to
 * a document, and the file name offered on export. CSVImportStacks prepares or merges stacks, and
 * CSVImportChange::apply() uses an action to give either the new stack list with its selection or
 * an error with title and message. Most cases are tables whose data function feeds the test of the
 * same name. Stacks are told apart by exact name throughout, so case matters.
 */
#include "StackFixtures.h"
#include "exchange/CSVExportFileName.h"
#include "exchange/CSVImportChange.h"
#include "exchange/CSVImportStacks.h"

#include <QtTest>

namespace {

// A stack with one "#" column and one cue unless told otherwise. That single cue is what the merge
// count in applying() relies on.
CueStack named(const QString &name, const QStringList &columns = {QStringLiteral("#")},
               const QList<QStringList> &rows = {{QStringLiteral("1")}})
{
    return makeStack(columns, rows, {}, {}, name);
}

QStringList namesOf(const QList<CueStack> &stacks)
{
    QStringList names;
    for (const CueStack &stack : stacks)
        names.append(stack.name);
    return names;
}

QStringList titlesOf(const CueStack &stack)
{
    QStringList titles;
    for (const Column &column : stack.columns)
        titles.append(column.name);
    return titles;
}

using Action = CSVImportAction;

} // namespace

class tst_CSVImportChange : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void modes()
    {
        QStringList raw;
        for (CSVImportMode mode : CSVImportModes::allCases())
            raw.append(CSVImportModes::rawValue(mode));
        // The texts and their order are both fixed here, so renaming or reordering a mode fails.
        QCOMPARE(raw,
                 (QStringList {"importOneStack", "addStacks", "replaceAll", "mergeIntoSelected"}));
        // Only these two modes carry the stack name on. Adding and replacing take every stack of
        // the file, so the name given is dropped.
        QCOMPARE(Action::forMode(CSVImportMode::importOneStack, "A"),
                 Action {Action::ImportOneStack {"A"}});
        QCOMPARE(Action::forMode(CSVImportMode::mergeIntoSelected, "A"),
                 Action {Action::MergeIntoSelected {"A"}});
        QCOMPARE(Action::forMode(CSVImportMode::addStacks, "A"), Action {Action::AddStacks {}});
        QCOMPARE(Action::forMode(CSVImportMode::replaceAll, "A"), Action {Action::ReplaceAll {}});
    }

    void uniqueNames_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("unique");
        QTest::newRow("first free") << "Main" << QStringList {"Main"} << "Main (2)";
        // Numbers are tried upwards from 2: "Main (2)" and "Main (3)" are taken, which leaves 4.
        QTest::newRow("skips taken")
            << "Main" << QStringList {"Main", "Main (2)", "Main (3)"} << "Main (4)";
        // Even a free base gets a number, so a caller that wants to keep a free name has to check
        // for it first.
        QTest::newRow("never the base") << "Main" << QStringList {} << "Main (2)";
        // "main (2)" differs in case and so does not block "Main (2)".
        QTest::newRow("exact comparison")
            << "Main" << QStringList {"Main", "main (2)"} << "Main (2)";
    }

    void uniqueNames()
    {
        QFETCH(QString, base);
        QFETCH(QStringList, taken);
        QFETCH(QString, unique);
        QCOMPARE(
            CSVImportStacks::uniqueStackName(base, QSet<QString>(taken.cbegin(), taken.cend())),
            unique);
    }

    void preparingKeepsContentAndRenames()
    {
        // The optional parts are filled so the test can tell those that survive from those that
        // are dropped. The jump name is keyed by the id of a cue.
        CueStack a = named("A");
        a.sourcePlan = SourcePlan {};
        a.jumpNames = QMap<QString, QString> {{uuidText(a.cues.at(0).id), "Demo"}};
        a.updateHistory = QList<StackSnapshot> {};
        a.linkedDocuments = QList<LinkedDriveDocument> {};
        const QList<CueStack> prepared = CSVImportStacks::prepareImportedStacks(
            {a, named("B"), named("A (3)")}, {"A", "A (2)", "intro"});
        // Names given out count as taken for the stacks that follow. "A" finds "A" and "A (2)" in
        // use and becomes "A (3)". "B" is free and stays. The file's own "A (3)" now collides with
        // the first one and becomes "A (3) (2)".
        QCOMPARE(namesOf(prepared), (QStringList {"A (3)", "B", "A (3) (2)"}));
        // The stack gets a new id, while its cues and columns keep theirs. The jump names depend
        // on this, as they refer to cues by id.
        QVERIFY(prepared.at(0).id != a.id);
        QCOMPARE(prepared.at(0).cues, a.cues);
        QCOMPARE(prepared.at(0).columns, a.columns);
        QCOMPARE(prepared.at(0).sourcePlan, a.sourcePlan);
        QCOMPARE(prepared.at(0).jumpNames, a.jumpNames);
        // History and linked documents must be absent altogether, not merely empty lists.
        QVERIFY(!prepared.at(0).updateHistory);
        QVERIFY(!prepared.at(0).linkedDocuments);
        // Exact names: "Intro" is not "intro".
        QCOMPARE(namesOf(CSVImportStacks::prepareImportedStacks({named("Intro")}, {"intro"})),
                 QStringList {"Intro"});
    }

    void mergeKeepsTheTargetStack()
    {
        // The second row has one value for three columns, so the merge also meets a cue with
        // blanks to fill.
        CueStack target = makeStack({"#", "Description", "LX"}, {{"1", "Walk-in", "LX 1"}, {"2"}},
                                    {1}, {"0:30", ""}, "Main");
        target.jumpNames = QMap<QString, QString> {{uuidText(target.cues.at(0).id), "Opener"}};
        target.sourcePlan = SourcePlan {};
        target.updateHistory = QList<StackSnapshot> {};
        target.recordSnapshot("Before", QDateTime::currentDateTimeUtc());
        target.linkedDocuments = QList<LinkedDriveDocument> {};
        const CueStack imported
            = makeStack({"Description", "Sound"}, {{"Speech", "Q1"}, {"Video", ""}}, {0},
                        {"1:00", "2:00"}, "File");

        // Columns are matched by title: "Description" exists in the target and is shared, while
        // "Sound" is new and goes to the end. Imported cues follow the target's own.
        const CueStack merged = CSVImportStacks::mergeImportedStack(target, imported);
        QCOMPARE(merged.id, target.id);
        QCOMPARE(merged.name, "Main");
        QCOMPARE(merged.sourcePlan, target.sourcePlan);
        QCOMPARE(merged.updateHistory, target.updateHistory);
        QCOMPARE(merged.linkedDocuments, target.linkedDocuments);
        // The jump names still fit because the target's cues keep their ids, as checked further
        // down.
        QCOMPARE(merged.jumpNames, target.jumpNames);
        QCOMPARE(titlesOf(merged), (QStringList {"#", "Description", "LX", "Sound"}));
        QCOMPARE(merged.columns.mid(0, 3), target.columns);
        // The added column is the file's own, id included, not a new one with the same title.
        QCOMPARE(merged.columns.at(3), imported.columns.at(1));
        QCOMPARE(merged.cues.size(), 4);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(merged.cues.at(i).id, target.cues.at(i).id);
            QCOMPARE(merged.cues.at(i).timerValue, target.cues.at(i).timerValue);
            QCOMPARE(merged.cues.at(i).isStruckThrough, target.cues.at(i).isStruckThrough);
        }
        // Existing cues get a blank for the added "Sound" column, so each cue has as many values
        // as there are columns.
        QCOMPARE(merged.cues.at(0).values, (QStringList {"1", "Walk-in", "LX 1", ""}));
        QCOMPARE(merged.cues.at(1).values, (QStringList {"2", "", "", ""}));
        // The values move to the target's order: "Speech" from position 0 to 1 and "Q1" from 1 to
        // 3. Columns the file lacks stay blank, here "#" and "LX".
        QCOMPARE(merged.cues.at(2).values, (QStringList {"", "Speech", "", "Q1"}));
        QCOMPARE(merged.cues.at(3).values, (QStringList {"", "Video", "", ""}));
        // Strike-through and timer come along from the file: its first cue is struck through, and
        // its second runs 2:00.
        QVERIFY(merged.cues.at(2).isStruckThrough);
        QCOMPARE(merged.cues.at(3).timerValue, "2:00");
        // Imported cues get new ids, each its own, so merging the same file twice does not bring
        // in the same id again.
        QVERIFY(merged.cues.at(2).id != imported.cues.at(0).id);
        QVERIFY(merged.cues.at(2).id != merged.cues.at(3).id);
    }

    void mergeWithDuplicateTitles()
    {
        // The target's two "Note" columns both stay with their own values; the file's "Note"
        // goes into the first of them; a second "Note" of the file has no column to go to.
        const CueStack target
            = makeStack({"Note", "#", "Note"}, {{"first", "1", "second"}}, {}, {}, "Main");
        const CueStack imported
            = makeStack({"Note", "Note", "#"}, {{"a", "b", "7"}}, {}, {}, "File");
        const CueStack merged = CSVImportStacks::mergeImportedStack(target, imported);
        // Each title of the file exists in the target already, so no column is added, not even for
        // the second "Note".
        QCOMPARE(merged.columns, target.columns);
        QCOMPARE(merged.cues.at(0), target.cues.at(0));
        // "a" goes into the first "Note" and "7" into "#", "b" is dropped, and the target's second
        // "Note" stays blank.
        QCOMPARE(merged.cues.at(1).values, (QStringList {"a", "7", ""}));
    }

    void applying_data()
    {
        QTest::addColumn<QList<CueStack>>("document");
        QTest::addColumn<int>("selected");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("selectedAfter");
        const QList<CueStack> imported {named("A"), named("B")};
        const QList<CueStack> three {named("Act 1"), named("A"), named("A (2)")};
        // The new stack goes in front, and the selection moves along so the same stack stays
        // selected: index 2 becomes 3. The name turns into "A (3)" because "A" and "A (2)" are in
        // the document.
        QTest::newRow("one stack keeps the selection")
            << three << 2 << Action {Action::ImportOneStack {"A"}}
            << QStringList {"A (3)", "Act 1", "A", "A (2)"} << 3;
        // Two stacks go in front, so index 1 becomes 1 + 2 = 3, which is still the document's "A".
        QTest::newRow("add all in file order")
            << three << 1 << Action {Action::AddStacks {}}
            << QStringList {"A (3)", "B", "Act 1", "A", "A (2)"} << 3;
        // Index 7 is beyond the three stacks, so there is nothing to keep selected and the first
        // imported stack is chosen.
        QTest::newRow("add to a document without a valid selection selects the first")
            << three << 7 << Action {Action::AddStacks {}}
            << QStringList {"A (3)", "B", "Act 1", "A", "A (2)"} << 0;
        // A negative index is handled like one past the end and gives 0, not -1 + 1 by way of the
        // shift.
        QTest::newRow("one stack with a negative selection")
            << three << -1 << Action {Action::ImportOneStack {"B"}}
            << QStringList {"B", "Act 1", "A", "A (2)"} << 0;
        // Index 0 is not valid in an empty document, so it is not shifted to 1, where no stack
        // would be.
        QTest::newRow("one stack into an empty document")
            << QList<CueStack> {} << 0 << Action {Action::ImportOneStack {"B"}} << QStringList {"B"}
            << 0;
        // "A" keeps its name, since the document's stacks are gone and cannot collide with it.
        QTest::newRow("replace all keeps the file's names")
            << three << 2 << Action {Action::ReplaceAll {}} << QStringList {"A", "B"} << 0;
        // Neither names nor selection change, as the file's "B" only adds its cues to the stack at
        // index 1.
        QTest::newRow("merge into the selected stack")
            << three << 1 << Action {Action::MergeIntoSelected {"B"}}
            << QStringList {"Act 1", "A", "A (2)"} << 1;
    }

    void applying()
    {
        QFETCH(QList<CueStack>, document);
        QFETCH(int, selected);
        QFETCH(Action, action);
        QFETCH(QStringList, names);
        QFETCH(int, selectedAfter);
        // Must hold the stacks "A" and "B" that the actions in the data rows name.
        const QList<CueStack> imported {named("A"), named("B")};
        const auto change = CSVImportChange::apply(action, imported, document, selected);
        QVERIFY(change);
        QCOMPARE(namesOf(change->stacks), names);
        QCOMPARE(change->selectedCueStackIndex, selectedAfter);
        // The flag has to be set for a replacement and for no other action.
        const bool replaced = std::holds_alternative<Action::ReplaceAll>(action.kind);
        QCOMPARE(change->replacedAll, replaced);
        if (replaced)
            QCOMPARE(change->stacks, imported); // as the reader made them, ids included
        if (std::holds_alternative<Action::MergeIntoSelected>(action.kind)) {
            // The merge keeps the identity of the selected stack and puts its one cue and the
            // file's one cue together, hence 2.
            QCOMPARE(change->stacks.at(selected).id, document.at(selected).id);
            QCOMPARE(change->stacks.at(selected).cues.size(), 2);
        }
    }

    void applyingFails_data()
    {
        QTest::addColumn<QList<CueStack>>("imported");
        QTest::addColumn<int>("selected");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        const QList<CueStack> imported {named("A")};
        // The file has "A", not "a": names must match exactly, in case as well.
        QTest::newRow("one stack not in the file")
            << imported << 0 << Action {Action::ImportOneStack {"a"}} << "Could not import CSV"
            << "The selected stack could not be found in the imported file.";
        // An empty file is refused, since replacing with it would leave the document without
        // stacks.
        QTest::newRow("replace with nothing")
            << QList<CueStack> {} << 0 << Action {Action::ReplaceAll {}} << "Could not import CSV"
            << "The file contains no cue stacks, so nothing was replaced.";
        // The document in this test has a single stack, so index 5 points to nothing.
        QTest::newRow("merge without a selected stack")
            << imported << 5 << Action {Action::MergeIntoSelected {"A"}} << "Could not merge CSV"
            << "The selected stack or imported stack could not be found.";
        // The selection is valid here and the source is missing. Both merge failures share one
        // message.
        QTest::newRow("merge from a stack not in the file")
            << imported << 0 << Action {Action::MergeIntoSelected {"B"}} << "Could not merge CSV"
            << "The selected stack or imported stack could not be found.";
    }

    void applyingFails()
    {
        QFETCH(QList<CueStack>, imported);
        QFETCH(int, selected);
        QFETCH(Action, action);
        QFETCH(QString, title);
        QFETCH(QString, message);
        const auto change = CSVImportChange::apply(action, imported, {named("Main")}, selected);
        QVERIFY(!change);
        QCOMPARE(change.error().title, title);
        QCOMPARE(change.error().message, message);
    }

    void exportFileNames_data()
    {
        QTest::addColumn<QStringList>("stackNames");
        QTest::addColumn<QString>("documentName");
        QTest::addColumn<QString>("fileName");
        // A single stack gives the file its own name, and the document's name is not used.
        QTest::newRow("one stack") << QStringList {"a/b:c"} << "Show"
                                   << "a-b-c.csv";
        // Ten unsafe characters give ten dashes, one for each and not merged into one. The spaces
        // at the ends are trimmed.
        QTest::newRow("every unsafe character") << QStringList {" x/:\\?%*|\"<>y "} << "Show"
                                                << "x----------y.csv";
        // A name of spaces alone counts as none, so the document's name takes over.
        QTest::newRow("blank stack name") << QStringList {"   "} << "Show"
                                          << "Show.csv";
        QTest::newRow("several stacks") << QStringList {"A", "B"} << " My Show "
                                        << "My Show.csv";
        // The last resort, once both the stack's and the document's names turn out blank.
        QTest::newRow("nothing usable") << QStringList {"   "} << "  "
                                        << "Cue Stacks.csv";
        // Dashes count as a usable name, so "//" gives "--" and does not fall back to "Show".
        QTest::newRow("only unsafe characters") << QStringList {"//"} << "Show"
                                                << "--.csv";
        // With several stacks their own names are never tried, so an empty document name leads
        // straight to the default.
        QTest::newRow("cleaned to nothing") << QStringList {"A", "B"} << ""
                                            << "Cue Stacks.csv";
    }

    void exportFileNames()
    {
        QFETCH(QStringList, stackNames);
        QFETCH(QString, documentName);
        QFETCH(QString, fileName);
        QList<CueStack> stacks;
        for (const QString &name : stackNames)
            stacks.append(named(name));
        QCOMPARE(CSVExportFileName::defaultCSVFileName(stacks, documentName), fileName);
        // Does not depend on the data row: whitespace alone, tabs included, cleans to the default
        // name, here without the .csv ending.
        QCOMPARE(CSVExportFileName::sanitizedFileName(" \t "), "Cue Stacks");
    }
};

QTEST_GUILESS_MAIN(tst_CSVImportChange)
#include "tst_CSVImportChange.moc"
