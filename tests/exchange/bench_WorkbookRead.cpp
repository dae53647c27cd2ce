/*
 * Writes workbooks into a temporary folder and times two ways of reading them: readWorkbook()
 * calls the package, sheet and picture readers step by step, while the other benchmarks call
 * CDDParser::loadWorkbook() as a whole. Each workbook is written before its benchmark loop, so the
 * figures cover reading only. Counts taken in the last round are compared after the loop, so a
 * fast but incomplete read fails.
 */
#include "BenchmarkSize.h"
#include "WideTabsWorkbook.h"
#include "WorkbookFixture.h"
#include "ZipFixture.h"
#include "exchange/PackageHelpers.h"
#include "exchange/XLSXImages.h"
#include "exchange/XLSXReader.h"
#include "showview/content/CDDWorkbookLoader.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

// Figures for loading a CDD workbook: open the package, read its sheets, list the sheet's
// pictures and read every picture's bytes, as the CDD loader does. The workbooks are made here
// with libzip. Beside them, the CDD loader itself on the CDD fixture: its sheets read, the CDD
// sheet chosen and parsed, its pictures staged; and on a small workbook of many wide tabs
// before its CDD sheet, each tab tried for a header row. Run with -median N for steadier numbers.
class BenchWorkbookRead : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void readWorkbook_data();
    void readWorkbook();
    void loadCDDFixture();
    void loadCDDBesideWideTabs_data();
    void loadCDDBesideWideTabs();

private:
    // Writes a one-sheet workbook of the given rows, header included, and returns its path, or an
    // empty string when writing fails. The pictures must leave some rows to spread over, and a
    // count of 0 writes none.
    QString makeWorkbook(int rows, int pictures);
    QTemporaryDir m_dir;
};

void BenchWorkbookRead::initTestCase()
{
    // Each workbook goes into this folder, so without it no benchmark can run.
    QVERIFY(m_dir.isValid());
}

