/*
 * Checks where pictures sit in a workbook and which package member holds each one. The fixture
 * tests open real files and go the whole way from sheet name to picture list to the picture's
 * bytes. The other tests take single steps of that way: resolving a relationship target against a
 * folder, reading a relationships member into a map, and finding a sheet's member by its name.
 * Most of these smaller tests work on members held in memory, so one part can be removed or
 * damaged at a time.
 */
#include "WorkbookFixture.h"
#include "ZipFixture.h"
#include "exchange/PackageHelpers.h"
#include "exchange/XLSXImages.h"
#include "exchange/XLSXReader.h"

#include <QTemporaryDir>
#include <QtTest>

using XLSXImages::Picture;
using Pictures = QList<Picture>;
using Members = QHash<QString, QByteArray>;

namespace QTest {
// QCOMPARE uses this to print both values when they differ. Qt Test frees the result with
// delete[], so it must be a copy made by qstrdup and not a pointer into the temporary string.
template<> char *toString(const Picture &picture)
{
    return qstrdup(qPrintable(
        QStringLiteral("(%1, %2, %3)").arg(picture.row).arg(picture.column).arg(picture.path)));
}
} // namespace QTest

class TestXLSXImages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fixtures_data();
    void fixtures();
    void inCellPictures();
    void resolvePartPath_data();
    void resolvePartPath();
    void relationships();
    void sheetPath_data();
    void sheetPath();
};

void TestXLSXImages::fixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<Pictures>("pictures");
    // Rows and columns count from zero, so cell B2 is {1, 1}.
    QTest::newRow("LibreOffice anchored in B2")
        << "libreoffice.xlsx"
        << "Run of show" << Pictures {{1, 1, "xl/media/image1.png"}};
    // A sheet that exists but has no drawing gives an empty list, just like a sheet that is not
    // found.
    QTest::newRow("LibreOffice sheet without drawing") << "libreoffice.xlsx"
                                                       << "Keynote & Co" << Pictures {};
    // B1 and B3 name the same member: a picture used twice is listed once per cell, not once per
    // file.
    QTest::newRow("XlsxWriter in B1, B3 and C3") << "xlsxwriter.xlsx"
                                                 << "Show"
                                                 << Pictures {{0, 1, "xl/media/image1.png"},
                                                              {2, 1, "xl/media/image1.png"},
                                                              {2, 2, "xl/media/image2.png"}};
    // Sheet names are matched by exact case, so show does not find Show.
    QTest::newRow("no such sheet") << "xlsxwriter.xlsx"
                                   << "show" << Pictures {};
}

void TestXLSXImages::fixtures()
{
    QFETCH(QString, file);
    QFETCH(QString, sheet);
    QFETCH(Pictures, pictures);
    auto package = XLSXReader::openPackage(QStringLiteral(BREVANT_TEST_DATA "/exchange/") + file);
    // QVERIFY leaves the test on failure, so value() below is reached only with an open package.
    QVERIFY(package.ok());
    const Pictures found = XLSXImages::pictures(sheet, package.value()->reader());
    QCOMPARE(found, pictures);
    // Each listed path must also be the exact name of a member that can be read from the same
    // package.
    for (const Picture &picture : found)
        QVERIFY(readZipEntry(picture.path, *package.value()).has_value());
}

void TestXLSXImages::inCellPictures()
{
    // Through a real package: the sheet, the picture list and the copies share one open file.
    QTemporaryDir dir;
    const QString path = dir.filePath("cdd.xlsx");
    const Members members = WorkbookFixture::inCellPictureWorkbook();
    QList<ZipFixture::Member> zipMembers;
    // A QHash has no fixed order, so the members may be written in a different order on each run,
    // and the result must not depend on it.
    for (auto it = members.cbegin(); it != members.cend(); ++it)
        zipMembers.append({it.key(), it.value()});
    QVERIFY(ZipFixture::write(path, zipMembers));
    auto package = XLSXReader::openPackage(path);
    QVERIFY(package.ok());
    const MemberReader reader = package.value()->reader();

    // The order is part of the result: the drawing picture comes first, then the in-cell ones,
    // although (0, 0) lies before (0, 3) in the sheet. The two mid() checks below rely on this
    // split.
    const Pictures expected {{0, 3, "xl/media/image3.png"},
                             {0, 0, "xl/media/image2.png"},
                             {2, 1, "xl/media/image1.png"}};
    QCOMPARE(XLSXImages::pictures("Run", reader), expected);
    QCOMPARE(readZipEntry("xl/media/image2.png", *package.value()),
             std::optional<QByteArray>("two"));
    QCOMPARE(XLSXImages::pictures("Notes", reader), Pictures {});

    // Without the rich-data members only drawing pictures remain; without the drawing only
    // the in-cell pictures.
    Members withoutRichData = members;
    // The sheet still refers to its in-cell pictures, but the link from them to the image members
    // is gone. They are dropped without costing the drawing picture.
    withoutRichData.remove("xl/richData/richValueRel.xml");
    QCOMPARE(XLSXImages::pictures("Run", memberMapReader(withoutRichData)), expected.mid(0, 1));
    Members withoutDrawing = members;
    // The sheet's relationships lead to its drawing, so removing them cuts off the first expected
    // picture alone.
    withoutDrawing.remove("xl/worksheets/_rels/sheet1.xml.rels");
    QCOMPARE(XLSXImages::pictures("Run", memberMapReader(withoutDrawing)), expected.mid(1));
}

