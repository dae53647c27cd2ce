/*
 * Checks the whole way from an .xlsx package to rows of text, and which failures stop it. A
 * workbook is read through a member reader, which either an opened ZIP file or a map in memory can
 * supply, so most cases need no file on disk. The tables go from whole fixture files through cell
 * values and cell positions to damaged, oversized and oddly named members. A pattern runs through
 * them: a bad value costs one cell and an oversized tab costs that tab, while a damaged workbook
 * member or the loss of all readable sheets fails the read.
 */
#include "StdoutCapture.h"
#include "WorkbookFixture.h"
#include "ZipFixture.h"
#include "exchange/XLSXReader.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using XLSXReader::ReadError;
using XLSXReader::Sheet;
using Rows = QList<QStringList>;
using Members = QHash<QString, QByteArray>;

namespace QTest {
// Lets QCOMPARE print a sheet on a mismatch, with bars between cells so that empty cells stay
// visible. The copy from qstrdup is needed because Qt Test releases it with delete[].
template<> char *toString(const Sheet &sheet)
{
    QStringList rows;
    for (const QStringList &row : sheet.rows)
        rows.append("[" + row.join(" | ") + "]");
    return qstrdup(qPrintable(sheet.name + ": " + rows.join(", ")));
}
} // namespace QTest

class TestXLSXReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fixtures_data();
    void fixtures();
    void members_data();
    void members();
    void cellPositions_data();
    void cellPositions();
    void rowsBeforeALimit_data();
    void rowsBeforeALimit();
    void sheetsAndPaths();
    void brokenPackages_data();
    void brokenPackages();
    void oversizedSheetLeftOut_data();
    void oversizedSheetLeftOut();
    void hostileMemberNames();
    void columnIndex_data();
    void columnIndex();
};

namespace {

// Runs the two steps a real file needs, opening the package and then reading the workbook, and
// hands on the error of whichever fails. The bare file name is passed along because error texts
// name the workbook by it.
Result<QList<Sheet>, ReadError> readFile(const QString &path)
{
    auto package = XLSXReader::openPackage(path);
    if (!package.ok())
        return Result<QList<Sheet>, ReadError>::failure(package.error());
    return XLSXReader::readWorkbook(QFileInfo(path).fileName(), *package.value());
}

// Reads a workbook from memory without any ZIP file. An error is printed and turned into an empty
// list, so a caller that expects sheets must check the count before it takes the first one.
QList<Sheet> readMembers(const QHash<QString, QByteArray> &members)
{
    auto read = XLSXReader::readWorkbook("book.xlsx", memberMapReader(members));
    if (!read.ok()) {
        qWarning() << read.error().description();
        return {};
    }
    return read.value();
}

} // namespace

void TestXLSXReader::fixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<Sheet>>("sheets");

    // LibreOffice from an .fods: shared strings with rich-text runs, booleans, numbers, dates by
    // custom codes, a merged cell, sparse rows, a hidden sheet, a sheet without text.
    QTest::newRow("LibreOffice") << "libreoffice.xlsx"
                                 << QList<Sheet> {
                                        {"Run of show",
                                         {{"Cue", "Slide", "Notes", "Flag", "Amount"},
                                          {"1", "", "Welcome everyone here", "TRUE", "42"},
                                          {"2", "Merged heading", "", "FALSE", "42.5"},
                                          {"3/15/2024", "1/1/1901", "6:00 PM", "0:00:01",
                                           "1/1/1901 12:00", "3"},
                                          {"0.1", "3.141592654", "1e+15", "-1.5e-07"},
                                          {},
                                          {},
                                          {"", "", "", "", "far corner"}}},
                                        {"Keynote & Co", {{"Q&A <live>"}}},
                                    };

    // Each row holds a format id or code and the text of a cell formatted with it. The 1904 case
    // below reuses the list, so it expects the same dates although the stored serials count from
    // another day.
    const QList<QStringList> dateRows {
        {"14", "1/1/2024"},
        {"15", "12/25/2024"},
        {"22", "1/1/2024 12:00"},
        {"18", "6:00 PM"},
        {"20", "0:00"},
        {"21", "0:00:01"},
        {"46", "12/31/1899 12:00"},
        {"yyyy-mm-dd", "3/15/2024"},
        {"0 \"days\"", "3"},
        {"[Red]0.00", "2.5"},
        {"[h]:mm", "18:00"},
    };
    // XlsxWriter: built-in date formats by id, formula results, an error value, booleans.
    QTest::newRow("XlsxWriter") << "xlsxwriter.xlsx"
                                << QList<Sheet> {
                                       {"Show",
                                        {{"Cue", "Slide", "Poster"},
                                         {"1", "Opening"},
                                         {"2", "Keynote"},
                                         {"TRUE", "FALSE"},
                                         {"Total run", "#DIV/0!"}}},
                                       {"Dates", dateRows},
                                   };
    // Empty rows and cells between filled ones are kept, so positions in the result match the
    // sheet, while empty cells at the end of a row are not.
    QTest::newRow("inline strings")
        << "xlsxwriter-inline.xlsx"
        << QList<Sheet> {
               {"Inline", {{"Cue", "Slide"}, {"padded", "Opening"}, {}, {"", "", "after a gap"}}}};
    // Row 6 is the one with format 46, so this index must move along if rows are added above it.
    // Its serial 1.5 is the same in both files and therefore gives different dates.
    QList<QStringList> dateRows1904 = dateRows;
    dateRows1904[6] = {"46", "1/2/1904 12:00"}; // serial 1.5 is a day later than 1 January 1904
    QTest::newRow("1904 date system")
        << "xlsxwriter-1904.xlsx" << QList<Sheet> {{"Dates", dateRows1904}};
}