QString BenchWorkbookRead::makeWorkbook(int rows, int pictures)
{
    using namespace WorkbookFixture;
    const QStringList headers {"#",     "Slide",   "Title",    "Speaker",
                               "Notes", "Posters", "Screen L", "Start"};
    QByteArray strings = "<sst xmlns=\"" + QByteArray(mainNamespace) + "\">";
    int stringCount = 0;
    // Adds a text to the shared strings and returns the cell value that points to it. The index is
    // the number of strings added before, so strings must be appended only here: the first header
    // gets 0, the eighth gets 7. Repeated texts are not merged.
    const auto shared = [&](const QString &text) {
        strings += "<si><t>" + text.toHtmlEscaped().toUtf8() + "</t></si>";
        return QByteArray("<v>") + QByteArray::number(stringCount++) + "</v>";
    };
    QByteArray sheetRows;
    sheetRows += "<row r=\"1\">";
    // Header cells carry no r attribute, so their columns follow from their order alone. The data
    // cells below name theirs, as they leave gaps.
    for (const QString &header : headers)
        sheetRows += "<c t=\"s\">" + shared(header) + "</c>";
    sheetRows += "</row>";
    // Row 1 is the header, so the data runs from 2 to rows, and the number in column A is one less
    // than the row. Columns B, F and G get no cell. The cell in H takes style 1, the second entry
    // of cellXfs in the styles part below.
    for (int r = 2; r <= rows; ++r) {
        const QByteArray n = QByteArray::number(r);
        sheetRows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + QByteArray::number(r - 1)
            + "</v></c><c r=\"C" + n + "\" t=\"s\">"
            + shared(QStringLiteral("Walk-in and welcome %1").arg(r)) + "</c><c r=\"D" + n
            + "\" t=\"s\">" + shared(QStringLiteral("Speaker %1").arg(r % 17)) + "</c><c r=\"E" + n
            + "\" t=\"s\">"
            + shared(QStringLiteral("Lights to 50%, cue music on the second applause, %1").arg(r))
            + "</c><c r=\"H" + n + "\" s=\"1\"><v>" + QByteArray::number(45366 + r / 100.0)
            + "</v></c></row>";
    }
    // Closed only now, because building each row above still appended to the strings.
    strings += "</sst>";

    QByteArray anchors;
    QByteArray drawingRels;
    QList<ZipFixture::Member> members;
    // A fixed seed gives the same picture bytes on each run, so figures can be compared.
    QRandomGenerator random(7);
    for (int p = 0; p < pictures; ++p) {
        const QByteArray id = "rId" + QByteArray::number(p + 1);
        // Spreads the pictures evenly down the data rows. Anchors count from 0, so row 1 is the
        // first row below the header. With 200 rows and 60 pictures, p = 0 lands on 1 and p = 59
        // on 1 + 59 * 199 / 60 = 196, still inside the sheet.
        const int row = 1 + p * (rows - 1) / pictures;
        // Also counted from 0: even pictures go under "Slide" in column 1, odd ones under
        // "Posters" in column 5.
        const int column = p % 2 ? 5 : 1;
        anchors += "<xdr:twoCellAnchor><xdr:from><xdr:col>" + QByteArray::number(column)
            + "</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>" + QByteArray::number(row)
            + "</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>"
            + QByteArray::number(column + 1) + "</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>"
            + QByteArray::number(row + 1)
            + "</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to><xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\""
            + QByteArray::number(p + 2)
            + "\" name=\"Picture\"/><xdr:cNvPicPr/></xdr:nvPicPr><xdr:blipFill><a:blip r:embed=\""
            + id
            + "\"/><a:stretch/></xdr:blipFill><xdr:spPr/></xdr:pic><xdr:clientData/></"
              "xdr:twoCellAnchor>";
        // The id must equal the r:embed of the anchor above, as that is the only link from the
        // anchor to its image file.
        drawingRels += relationship(id, "../media/image" + QByteArray::number(p + 1) + ".png");
        // Slide thumbnails are already compressed: random bytes of a thumbnail's size.
        QByteArray picture(40 * 1024, Qt::Uninitialized);
        // The array starts uninitialized and is filled in four-byte words. 40 * 1024 divides by 4,
        // giving 10,240 words, so no byte is left unset. Another size must stay a multiple of 4.
        random.fillRange(reinterpret_cast<quint32 *>(picture.data()), picture.size() / 4);
        members.append({"xl/media/image" + QString::number(p + 1) + ".png", picture});
    }
    const QByteArray drawing
        = "<xdr:wsDr "
          "xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
          "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        + anchors + "</xdr:wsDr>";

    // The parts form a chain that the readers follow: workbook, sheet, drawing, picture, each step
    // through a relationship file beside the part. The same id "rId1" can appear in several of
    // them because ids count only within their own file. The worksheet helper writes no drawing
    // element, so it is spliced in after the sheet data, and the replaced text must match the
    // helper's ending exactly.
    members += {
        {"xl/workbook.xml", workbook(R"(<sheet name="Keynote" sheetId="1" r:id="rId1"/>)")},
        {"xl/_rels/workbook.xml.rels",
         relationships(relationship("rId1", "worksheets/sheet1.xml"))},
        {"xl/sharedStrings.xml", strings},
        {"xl/styles.xml",
         "<styleSheet xmlns=\"" + QByteArray(mainNamespace)
             + "\"><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"22\"/></cellXfs></styleSheet>"},
        {"xl/worksheets/sheet1.xml",
         worksheet(sheetRows).replace("</sheetData></worksheet>",
                                      "</sheetData><drawing r:id=\"rId1\"/></worksheet>")},
        {"xl/worksheets/_rels/sheet1.xml.rels",
         relationships(relationship("rId1", "../drawings/drawing1.xml"))},
        {"xl/drawings/drawing1.xml", drawing},
        {"xl/drawings/_rels/drawing1.xml.rels", relationships(drawingRels)},
    };
    // Both sizes are in the name, so the data rows do not overwrite each other's file.
    const QString path = m_dir.filePath(QStringLiteral("cdd-%1-%2.xlsx").arg(rows).arg(pictures));
    return ZipFixture::write(path, members) ? path : QString();
}