void TestXLSXImages::resolvePartPath_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("path");
    // The base is a folder, not a file, so the two dots remove drawings and leave xl.
    QTest::newRow("up one") << "../media/image1.png"
                            << "xl/drawings"
                            << "xl/media/image1.png";
    QTest::newRow("down") << "worksheets/sheet2.xml"
                          << "xl"
                          << "xl/worksheets/sheet2.xml";
    // A leading slash means the package root, and the base is ignored.
    QTest::newRow("from the root") << "/xl/media/a.png"
                                   << "xl/drawings"
                                   << "xl/media/a.png";
    // The base is two levels deep and the target climbs three. The extra step is dropped, so the
    // result never starts with two dots.
    QTest::newRow("above the root") << "../../../x.png"
                                    << "xl/drawings"
                                    << "x.png";
    // Single dots and empty pieces are skipped in target and base alike.
    QTest::newRow("dots and empty pieces") << "./media//./b.png"
                                           << "/xl/"
                                           << "xl/media/b.png";
    QTest::newRow("empty base") << "a/../b"
                                << ""
                                << "b";
}

void TestXLSXImages::resolvePartPath()
{
    QFETCH(QString, target);
    QFETCH(QString, base);
    QFETCH(QString, path);
    // The :: picks the free function, which this method's own name would otherwise hide.
    QCOMPARE(::resolvePartPath(target, base), path);
}

void TestXLSXImages::relationships()
{
    using WorkbookFixture::relationship;
    // An absent relationships member is normal and reads as an empty map, not as an error.
    QCOMPARE(readRelationships(std::nullopt, "xl"), RelationshipMap());
    // Entities are decoded, attribute order and quoting do not matter, a later id replaces an
    // earlier one, and a relationship without an id or a target is skipped.
    const QByteArray rels = WorkbookFixture::relationships(
        relationship("a", "../media/Tom &amp; Jerry&apos;s.png")
        + "<Relationship Target='media/b.png' Id='b'/>" + relationship("c", "first.xml")
        + relationship("c", "second.xml") + "<Relationship Id=\"d\"/><Relationship Target=\"e\"/>");
    // The map holds resolved paths, not the written targets: media/b.png under xl/drawings becomes
    // xl/drawings/media/b.png.
    QCOMPARE(readRelationships(rels, "xl/drawings"),
             RelationshipMap({{"a", "xl/media/Tom & Jerry's.png"},
                              {"b", "xl/drawings/media/b.png"},
                              {"c", "xl/drawings/second.xml"}}));
    // Damaged XML keeps the relationships completed before the break.
    QCOMPARE(readRelationships(
                 QByteArray("<Relationships><Relationship Id=\"a\" Target=\"x\"/><Rel"), "xl"),
             RelationshipMap({{"a", "xl/x"}}));
}

void TestXLSXImages::sheetPath_data()
{
    using namespace WorkbookFixture;
    QTest::addColumn<Members>("members");
    QTest::addColumn<QString>("name");
    QTest::addColumn<std::optional<QString>>("path");
    const QByteArray rels
        = WorkbookFixture::relationships(relationship("rId1", "worksheets/sheet1.xml")
                                         + relationship("rId2", "/xl/worksheets/sheet2.xml"));
    // Builds a workbook around the given sheet elements, with the same two relationships each
    // time: one relative target and one from the root.
    const auto book = [&](const QByteArray &sheets) {
        return Members {{"xl/workbook.xml", workbook(sheets)},
                        {"xl/_rels/workbook.xml.rels", rels}};
    };
    // The attribute is decoded before it is compared, so the caller passes the name as a user sees
    // it.
    QTest::newRow("entity in the name") << book(R"(<sheet name="Q&amp;A" r:id="rId2"/>)") << "Q&A"
                                        << std::optional<QString>("xl/worksheets/sheet2.xml");
    QTest::newRow("case and spaces count")
        << book(R"(<sheet name="Run " r:id="rId1"/><sheet name="run" r:id="rId1"/>)") << "Run"
        << std::optional<QString>();
    // The first A has no id and is passed over. The second has one and settles the matter: rId9
    // leads nowhere, so there is no path, and the valid third is not tried.
    QTest::newRow("first with an id decides")
        << book(R"(<sheet name="A"/><sheet name="A" r:id="rId9"/><sheet name="A" r:id="rId1"/>)")
        << "A" << std::optional<QString>();
    QTest::newRow("first with an id resolves")
        << book(R"(<sheet name="A"/><sheet name="A" r:id="rId1"/>)") << "A"
        << std::optional<QString>("xl/worksheets/sheet1.xml");
    QTest::newRow("no workbook") << Members {{"xl/_rels/workbook.xml.rels", rels}} << "A"
                                 << std::optional<QString>();
}

void TestXLSXImages::sheetPath()
{
    QFETCH(Members, members);
    QFETCH(QString, name);
    QFETCH(std::optional<QString>, path);
    // No path is an empty optional, which callers can tell apart from an empty string.
    QCOMPARE(workbookSheetPath(name, memberMapReader(members)), path);
}

QTEST_GUILESS_MAIN(TestXLSXImages)
#include "tst_XLSXImages.moc"
