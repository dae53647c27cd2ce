/*
 * Drives the parser that turns a sheet's rows of text cells into a list of show items, from
 * spotting the header row to the notes on each item. The smaller steps (title to field, cell
 * cleaning, label shortening, note splitting) are checked directly through tables of input and
 * expected output. Whole-row behaviour goes through the helpers, which build a row, put it under a
 * common header and parse the result. The tests share just constant data, so they do not depend on
 * each other's order.
 */
#include "showview/content/CDDParser.h"

#include <QtTest>

using CDDParser::Field;

// addColumn() and QFETCH pass values through Qt's meta-type system, so a std::optional or a
// project type has to be declared here before a table can hold it.
Q_DECLARE_METATYPE(std::optional<Field>)
Q_DECLARE_METATYPE(std::optional<CDDNote>)
Q_DECLARE_METATYPE(QList<CDDNote>)
Q_DECLARE_METATYPE(std::optional<qsizetype>)

namespace QTest {
// Lets a failed QCOMPARE print both notes as "(label, text)". The specialisation has to come
// before the first comparison of notes, and Qt Test frees the returned buffer with delete[], which
// is why the text is copied by qstrdup().
template<> char *toString(const CDDNote &note)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside a label is printed as
    // it is instead of being replaced by the text.
    return qstrdup(QStringLiteral("(%1, %2)").arg(note.label, note.text).toUtf8().constData());
}
} // namespace QTest

// Qt Test runs these slots by name: a slot ending in _data fills the table for the slot of the
// same name without the ending, which is then run once per table row. Renaming one of a pair
// without the other breaks the link.
class TestCDDParser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void headerTitles_data();
    void headerTitles();
    void headerSearchStopsAfterSixtyRows();
    void headerUsesLeftmostColumnOfAField();
    void headerNeedsSectionAndSlides();
    void headerSearchOverFilledCells_data();
    void headerSearchOverFilledCells();
    void cleanCell_data();
    void cleanCell();
    void textBound_data();
    void textBound();
    void rowKinds_data();
    void rowKinds();
    void rowsAtOrAboveHeaderGiveNoItems();
    void idsAreRowIndices();
    void slideFields();
    void shortRowsAndMissingColumns();
    void rowNotes_data();
    void rowNotes();
    void labeledLine_data();
    void labeledLine();
    void shortLabel_data();
    void shortLabel();
    void posterNote_data();
    void posterNote();
    void posterColumns();
    void notesInColumnOrderWithoutRepeats();
    void lineBreaksOfAnyKind();
};

namespace {

// The position of each title is the column that the enum below gives a name to, so the two lists
// have to be changed together.
const QStringList header {QStringLiteral("Section"),
                          QStringLiteral("Speaker"),
                          QStringLiteral("Slides"),
                          QStringLiteral("Talk Track"),
                          QStringLiteral("Production Notes"),
                          QStringLiteral("Posters"),
                          QStringLiteral("Graphic Overlays"),
                          QStringLiteral("Demo Device"),
                          QStringLiteral("Broadcast Notes"),
                          QStringLiteral("Broadcast Screen Look"),
                          QStringLiteral("IMAG"),
                          QStringLiteral("In-Person Screen")};

// Unscoped, so that a value converts to a list index without a cast. The values count up from 0 in
// the order of the header titles.
enum Column {
    sectionColumn,
    speakerColumn,
    slidesColumn,
    talkColumn,
    productionColumn,
    postersColumn,
    overlaysColumn,
    demoColumn,
    bcastNotesColumn,
    bcastLookColumn,
    imagColumn,
    screenColumn,
};

// Builds a data row from just the cells a test cares about. Gaps are filled with null strings and
// the row ends at the highest column named, so it is usually shorter than the header: a lone
// speaker cell gives two cells, the first empty.
QStringList row(std::initializer_list<std::pair<Column, QString>> cells)
{
    QStringList cellTexts;
    for (const auto &[column, text] : cells) {
        // Grows the list until the column is a valid index: for slidesColumn, which is 2, it stops
        // at three cells. Cells may therefore be given in any column order.
        while (cellTexts.size() <= column)
            cellTexts.append(QString());
        cellTexts[column] = text;
    }
    return cellTexts;
}

// Parses with a fixed source name and time, which rowsAtOrAboveHeaderGiveNoItems() expects to find
// again in the document. QVERIFY cannot be used here, since it returns without a value; qFatal()
// ends the whole run instead.
CDDDocument parsed(const QList<QStringList> &rows)
{
    const auto document
        = CDDParser::parse(rows, QStringLiteral("Run of Show"),
                           QDateTime(QDate(2026, 5, 4), QTime(9, 0), QTimeZone::utc()));
    if (!document)
        qFatal("no header found");
    return *document;
}

// The row sits right under the header, at index 1, so the item it gives has the id 1. A row that
// gives no item, or more than one, aborts the run.
CDDItem onlyItem(const QStringList &dataRow)
{
    const CDDDocument document = parsed({header, dataRow});
    if (document.items.size() != 1)
        qFatal("expected one item, got %d", int(document.items.size()));
    return document.items.first();
}

CDDNote note(const char *label, const QString &text)
{
    return CDDNote {QString::fromUtf8(label), text};
}

} // namespace

