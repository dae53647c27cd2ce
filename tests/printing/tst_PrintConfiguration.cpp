/*
 * Checks how a stack and a PrintConfiguration become a PrintStack, the form that is laid out and
 * printed. makePrintStack drops columns that are hidden or blank in all cues, cuts the cue values
 * to the columns left and finds the description column among them; makePrintStacks does this for
 * the chosen stacks, and rebuildPrintLayout goes on to pages. Hiding is recorded by stack and
 * column ID, so the tests take IDs from the stacks that makeStack returns. The last tests cover
 * the orientation names and the comparison of configurations.
 */
#include "StackFixtures.h"
#include "printing/PrintConfiguration.h"

#include <QtTest>

// Makes the type known to QMetaType, through which Qt Test carries data columns.
Q_DECLARE_METATYPE(QList<QStringList>)

namespace {

// Turns positions into the column IDs that hiddenColumns holds; an index must exist in the stack.
QSet<QUuid> columnIDs(const CueStack &stack, const QList<int> &indices)
{
    QSet<QUuid> ids;
    for (int i : indices)
        ids.insert(stack.columns.at(i).id);
    return ids;
}

} // namespace

class TestPrintConfiguration : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void printableColumns_data();
    void printableColumns();
    void cutsValuesToPrintedColumns();
    void timerFollowsHiddenTimers();
    void emptyHiddenSetPrintsEverything();
    void stacksInDocumentOrder();
    void orientationRawValues();
    void equality();
};

void TestPrintConfiguration::printableColumns_data()
{
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QList<QStringList>>("rows");
    // These are positions in the original columns, while "description" below is a position among
    // the printed ones.
    QTest::addColumn<QList<int>>("hidden");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<int>("description");

    const QString hash = QStringLiteral("#");
    const QString desc = QStringLiteral("Description");
    const QString preset = QStringLiteral("Preset");
    // The second cue has no third value at all, which counts as blank just like the empty text.
    QTest::newRow("blank last column left out")
        << QStringList {hash, desc, preset}
        << QList<QStringList> {{QStringLiteral("1"), QStringLiteral("Walk in"), QString()},
                               {QStringLiteral("2"), QStringLiteral("Go")}}
        << QList<int>() << QStringList {hash, desc} << 1;
    QTest::newRow("spaces, tabs and no-break spaces are blank")
        << QStringList {hash, desc, preset}
        << QList<QStringList> {{QStringLiteral("1"), QStringLiteral("x"),
                                QStringLiteral(" \t\u00a0\u2003")}}
        << QList<int>() << QStringList {hash, desc} << 1;
    // A full stop in one cue keeps the whole column, blank cues included.
    QTest::newRow("one visible character brings a column back")
        << QStringList {hash, desc, preset}
        << QList<QStringList> {{QStringLiteral("1"), QStringLiteral("x"), QString()},
                               {QStringLiteral("2"), QStringLiteral("y"), QStringLiteral("  .")}}
        << QList<int>() << QStringList {hash, desc, preset} << 1;
    // Unlike a space, a line break counts as content.
    QTest::newRow("a line break prints")
        << QStringList {hash, preset}
        << QList<QStringList> {{QStringLiteral("1"), QStringLiteral("\n")}} << QList<int>()
        << QStringList {hash, preset} << 1;
    // Hiding the description leaves no match among "#" and "Preset", so the index falls back to 1.
    QTest::newRow("switched-off column never prints")
        << QStringList {hash, desc, preset}
        << QList<QStringList> {{QStringLiteral("1"), QStringLiteral("Full"), QStringLiteral("A")}}
        << QList<int> {1} << QStringList {hash, preset} << 1;
    QTest::newRow("fallback description index with two columns")
        << QStringList {hash, QStringLiteral("Notes")}
        << QList<QStringList> {{QStringLiteral("1"), QStringLiteral("n")}} << QList<int>()
        << QStringList {hash, QStringLiteral("Notes")} << 1;
    // The empty "#" column goes, and the description moves from 1 to 0.
    QTest::newRow("description alone is index 0")
        << QStringList {hash, desc} << QList<QStringList> {{QString(), QStringLiteral("d")}}
        << QList<int>() << QStringList {desc} << 0;
    // Light is blank and goes, so the description moves from 2 to 1.
    QTest::newRow("description found among printed columns only")
        << QStringList {QStringLiteral("Cue"), QStringLiteral("Light"),
                        QStringLiteral("STAGE DESCRIPTION")}
        << QList<QStringList> {{QStringLiteral("1"), QString(), QStringLiteral("d")}}
        << QList<int>() << QStringList {QStringLiteral("Cue"), QStringLiteral("STAGE DESCRIPTION")}
        << 1;
    // A match on "Descr." would give 0; the fallback gives 1.
    QTest::newRow("abbreviation does not match")
        << QStringList {QStringLiteral("Descr."), hash, QStringLiteral("Go")}
        << QList<QStringList> {{QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("g")}}
        << QList<int>() << QStringList {QStringLiteral("Descr."), hash, QStringLiteral("Go")} << 1;
    QTest::newRow("short cues count as blank where they have no value")
        << QStringList {hash, desc, preset}
        << QList<QStringList> {{QStringLiteral("1")}, {QStringLiteral("2"), QStringLiteral("d")}}
        << QList<int>() << QStringList {hash, desc} << 1;
    // With no cues every column is blank; the index 0 then points at no column.
    QTest::newRow("no cues, no printable columns")
        << QStringList {hash, desc} << QList<QStringList>() << QList<int>() << QStringList() << 0;
    // Columns are kept for their values, not their titles.
    QTest::newRow("an empty title stays empty")
        << QStringList {QString(), desc}
        << QList<QStringList> {{QStringLiteral("1"), QStringLiteral("d")}} << QList<int>()
        << QStringList {QString(), desc} << 1;
}