void TestXLSXReader::fixtures()
{
    QFETCH(QString, file);
    QFETCH(QList<Sheet>, sheets);
    const auto read = readFile(QStringLiteral(BREVANT_TEST_DATA "/exchange/") + file);
    // The conditional keeps error() from being called on a result that holds a value.
    QVERIFY2(read.ok(), read.ok() ? "" : qPrintable(read.error().description()));
    // The sizes are compared first so that at(i) below stays in range for both lists.
    QCOMPARE(read->size(), sheets.size());
    for (qsizetype i = 0; i < sheets.size(); ++i)
        QCOMPARE(read->at(i), sheets.at(i));
}

void TestXLSXReader::members_data()
{
    using namespace WorkbookFixture;
    QTest::addColumn<Members>("members");
    QTest::addColumn<Rows>("rows");

    // The shared string list below has two entries, so 0 and 1 are valid and 7 is past the end.
    // The text x is no number and -1 is negative; all three leave an empty cell and do not fail
    // the sheet.
    auto withStrings
        = oneSheet(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>
        <c r="C1" t="s"><v>7</v></c><c r="D1" t="s"><v>x</v></c><c r="E1" t="s"><v>-1</v></c>
        <c r="F1" t="inlineStr"><is><t>東京</t><rPh sb="0" eb="2"><t>トウキョウ</t></rPh></is></c></row>)");
    withStrings.insert("xl/sharedStrings.xml",
                       R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
        <si><t>東京</t><rPh sb="0" eb="2"><t>トウキョウ</t></rPh></si>
        <si><r><t>Slide </t></r><r><rPr><b/></rPr><t xml:space="preserve">one </t></r></si></sst>)");
    // Phonetic runs are left out of shared strings but not of inline strings; indexes out of
    // range or not numbers give empty cells; the trailing space of a run is trimmed at the end.
    QTest::newRow("shared and inline strings")
        << withStrings << Rows {{"東京", "Slide one", "", "", "", "東京トウキョウ"}};

    // Only the value 1 is true. The word true and an empty value both read as FALSE, and neither
    // leaves the cell empty.
    QTest::newRow("booleans") << oneSheet(R"(<row r="1"><c t="b"><v>1</v></c><c t="b"><v>0</v></c>
        <c t="b"><v>true</v></c><c t="b"><v></v></c></row>)")
                              << Rows {{"TRUE", "FALSE", "FALSE", "FALSE"}};

    // The s attribute is an index into the cellXfs list given below, not a format id. Index 1
    // leads to id 14, a date, and index 2 to id 2, a plain number. Indexes 9 and -1 lie outside
    // the list and mean no date.
    auto dated = oneSheet(R"(<row r="1"><c s="1"><v>367</v></c><c s="2"><v>367</v></c>
        <c s="9"><v>367</v></c><c s="1"><v>#N/A</v></c><c s="1" t="str"><v>367</v></c>
        <c s="1" t="e"><v>#REF!</v></c><c s="-1"><v>367</v></c></row>)");
    dated.insert("xl/styles.xml",
                 R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
        <cellXfs><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="2"/></cellXfs></styleSheet>)");
    // Only a numeric cell is turned into a date. The typed cells (str and e) keep their text
    // despite the date style, and so does #N/A, which is not a number.
    QTest::newRow("dates by style")
        << dated << Rows {{"1/1/1901", "367", "367", "#N/A", "367", "#REF!", "367"}};

    auto dated1904 = dated;
    // The same sheet and styles with only the date system changed. 1904 is a leap year of 366
    // days, so serial 367 lands on 1/2/1905, and the cells that are not dates stay as they were.
    dated1904["xl/workbook.xml"] = workbook(R"(<sheet name="Sheet1" sheetId="1" r:id="rId1"/>)",
                                            R"(<workbookPr date1904="true"/>)");
    QTest::newRow("1904 dates") << dated1904
                                << Rows {{"1/2/1905", "367", "367", "#N/A", "367", "#REF!", "367"}};

    // An index is a whole number as written, with no white space around it.
    auto spaced = oneSheet(R"(<row r="1"><c t="s"><v> 0</v></c><c t="s"><v>0 </v></c>
        <c t="s"><v>+1</v></c><c s=" 1"><v>367</v></c><c s="2"><v>367</v></c>
        <c s="3"><v>367</v></c><c s="1"><v>367</v></c></row>)");
    // Two entries, so that the cell with +1 shows that a plus sign is accepted: it picks the
    // second. The values with a space before or after the 0 pick nothing.
    spaced.insert("xl/sharedStrings.xml",
                  R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
        <si><t>first</t></si><si><t>second</t></si></sst>)");
    // The space is placed at each link of the chain in turn: in the cell's s, in the xf's numFmtId
    // and in the definition of code 164.
    spaced.insert("xl/styles.xml",
                  R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
        <numFmts><numFmt numFmtId=" 164" formatCode="d/m/yyyy"/></numFmts>
        <cellXfs><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId=" 14"/><xf numFmtId="164"/>
        </cellXfs></styleSheet>)");
    // A string cell without a usable index is empty, while a number without a usable format still
    // shows as a number. Only the last cell has an intact chain and becomes a date.
    QTest::newRow("indexes with white space read as no index")
        << spaced << Rows {{"", "", "second", "367", "367", "367", "1/1/1901"}};

    // The second cell has a formula but no stored value. It is empty, and being last in its row it
    // is cut off, so one cell remains.
    QTest::newRow("formula text is not captured")
        << oneSheet(R"(<row r="1"><c><f>SUM(A2:A3)</f><v>5</v></c><c t="str"><f>A1</f></c></row>)")
        << Rows {{"5"}};

    // White space alone counts as no text. Row 1 still appears as an empty row because row 2 has
    // text, and spaces around real text are trimmed.
    QTest::newRow("blank cells") << oneSheet(
        "<row r=\"1\"><c t=\"inlineStr\"><is><t>  </t></is></c>"
        "<c t=\"inlineStr\"><is><t>\n\r\n</t></is></c></row>"
        "<row r=\"2\"><c t=\"inlineStr\"><is><t> x </t></is></c></row>")
                                 << Rows {{}, {"x"}};

    // Some generators write the spreadsheet namespace with a prefix.
    const QHash<QString, QByteArray> prefixed = prefixedWorkbook();
    // Elements must therefore be matched by local name; matching the written name with its prefix
    // would find nothing here.
    QTest::newRow("namespace prefixes") << prefixed << Rows {{"shared", "inline"}};

    // The strict variant of the format has another namespace address, so the reader cannot insist
    // on one. There are no relationships, row numbers or cell references here either, so the sheet
    // and the cell are found by position alone.
    QTest::newRow("strict namespace") << QHash<
        QString,
        QByteArray> {{"xl/workbook.xml",
                      R"(<workbook xmlns="http://purl.oclc.org/ooxml/spreadsheetml/main"><sheets><sheet name="S"/></sheets></workbook>)"},
                     {"xl/worksheets/sheet1.xml",
                      R"(<worksheet xmlns="http://purl.oclc.org/ooxml/spreadsheetml/main"><sheetData><row><c><v>1.50</v></c></row></sheetData></worksheet>)"}}
                                      << Rows {{"1.5"}};

    // Nested entities that would expand to gigabytes stop the parse at Qt's expansion limit.
    QByteArray entities = "<!ENTITY e0 \"lol\">";
    // Each level repeats the one below ten times, so e9 stands for a billion copies of three
    // letters.
    for (int level = 1; level <= 9; ++level)
        entities += "<!ENTITY e" + QByteArray::number(level) + " \""
            + QByteArray("&e" + QByteArray::number(level - 1) + ";").repeated(10) + "\">";
    // One cell needs the shared strings and the other does not, which shows that the damage stays
    // within that member.
    auto laughs = oneSheet(
        R"(<row r="1"><c t="s"><v>0</v></c><c t="inlineStr"><is><t>kept</t></is></c></row>)");
    laughs.insert("xl/sharedStrings.xml",
                  "<?xml version=\"1.0\"?><!DOCTYPE sst [" + entities
                      + "]><sst><si><t>&e9;</t></si></sst>");
    // The failed shared strings leave an empty cell, and the workbook is still read.
    QTest::newRow("entity expansion") << laughs << Rows {{"", "kept"}};

    // The second cell is never closed, so its partial text is dropped, not shown as a shortened
    // value. A truncated workbook member, in contrast, is an error.
    QTest::newRow("truncated XML keeps what came before") << oneSheet(
        R"(<row r="1"><c t="inlineStr"><is><t>kept</t></is></c></row><row r="2"><c t="inlineStr"><is><t>lo)")
                                                          << Rows {{"kept"}};
}

void TestXLSXReader::members()
{
    QFETCH(Members, members);
    QFETCH(Rows, rows);
    const QList<Sheet> sheets = readMembers(members);
    // A failed read arrives here as an empty list and stops the test before first() is called.
    QCOMPARE(sheets.size(), 1);
    QCOMPARE(sheets.first().rows, rows);
}

void TestXLSXReader::cellPositions_data()
{
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<Rows>("grid");
    // Builds one cell with inline text. An empty ref leaves the r attribute out altogether, which
    // is not the same as writing an empty one.
    const auto t = [](const char *ref, const char *text) {
        return QByteArray("<c") + (*ref ? QByteArray(" r=\"") + ref + "\"" : QByteArray())
            + " t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
    };
    // A cell without a reference goes one column after the cell before it, wherever that was:
    // after D1 comes E.
    QTest::newRow("cells without references follow each other") << "<row r=\"1\">" + t("", "a")
            + t("", "b") + t("D1", "d") + t("", "e") + "</row>" << Rows {{"a", "b", "", "d", "e"}};
    // A row without a number follows the last row read, so the one after row 3 is row 4, and the
    // skipped row 2 stays as an empty entry.
    QTest::newRow("rows without numbers follow each other") << "<row>" + t("", "first")
            + "</row><row r=\"3\">" + t("", "third") + "</row><row>" + t("", "fourth")
            + "</row>" << Rows {{"first"}, {}, {"third"}, {"fourth"}};
    // The row number inside AA7 is ignored and only its letters are used. AA is the 27th column,
    // hence the list of 27 cells with the text at index 26.
    QTest::newRow("the row element decides the row") << "<row r=\"2\">" + t("B2", "b")
            + t("AA7", "aa") + "</row>" << Rows {{}, [] {
                                                     QStringList row(27);
                                                     row[1] = "b";
                                                     row[26] = "aa";
                                                     return row;
                                                 }()};
    // A reference that does not begin with a capital letter gives no column, so the cell is placed
    // as if it had none: after C1, in D.
    QTest::newRow("absolute reference falls back") << "<row r=\"1\">" + t("C1", "c")
            + t("$B$1", "next") + "</row>" << Rows {{"", "", "c", "next"}};
    QTest::newRow("later cell replaces earlier")
        << "<row r=\"1\">" + t("A1", "old") + t("A1", "new") + "</row>" << Rows {{"new"}};
    QTest::newRow("cells before any row are dropped")
        << t("A1", "loose") + "<row r=\"1\">" + t("B1", "kept") + "</row>" << Rows {{"", "kept"}};
    // The cells of row 0 are dropped, but the row still counts as the last one read, so the next
    // unnumbered row is row 1.
    QTest::newRow("row zero is before the sheet")
        << "<row r=\"0\">" + t("A1", "gone") + "</row><row>" + t("A1", "first") + "</row>"
        << Rows {{"first"}};
    // The grid starts at A1 whatever the first used cell is. Empty rows are empty lists and are
    // not filled up to the width of the widest row.
    QTest::newRow("last real row and column")
        << "<row r=\"3\">" + t("C3", "x") + "</row>" << Rows {{}, {}, {"", "", "x"}};
}

void TestXLSXReader::cellPositions()
{
    QFETCH(QByteArray, rows);
    QFETCH(Rows, grid);
    // Works on the sheet's bytes alone, with no workbook, strings or styles, so a failure here can
    // only come from placing cells.
    const auto read = XLSXReader::sheetGrid(WorkbookFixture::worksheet(rows), {}, {});
    QVERIFY(read.ok());
    QCOMPARE(read.value(), grid);
}

void TestXLSXReader::rowsBeforeALimit_data()
{
    // The sheet's rows 1, 3 and 4 hold text; row 3 runs to the last column.
    QTest::addColumn<int>("rowLimit");
    QTest::addColumn<Rows>("rows");
    // 16384 columns is the widest a sheet can be; the last one is XFD, the reference used in the
    // test below.
    QStringList wide(16384);
    wide.first() = "c";
    wide.last() = "far";
    QTest::newRow("no row") << 0 << Rows {};
    QTest::newRow("the first row") << 1 << Rows {{"a"}};
    // Row 2 is inside the limit but empty, and nothing within the limit follows it. Under the next
    // limit it is kept, because row 3 has text.
    QTest::newRow("an empty row at the end is not kept") << 2 << Rows {{"a"}};
    QTest::newRow("up to the wide row") << 3 << Rows {{"a"}, {}, wide};
    // The limit is an upper bound only, and no empty rows are added to reach 60.
    QTest::newRow("past the last row") << 60 << Rows {{"a"}, {}, wide, {"", "d"}};
    // With the largest int as the limit, any arithmetic that adds to it would overflow, and memory
    // must follow the cells rather than the limit.
    QTest::newRow("no limit") << std::numeric_limits<int>::max()
                              << Rows {{"a"}, {}, wide, {"", "d"}};
}

void TestXLSXReader::rowsBeforeALimit()
{
    QFETCH(int, rowLimit);
    QFETCH(Rows, rows);
    // This reads the sheets as lists of filled cells and builds no rows yet; sheetRows below does
    // that, up to the limit it is given.
    const auto read = XLSXReader::readWorkbookCells(
        "book.xlsx",
        memberMapReader(WorkbookFixture::oneSheet(
            R"(<row r="1"><c r="A1" t="inlineStr"><is><t>a</t></is></c></row>)"
            R"(<row r="3"><c r="A3" t="inlineStr"><is><t>c</t></is></c>)"
            R"(<c r="XFD3" t="inlineStr"><is><t>far</t></is></c></row>)"
            R"(<row r="4"><c r="B4" t="inlineStr"><is><t>d</t></is></c></row>)")));
    QVERIFY(read.ok());
    QCOMPARE(read->size(), 1);
    QCOMPARE(read->first().name, QStringLiteral("Sheet1"));
    // Four cells are held although row 3 spans 16384 columns. The wide empty stretch costs memory
    // only when the rows are built.
    QCOMPARE(read->first().cells.size(), 4);
    QCOMPARE(XLSXReader::sheetRows(read->first(), rowLimit), rows);
}

void TestXLSXReader::sheetsAndPaths()
{
    using namespace WorkbookFixture;
    const QByteArray cell
        = worksheet(R"(<row r="1"><c t="inlineStr"><is><t>text</t></is></c></row>)");
    // A cell that holds only a space, so this sheet counts as one without text.
    const QByteArray blank
        = worksheet(R"(<row r="1"><c t="inlineStr"><is><t> </t></is></c></row>)");
    // Without relationships the members are numbered by position, hidden sheets counted.
    QList<Sheet> sheets = readMembers({
        {"xl/workbook.xml", workbook(R"(<sheet name="One" state="hidden"/><sheet name="Two"/>
            <sheet name="Three" state="veryHidden"/><sheet name="Four" state="visible"/><sheet/>
            <sheet name="Six"/><sheet name="Seven"/>)")},
        {"xl/worksheets/sheet1.xml", cell},
        {"xl/worksheets/sheet2.xml", cell},
        {"xl/worksheets/sheet3.xml", cell},
        {"xl/worksheets/sheet4.xml", cell},
        {"xl/worksheets/sheet5.xml", cell},
        {"xl/worksheets/sheet6.xml", blank},
        // sheet7.xml is missing: that sheet is left out
    });
    QStringList names;
    for (const Sheet &sheet : sheets)
        names.append(sheet.name);
    // One and Three are hidden but still use up numbers 1 and 3, or Two would be read from the
    // wrong member. The fifth sheet has no name and is called Sheet. Six has no text and is left
    // out as well.
    QCOMPARE(names, QStringList({"Two", "Four", "Sheet"}));

    // A target with "/" starts at the package root; any other is below "xl/", taken as written.
    sheets = readMembers({
        {"xl/workbook.xml",
         workbook(R"(<sheet name="Rooted" r:id="a"/><sheet name="Relative" r:id="b"/>
            <sheet name="Dotted" r:id="c"/>)")},
        {"xl/_rels/workbook.xml.rels",
         relationships(relationship("a", "/data/rooted.xml")
                       + relationship("b", "sheets/relative.xml")
                       + relationship("c", "../outside.xml"))},
        {"data/rooted.xml", cell},
        {"xl/sheets/relative.xml", cell},
        {"xl/../outside.xml", cell},
    });
    names.clear();
    for (const Sheet &sheet : sheets)
        names.append(sheet.name);
    // Dotted is found under xl/../outside.xml, the prefix and the target simply joined. The
    // resolvePartPath function would shorten that to outside.xml, a different member name.
    QCOMPARE(names, QStringList({"Rooted", "Relative", "Dotted"}));

    // A workbook without text in any visible sheet is no error.
    QCOMPARE(readMembers({{"xl/workbook.xml", workbook(R"(<sheet name="Only"/>)")},
                          {"xl/worksheets/sheet1.xml", blank}}),
             QList<Sheet>());
}

void TestXLSXReader::brokenPackages_data()
{
    QTest::addColumn<QList<ZipFixture::Member>>("members"); // empty: not a ZIP at all
    QTest::addColumn<ReadError::Kind>("kind");
    QTest::addColumn<QString>("description");
    const QString notAWorkbook = "“Client CDD.xlsx” isn't a readable Excel workbook.";
    using ZipFixture::Member;
    // The empty list makes the test write plain text in place of an archive, so opening the
    // package already fails.
    QTest::newRow("not a ZIP") << QList<Member>() << ReadError::Kind::notAWorkbook << notAWorkbook;
    QTest::newRow("no workbook member") << QList<Member> {{"word/document.xml", "<document/>"}}
                                        << ReadError::Kind::notAWorkbook << notAWorkbook;
    // An empty workbook member is treated like an absent one: the package is no workbook, not a
    // damaged one.
    QTest::newRow("empty workbook member")
        << QList<Member> {{"xl/workbook.xml", ""}} << ReadError::Kind::notAWorkbook << notAWorkbook;
    // Wraps the rows in a workbook with a single sheet called Big. With no other sheet to fall
    // back on, an oversized one must surface as an error.
    const auto sheet = [](const QByteArray &rows) {
        return QList<Member> {
            {"xl/workbook.xml", WorkbookFixture::workbook("<sheet name=\"Big\"/>")},
            {"xl/worksheets/sheet1.xml", WorkbookFixture::worksheet(rows)}};
    };
    // A sheet has at most 1048576 rows, so this is the first number past the end.
    QTest::newRow("row past any sheet")
        << sheet(R"(<row r="1048577"><c><v>1</v></c></row>)") << ReadError::Kind::sheetTooLarge
        << "The sheet “Big” of “Client CDD.xlsx” is larger than any spreadsheet can be (row "
           "1048577).";
    // The number does not fit in 32 bits. It must be rejected at its real size, as the message
    // shows, and not wrap round to a row that looks valid.
    QTest::newRow("row number past any integer")
        << sheet(R"(<row r="99999999999999"><c><v>1</v></c></row>)")
        << ReadError::Kind::sheetTooLarge
        << "The sheet “Big” of “Client CDD.xlsx” is larger than any spreadsheet can be (row "
           "99999999999999).";
    // XFE is 24 * 676 + 6 * 26 + 5 = 16385, one past the last column, XFD.
    QTest::newRow("column past any sheet")
        << sheet(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)") << ReadError::Kind::sheetTooLarge
        << "The sheet “Big” of “Client CDD.xlsx” is larger than any spreadsheet can be (column "
           "16385).";
    // Twenty-five letters in base 26 would overflow even 64 bits. The count is capped on the way,
    // and the message shows the cap, 2 to the power of 40, instead of a wrapped number.
    QTest::newRow("column letters past any integer")
        << sheet(R"(<row r="1"><c r="ZZZZZZZZZZZZZZZZZZZZZZZZZ1"><v>1</v></c></row>)")
        << ReadError::Kind::sheetTooLarge
        << "The sheet “Big” of “Client CDD.xlsx” is larger than any spreadsheet can be (column "
           "1099511627776).";
    // 64 MiB of spaces packs into a very small member, so the ratio of the sizes gives it away.
    // The refusal ends the read with an error and does not just leave the sheet out.
    QTest::newRow("sheet member is a bomb")
        << QList<Member> {{"xl/workbook.xml", WorkbookFixture::workbook("<sheet name=\"Big\"/>")},
                          {"xl/worksheets/sheet1.xml", QByteArray(64 * 1024 * 1024, ' ')}}
        << ReadError::Kind::unreadableMember
        << "“Client CDD.xlsx” isn't a readable Excel workbook. The member "
           "“xl/worksheets/sheet1.xml” "
           "expands far more than any real document does.";
    const QString damagedWorkbook = "“Client CDD.xlsx” isn't a readable Excel workbook. The "
                                    "member “xl/workbook.xml” is damaged.";
    // The r prefix is used without being declared, which a parser that handles namespaces treats
    // as an error. Reading on could lose sheets without a word, so the workbook is refused.
    const QList<Member> undeclared {
        {"xl/workbook.xml",
         R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
         R"(<sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/worksheets/sheet1.xml",
         WorkbookFixture::worksheet(R"(<row r="1"><c t="inlineStr"><is><t>x</t></is></c></row>)")}};
    QTest::newRow("workbook member with an undeclared prefix")
        << undeclared << ReadError::Kind::unreadableMember << damagedWorkbook;
    QList<Member> truncated = undeclared;
    // Cutting off the last 12 bytes leaves XML that does not end properly. The sheet element
    // itself is complete, yet a partial workbook member is not accepted.
    truncated[0].bytes = WorkbookFixture::workbook("<sheet name=\"S\"/>").chopped(12);
    QTest::newRow("truncated workbook member")
        << truncated << ReadError::Kind::unreadableMember << damagedWorkbook;
    // Each corner is a real cell, yet the dense grid would hold 16384 cells in every row.
    QByteArray corners;
    // 300 rows of 16384 cells make 4915200, above the limit of 4000000; 244 such rows would still
    // fit.
    for (int row = 1; row <= 300; ++row)
        corners += "<row r=\"" + QByteArray::number(row) + "\"><c r=\"XFD" + QByteArray::number(row)
            + "\"><v>1</v></c></row>";
    QTest::newRow("dense grid too large") << sheet(corners) << ReadError::Kind::sheetTooLarge
                                          << "The sheet “Big” of “Client CDD.xlsx” is larger than "
                                             "any spreadsheet can be (more than 4000000 cells).";
}

void TestXLSXReader::brokenPackages()
{
    QFETCH(QList<ZipFixture::Member>, members);
    QFETCH(ReadError::Kind, kind);
    QFETCH(QString, description);
    QTemporaryDir dir;
    // The file name has a space and appears word for word in the expected messages.
    const QString path = dir.filePath("Client CDD.xlsx");
    if (members.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Cue,Slide\n1,Intro\n");
    } else {
        QVERIFY(ZipFixture::write(path, members));
    }
    const auto read = readFile(path);
    // Checked before error() is used, since an ok result has no error to give.
    QVERIFY(!read.ok());
    QCOMPARE(read.error().kind, kind);
    QCOMPARE(read.error().description(), description);
}

void TestXLSXReader::oversizedSheetLeftOut_data()
{
    QTest::addColumn<QByteArray>("strayRows"); // the rows of the tab beside the CDD
    QTest::addColumn<QString>("where");
    // The tab has readable text in row 1 before the stray row. The expected result has none of it:
    // the tab goes as a whole, not just the row past the end.
    QTest::newRow("row past any sheet")
        << QByteArray(R"(<row r="1"><c t="inlineStr"><is><t>scratch</t></is></c></row>)"
                      R"(<row r="1048577"><c><v>1</v></c></row>)")
        << "row 1048577";
    // Here the row number is ordinary and the column alone is too far out.
    QTest::newRow("column past any sheet")
        << QByteArray(R"(<row r="3"><c r="XFE3"><v>1</v></c></row>)") << "column 16385";
    // Each cell is valid by itself; only the 300 full-width rows together pass the cell limit.
    QByteArray corners;
    for (int row = 1; row <= 300; ++row)
        corners += "<row r=\"" + QByteArray::number(row) + "\"><c r=\"XFD" + QByteArray::number(row)
            + "\"><v>1</v></c></row>";
    QTest::newRow("dense grid too large") << corners << "more than 4000000 cells";
}

void TestXLSXReader::oversizedSheetLeftOut()
{
    // One stray far-away cell on another tab must not cost the client's CDD: that tab alone
    // is left out, with a line saying so; the workbook fails only when nothing else is left.
    QFETCH(QByteArray, strayRows);
    QFETCH(QString, where);
    using namespace WorkbookFixture;
    const QByteArray cdd(R"(<row r="1"><c t="inlineStr"><is><t>Section</t></is></c>)"
                         R"(<c t="inlineStr"><is><t>Slides</t></is></c></row>)");
    // The whole line is compared, so its wording, its prefix and the place in brackets are fixed
    // by this test.
    const QString line = "XLSXReader: The sheet “Stray” of “book.xlsx” is larger than any "
                         "spreadsheet can be ("
        + where + "). It is left out.";

    Members members {
        {"xl/workbook.xml", workbook(R"(<sheet name="Stray"/><sheet name="CDD"/>)")},
        {"xl/worksheets/sheet1.xml", worksheet(strayRows)},
        {"xl/worksheets/sheet2.xml", worksheet(cdd)},
    };
    {
        // Takes over stderr for the length of this block. The block ends the capture before the
        // second one below starts on the same stream.
        StdoutCapture errors(stderr);
        const auto read = XLSXReader::readWorkbook("book.xlsx", memberMapReader(members));
        // Exactly one line is expected, so a second message from the good tab would fail the test
        // as well.
        QCOMPARE(errors.finish(), QStringList {line});
        QVERIFY(read.ok());
        QCOMPARE(read.value(), QList<Sheet>({{"CDD", {{"Section", "Slides"}}}}));
    }

    // The other tab holds no text: no readable sheet is left, and the error says why.
    members.insert("xl/worksheets/sheet2.xml", worksheet("<row r=\"1\"><c><v> </v></c></row>"));
    StdoutCapture errors(stderr);
    const auto read = XLSXReader::readWorkbook("book.xlsx", memberMapReader(members));
    // The line is still printed when the read fails, so the log and the error both name the stray
    // tab.
    QCOMPARE(errors.finish(), QStringList {line});
    QVERIFY(!read.ok());
    // An empty CDD tab alone would be no error, only an empty list. The size error is returned
    // because leaving out a tab is what emptied the workbook.
    QCOMPARE(read.error().kind, ReadError::Kind::sheetTooLarge);
    QCOMPARE(read.error().sheetName, QStringLiteral("Stray"));
    QCOMPARE(read.error().description(),
             "The sheet “Stray” of “book.xlsx” is larger than any spreadsheet can be (" + where
                 + ").");
}

void TestXLSXReader::hostileMemberNames()
{
    // Member names from the package are looked up as names, never joined into a path: a sheet
    // whose target climbs out of the package reads the member of that exact name, and nothing
    // lands outside the package's folder.
    using namespace WorkbookFixture;
    QTemporaryDir dir;
    // The package lies one folder deeper than the directory that is checked, so a file written one
    // level up would show up in the listing below.
    QVERIFY(QDir(dir.path()).mkdir("in"));
    const QString path = dir.filePath("in/book.xlsx");
    // The target of Up is joined to the prefix as xl/../../x. The member ../x is a decoy: it is
    // what that name shortens to, so any tidying of the path would read the wrong bytes. Gone
    // names a member the package does not have.
    QVERIFY(ZipFixture::write(
        path,
        {{"xl/workbook.xml",
          workbook(R"(<sheet name="Up" r:id="a"/><sheet name="Gone" r:id="b"/>)")},
         {"xl/_rels/workbook.xml.rels",
          relationships(relationship("a", "../../x") + relationship("b", "/../../etc/passwd"))},
         {"xl/../../x", worksheet(R"(<row><c t="inlineStr"><is><t>by name</t></is></c></row>)")},
         {"../x", "not a sheet"}}));
    const auto read = readFile(path);
    QVERIFY(read.ok());
    // Gone is left out without an error, and Up has the text of the member with the unshortened
    // name.
    QCOMPARE(read.value(), QList<Sheet>({{"Up", {{"by name"}}}}));
    // The first listing covers the folder above the package, the second the folder it lies in.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList("in"));
    QCOMPARE(QDir(dir.filePath("in")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList("book.xlsx"));
}

void TestXLSXReader::columnIndex_data()
{
    QTest::addColumn<QString>("reference");
    // The column is optional because a reference may have no usable letters, and 64 bits wide so
    // that columns far past the last one can be reported.
    QTest::addColumn<std::optional<qint64>>("column");
    QTest::newRow("A1") << "A1" << std::optional<qint64>(0);
    QTest::newRow("Z9") << "Z9" << std::optional<qint64>(25);
    // Letters count from 1 in base 26 and the result is one less: AA is 1 * 26 + 1 - 1 = 26.
    QTest::newRow("AA7") << "AA7" << std::optional<qint64>(26);
    // 24 * 676 + 6 * 26 + 4 - 1 = 16383, the last column of a sheet.
    QTest::newRow("XFD1") << "XFD1" << std::optional<qint64>(16383);
    // No row number is needed: BC is 2 * 26 + 3 - 1 = 54.
    QTest::newRow("letters only") << "BC" << std::optional<qint64>(54);
    QTest::newRow("lower case") << "b2" << std::optional<qint64>();
    // Reading ends at the first character that is not a capital letter, and the letters before it
    // count. With none before it, as in b2 or $B$2, there is no column.
    QTest::newRow("stops at lower case") << "Ab2" << std::optional<qint64>(0);
    QTest::newRow("absolute") << "$B$2" << std::optional<qint64>();
    QTest::newRow("digits") << "12" << std::optional<qint64>();
    QTest::newRow("empty") << "" << std::optional<qint64>();
}

void TestXLSXReader::columnIndex()
{
    QFETCH(QString, reference);
    QFETCH(std::optional<qint64>, column);
    QCOMPARE(XLSXReader::columnIndex(reference), column);
}

QTEST_GUILESS_MAIN(TestXLSXReader)
#include "tst_XLSXReader.moc"