void TestCDDParser::headerTitles_data()
{
    QTest::addColumn<QString>("title");
    // An empty optional means that the title names no known field.
    QTest::addColumn<std::optional<Field>>("expected");
    const auto add = [](const char *name, const QString &title, std::optional<Field> field) {
        QTest::newRow(name) << title << field;
    };
    add("section", QStringLiteral("Section / Segment"), Field::section);
    add("speaker notes", QStringLiteral("Speaker Notes"), Field::speaker);
    add("in person screen", QStringLiteral("In Person Screen"), Field::screen);
    // The hyphen and the space are interchangeable in this title.
    add("in-person screen", QStringLiteral("In-Person Screen"), Field::screen);
    add("screen look", QStringLiteral("Screen Look"), Field::screen);
    add("demo device", QStringLiteral("Demo Device"), Field::demoDevice);
    add("talk track on two lines", QStringLiteral("Talk\nTrack"), Field::talkTrack);
    add("slide #", QStringLiteral("Slide #"), Field::slides);
    add("slides / builds", QStringLiteral("Slides\nBuilds"), Field::slides);
    add("SLIDE", QStringLiteral("SLIDE"), Field::slides);
    add("graphic overlays", QStringLiteral("Graphic Overlays"), Field::overlays);
    add("production notes", QStringLiteral("  Production Notes\t"), Field::production);
    // The title contains "Screen Look", which on its own means the in-person screen. The leading
    // "Broadcast" has to decide.
    add("broadcast screen look", QStringLiteral("Broadcast Screen Look"), Field::broadcastLook);
    add("broadcast notes", QStringLiteral("Broadcast Notes"), Field::broadcastNotes);
    add("in room imag", QStringLiteral("In Room IMAG"), Field::imag);
    // The beginning "Imag" is enough; the word need not end there.
    add("imagery", QStringLiteral("Imagery"), Field::imag);
    // One word is too little for either of these two: "Broadcast" could open the notes or the look
    // column, and "Screen" needs "In-Person" before it or "Look" after it.
    add("broadcast alone", QStringLiteral("Broadcast"), std::nullopt);
    add("screen alone", QStringLiteral("Screen"), std::nullopt);
    add("empty", QString(), std::nullopt);
    // Poster columns have no Field of their own. They are found by posterColumns(), which can
    // return several.
    add("posters", QStringLiteral("Posters"), std::nullopt);
    // A title is told by its beginning, however long the cell and its leading white space.
    add("long title after line breaks",
        QString(200, QLatin1Char(' ')) + QStringLiteral("\r\n\nBroadcast\r\nScreen ")
            + QString(100'000, QLatin1Char('x')),
        Field::broadcastLook);
    // U+2028 is not skipped at the start of a field title, unlike in posterColumns(), which does
    // skip it.
    add("other line ends are no white space", QStringLiteral("\u2028Section"), std::nullopt);
}

void TestCDDParser::headerTitles()
{
    QFETCH(QString, title);
    QFETCH(std::optional<Field>, expected);
    QCOMPARE(CDDParser::field(title), expected);
}

void TestCDDParser::headerSearchStopsAfterSixtyRows()
{
    // Fills indices 0 to 58 with text that names no field, which puts the header at index 59, the
    // sixtieth and last row searched.
    QList<QStringList> rows(59, QStringList {QStringLiteral("Agenda notes")});
    rows.append(header);
    rows.append(
        row({{sectionColumn, QStringLiteral("Intro")}, {slidesColumn, QStringLiteral("1")}}));
    const auto found = CDDParser::findHeaderRow(rows);
    QVERIFY(found);
    QCOMPARE(found->index, 59);
    QVERIFY(CDDParser::parse(rows, QString(), QDateTime::currentDateTimeUtc()));

    // One more row on top moves the header to index 60, just out of reach, so both the search and
    // the parse have to come back without a result.
    rows.prepend(QStringList());
    QVERIFY(!CDDParser::findHeaderRow(rows));
    QVERIFY(!CDDParser::parse(rows, QString(), QDateTime::currentDateTimeUtc()));
}

void TestCDDParser::headerUsesLeftmostColumnOfAField()
{
    // Both "Slide #" and "Slides / Builds" mean the slides field. Column 1 wins over column 2, and
    // the item's text has to come from that same column.
    const QList<QStringList> rows {
        {QStringLiteral("Section"), QStringLiteral("Slide #"), QStringLiteral("Slides / Builds")},
        {QStringLiteral("Intro"), QStringLiteral("left"), QStringLiteral("right")},
    };
    const auto found = CDDParser::findHeaderRow(rows);
    QVERIFY(found);
    QCOMPARE(found->columns.value(Field::slides), 1);
    QCOMPARE(parsed(rows).items.first().slideText, QStringLiteral("left"));
}

void TestCDDParser::headerNeedsSectionAndSlides()
{
    // Section and slides titles have to stand in one row. Here each row has just one of them, and
    // the search must not add the two rows together.
    QVERIFY(!CDDParser::findHeaderRow({{QStringLiteral("Section"), QStringLiteral("Speaker")},
                                       {QStringLiteral("Slides"), QStringLiteral("Speaker")}}));
    QVERIFY(!CDDParser::findHeaderRow({}));
}

void TestCDDParser::headerSearchOverFilledCells_data()
{
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<std::optional<qsizetype>>("index");
    const QList<QStringList> sixtyEmptyRows(60);
    // The two titles stand in the last two cells, at indices 16382 and 16383, with thousands of
    // empty cells between them and the first one.
    QStringList wide(16384);
    wide.first() = QStringLiteral("Notes for the crew");
    wide[16382] = QStringLiteral(" Section ");
    wide.last() = QStringLiteral("Slides");
    QTest::newRow("header on the first row")
        << QList<QStringList> {header} << std::optional<qsizetype>(0);
    // The cell of two spaces is not empty, so it is also handed to the search over filled cells,
    // where it must not count as a title. The expected 2 is the row in the sheet, not the position
    // among rows that have content.
    QTest::newRow("header below empty rows")
        << QList<QStringList> {{}, {QString(), QStringLiteral("  ")}, header}
        << std::optional<qsizetype>(2);
    // Dropping one of the sixty rows leaves 59, so the header lands at index 59.
    QTest::newRow("header on the last row searched")
        << sixtyEmptyRows.mid(1) + QList<QStringList> {header} << std::optional<qsizetype>(59);
    QTest::newRow("header past the rows searched")
        << sixtyEmptyRows + QList<QStringList> {header} << std::optional<qsizetype>();
    QTest::newRow("leftmost column of a field")
        << QList<QStringList> {{QStringLiteral("Section"), QString(), QStringLiteral("Slide #"),
                                QStringLiteral("Slides / Builds")}}
        << std::optional<qsizetype>(0);
    QTest::newRow("titles at the far end of a wide row")
        << QList<QStringList> {wide} << std::optional<qsizetype>(0);
    // The section column found in the first row must not carry over. The second row has its own at
    // column 1, and a leftover 0 would show up when the columns are compared.
    QTest::newRow("a row without slides, then a header")
        << QList<QStringList> {{QStringLiteral("Section"), QStringLiteral("Speaker")},
                               {QString(), QStringLiteral("Section"), QString(),
                                QStringLiteral("Slides")}}
        << std::optional<qsizetype>(1);
    QTest::newRow("no header") << QList<QStringList> {{QStringLiteral("Section")}, {}}
                               << std::optional<qsizetype>();
    QTest::newRow("no rows") << QList<QStringList>() << std::optional<qsizetype>();
}

// The search over a sheet's filled cells finds what the search over its grid finds.
void TestCDDParser::headerSearchOverFilledCells()
{
    QFETCH(QList<QStringList>, rows);
    QFETCH(std::optional<qsizetype>, index);
    // Lists the non-empty cells row by row and left to right, each with its row and column, so the
    // gaps of the grid live on just in those numbers.
    QList<XLSXReader::SheetCells::Cell> cells;
    for (qsizetype r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < rows.at(r).size(); ++c)
            if (!rows.at(r).at(c).isEmpty())
                cells.append({int(r), int(c), rows.at(r).at(c)});

    const auto fromGrid = CDDParser::findHeaderRow(rows);
    const auto fromCells = CDDParser::findHeaderRowInCells(cells);
    // Whether there is a result is compared first, because reading through an empty optional below
    // would be undefined behaviour.
    QCOMPARE(fromGrid.has_value(), index.has_value());
    QCOMPARE(fromCells.has_value(), index.has_value());
    if (!index)
        return;
    QCOMPARE(fromCells->index, *index);
    QCOMPARE(fromGrid->index, *index);
    // The table holds just the expected row, so the columns of the two searches are checked
    // against each other.
    QCOMPARE(fromCells->columns, fromGrid->columns);
}

void TestCDDParser::cleanCell_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("expected");
    QTest::newRow("trimmed") << QStringLiteral(" \n Intro \t\n") << QStringLiteral("Intro");
    // Placeholders come out as an empty string, so later steps can treat such a cell like one that
    // was never filled.
    QTest::newRow("--") << QStringLiteral("--") << QString();
    QTest::newRow("-") << QStringLiteral(" - ") << QString();
    QTest::newRow("em dash") << QStringLiteral("\u2014") << QString();
    QTest::newRow("N/A") << QStringLiteral("N/A") << QString();
    QTest::newRow("NA") << QStringLiteral("NA") << QString();
    QTest::newRow("X") << QStringLiteral("X") << QString();
    QTest::newRow("[TBD]") << QStringLiteral("[TBD]") << QString();
    QTest::newRow("[]") << QStringLiteral("[]") << QString();
    // Starts with "[" and ends with "]" but is not one bracketed text, so looking at the first and
    // last character alone is not enough to call it a placeholder.
    QTest::newRow("[A] or [B]") << QStringLiteral("[A] or [B]") << QStringLiteral("[A] or [B]");
    QTest::newRow("xx is content") << QStringLiteral("xx") << QStringLiteral("xx");
    // A single bracket is both the first and the last character, yet it does not form a pair and
    // stays content.
    QTest::newRow("[ alone") << QStringLiteral("[") << QStringLiteral("[");
    QTest::newRow("n/A in any case") << QStringLiteral(" n/A ") << QString();
    QTest::newRow("nA in any case") << QStringLiteral("nA") << QString();
    QTest::newRow("placeholder with more is content")
        << QStringLiteral("N/A for now") << QStringLiteral("N/A for now");
    // The cell as a whole has to be a placeholder; a line that would be one by itself does not
    // empty the cell.
    QTest::newRow("placeholder on its own line is content")
        << QStringLiteral("x\ny") << QStringLiteral("x\ny");
}