void TestPrintConfiguration::printableColumns()
{
    QFETCH(QStringList, columns);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QList<int>, hidden);
    const CueStack stack = makeStack(columns, rows);
    PrintConfiguration configuration;
    // Cases without hidden columns insert an empty set here.
    configuration.hiddenColumns.insert(stack.id, columnIDs(stack, hidden));
    const PrintStack printed = makePrintStack(stack, configuration);
    // QTEST compares with the data column of that name for the current row.
    QTEST(printed.columns, "printed");
    QTEST(printed.descriptionColumn, "description");
    QCOMPARE(printed.cues.size(), stack.cues.size());
    // Short cues are padded, so a value can be looked up by any printed column's index.
    for (const Cue &cue : printed.cues)
        QCOMPARE(cue.values.size(), printed.columns.size());
}

void TestPrintConfiguration::cutsValuesToPrintedColumns()
{
    // The {1} strikes out the second cue, and the list after it gives each cue's timer text.
    CueStack stack = makeStack(
        {QStringLiteral("#"), QStringLiteral("Blank"), QStringLiteral("Description")},
        {{QStringLiteral("1"), QString(), QStringLiteral("  Walk in  ")}, {QStringLiteral("2")}},
        {1}, {QStringLiteral("0:30"), QString()}, QStringLiteral("Act\nOne"));
    const PrintStack printed = makePrintStack(stack, PrintConfiguration());
    QCOMPARE(printed.name, QStringLiteral("Act\nOne"));
    // Spaces around a text are kept as typed, although a value of spaces alone counts as blank.
    QCOMPARE(printed.cues.at(0).values,
             (QStringList {QStringLiteral("1"), QStringLiteral("  Walk in  ")}));
    // The cue had one value and gets an empty one for the description.
    QCOMPARE(printed.cues.at(1).values, (QStringList {QStringLiteral("2"), QString()}));
    QCOMPARE(printed.cues.at(0).id, stack.cues.at(0).id);
    QCOMPARE(printed.cues.at(0).timerValue, QStringLiteral("0:30"));
    QVERIFY(!printed.cues.at(0).isStruckThrough);
    QVERIFY(printed.cues.at(1).isStruckThrough);
}

