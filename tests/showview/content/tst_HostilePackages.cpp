/*
 * Builds damaged or oversized Office packages and checks what the workbook and Word readers make
 * of them. A case takes the members of a sound fixture, changes them according to its kind, zips
 * them again and, where asked, overwrites a size in the member's header. The reader then runs
 * under a memory measurement, after which the result and every file in the temporary folder are
 * checked. A last test works the other way round: many rows point at one good picture, and a
 * single file must come out.
 */
#include "../../exchange/ZipFixture.h"
#include "ContentFiles.h"
#include "PeakMemory.h"
#include "StdoutCapture.h"
#include "exchange/ZipPackage.h"
#include "showview/content/CDDWorkbookLoader.h"
#include "showview/content/PictureReading.h"
#include "showview/content/ScriptDocxReader.h"

#include <QDir>
#include <QDirIterator>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

// Client workbooks and Word documents crafted to hurt: bombs, headers that lie, member names
// that climb out of their folder, absurd sheet sizes, pictures that are missing or are no
// pictures, relationships that point back at themselves. Each is refused with a clear error or
// read safely; nothing is written outside the cache folder, and memory stays bounded.
class TestHostilePackages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void workbooks_data();
    void workbooks();
    void wordDocuments_data();
    void wordDocuments();
    void onePictureOnManyRows_data();
    void onePictureOnManyRows();
};

namespace {

using ZipFixture::Member;

// Memory one hostile file may cost at most, the sanitizers' own bookkeeping included. Unbounded
// reading of any case here would take hundreds of megabytes or more.
constexpr qint64 boundMB = 64;
// Members that inflate to 200 MB or claim 2 GB.
constexpr qint64 bombBytes = 200ll * 1024 * 1024;
// 2,147,483,648 is one more than a signed 32-bit number can hold, so the constant has to be
// unsigned.
constexpr quint32 twoGB = 0x80000000u;

// The ids are fixed and shared with the readers, so a test can work out the picture folder for
// itself.
const QUuid stackID = QUuid::fromString(QStringLiteral("0b7c4c1e-4d0a-4a8e-9a51-3c2b1f6e7d20"));
const QUuid scriptID = QUuid::fromString(QStringLiteral("5e2f9a10-7c3b-4e61-8d4a-1a2b3c4d5e6f"));

// Reads every member fully into memory, so a case can edit, drop or add members before zipping
// them again. A fixture that cannot be opened ends the whole run, since no case could go on
// without it.
QList<Member> membersOf(const QString &path)
{
    const auto package = ZipPackage::open(path);
    if (!package)
        qFatal("cannot open %s", qPrintable(path));
    QList<Member> members;
    for (const QString &name : package.value()->memberNames())
        members.append({name, *package.value()->read(name)});
    return members;
}

// Never returns null: a missing member ends the run. The pointer leads into the list and is valid
// only until members are added or removed.
Member *find(QList<Member> &members, const QString &name)
{
    for (Member &member : members)
        if (member.name == name)
            return &member;
    qFatal("no member %s", qPrintable(name));
}

// Holds one block of 64 KB and a repeat count of 3,200, which together make 200 MB. Blanks
// compress extremely well, so the package itself stays small.
Member bomb(const QString &name)
{
    return {name, QByteArray(64 * 1024, ' '), false, bombBytes / (64 * 1024)};
}

// Every file below root, relative to it.
QStringList treeOf(const QString &root)
{
    // Hidden and system entries are included, so dot files and broken links cannot escape the
    // checks.
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(root).relativeFilePath(it.next()));
    // QDirIterator promises no order, and callers compare the result with a list.
    files.sort();
    return files;
}

// An SVG document: no raster picture, though the SVG plugin, where installed, reads it.
const QByteArray svgDocument = R"(<?xml version="1.0" encoding="UTF-8"?>)"
                               R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="6">)"
                               R"(<rect width="8" height="6" fill="red"/></svg>)";

// An empty patchedMember means that the headers stay as they were written.
struct Hostile
{
    QList<Member> members;
    QString patchedMember; // its header claims patchedSize
    quint32 patchedSize = 0;
};

} // namespace