void TestCDDParser::cleanCell()
{
    QFETCH(QString, cell);
    QFETCH(QString, expected);
    QCOMPARE(CDDParser::cleanCell(cell), expected);
}

void TestCDDParser::textBound_data()
{
    QTest::addColumn<int>("titleCharacters"); // of the last row
    QTest::addColumn<bool>("reads");
    // Eight rows of a one-character title and 999,999 characters of slide text.
    QTest::newRow("exactly 8 million characters") << 1 << true;
    // Seven rows of 1 + 999,999 characters and a last one of 2 + 999,999 add up to 8,000,001. With
    // a one-character title the sum is exactly 8,000,000, which is still accepted.
    QTest::newRow("one character more") << 2 << false;
}

// Rows of a workbook may all point at one long shared text; each item would hold its own copy.
void TestCDDParser::textBound()
{
    QFETCH(int, titleCharacters);
    QFETCH(bool, reads);
    // QString shares its data implicitly, so the eight rows refer to one buffer here. The bound is
    // about the sum over rows, not about the memory of the input.
    const QString shared(999'999, QLatin1Char('w'));
    QList<QStringList> rows {header};
    for (int r = 0; r < 8; ++r)
        rows.append(row({{sectionColumn, QString(r < 7 ? 1 : titleCharacters, QLatin1Char('R'))},
                         {slidesColumn, shared}}));
    const auto document = CDDParser::parse(rows, QString(), QDateTime::currentDateTimeUtc());
    // The result holds either a document or an error, so each is read just in the branch where it
    // exists.
    QCOMPARE(document.ok(), reads);
    if (reads)
        QCOMPARE(document->items.size(), 8);
    else
        QCOMPARE(document.error(), CDDParser::ParseFailure::tooMuchText);
}

void TestCDDParser::rowKinds_data()
{
    QTest::addColumn<QStringList>("dataRow");
    QTest::addColumn<int>("kind"); // -1: no item
    QTest::addColumn<QString>("title");
    // Kinds are stored as int so that -1 can stand for a row without an item.
    const auto slide = int(CDDItem::Kind::slide);
    const auto section = int(CDDItem::Kind::section);
    const auto backpocket = int(CDDItem::Kind::backpocket);
    const QString sixty(60, QLatin1Char('a'));
    const QString sixtyOne(61, QLatin1Char('a'));
    // Each "e" with its combining accent is two UTF-16 units but one visible character. The string
    // has a size() of 120 and still counts as 60.
    QString sixtyAccented;
    for (int i = 0; i < 60; ++i)
        sixtyAccented += QStringLiteral("e\u0301");

    QTest::newRow("one short text is a section")
        << row({{speakerColumn, QStringLiteral("Walk-in")}}) << section
        << QStringLiteral("Walk-in");
    QTest::newRow("60 characters is a section")
        << row({{sectionColumn, sixty}}) << section << sixty;
    QTest::newRow("60 accented characters is a section")
        << row({{sectionColumn, sixtyAccented}}) << section << sixtyAccented;
    // One character past the limit and the same lone text is taken as a slide; the title is kept
    // in full.
    QTest::newRow("61 characters is a slide")
        << row({{sectionColumn, sixtyOne}}) << slide << sixtyOne;
    // Short enough for a section, but the line break rules that out. The title is then the first
    // line alone.
    QTest::newRow("a line break makes a slide")
        << row({{sectionColumn, QStringLiteral("Keynote\nPart two")}}) << slide
        << QStringLiteral("Keynote");
    // "n/a" is emptied before the filled cells are counted, which leaves one text in the row.
    QTest::newRow("one text beside placeholders is a section")
        << row({{sectionColumn, QStringLiteral("Break")}, {slidesColumn, QStringLiteral("n/a")}})
        << section << QStringLiteral("Break");
    QTest::newRow("placeholders only give nothing")
        << row({{sectionColumn, QStringLiteral("n/a")},
                {slidesColumn, QStringLiteral("\u2014")},
                {talkColumn, QStringLiteral("[TBD]")}})
        << -1 << QString();
    QTest::newRow("empty row gives nothing") << QStringList() << -1 << QString();
    QTest::newRow("backpocket") << row(
        {{sectionColumn, QStringLiteral("Backpocket: Q&A")}, {slidesColumn, QStringLiteral("Q&A")}})
                                << backpocket << QStringLiteral("Backpocket: Q&A");
    // The kind is told by the one-word spelling; with the space the row is an ordinary slide.
    QTest::newRow("back pocket with a space is a slide") << row(
        {{sectionColumn, QStringLiteral("Back pocket Q&A")}, {slidesColumn, QStringLiteral("Q&A")}})
                                                         << slide
                                                         << QStringLiteral("Back pocket Q&A");
    // Two filled cells make it a slide, and without a section text the title is taken from the
    // first filled cell, here the speaker's.
    QTest::newRow("no section text: the first filled cell is the title")
        << row({{speakerColumn, QStringLiteral("Dana")}, {slidesColumn, QStringLiteral("12")}})
        << slide << QStringLiteral("Dana");
}

void TestCDDParser::rowKinds()
{
    QFETCH(QStringList, dataRow);
    QFETCH(int, kind);
    QFETCH(QString, title);
    const CDDDocument document = parsed({header, dataRow});
    // Has to return here, since first() on an empty list is not allowed.
    if (kind < 0) {
        QVERIFY(document.items.isEmpty());
        return;
    }
    QCOMPARE(document.items.size(), 1);
    const CDDItem &item = document.items.first();
    QCOMPARE(int(item.kind), kind);
    QCOMPARE(item.title, title);
    // A section consists of its title; the other text fields stay empty so that nothing of the row
    // is shown twice.
    if (item.kind == CDDItem::Kind::section) {
        QVERIFY(item.notes.isEmpty());
        QVERIFY(item.detail.isEmpty() && item.slideText.isEmpty() && item.speaker.isEmpty());
    }
    QVERIFY(!item.image && !item.posters);
}

void TestCDDParser::rowsAtOrAboveHeaderGiveNoItems()
{
    // "Walk-in" alone in a row would be a section below the header. Above it, the row is dropped
    // like the client's title row.
    const CDDDocument document = parsed({
        {QStringLiteral("Client Keynote"), QStringLiteral("Version 3")},
        {QStringLiteral("Walk-in")},
        header,
        row({{sectionColumn, QStringLiteral("Open")}}),
    });
    QCOMPARE(document.items.size(), 1);
    QCOMPARE(document.items.first().title, QStringLiteral("Open"));
    QCOMPARE(document.sourceName, QStringLiteral("Run of Show"));
    QCOMPARE(document.fetched, QDateTime(QDate(2026, 5, 4), QTime(9, 0), QTimeZone::utc()));
}

void TestCDDParser::idsAreRowIndices()
{
    // An id is the index of the row in the whole sheet, counted from 0 with the rows above the
    // header and the skipped ones included. Row 4 is empty and row 6 has just a placeholder, which
    // leaves 3, 5 and 7. An id is thus not a position in the items.
    const CDDDocument document = parsed({
        {QStringLiteral("Client Keynote")},
        {},
        header,
        row({{sectionColumn, QStringLiteral("Open")}}),
        {},
        row({{sectionColumn, QStringLiteral("Intro")}, {slidesColumn, QStringLiteral("1")}}),
        row({{slidesColumn, QStringLiteral("--")}}),
        row({{sectionColumn, QStringLiteral("Close")}}),
    });
    QList<qint64> ids;
    for (const CDDItem &item : document.items)
        ids.append(item.id);
    // The extra parentheses keep the preprocessor from splitting the list at its commas into
    // further macro arguments.
    QCOMPARE(ids, (QList<qint64> {3, 5, 7}));
}

void TestCDDParser::slideFields()
{
    // The first line of the section cell becomes the title and the rest the detail. Lines are
    // trimmed, blank ones dropped and the others joined with one space, so "\n\n  House to half "
    // adds just " House to half".
    const CDDItem item = onlyItem(row({
        {sectionColumn, QStringLiteral("Opening\nWelcome video\n\n  House to half ")},
        {speakerColumn, QStringLiteral("Dana Ruiz\nCEO")},
        {slidesColumn, QStringLiteral("Title")},
        {talkColumn, QStringLiteral("\"...and welcome\nto the show\"")},
        {screenColumn, QStringLiteral("Full stage\nwide")},
    }));
    QCOMPARE(item.kind, CDDItem::Kind::slide);
    QCOMPARE(item.id, 1);
    QCOMPARE(item.title, QStringLiteral("Opening"));
    QCOMPARE(item.detail, QStringLiteral("Welcome video House to half"));
    QCOMPARE(item.speaker, QStringLiteral("Dana Ruiz CEO"));
    QCOMPARE(item.slideText, QStringLiteral("Title"));
    // Quotation marks and leading dots of the talk track are kept as written; just the line break
    // is replaced.
    QCOMPARE(item.listenFor, QStringLiteral("\"...and welcome to the show\""));
    QCOMPARE(item.screen, QStringLiteral("Full stage wide"));
    QVERIFY(item.notes.isEmpty());
}

void TestCDDParser::shortRowsAndMissingColumns()
{
    // The columns stand in the opposite order to the usual header, one row is longer than the
    // header and one is shorter. The extra cell is ignored and the missing one reads as empty.
    const QList<QStringList> rows {
        {QStringLiteral("Slides"), QStringLiteral("Section")},
        {QStringLiteral("7"), QStringLiteral("Intro"), QStringLiteral("beyond the header")},
        {QStringLiteral("8")},
    };
    const CDDDocument document = parsed(rows);
    QCOMPARE(document.items.size(), 2);
    QCOMPARE(document.items.at(0).title, QStringLiteral("Intro"));
    QCOMPARE(document.items.at(0).slideText, QStringLiteral("7"));
    QVERIFY(document.items.at(0).speaker.isEmpty());
    // The row has just a slides text. As the one short text in its row it makes a section, even
    // though it does not come from the section column.
    QCOMPARE(document.items.at(1).kind, CDDItem::Kind::section);
    QCOMPARE(document.items.at(1).title, QStringLiteral("8"));
    // A field the header lacks gives an empty string, so callers need not check for the column
    // first.
    QCOMPARE(
        CDDParser::cellText(Field::speaker, CDDParser::findHeaderRow(rows)->columns, rows.at(1)),
        QString());
}

void TestCDDParser::rowNotes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("split");
    QTest::addColumn<QList<CDDNote>>("expected");
    QTest::newRow("empty") << QString() << true << QList<CDDNote>();
    // Lines with a label become notes of their own, with the label shortened. Plain lines that
    // follow each other are joined into a single note under the default label.
    QTest::newRow("labelled lines and a joined plain note")
        << QStringLiteral("Camera: wide\nLights = dim\nWalk-on music\nwith applause") << true
        << QList<CDDNote> {note("Cam", QStringLiteral("wide")), note("LX", QStringLiteral("dim")),
                           note("Notes", QStringLiteral("Walk-on music with applause"))};
    QTest::newRow("three words before the colon stay plain")
        << QStringLiteral("Note to self: x") << true
        << QList<CDDNote> {note("Notes", QStringLiteral("Note to self: x"))};
    // The labelled line closes the plain note before it, so the later plain line opens a second
    // one instead of being added to the first. Semicolons, commas and spaces at the ends of a line
    // are cut off.
    QTest::newRow("plain line after a labelled one starts a new note")
        << QStringLiteral("Hold for applause;\nAudio: VOG\n, then fade ,") << true
        << QList<CDDNote> {note("Notes", QStringLiteral("Hold for applause")),
                           note("A1", QStringLiteral("VOG")),
                           note("Notes", QStringLiteral("then fade"))};
    // Without splitting, the colon has no meaning and the whole cell becomes one note, its lines
    // joined with a space.
    QTest::newRow("not split") << QStringLiteral("Wide: stage\nthen push") << false
                               << QList<CDDNote> {
                                      note("Notes", QStringLiteral("Wide: stage then push"))};
    QTest::newRow("blank and punctuation-only lines skipped")
        << QStringLiteral("\n ;, \nCue lights") << true
        << QList<CDDNote> {note("Notes", QStringLiteral("Cue lights"))};
}