void TestPrintConfiguration::timerFollowsHiddenTimers()
{
    const CueStack stack = makeStack({QStringLiteral("#")}, {});
    PrintConfiguration configuration;
    // No timer text anywhere: the timer prints all the same while switched on.
    QVERIFY(makePrintStack(stack, configuration).showsTimer);
    // Hiding the timer is separate from hiding columns and goes by stack ID.
    configuration.hiddenTimers.insert(stack.id);
    const PrintStack printed = makePrintStack(stack, configuration);
    QVERIFY(!printed.showsTimer);
    QVERIFY(printed.columns.isEmpty() && printed.cues.isEmpty());
}

void TestPrintConfiguration::emptyHiddenSetPrintsEverything()
{
    const CueStack stack = makeStack({QStringLiteral("#"), QStringLiteral("Description")},
                                     {{QStringLiteral("1"), QStringLiteral("d")}});
    PrintConfiguration none;
    PrintConfiguration empty;
    // An empty set must act like no entry at all.
    empty.hiddenColumns.insert(stack.id, {});
    // Entries for deleted stacks and columns change nothing.
    empty.hiddenColumns.insert(QUuid::createUuid(), {stack.columns.at(0).id});
    empty.hiddenColumns[stack.id].insert(QUuid::createUuid());
    QCOMPARE(makePrintStack(stack, empty), makePrintStack(stack, none));
}

void TestPrintConfiguration::stacksInDocumentOrder()
{
    const CueStack a
        = makeStack({QStringLiteral("#")}, {{QStringLiteral("1")}}, {}, {}, QStringLiteral("A"));
    const CueStack b
        = makeStack({QStringLiteral("#")}, {{QStringLiteral("1")}}, {}, {}, QStringLiteral("B"));
    const CueStack c
        = makeStack({QStringLiteral("#")}, {{QStringLiteral("1")}}, {}, {}, QStringLiteral("C"));
    PrintConfiguration configuration;
    // Chosen as C, A and an unknown ID; the result follows the document and drops the unknown one,
    // giving A, C.
    configuration.stackIDs = {c.id, a.id, QUuid::createUuid()};
    const QList<PrintStack> stacks = makePrintStacks({a, b, c}, configuration);
    QCOMPARE(stacks.size(), 2);
    QCOMPARE(stacks.at(0).name, QStringLiteral("A"));
    QCOMPARE(stacks.at(1).name, QStringLiteral("C"));
    const PrintPageGeometry geometry {QSizeF(612, 792), QMarginsF(36, 36, 36, 36)};
    const PrintLayout layout = rebuildPrintLayout({a, b, c}, configuration, geometry);
    QCOMPARE(layout.stacks, stacks);
    QCOMPARE(layout.geometry, geometry);
    // One page for each of the two stacks, as the default options start each stack on a new page.
    QCOMPARE(layout.pages.size(), 2);
}

void TestPrintConfiguration::orientationRawValues()
{
    QCOMPARE(printOrientationRawValue(PrintOrientation::portrait), QStringLiteral("Portrait"));
    QCOMPARE(printOrientationRawValue(PrintOrientation::landscape), QStringLiteral("Landscape"));
    QCOMPARE(printOrientationFromRawValue(QStringLiteral("Landscape")),
             std::optional(PrintOrientation::landscape));
    // Names are matched with their exact case.
    QCOMPARE(printOrientationFromRawValue(QStringLiteral("landscape")), std::nullopt);
    QCOMPARE(allPrintOrientations(),
             (QList<PrintOrientation> {PrintOrientation::portrait, PrintOrientation::landscape}));
    QCOMPARE(printOrientationFromPage(QPageLayout::Landscape), PrintOrientation::landscape);
    QCOMPARE(printOrientationFromPage(QPageLayout::Portrait), PrintOrientation::portrait);
}

void TestPrintConfiguration::equality()
{
    PrintConfiguration a;
    // Starting from a copy gives both the same printedAt, so the later differences come from one
    // changed field.
    PrintConfiguration b = a;
    QVERIFY(a == b);
    // addSecs leaves an unset time unset, so this step needs printedAt to hold a time by default.
    b.options.printedAt = a.options.printedAt.addSecs(1);
    QVERIFY(!(a == b));
    // Copying again undoes the time change, so orientation alone differs.
    b = a;
    b.orientation = PrintOrientation::landscape;
    QVERIFY(!(a == b));
}

QTEST_MAIN(TestPrintConfiguration)
#include "tst_PrintConfiguration.moc"