// A damaged sheet or workbook member refuses the whole file, while a damaged picture only costs
// its row the picture. For refused files the two row 3 columns are not looked at.
void TestHostilePackages::workbooks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error"); // empty: the CDD loads
    QTest::addColumn<QString>("row3Image"); // the slide picture row 3 gets; empty: none
    QTest::addColumn<bool>("row3IsPicture");
    QTest::addColumn<QStringList>("warnings");
    const QString unreadable = "“Hostile.xlsx” isn't a readable Excel workbook. ";
    QTest::newRow("bomb in the CDD sheet") << "bomb sheet"
                                           << unreadable
            + "The member “xl/worksheets/sheet3.xml” expands far more than any real document "
              "does."
                                           << "" << false << QStringList();
    QTest::newRow("bomb in a picture") << "bomb picture"
                                       << ""
                                       << "" << false << QStringList();
    // The small size in the header hides the expansion, so this case ends as damage and not with
    // the message of the first one.
    QTest::newRow("bomb behind a header claiming 1 KB")
        << "hidden bomb" << unreadable + "The member “xl/worksheets/sheet3.xml” is damaged."
        << "" << false << QStringList();
    // 250 MB lies just under the 256 MB limit of the next case, so the size limit alone would let
    // it through. The mismatch with the real data has to be noticed.
    QTest::newRow("header claiming 250 MB over 1 MB of data")
        << "inflated header" << unreadable + "The member “xl/worksheets/sheet3.xml” is damaged."
        << "" << false << QStringList();
    QTest::newRow("sheet header claiming 2 GB")
        << "huge sheet header"
        << unreadable + "The member “xl/worksheets/sheet3.xml” is larger than 256 MB."
        << "" << false << QStringList();
    QTest::newRow("picture header claiming 2 GB") << "huge picture header"
                                                  << ""
                                                  << "" << false << QStringList();
    // The saved file is named after the row, so neither "../x" nor "/abs" has any part in its
    // path.
    QTest::newRow("member names ../x and /abs") << "climbing names"
                                                << ""
                                                << "row-3.png" << true << QStringList();
    // An Excel sheet ends at row 1,048,576. The impossible sheet is dropped with a warning, and
    // the CDD on its own tab still loads.
    QTest::newRow("a billion rows on another tab")
        << "billion rows"
        << ""
        << "row-3.jpeg" << true
        << QStringList {"XLSXReader: The sheet “Rehearsal” of “Hostile.xlsx” is larger than any "
                        "spreadsheet can be (row 1000000000). It is left out."};
    QTest::newRow("drawing pointing at a missing picture") << "missing picture"
                                                           << ""
                                                           << "" << false << QStringList();
    QTest::newRow("relationship cycle") << "cycle"
                                        << ""
                                        << "" << false << QStringList();
    QTest::newRow("slides and posters pointing at the sheet") << "sheet as picture"
                                                              << ""
                                                              << "" << false << QStringList();
    QTest::newRow("an SVG document as a slide picture") << "svg picture"
                                                        << ""
                                                        << "" << false << QStringList();
    const QString tooMuchText
        = "“Hostile.xlsx” holds far more text than any CDD, so it was not opened.";
    // 200 rows of 6 cells that each stand for 2,000,000 characters come to 2.4 billion, although
    // the package stores the text once.
    QTest::newRow("200 rows sharing one 2 MB text")
        << "shared long text" << tooMuchText << "" << false << QStringList();
    // Here each cell is within Excel's limit of 32,767 characters, and only the sum of 5,000 times
    // 32,700, or 163.5 million, is too much.
    QTest::newRow("5,000 rows of 32,700-character cells")
        << "long cells" << tooMuchText << "" << false << QStringList();
    QTest::newRow("workbook member with an undeclared prefix")
        << "undeclared prefix" << unreadable + "The member “xl/workbook.xml” is damaged."
        << "" << false << QStringList();
}