void TestCDDParser::rowNotes()
{
    QFETCH(QString, text);
    QFETCH(bool, split);
    QFETCH(QList<CDDNote>, expected);
    QCOMPARE(CDDParser::rowNotes(text, QStringLiteral("Notes"), split), expected);
}

void TestCDDParser::labeledLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<std::optional<CDDNote>>("expected");
    QTest::newRow("colon") << QStringLiteral("Camera: wide") << std::optional(note("Cam", "wide"));
    // The line is cut at whichever separator comes first, so the later colon stays in the text.
    QTest::newRow("equals first") << QStringLiteral("LX = dim: 50%")
                                  << std::optional(note("LX", "dim: 50%"));
    // The label also goes through shortening: "Lower third" has 11 characters and is cut to its
    // first word.
    QTest::newRow("two words shortened")
        << QStringLiteral("Lower third: host name") << std::optional(note("Lower", "host name"));
    QTest::newRow("three words") << QStringLiteral("Note to self: x") << std::optional<CDDNote>();
    // A label without text, like a text without a label, is not a labelled line; rowNotes() can
    // then keep such a line as plain text.
    QTest::newRow("no text") << QStringLiteral("Camera:  ") << std::optional<CDDNote>();
    QTest::newRow("no label") << QStringLiteral(": wide") << std::optional<CDDNote>();
    QTest::newRow("no separator") << QStringLiteral("Camera wide") << std::optional<CDDNote>();
    // 10 letters, a space and 9 letters make 20 characters, the longest label accepted. It is
    // measured before shortening, which then leaves "Abcdefghij".
    QTest::newRow("20 characters")
        << QStringLiteral("Abcdefghij klmnopqrs: go") << std::optional(note("Abcdefghij", "go"));
    QTest::newRow("21 characters")
        << QStringLiteral("Abcdefghij klmnopqrst: go") << std::optional<CDDNote>();
}