void BenchWorkbookRead::readWorkbook_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pictures");
    QTest::newRow("typical CDD: 200 rows, 60 pictures") << 200 << 60;
    // Setting this variable, to whatever value, leaves out the large workbook.
    if (!qEnvironmentVariableIsSet("BREVANT_BENCHMARK_SMALL"))
        QTest::newRow("large: 5000 rows, 300 pictures") << 5000 << 300;
}

void BenchWorkbookRead::readWorkbook()
{
    QFETCH(int, rows);
    QFETCH(int, pictures);
    // Made outside the loop, so the cost of writing the file is not in the figure.
    const QString path = makeWorkbook(rows, pictures);
    QVERIFY(!path.isEmpty());
    // Set back to 0 in each round, so after the loop it holds the sum of the last round, not of
    // all rounds.
    qint64 pictureBytes = 0;
    QBENCHMARK
    {
        auto package = XLSXReader::openPackage(path);
        QVERIFY(package.ok());
        const MemberReader reader = package.value()->reader();
        const auto sheets = XLSXReader::readWorkbook(QStringLiteral("cdd.xlsx"), reader);
        QVERIFY(sheets.ok());
        QCOMPARE(sheets->first().rows.size(), rows);
        const QList<XLSXImages::Picture> found
            = XLSXImages::pictures(QStringLiteral("Keynote"), reader);
        QCOMPARE(found.size(), pictures);
        pictureBytes = 0;
        for (const XLSXImages::Picture &picture : found)
            pictureBytes
                += readZipEntry(picture.path, *package.value()).value_or(QByteArray()).size();
    }
    // A picture that could not be read counted as 0 bytes above and so shows up here as a
    // shortfall. For 60 pictures the sum must be 60 * 40,960 = 2,457,600.
    QCOMPARE(pictureBytes, qint64(pictures) * 40 * 1024);
}

void BenchWorkbookRead::loadCDDFixture()
{
    const QUuid stackID = QUuid::fromString(QStringLiteral("2a7e4d19-6c3b-4f80-b5d1-8e9f0a1b2c3d"));
    QTemporaryDir cache;
    QVERIFY(cache.isValid());
    qsizetype items = 0;
    QBENCHMARK
    {
        // The stage is dropped uncommitted at once, which removes its pictures.
        const auto loaded
            = CDDParser::loadWorkbook(QStringLiteral(BREVANT_TEST_DATA "/showview/Gala CDD.xlsx"),
                                      {}, QStringLiteral("Gala CDD"), stackID, cache.path());
        QVERIFY(loaded.ok() && loaded.value());
        items = loaded.value()->document.items.size();
    }
    QCOMPARE(items, 8);
}

void BenchWorkbookRead::loadCDDBesideWideTabs_data()
{
    QTest::addColumn<bool>("wideCDD");
    QTest::newRow("wide tabs, then the CDD") << false;
    QTest::newRow("wide tabs, then a CDD as wide") << true;
}

void BenchWorkbookRead::loadCDDBesideWideTabs()
{
    QFETCH(bool, wideCDD);
    // The flag is in the name, so the two data rows each get their own file.
    const QString path = m_dir.filePath(QStringLiteral("wide-tabs-%1.xlsx").arg(wideCDD));
    QVERIFY(WideTabsWorkbook::write(path, benchmarkSize(40, 2), wideCDD));
    const QUuid stackID = QUuid::fromString(QStringLiteral("5c1f8e27-93d4-4a6b-b0e2-7d4a9c3f1e58"));
    QTemporaryDir cache;
    QVERIFY(cache.isValid());
    qsizetype items = 0;
    QBENCHMARK
    {
        const auto loaded = CDDParser::loadWorkbook(path, {}, QStringLiteral("Client CDD"), stackID,
                                                    cache.path());
        QVERIFY(loaded.ok() && loaded.value());
        items = loaded.value()->document.items.size();
    }
    // The same number of items is expected whether the CDD is wide or not, so the tabs before it
    // may neither be taken for it nor add to it.
    QCOMPARE(items, WideTabsWorkbook::rowCount);
}

QTEST_GUILESS_MAIN(BenchWorkbookRead)
#include "bench_WorkbookRead.moc"