void TestHostilePackages::workbooks()
{
    QFETCH(QString, kind);
    QFETCH(QString, error);
    QFETCH(QString, row3Image);
    QFETCH(bool, row3IsPicture);
    QFETCH(QStringList, warnings);

    Hostile hostile;
    hostile.members = membersOf(QStringLiteral(BREVANT_TEST_DATA "/showview/Gala CDD.xlsx"));
    // Stays valid when hostile is assigned as a whole further down, because it refers to the list
    // object inside hostile and not to its contents.
    QList<Member> &members = hostile.members;
    // The check marks the test as failed when the fixture lacks the text, so a case cannot pass on
    // a workbook that was never changed.
    const auto replace = [&](const QString &name, const QByteArray &from, const QByteArray &to) {
        Member *member = find(members, name);
        QVERIFY(member->bytes.contains(from));
        member->bytes.replace(from, to);
    };
    const QString sheet = QStringLiteral("xl/worksheets/sheet3.xml");
    const QString picture = QStringLiteral("xl/media/image2.jpeg");
    const QString drawingRels = QStringLiteral("xl/drawings/_rels/drawing1.xml.rels");
    if (kind == u"bomb sheet") {
        *find(members, sheet) = bomb(sheet);
    } else if (kind == u"bomb picture") {
        *find(members, picture) = bomb(picture);
    } else if (kind == u"hidden bomb") {
        *find(members, sheet) = bomb(sheet);
        // The braces copy members into a temporary before the assignment, so assigning hostile
        // from its own list works.
        hostile = {members, sheet, 1024};
    } else if (kind == u"inflated header") {
        // Data that does not compress, so the claim stays within the ratio a real member has.
        QByteArray noise(1024 * 1024, Qt::Uninitialized);
        // A fixed seed gives the same bytes in every run.
        QRandomGenerator generator(32);
        // 1 MB divided by 4 gives 262,144 values, which fill the whole uninitialized buffer.
        generator.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
        *find(members, sheet) = {sheet, noise};
        hostile = {members, sheet, 250u * 1024 * 1024};
    } else if (kind == u"huge sheet header") {
        hostile = {members, sheet, twoGB};
    } else if (kind == u"huge picture header") {
        hostile = {members, picture, twoGB};
    } else if (kind == u"climbing names") {
        // Both pictures are copied out first, because adding members below may move the list and
        // leave find()'s pointers dangling.
        const QByteArray jpeg = find(members, picture)->bytes;
        const QByteArray png = find(members, "xl/media/image1.png")->bytes;
        // Seen from xl/drawings, three steps up lead one level above the package root.
        replace(drawingRels, "Target=\"/xl/media/image2.jpeg\"", "Target=\"../../../x\"");
        replace(drawingRels, "Target=\"/xl/media/image1.png\"", "Target=\"/abs\"");
        // The literal names hold text, while "x" and "abs", the same names brought back inside the
        // package, hold real pictures. Which bytes end up on disk therefore tells how a target was
        // resolved.
        members += {{"../x", "not a picture"},
                    {"/abs", "not a picture"},
                    {"x", jpeg},
                    {"abs", png},
                    {"../../x.png", png}};
    } else if (kind == u"billion rows") {
        *find(members, "xl/worksheets/sheet2.xml") = {
            "xl/worksheets/sheet2.xml",
            R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
            R"(<dimension ref="A1:XFD1000000000"/><sheetData>)"
            R"(<row r="1000000000"><c r="A1000000000" t="inlineStr"><is><t>far</t></is></c></row>)"
            R"(</sheetData></worksheet>)"};
        // The CDD sheet gets only the false dimension and keeps its normal rows. Row 3 must still
        // load, so the claimed size must not decide what is reserved or refused.
        replace(sheet, "<sheetData>", R"(<dimension ref="A1:XFD1000000000"/><sheetData>)");
    } else if (kind == u"missing picture") {
        // The relationship to the picture stays, so the drawing now points at nothing.
        members.removeIf([&](const Member &member) { return member.name == picture; });
    } else if (kind == u"shared long text" || kind == u"long cells") {
        // A few kilobytes of rows, every text cell pointing at one long shared string; the 2 MB
        // one ends in a space, which every cell trims. The long cells fill the Slides column.
        const bool shared = kind == u"shared long text";
        // The rows added are 20 to 219 for the shared text and 20 to 5019 for the long cells.
        const int rows = shared ? 200 : 5000;
        const QList<const char *> columns = shared
            ? QList<const char *> {"A", "B", "C", "D", "E", "H"}
            : QList<const char *> {"C"};
        // "Long text " is 10 bytes, times 200,000 gives 2,000,000. "Cell text " times 3,270 gives
        // 32,700, and swapping the last blank for a full stop keeps that length while leaving
        // nothing to trim.
        const QByteArray text = shared ? QByteArray("Long text ").repeated(200'000)
                                       : QByteArray("Cell text ").repeated(3270).chopped(1) + ".";
        members += {"xl/sharedStrings.xml",
                    R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                    "<si><t>"
                        + text + "</t></si></sst>"};
        QByteArray added;
        for (int r = 20; r < 20 + rows; ++r) {
            const QByteArray n = QByteArray::number(r);
            added += "<row r=\"" + n + "\">";
            // With t="s" the value is an index into the shared strings, and 0 is the one long
            // text.
            for (const char *column : columns)
                added += "<c r=\"" + QByteArray(column) + n + "\" t=\"s\"><v>0</v></c>";
            added += "</row>";
        }
        replace(sheet, "</sheetData>", added + "</sheetData>");
    } else if (kind == u"undeclared prefix") {
        // The first sheet's relationship id uses a prefix nothing declares.
        replace("xl/workbook.xml",
                "<sheet xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                "relationships\" name=\"Cover\"",
                "<sheet name=\"Cover\"");
    } else if (kind == u"sheet as picture") {
        // Every picture target is redirected to the CDD sheet, a member that exists and can be
        // read but is no picture.
        Member *rels = find(members, drawingRels);
        rels->bytes
            = QString::fromUtf8(rels->bytes)
                  .replace(QRegularExpression(QStringLiteral("/xl/media/image[0-9]+\\.[a-z]+")),
                           QStringLiteral("/xl/worksheets/sheet3.xml"))
                  .toUtf8();
        // Guards against a target the pattern missed, which would leave a real picture in the
        // case.
        QVERIFY(!rels->bytes.contains("media"));
    } else if (kind == u"svg picture") {
        find(members, picture)->bytes = svgDocument;
    } else if (kind == u"cycle") {
        // Three loops in one package: the drawing names itself as a picture, the workbook names
        // itself as its first sheet, and the CDD sheet gets a relationship to itself.
        replace(drawingRels, "Target=\"/xl/media/image2.jpeg\"",
                "Target=\"/xl/drawings/drawing1.xml\"");
        replace("xl/_rels/workbook.xml.rels", "Target=\"/xl/worksheets/sheet1.xml\"",
                "Target=\"/xl/workbook.xml\"");
        // From xl/worksheets this path leads through drawings and back to sheet3.xml, so comparing
        // the spelled targets would not reveal the loop.
        replace(
            "xl/worksheets/_rels/sheet3.xml.rels", "</Relationships>",
            R"(<Relationship Id="rIdSelf" Type="x" Target="../drawings/../worksheets/sheet3.xml"/></Relationships>)");
    }

    QTemporaryDir dir;
    // The package lies two folders deep, so a file written one or two levels too high still lands
    // inside the temporary folder, where treeOf() finds it.
    QVERIFY(QDir(dir.path()).mkpath("in/deep"));
    const QString path = dir.filePath("in/deep/Hostile.xlsx");
    QVERIFY(ZipFixture::write(path, hostile.members));
    // The size is changed after zipping, so the data itself stays intact and only the header lies.
    if (!hostile.patchedMember.isEmpty())
        QVERIFY(
            ZipFixture::patchUncompressedSize(path, hostile.patchedMember, hostile.patchedSize));
    const QString cache = dir.filePath("in/deep/cache");

    std::optional<Result<std::optional<CDDWorkbookLoad>, CDDLoadError>> loaded;
    // Despite its name the capture is given stderr here, where the loader's warnings go.
    StdoutCapture errors(stderr);
    // Only the load runs inside the measured call. The members built above are already in memory
    // and should not count as part of the rise.
    const qint64 rise = PeakMemory::riseMB(
        [&] { loaded = CDDParser::loadWorkbook(path, {}, "Hostile", stackID, cache); });
    // The capture is ended before the later checks, so their own output is not taken for warnings.
    // Cases that expect none also fail on an unexpected one.
    QCOMPARE(errors.finish(), warnings);
    QVERIFY2(rise < boundMB, qPrintable(QStringLiteral("peak rose by %1 MB").arg(rise)));

    if (!error.isEmpty()) {
        QVERIFY(!loaded->ok());
        QCOMPARE(loaded->error().description(), error);
        // A refused workbook must leave no file behind, not even inside the cache folder.
        QCOMPARE(treeOf(dir.path()), QStringList {"in/deep/Hostile.xlsx"});
        return;
    }
    if (!loaded->ok())
        QFAIL(qPrintable(loaded->error().description()));
    QVERIFY(loaded->value());
    const CDDWorkbookLoad &load = *loaded->value();
    // Points into the loaded document, which loaded keeps alive to the end of the test.
    const CDDItem *row3 = nullptr;
    for (const CDDItem &item : load.document.items)
        if (item.id == 3)
            row3 = &item;
    QVERIFY(row3);
    // A row without a picture counts as an empty name, which is how the table writes "none".
    QCOMPARE(row3->image.value_or(QString()), row3Image);
    if (row3->image) {
        const QString file = QDir(load.pictures.path()).filePath(*row3->image);
        // The full picture and the thumbnail are read separately, so both ways of reading must
        // agree on the file.
        QCOMPARE(!PictureReading::fullPicture(file).isNull(), row3IsPicture);
        QCOMPARE(!PictureReading::thumbnailPicture(file).isNull(), row3IsPicture);
    }
    // Every file written is a picture of ours inside the cache folder.
    for (const QString &file : treeOf(dir.path())) {
        if (file == u"in/deep/Hostile.xlsx")
            continue;
        QVERIFY2(file.startsWith(u"in/deep/cache/"), qPrintable(file));
        QVERIFY2(QFileInfo(file).fileName().startsWith(u"row-"), qPrintable(file));
        QVERIFY2(!PictureReading::fullPicture(dir.filePath(file)).isNull(), qPrintable(file));
    }
    // This is where "../x" would land if it were taken from the folder of the package. The next
    // check covers the absolute name, which treeOf() cannot see.
    QVERIFY(!QFileInfo::exists(dir.filePath("in/x")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("/abs")));
}

// The fixture has two row pictures, image1.png and image2.gif. Cases that spoil one expect the
// other to remain, hence 1, and the case that redirects both expects 0. The two counts are equal
// in every case: a row must not name a file that does not decode.
void TestHostilePackages::wordDocuments_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<int>("pictures"); // row pictures saved
    QTest::addColumn<int>("realPictures"); // of them, those that decode
    QTest::newRow("bomb document") << "bomb document" << false << 0 << 0;
    QTest::newRow("bomb behind a header claiming 1 KB") << "hidden bomb" << false << 0 << 0;
    QTest::newRow("document header claiming 2 GB") << "huge header" << false << 0 << 0;
    QTest::newRow("bomb picture") << "bomb picture" << true << 1 << 1;
    QTest::newRow("member names ../x and /abs") << "climbing names" << true << 1 << 1;
    QTest::newRow("missing picture") << "missing picture" << true << 1 << 1;
    QTest::newRow("relationship cycle") << "cycle" << true << 1 << 1;
    QTest::newRow("row pictures pointing at the document")
        << "document as picture" << true << 0 << 0;
    QTest::newRow("an SVG document as a row picture") << "svg picture" << true << 1 << 1;
    QTest::newRow("4,000 nested tables") << "nested tables" << false << 0 << 0;
}