void TestCDDParser::labeledLine()
{
    QFETCH(QString, line);
    QFETCH(std::optional<CDDNote>, expected);
    QCOMPARE(CDDParser::labeledLine(line), expected);
}

void TestCDDParser::shortLabel_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Camera") << QStringLiteral("Camera") << QStringLiteral("Cam");
    // Known words are matched by their beginning and in any case, so plurals and capitals give the
    // same short form.
    QTest::newRow("CAMERAS") << QStringLiteral("CAMERAS") << QStringLiteral("Cam");
    QTest::newRow("Lighting") << QStringLiteral("Lighting") << QStringLiteral("LX");
    QTest::newRow("lights") << QStringLiteral("lights") << QStringLiteral("LX");
    QTest::newRow("Countdown Clock")
        << QStringLiteral("Countdown Clock") << QStringLiteral("Clock");
    QTest::newRow("Countdown") << QStringLiteral("Countdown") << QStringLiteral("Clock");
    QTest::newRow("Audio") << QStringLiteral("Audio") << QStringLiteral("A1");
    QTest::newRow("Broadcast") << QStringLiteral("Broadcast") << QStringLiteral("Bcast");
    // The trailing space counts as the sixth character and is returned too: a label this short is
    // not trimmed or otherwise changed.
    QTest::newRow("six characters kept") << QStringLiteral("Stage ") << QStringLiteral("Stage ");
    // Eight UTF-16 units but six visible characters, so it is within the limit and stays whole.
    QTest::newRow("six accented characters kept")
        << QStringLiteral("Vide\u0301o\u0301s") << QStringLiteral("Vide\u0301o\u0301s");
    QTest::newRow("longer: first word") << QStringLiteral("Stage left") << QStringLiteral("Stage");
    // With no second word to drop, a long label is kept rather than cut in the middle.
    QTest::newRow("one long word")
        << QStringLiteral("Pyrotechnics") << QStringLiteral("Pyrotechnics");
}

void TestCDDParser::shortLabel()
{
    QFETCH(QString, label);
    QFETCH(QString, expected);
    QCOMPARE(CDDParser::shortLabel(label), expected);
}

void TestCDDParser::posterNote_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<std::optional<CDDNote>>("expected");
    QTest::newRow("empty") << QStringLiteral("\n \n") << std::optional<CDDNote>();
    // In a poster cell a placeholder carries information: it gives an "Off" note. Running the cell
    // through cleanCell() beforehand would lose that, as it turns "N/A" into an empty string.
    QTest::newRow("N/A is off") << QStringLiteral("N/A") << std::optional(note("Posters", "Off"));
    QTest::newRow("none is off") << QStringLiteral("None") << std::optional(note("Posters", "Off"));
    // The brackets are removed and the first letter is capitalised, whereas cleanCell() would
    // empty a bracketed text.
    QTest::newRow("bracketed") << QStringLiteral("[same as above]")
                               << std::optional(note("Posters", "Same as above"));
    // A first line ending in a colon is the heading. It gives the label without the word
    // "rotation", and the lines below are joined with commas. The label is not shortened:
    // shortLabel() would cut the eight characters of "Screen L" to "Screen".
    QTest::newRow("rotation heading") << QStringLiteral("Screen L rotation:\nKeynote\nAgenda")
                                      << std::optional(note("Screen L", "Keynote, Agenda"));
    // A heading with nothing below it still gives a note, with a dash as its text.
    QTest::newRow("heading only") << QStringLiteral("Left:")
                                  << std::optional(note("Left", "\u2014"));
    // Nothing is left of the heading once "rotation" is taken out, so the default label steps in.
    QTest::newRow("heading that is all rotation")
        << QStringLiteral("Rotation:\nLogo") << std::optional(note("Posters", "Logo"));
    QTest::newRow("labelled line")
        << QStringLiteral("Left: Keynote") << std::optional(note("Left", "Keynote"));
    QTest::newRow("lines joined") << QStringLiteral("Keynote\nAgenda")
                                  << std::optional(note("Posters", "Keynote, Agenda"));
    // "n/a" means off just when it is the whole cell; beside other lines it is listed like them.
    QTest::newRow("off text among lines is content")
        << QStringLiteral("n/a\nLogo") << std::optional(note("Posters", "n/a, Logo"));
}