void TestHostilePackages::wordDocuments()
{
    QFETCH(QString, kind);
    QFETCH(bool, reads);
    QFETCH(int, pictures);
    QFETCH(int, realPictures);

    Hostile hostile;
    hostile.members = membersOf(QStringLiteral(BREVANT_TEST_DATA "/showview/talk-screen.docx"));
    QList<Member> &members = hostile.members;
    const QString document = QStringLiteral("word/document.xml");
    const QString picture = QStringLiteral("word/media/image1.png");
    const QString rels = QStringLiteral("word/_rels/document.xml.rels");
    // As with the workbooks, a text the fixture no longer holds fails the test instead of leaving
    // the document unchanged.
    const auto replace = [&](const QString &name, const QByteArray &from, const QByteArray &to) {
        Member *member = find(members, name);
        QVERIFY(member->bytes.contains(from));
        member->bytes.replace(from, to);
    };
    if (kind == u"bomb document") {
        *find(members, document) = bomb(document);
    } else if (kind == u"hidden bomb") {
        *find(members, document) = bomb(document);
        hostile = {members, document, 1024};
    } else if (kind == u"huge header") {
        hostile = {members, document, twoGB};
    } else if (kind == u"bomb picture") {
        *find(members, picture) = bomb(picture);
    } else if (kind == u"climbing names") {
        const QByteArray png = find(members, picture)->bytes;
        // "x" is given the bytes of the real PNG and "abs" mere markup, so exactly one of the two
        // rows should keep a picture.
        replace(rels, "Target=\"media/image1.png\"", "Target=\"../../../x\"");
        replace(rels, "Target=\"media/image2.gif\"", "Target=\"/abs\"");
        members += {{"../x", "not a picture"},
                    {"/abs", "not a picture"},
                    {"x", png},
                    {"abs", "<not a picture/>"}};
    } else if (kind == u"missing picture") {
        members.removeIf([&](const Member &member) { return member.name == picture; });
    } else if (kind == u"nested tables") {
        // A kilobyte of markup: each paragraph would hold a slot in every cell around it.
        constexpr int depth = 4000;
        QByteArray body = "<w:document xmlns:w=\"http://schemas.openxmlformats.org/"
                          "wordprocessingml/2006/main\"><w:body>";
        // The paragraph at level k lies inside k cells, so 4,000 levels would need 1 + 2 + ... +
        // 4,000 = 8,002,000 slots.
        body += QByteArray("<w:tbl><w:tr><w:tc><w:p/>").repeated(depth);
        body += QByteArray("</w:tc></w:tr></w:tbl>").repeated(depth);
        *find(members, document) = {document, body + "</w:body></w:document>"};
    } else if (kind == u"document as picture") {
        replace(rels, "Target=\"media/image1.png\"", "Target=\"document.xml\"");
        replace(rels, "Target=\"media/image2.gif\"", "Target=\"/word/document.xml\"");
    } else if (kind == u"svg picture") {
        find(members, picture)->bytes = svgDocument;
    } else if (kind == u"cycle") {
        // The second target makes the relationships member refer to itself. The PNG is untouched
        // and is the one picture still expected.
        replace(rels, "Target=\"media/image2.gif\"", "Target=\"document.xml\"");
        replace(rels, "Target=\"styles.xml\"", "Target=\"_rels/document.xml.rels\"");
    }

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("in/deep"));
    const QString path = dir.filePath("in/deep/Hostile.docx");
    QVERIFY(ZipFixture::write(path, hostile.members));
    if (!hostile.patchedMember.isEmpty())
        QVERIFY(
            ZipFixture::patchUncompressedSize(path, hostile.patchedMember, hostile.patchedSize));
    const QString cache = dir.filePath("in/deep/cache");

    std::optional<Result<DemoScript, ScriptReadError>> read;
    const qint64 rise
        = PeakMemory::riseMB([&] { read = readScriptDocx(path, scriptID, stackID, {}, cache); });
    QVERIFY2(rise < boundMB, qPrintable(QStringLiteral("peak rose by %1 MB").arg(rise)));
    QCOMPARE(read->ok(), reads);
    if (!reads) {
        // Bombs, false sizes and deep nesting all end in the same message, so the table needs no
        // error column.
        QCOMPARE(read->error().description(),
                 QStringLiteral("“Hostile.docx” has no script Brevant can read."));
    } else {
        // Found from the same ids and cache that the reader was given, because the rows hold file
        // names only.
        const QString folder = DemoScript::pictureFolder(stackID, scriptID, cache);
        int saved = 0;
        int real = 0;
        for (const ScriptRow &row : read->value().rows) {
            if (!row.picture)
                continue;
            ++saved;
            const QString file = QDir(folder).filePath(*row.picture);
            // A row naming a file that was not written is an error, even where the picture itself
            // was bad.
            QVERIFY2(QFileInfo::exists(file), qPrintable(file));
            if (!PictureReading::fullPicture(file).isNull())
                ++real;
        }
        QCOMPARE(saved, pictures);
        QCOMPARE(real, realPictures);
        // Nothing that is no picture reaches the folder, under a row's name or not.
        for (const QString &file : treeOf(folder))
            QVERIFY2(!PictureReading::fullPicture(QDir(folder).filePath(file)).isNull(),
                     qPrintable(file));
    }
    // Runs for refused documents as well: whatever was written must lie in the cache folder.
    for (const QString &file : treeOf(dir.path())) {
        if (file != u"in/deep/Hostile.docx")
            QVERIFY2(file.startsWith(u"in/deep/cache/"), qPrintable(file));
    }
    QVERIFY(!QFileInfo::exists(dir.filePath("in/x")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("/abs")));
}