void TestCDDParser::posterNote()
{
    QFETCH(QString, cell);
    QFETCH(std::optional<CDDNote>, expected);
    QCOMPARE(CDDParser::posterNote(cell), expected);
}

void TestCDDParser::posterColumns()
{
    // "Customer Poster L" counts as a poster column but "Side posters" does not, as the word has
    // to come at the start or after "Customer". The result lists sheet columns in ascending order.
    QCOMPARE(CDDParser::posterColumns(
                 {QStringLiteral("Section"), QStringLiteral(" Posters\n"), QStringLiteral("Slides"),
                  QStringLiteral("Customer Poster L"), QStringLiteral("Side posters")}),
             (QList<qsizetype> {1, 3}));
    // Told by its beginning past white space and line ends of any kind, however long the cell.
    QCOMPARE(CDDParser::posterColumns(
                 {QStringLiteral("\u2028\t\vPosters ") + QString(100'000, QLatin1Char('x'))}),
             QList<qsizetype> {0});
}

void TestCDDParser::notesInColumnOrderWithoutRepeats()
{
    const CDDItem item = onlyItem(row({
        {sectionColumn, QStringLiteral("Keynote")},
        {slidesColumn, QStringLiteral("4")},
        {productionColumn, QStringLiteral("Camera: wide")},
        {postersColumn, QStringLiteral("N/A")},
        {overlaysColumn, QStringLiteral("Lower third: host name")},
        {demoColumn, QStringLiteral("iPad 2")},
        {bcastNotesColumn, QStringLiteral("Wide: stage")},
        {bcastLookColumn, QStringLiteral("Wide: stage")},
        {imagColumn, QStringLiteral("Speaker: tight")},
    }));
    // The two broadcast cells hold the same text but give different notes: the notes column is
    // split at its label, the look column is not and keeps the text whole under "Bcast". IMAG is
    // left unsplit in the same way.
    const QList<CDDNote> expected {
        note("Cam", QStringLiteral("wide")),
        note("Posters", QStringLiteral("Off")),
        note("Lower", QStringLiteral("host name")),
        note("Demo", QStringLiteral("iPad 2")),
        note("Wide", QStringLiteral("stage")),
        note("Bcast", QStringLiteral("Wide: stage")),
        note("IMAG", QStringLiteral("Speaker: tight")),
    };
    QCOMPARE(item.notes, expected);

    // The same single plain line in both broadcast columns gives one note.
    const CDDItem same = onlyItem(row({
        {sectionColumn, QStringLiteral("Keynote")},
        {slidesColumn, QStringLiteral("4")},
        {bcastNotesColumn, QStringLiteral("Program feed")},
        {bcastLookColumn, QStringLiteral("Program feed")},
    }));
    // Without a label both columns give the same label and text, and the second of the two equal
    // notes is dropped.
    QCOMPARE(same.notes, (QList<CDDNote> {note("Bcast", QStringLiteral("Program feed"))}));
}

void TestCDDParser::lineBreaksOfAnyKind()
{
    // A CSV saved on Windows breaks lines inside cells with CRLF.
    const CDDItem item = onlyItem(row({
        {sectionColumn, QStringLiteral("Opening\r\nWelcome\rvideo")},
        {slidesColumn, QStringLiteral("Title\r\nBuild 2")},
        {productionColumn, QStringLiteral("Camera: wide\r\nLights: dim")},
    }));
    QCOMPARE(item.title, QStringLiteral("Opening"));
    QCOMPARE(item.detail, QStringLiteral("Welcome video"));
    QCOMPARE(item.slideText, QStringLiteral("Title Build 2"));
    QCOMPARE(
        item.notes,
        (QList<CDDNote> {note("Cam", QStringLiteral("wide")), note("LX", QStringLiteral("dim"))}));
    QCOMPARE(CDDParser::field(QStringLiteral("Talk\r\nTrack")), Field::talkTrack);
}

QTEST_GUILESS_MAIN(TestCDDParser)
#include "tst_CDDParser.moc"