void TestHostilePackages::onePictureOnManyRows_data()
{
    QTest::addColumn<QString>("kind");
    // Relationship targets, taken in turn, each naming the one member.
    QTest::addColumn<QStringList>("targets");
    QTest::newRow("Word rows, one relationship") << "word" << QStringList {"media/shared.png"};
    // The first target is relative to word/, the second starts at the package root and the third
    // takes a detour, but all name word/media/shared.png. Telling members apart by the spelled
    // target would write three files.
    QTest::newRow("Word rows, three spellings of one member")
        << "word"
        << QStringList {"media/shared.png", "/word/media/shared.png",
                        "./media/../media/shared.png"};
    QTest::newRow("workbook slides and posters, one member")
        << "workbook" << QStringList {"/xl/media/image1.png"};
    // Relative targets start from xl/drawings here, and all three lead to xl/media/image1.png.
    QTest::newRow("workbook, three spellings of one member")
        << "workbook"
        << QStringList {"/xl/media/image1.png", "../media/image1.png",
                        "../drawings/../media/./image1.png"};
}

// A logo or placeholder shown on many rows is one member; it is written once and every row names
// that file.
void TestHostilePackages::onePictureOnManyRows()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, targets);
    QTemporaryDir dir;
    const QString cache = dir.filePath("cache");
    QList<Member> members;
    QByteArray picture;
    QString folder;
    QList<QStringList> shown; // the file names of each row that shows a picture
    std::optional<Result<std::optional<CDDWorkbookLoad>, CDDLoadError>> loaded; // holds the folder
    if (kind == u"word") {
        constexpr int rows = 60;
        picture = noisePNG(64, 64, 7);
        const auto cell = [](const QByteArray &content) {
            return "<w:tc><w:p>" + content + "</w:p></w:tc>";
        };
        // This is the heading row; the reader is expected to return only the 60 rows after it.
        QByteArray body = "<w:tbl><w:tr>" + cell("<w:r><w:t>Talk</w:t></w:r>")
            + cell("<w:r><w:t>Screen</w:t></w:r>") + "</w:tr>";
        for (int r = 1; r <= rows; ++r) {
            // The ids go round: with three targets row 1 uses rId1, row 2 rId2 and row 3 rId0.
            // With one target every row uses rId0.
            const QByteArray id = "rId" + QByteArray::number(r % targets.size());
            body += "<w:tr>" + cell("<w:r><w:t>Line " + QByteArray::number(r) + "</w:t></w:r>")
                + cell("<w:r><w:drawing><a:blip r:embed=\"" + id + "\"/></w:drawing></w:r>")
                + "</w:tr>";
        }
        QByteArray rels = "<Relationships "
                          "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
        for (qsizetype i = 0; i < targets.size(); ++i)
            rels += "<Relationship Id=\"rId" + QByteArray::number(i) + "\" Type=\"image\" Target=\""
                + targets.at(i).toUtf8() + "\"/>";
        members = {{"word/document.xml",
                    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/"
                    "main\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                    "relationships\" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/"
                    "main\"><w:body><w:p><w:r><w:t>Logo demo</w:t></w:r></w:p>"
                        + body + "</w:tbl></w:body></w:document>"},
                   {"word/_rels/document.xml.rels", rels + "</Relationships>"},
                   {"word/media/shared.png", picture}};
        const QString path = dir.filePath("Logo.docx");
        QVERIFY(ZipFixture::write(path, members));
        const auto read = readScriptDocx(path, scriptID, stackID, {}, cache);
        QVERIFY(read);
        QCOMPARE(read->rows.size(), rows);
        for (const ScriptRow &row : read->rows)
            shown.append(row.picture ? QStringList {*row.picture} : QStringList());
        folder = DemoScript::pictureFolder(stackID, scriptID, cache);
    } else {
        members = membersOf(QStringLiteral(BREVANT_TEST_DATA "/showview/Gala CDD.xlsx"));
        picture = find(members, "xl/media/image1.png")->bytes;
        Member *rels = find(members, "xl/drawings/_rels/drawing1.xml.rels");
        QString text = QString::fromUtf8(rels->bytes);
        static const QRegularExpression target(QStringLiteral("Target=\"[^\"]*\""));
        qsizetype turn = 0;
        // Each replacement begins with "Target=" at the same position, so searching from at + 1
        // skips it and finds the next one, whatever its length.
        for (qsizetype at = text.indexOf(target); at >= 0; at = text.indexOf(target, at + 1)) {
            const QString spelled
                = QStringLiteral("Target=\"%1\"").arg(targets.at(turn++ % targets.size()));
            text.replace(at, target.match(text, at).capturedLength(), spelled);
        }
        // Makes sure that the fixture has enough relationships for sharing to mean something.
        QVERIFY(turn > 10);
        rels->bytes = text.toUtf8();
        const QString path = dir.filePath("Logo.xlsx");
        QVERIFY(ZipFixture::write(path, members));
        loaded = CDDParser::loadWorkbook(path, {}, "Logo", stackID, cache);
        QVERIFY(loaded->ok() && loaded->value());
        const CDDWorkbookLoad &load = *loaded->value();
        qsizetype withPosters = 0;
        for (const CDDItem &item : load.document.items) {
            QStringList names = item.posters.value_or(QList<QString>());
            // Adds 1 for a row that has a poster list and 0 for one that has none.
            withPosters += item.posters.has_value();
            if (item.image)
                names.append(*item.image);
            shown.append(names);
        }
        // Every slide of the fixture still shows; equal posters are listed on the first row only.
        QCOMPARE(std::count_if(load.document.items.cbegin(), load.document.items.cend(),
                               [](const CDDItem &item) { return item.image.has_value(); }),
                 4);
        QCOMPARE(withPosters, 1);
        folder = load.pictures.path();
    }
    // Hidden files are counted too, so an unfinished temporary file would also break the count of
    // one.
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QCOMPARE(files.size(), 1);
    // The picture must be stored byte for byte, not decoded and encoded again.
    QCOMPARE(readAll(QDir(folder).filePath(files.first())), picture);
    for (const QStringList &names : std::as_const(shown))
        for (const QString &name : names)
            QCOMPARE(name, files.first());
    // Every Word row was built with one picture. Workbook rows may show none or several, so their
    // number is not checked here.
    if (kind == u"word") {
        for (const QStringList &names : std::as_const(shown))
            QCOMPARE(names.size(), 1);
    }
}

QTEST_GUILESS_MAIN(TestHostilePackages)
#include "tst_HostilePackages.moc"
