/*
 * Checks how a Word script becomes rows of talk, screen text and pictures. Most tests run
 * readScriptDocx on a document on disk and compare the rows and the picture folder it fills in the
 * cache; others hand XML built in memory straight to DocxMainPart::parse or readDocxTables. The
 * small builders nest, from run through paragraph and cell to document. The cache is cleared
 * before each test, so what lies in the picture folder comes from that test. The executable also
 * serves as its own child process: with a special first argument, main reads one document under a
 * file size limit and reports on standard output.
 */
#include "ContentFiles.h"
#include "KilledChildTesting.h"
#include "ZipFixture.h"
#include "platform/AppPaths.h"
#include "showview/content/ScriptDocxReader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

using Kind = ScriptReadError::Kind;

class TestScriptDocxReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void talkAndScreenTable();
    void voHeaderInALaterTable();
    void oneCellNamingTalkAndScreen();
    void tableWithoutTalkHeader();
    void twoColumnsWithoutPictures();
    void paragraphsWithoutTable();
    void libreOfficeTable();
    void titleOnlyHasNoScript();
    void demoFromTheFileName();
    void mostMentionedDemo_data();
    void mostMentionedDemo();
    void talkHeaders_data();
    void talkHeaders();
    void runText_data();
    void runText();
    void nestedTables();
    void nestingBound_data();
    void nestingBound();
    void brokenFiles_data();
    void brokenFiles();
    void pictureTargetsStayInThePackage();
    void pictureCutShortByAFullDiskIsNotKept();

private:
    QString m_cache;
    // Holds the documents the tests write, apart from the cache, so clearing the cache leaves them
    // alone. It lasts for the whole run, so files of earlier tests and data rows are still there.
    QTemporaryDir m_work;
    // Fixed ids keep the picture folder the same for a test and for the child process, which gets
    // both ids as text.
    const QUuid m_stack = QUuid::fromString(QStringLiteral("11111111-2222-4333-8444-555555555555"));
    const QUuid m_script
        = QUuid::fromString(QStringLiteral("aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee"));
};

namespace {

// The defaults describe a row with talk only. Picture and written are optionals, so a row without
// the value (nullopt) differs from one whose value is an empty string, while a null and an empty
// screen text compare equal.
ScriptRow row(qint64 id, QStringList talk, QString screen = {},
              std::optional<QString> picture = std::nullopt,
              std::optional<QString> written = std::nullopt)
{
    ScriptRow made;
    made.id = id;
    made.talk = std::move(talk);
    made.screen = std::move(screen);
    made.picture = std::move(picture);
    made.written = std::move(written);
    return made;
}

using Rows = QList<ScriptRow>;

// Leaves the body element open for kDocumentEnd to close, and declares the three prefixes (w, r,
// a) the builders below use; an undeclared prefix would make the XML fail for a reason the test is
// not about.
const QByteArray kDocumentStart
    = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
      "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><w:body>";
const QByteArray kDocumentEnd = "</w:body></w:document>";

QByteArray paragraph(const QByteArray &runs)
{
    return "<w:p>" + runs + "</w:p>";
}

// The text goes in unescaped, so a test can pass entities or bytes that are not UTF-8 through to
// the parser. A caller that wants a plain ampersand has to write it as an entity.
QByteArray run(const QByteArray &text, const QByteArray &properties = {})
{
    return "<w:r>" + (properties.isEmpty() ? QByteArray() : "<w:rPr>" + properties + "</w:rPr>")
        + "<w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}

QByteArray cell(const QByteArray &content)
{
    return "<w:tc>" + content + "</w:tc>";
}

// Gives each cell one paragraph with one run. Rows whose cells hold pictures, nested tables or
// several paragraphs are put together by hand from cell().
QByteArray tableRow(const QList<QByteArray> &cells)
{
    QByteArray xml = "<w:tr>";
    for (const QByteArray &c : cells)
        xml += cell(paragraph(run(c)));
    return xml + "</w:tr>";
}

QByteArray document(const QByteArray &body)
{
    return kDocumentStart + body + kDocumentEnd;
}

// The id only leads to a picture when relationships() lists the same id with a target in the
// package.
QByteArray pictureRun(const QByteArray &id)
{
    return "<w:r><w:drawing><a:blip r:embed=\"" + id + "\"/></w:drawing></w:r>";
}

// Targets are written as given, unescaped and relative to the word folder, since the result is
// stored as word/_rels/document.xml.rels.
QByteArray relationships(const QList<QPair<QByteArray, QByteArray>> &targets)
{
    QByteArray xml = "<?xml version=\"1.0\"?><Relationships "
                     "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (const auto &[id, target] : targets)
        xml += "<Relationship Id=\"" + id + "\" Type=\"image\" Target=\"" + target + "\"/>";
    return xml + "</Relationships>";
}

} // namespace

void TestScriptDocxReader::init()
{
    // Qt Test calls init before each test function and each data row, so no picture carries over.
    // Removing a directory that does not exist is no error, which covers the first run.
    m_cache = AppPaths::showViewDirectory();
    QDir(m_cache).removeRecursively();
}

void TestScriptDocxReader::talkAndScreenTable()
{
    // A stale picture of an earlier read of the same script goes first.
    const QString folder = DemoScript::pictureFolder(m_stack, m_script, m_cache);
    QDir().mkpath(folder);
    // The temporary QFile closes at the end of the statement and leaves an empty file behind. The
    // folder listing further down would show it if the read had not removed it.
    QFile(folder + QStringLiteral("/row-9.png")).open(QIODevice::WriteOnly);

    // Checkout comes first in the list and is also the screen text of row 4, yet Search is
    // expected, the name that stands in the title.
    const auto script
        = readScriptDocx(fixture(QStringLiteral("talk-screen.docx")), m_script, m_stack,
                         {QStringLiteral("Checkout"), QStringLiteral("Search")}, m_cache);
    QVERIFY(script);
    QCOMPARE(script->id, m_script);
    QCOMPARE(script->title, QStringLiteral("Search Demo Script"));
    QCOMPARE(script->demo, QStringLiteral("Search"));
    QVERIFY(!script->goPoints && !script->startItem && !script->driveFileID);
    // The absolute difference allows for a minute either way, so the test does not depend on the
    // exact moment of the read.
    QVERIFY(qAbs(script->fetched.secsTo(QDateTime::currentDateTimeUtc())) < 60);
    const Rows expected {
        row(1,
            {QStringLiteral("Welcome to Search."),
             QStringLiteral("Let\u2019s look for \u201Cshoes\u201D.")},
            QStringLiteral("Home page search box"), QStringLiteral("row-1.png")),
        row(2,
            {QStringLiteral("Filters & sorting <fast> \"quoted\" 'single'"),
             QStringLiteral("kept not struck")},
            QStringLiteral("Results")),
        // Row 3 is struck through entirely and dropped; the ids keep their table positions.
        row(4, {QStringLiteral("Type &lt; to compare.")}, QStringLiteral("Checkout"),
            QStringLiteral("row-4.gif")),
        row(5, {QStringLiteral("Thanks.")}),
    };
    QCOMPARE(script->rows, expected);
    // Each file is named after its row's id and keeps the type of its source, so the names match
    // the picture fields of rows 1 and 4 exactly and nothing else is left.
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
             (QStringList {"row-1.png", "row-4.gif"}));
    // The hex escape ends at P, which is no hex digit; with a letter from A to F after it, the
    // literal would mean another byte.
    QVERIFY(readAll(folder + QStringLiteral("/row-1.png")).startsWith("\x89PNG"));
    QVERIFY(readAll(folder + QStringLiteral("/row-4.gif")).startsWith("GIF89a"));
}

void TestScriptDocxReader::voHeaderInALaterTable()
{
    // The list has the name in lower case while the title begins with a capital, so the match has
    // to ignore case.
    const auto script = readScriptDocx(fixture(QStringLiteral("vo-second-table.docx")), m_script,
                                       m_stack, {QStringLiteral("checkout")}, m_cache);
    QVERIFY(script);
    QCOMPARE(script->title, QStringLiteral("Checkout walkthrough"));
    QCOMPARE(script->demo, QStringLiteral("checkout")); // as the panel spells it
    QCOMPARE(script->rows,
             (Rows {row(1, {QStringLiteral("Here is the cart.")}, QStringLiteral("Cart")),
                    row(2, {QStringLiteral("And we pay.")}, QStringLiteral("Pay"))}));
}

void TestScriptDocxReader::oneCellNamingTalkAndScreen()
{
    const auto script = readScriptDocx(fixture(QStringLiteral("one-cell-header.docx")), m_script,
                                       m_stack, {}, m_cache);
    QVERIFY(script);
    // When one header cell names both talk and screen, its column counts as talk and the screen
    // text stays empty.
    QCOMPARE(script->rows, Rows {row(1, {QStringLiteral("Say this.")})});
}

void TestScriptDocxReader::tableWithoutTalkHeader()
{
    const auto script = readScriptDocx(fixture(QStringLiteral("no-talk-header.docx")), m_script,
                                       m_stack, {QStringLiteral("Tour")}, m_cache);
    QVERIFY(script);
    QCOMPARE(script->demo, QStringLiteral("Tour"));
    // Row 4 expects a written text that is present but empty, while rows 2 and 3 expect none at
    // all. The optional keeps the two apart, so leaving out the last argument of row 4 would make
    // the comparison fail.
    const Rows expected {
        row(1,
            {QStringLiteral("Look how fast the dashboard loads."),
             QStringLiteral("Dashboard again.")},
            QStringLiteral("Dashboard view 1"), QStringLiteral("row-1.png"),
            QStringLiteral("Speed matters")),
        // A key message is not written beside the talk.
        row(2, {QStringLiteral("Your data stays yours.")}, QStringLiteral("Dashboard view 2"),
            QStringLiteral("row-2.png")),
        // No personal lines: the message is what is said.
        row(3, {QStringLiteral("Only a message")}),
        row(4, {QStringLiteral("Dashboard, the end.")}, QStringLiteral("Dashboard view 4"),
            QStringLiteral("row-4.png"), QString()),
    };
    QCOMPARE(script->rows, expected);
}

void TestScriptDocxReader::twoColumnsWithoutPictures()
{
    const auto script = readScriptDocx(fixture(QStringLiteral("two-columns.docx")), m_script,
                                       m_stack, {}, m_cache);
    QVERIFY(script);
    QCOMPARE(script->demo, QString());
    // The headings land in written, not in screen, and both the empty screen and the missing
    // picture are given as {}, which is nullopt for the optional.
    QCOMPARE(script->rows,
             (Rows {row(1, {QStringLiteral("Good morning.")}, {}, {}, QStringLiteral("Opening")),
                    row(2, {QStringLiteral("Goodbye.")}, {}, {}, QStringLiteral("Close"))}));
    // The folder must not even be created when there is nothing to put in it. As init removed the
    // cache, an earlier test cannot have left it.
    QVERIFY(!QFileInfo::exists(DemoScript::pictureFolder(m_stack, m_script, m_cache)));
}

void TestScriptDocxReader::paragraphsWithoutTable()
{
    const auto script = readScriptDocx(fixture(QStringLiteral("lo-paragraphs.docx")), m_script,
                                       m_stack, {}, m_cache);
    QVERIFY(script);
    QCOMPARE(script->title, QStringLiteral("Keynote Opening"));
    // The title paragraph is not repeated as a row, so the ids count from 1 at the paragraph after
    // it.
    QCOMPARE(script->rows,
             (Rows {row(1, {QStringLiteral("Good evening.")}),
                    row(2, {QStringLiteral("Tonight we launch.")}),
                    row(3, {QStringLiteral("Please welcome Dana.")})}));
}

void TestScriptDocxReader::libreOfficeTable()
{
    const auto script
        = readScriptDocx(fixture(QStringLiteral("lo-table.docx")), m_script, m_stack, {}, m_cache);
    QVERIFY(script);
    QCOMPARE(script->title, QStringLiteral("Launch Demo"));
    // The two spaces inside the first talk line are kept: text is trimmed at its ends, as runText
    // checks, but not collapsed in the middle.
    QCOMPARE(script->rows,
             (Rows {row(1, {QStringLiteral("Start  here.")}, QStringLiteral("Home & away")),
                    row(2, {QStringLiteral("Finish.")})}));
}

void TestScriptDocxReader::titleOnlyHasNoScript()
{
    const auto script = readScriptDocx(fixture(QStringLiteral("title-only.docx")), m_script,
                                       m_stack, {}, m_cache);
    QVERIFY(!script);
    // A document that parses but offers nothing beyond its title is noRows, not noMainPart. The
    // description names the file without its folder.
    QCOMPARE(script.error().kind, Kind::noRows);
    QCOMPARE(script.error().description(),
             QStringLiteral("\u201Ctitle-only.docx\u201D has no script Brevant can read."));
}

void TestScriptDocxReader::demoFromTheFileName()
{
    // Only the last extension is dropped, so the name to match is "Warp Drive v2.final" with its
    // inner dot. The empty name in the list must not match, although every string contains it, and
    // the difference in case must not matter. QFile::copy does not overwrite, so the name has to
    // be new in m_work.
    const QString copy = m_work.filePath(QStringLiteral("Warp Drive v2.final.docx"));
    QVERIFY(QFile::copy(fixture(QStringLiteral("two-columns.docx")), copy));
    const auto script = readScriptDocx(copy, m_script, m_stack,
                                       {QString(), QStringLiteral("Warp drive v2.final")}, m_cache);
    QVERIFY(script);
    QCOMPARE(script->demo, QStringLiteral("Warp drive v2.final"));
    // The title is the document's own; only a document without one takes the file name.
    QCOMPARE(script->title, QStringLiteral("Two columns"));
}

void TestScriptDocxReader::mostMentionedDemo_data()
{
    QTest::addColumn<QStringList>("demos");
    QTest::addColumn<QString>("expected");
    // Screen texts say "Dashboard view" three times; "speed" once.
    QTest::newRow("three mentions name it") << QStringList {"Speed", "View"} << "View";
    // Both spellings have the same three mentions, so on a tie the name listed first wins;
    // replacing the leader on an equal count would give "view".
    QTest::newRow("earlier name keeps the lead") << QStringList {"VIEW", "view"} << "VIEW";
    QTest::newRow("fewer than three") << QStringList {"Speed", "Yours"} << "";
    // These two letters begin each of the three "view"s, so the count alone would be enough; the
    // length of the name rules it out.
    QTest::newRow("two letters are too short") << QStringList {"vi"} << "";
}

void TestScriptDocxReader::mostMentionedDemo()
{
    QFETCH(QStringList, demos);
    QFETCH(QString, expected);
    const auto script = readScriptDocx(fixture(QStringLiteral("no-talk-header.docx")), m_script,
                                       m_stack, demos, m_cache);
    QVERIFY(script);
    QCOMPARE(script->demo, expected);
}

void TestScriptDocxReader::talkHeaders_data()
{
    QTest::addColumn<QByteArray>("talkHeader");
    QTest::addColumn<bool>("isTalk");
    QTest::newRow("Talk Track") << QByteArray("Talk Track") << true;
    QTest::newRow("Script") << QByteArray("SCRIPT") << true;
    QTest::newRow("VO") << QByteArray("VO") << true;
    QTest::newRow("V/O with more") << QByteArray("Cue V/O") << true;
    // The short form has to stand as a word of its own: "Cue V/O" counts, while "VOX" only begins
    // with it. The phrase written out is not accepted either.
    QTest::newRow("Voice over") << QByteArray("Voice over") << false;
    QTest::newRow("VOX") << QByteArray("VOX") << false;
}

void TestScriptDocxReader::talkHeaders()
{
    QFETCH(QByteArray, talkHeader);
    QFETCH(bool, isTalk);
    // Two rows only, so without a talk header no table layout applies and the paragraphs
    // become rows.
    const QByteArray xml
        = document(paragraph(run("Title")) + "<w:tbl>" + tableRow({"Screen", talkHeader})
                   + tableRow({"Page", "Hello"}) + "</w:tbl>");
    // The map holds the main part alone, so this runs without a ZIP file and without picture
    // relationships.
    const DocxScriptContent content = readDocxTables(
        memberMapReader({{QStringLiteral("word/document.xml"), xml}}), std::nullopt);
    // The talk column comes second here, so the header text decides which column is which, not the
    // order. The header row takes no id, and the row under it is number 1. In the other case the
    // five paragraphs give four rows, as the title is left out.
    if (isTalk)
        QCOMPARE(content.rows, Rows {row(1, {QStringLiteral("Hello")}, QStringLiteral("Page"))});
    else
        QCOMPARE(content.rows.size(), 4); // Screen, the header, Page, Hello as paragraph rows
}

void TestScriptDocxReader::runText_data()
{
    QTest::addColumn<QByteArray>("runs");
    QTest::addColumn<QString>("expected");
    // A strike element without a value is on, and so is one with "on", "true" or "1"; "0" and
    // "false" switch it off and the text stays. Testing only for the element would drop text in
    // those last cases.
    QTest::newRow("strike") << run("a") + run("b", "<w:strike/>") + run("c") << "ac";
    QTest::newRow("double strike") << run("a") + run("b", "<w:dstrike/>") << "a";
    QTest::newRow("strike on") << run("a") + run("b", "<w:strike w:val=\"on\"/>") << "a";
    QTest::newRow("strike true") << run("a") + run("b", "<w:strike w:val=\"true\"/>") << "a";
    QTest::newRow("strike 1") << run("a") + run("b", "<w:strike w:val=\"1\"/>") << "a";
    QTest::newRow("strike 0 keeps") << run("a") + run("b", "<w:strike w:val=\"0\"/>") << "ab";
    QTest::newRow("strike false keeps")
        << run("a") + run("b", "<w:dstrike w:val=\"false\"/>") << "ab";
    // The strike sits in the paragraph's own properties and formats the paragraph mark, so it must
    // not reach the runs that follow.
    QTest::newRow("paragraph mark strike keeps")
        << QByteArray("<w:pPr><w:rPr><w:strike/></w:rPr></w:pPr>") + run("a") << "a";
    // Each entity is decoded once: "&amp;lt;" becomes "&lt;" and stops there. Replacing the
    // ampersand first and the others after it would turn the result into "<".
    QTest::newRow("ampersand decoded last") << run("&amp;lt; &amp;amp;") << "&lt; &amp;";
    QTest::newRow("all entities") << run("&lt;&gt;&quot;&apos;&amp;") << "<>\"'&";
    // One reference is decimal and one hexadecimal: 233 is E9, the code point of the accented e.
    QTest::newRow("character references") << run("caf&#233; &#x2014;") << "caf\u00E9 \u2014";
    QTest::newRow("trimmed spaces and tabs") << run(" \t x \t ") << "x";
    QTest::newRow("tab and break are spaces")
        << QByteArray("<w:r><w:t>one</w:t><w:tab/><w:t>two</w:t><w:br/><w:t>three</w:t></w:r>")
        << "one two three";
    // Only the field's shown result, 7, is text; the instruction that produces it sits in its own
    // element.
    QTest::newRow("field code left out")
        << QByteArray("<w:r><w:instrText>PAGE</w:instrText></w:r>") + run("7") << "7";
    QTest::newRow("deleted text left out")
        << QByteArray("<w:del><w:r><w:delText>gone</w:delText></w:r></w:del>") + run("kept")
        << "kept";
}

void TestScriptDocxReader::runText()
{
    QFETCH(QByteArray, runs);
    QFETCH(QString, expected);
    // The title paragraph in front makes the list two long, so the comparison also shows that text
    // does not run over from one paragraph into the next.
    const std::optional<DocxMainPart> part
        = DocxMainPart::parse(document(paragraph(run("Title")) + paragraph(runs)));
    QVERIFY(part);
    QCOMPARE(part->paragraphs, (QStringList {"Title", expected}));
}

// A cell's paragraphs include those of the tables nested in it, and so do its pictures.
void TestScriptDocxReader::nestedTables()
{
    // The picture is in the second inner cell, so the test can tell the cell that holds it from
    // the outer cell around it.
    const QByteArray inner = "<w:tbl><w:tr>" + cell(paragraph(run("Inner one")))
        + cell(paragraph(pictureRun("rId9") + run("Inner two"))) + "</w:tr></w:tbl>";
    const QByteArray outer = "<w:tbl>" + tableRow({"Talk", "Screen"}) + "<w:tr>"
        + cell(paragraph(run("Before")) + inner + paragraph(run("After")))
        + cell(paragraph(run("Slide"))) + "</w:tr></w:tbl>";
    const std::optional<DocxMainPart> part
        = DocxMainPart::parse(document(outer + paragraph(run("End"))));
    QVERIFY(part);
    QCOMPARE(part->paragraphs,
             (QStringList {"Talk", "Screen", "Before", "Inner one", "Inner two", "After", "Slide",
                           "End"}));
    // Tables are listed in the order they open, so the outer one is at index 0 although the inner
    // one closes first.
    QCOMPARE(part->tables.size(), 2);
    QList<QList<QStringList>> texts; // per table, per cell in row order
    QList<QList<QString>> embeds;
    for (const DocxTable &table : part->tables) {
        texts.append(QList<QStringList>());
        embeds.append(QList<QString>());
        for (const DocxRow &row : table.rows) {
            // Inside this loop the variable hides the builder function cell(), which cannot be
            // called here. A failed QCOMPARE returns from the whole test, not just from the loop.
            for (const DocxCell &cell : row.cells) {
                texts.last().append(cell.paragraphs);
                QCOMPARE(cell.hasEmbeddedPart, !cell.firstEmbed.isEmpty());
                embeds.last().append(cell.firstEmbed);
            }
        }
    }
    // The row of the nested table belongs to that table only; counting it here as well would give
    // 3.
    QCOMPARE(part->tables.at(0).rows.size(), 2);
    QCOMPARE(texts.at(0),
             (QList<QStringList> {
                 {"Talk"}, {"Screen"}, {"Before", "Inner one", "Inner two", "After"}, {"Slide"}}));
    // The picture's id appears twice: in the third outer cell, which encloses the nested table,
    // and in the second inner cell that holds it directly.
    QCOMPARE(embeds.at(0), (QList<QString> {"", "", "rId9", ""}));
    QCOMPARE(texts.at(1), (QList<QStringList> {{"Inner one"}, {"Inner two"}}));
    QCOMPARE(embeds.at(1), (QList<QString> {"", "rId9"}));
}

void TestScriptDocxReader::nestingBound_data()
{
    QTest::addColumn<int>("depth");
    // The two depths lie on either side of the bound, so a limit that is off by one fails one of
    // the rows.
    QTest::newRow("64 tables deep") << 64;
    QTest::newRow("65 tables deep") << 65;
}

// Every paragraph holds a slot in each open cell around it, so nesting is bounded: deeper than
// 64 tables is no script.
void TestScriptDocxReader::nestingBound()
{
    QFETCH(int, depth);
    QByteArray body;
    // Each level leaves its table, row and cell open, so the next one nests inside; the second
    // loop closes them all from the inside out.
    for (int level = 0; level < depth; ++level)
        body += "<w:tbl><w:tr><w:tc>" + paragraph(run("Level " + QByteArray::number(level)));
    for (int level = 0; level < depth; ++level)
        body += "</w:tc></w:tr></w:tbl>";
    const std::optional<DocxMainPart> part = DocxMainPart::parse(document(body));
    QCOMPARE(part.has_value(), depth <= 64);
    // At depth 65 parse gives no part, and the checks below would dereference an empty optional.
    if (!part)
        return;
    QCOMPARE(part->tables.size(), depth);
    // The outermost cell collects the paragraphs of all levels, 64 at depth 64, and the next one
    // 63, down to 1 in the innermost. That is 64 * 65 / 2 = 2080 entries for 64 paragraphs, growth
    // that the bound keeps in check.
    QCOMPARE(part->tables.first().rows.first().cells.first().paragraphs.size(), depth);
    // The last table is the innermost, whose only paragraph is "Level 63" at depth 64.
    QCOMPARE(part->tables.last().rows.first().cells.first().paragraphs,
             QStringList {QStringLiteral("Level %1").arg(depth - 1)});
}

void TestScriptDocxReader::brokenFiles_data()
{
    QTest::addColumn<QList<ZipFixture::Member>>("members"); // empty: a file that is no ZIP
    QTest::addColumn<QByteArray>("plainBytes");
    QTest::addColumn<Kind>("kind");

    const QByteArray xml = document(paragraph(run("Title")) + paragraph(run("Line")));
    using M = QList<ZipFixture::Member>;
    // The bytes begin with PK as a ZIP file does, so the first two letters alone must not pass for
    // a package.
    QTest::newRow("not a zip") << M {} << QByteArray("PK? no, just words") << Kind::notAPackage;
    QTest::newRow("empty file") << M {} << QByteArray() << Kind::notAPackage;
    QTest::newRow("no document member") << M {{QStringLiteral("[Content_Types].xml"), "<Types/>"}}
                                        << QByteArray() << Kind::noMainPart;
    // The member's name has to match as it stands; resolving the ".." would find a main part here.
    QTest::newRow("document one folder up")
        << M {{QStringLiteral("../word/document.xml"), xml}} << QByteArray() << Kind::noMainPart;
    QTest::newRow("truncated XML")
        << M {{QStringLiteral("word/document.xml"), xml.left(xml.size() / 2)}} << QByteArray()
        << Kind::noMainPart;
    // A lone E9 byte is Latin-1 for the accented e; in UTF-8 that letter takes two bytes, C3 A9,
    // so the whole part is refused rather than read with a replacement character.
    QTest::newRow("not UTF-8") << M {{QStringLiteral("word/document.xml"),
                                      document(paragraph(run("caf\xE9")))}}
                               << QByteArray() << Kind::noMainPart;
    QTest::newRow("entity declarations")
        << M {{QStringLiteral("word/document.xml"),
               "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\">]>"
                   + document(paragraph(run("&a;")) + paragraph(run("&a;")))}}
        << QByteArray() << Kind::noMainPart;
    // XML itself defines only lt, gt, amp, quot and apos; nbsp is an HTML name.
    QTest::newRow("undeclared entity")
        << M {{QStringLiteral("word/document.xml"), document(paragraph(run("&nbsp;")))}}
        << QByteArray() << Kind::noMainPart;
    // The XML is well formed, so the main part is found and the failure comes one step later, as
    // noRows.
    QTest::newRow("no text at all")
        << M {{QStringLiteral("word/document.xml"), document(QByteArray())}} << QByteArray()
        << Kind::noRows;
}

void TestScriptDocxReader::brokenFiles()
{
    QFETCH(QList<ZipFixture::Member>, members);
    QFETCH(QByteArray, plainBytes);
    QFETCH(Kind, kind);
    const QString path = m_work.filePath(QStringLiteral("Broken Demo.docx"));
    // An empty member list stands for plain bytes. The data rows share one path, so the file is
    // truncated, and it closes at the end of this block, before the read.
    if (members.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(plainBytes);
    } else {
        QVERIFY(ZipFixture::write(path, members));
    }
    const auto script = readScriptDocx(path, m_script, m_stack, {QStringLiteral("Demo")}, m_cache);
    QVERIFY(!script);
    QCOMPARE(script.error().kind, kind);
    // The description is the same for each kind of failure, so only the kind tells them apart. The
    // file's name contains the demo name, which does not save a document without rows.
    QCOMPARE(script.error().description(),
             QStringLiteral("\u201CBroken Demo.docx\u201D has no script Brevant can read."));
    QVERIFY(!QFileInfo::exists(DemoScript::pictureFolder(m_stack, m_script, m_cache)));
}

void TestScriptDocxReader::pictureTargetsStayInThePackage()
{
    const QByteArray xml
        = document(paragraph(run("Title")) + "<w:tbl>" + tableRow({"Talk", "Screen"}) + "<w:tr>"
                   + cell(paragraph(run("One"))) + cell(paragraph(pictureRun("rUp"))) + "</w:tr>"
                   + "<w:tr>" + cell(paragraph(run("Two"))) + cell(paragraph(pictureRun("rDeep")))
                   + "</w:tr>" + "<w:tr>" + cell(paragraph(run("Three")))
                   + cell(paragraph(pictureRun("rOdd"))) + "</w:tr>" + "</w:tbl>");
    const QString path = m_work.filePath(QStringLiteral("climb.docx"));
    // The three images are made with different last arguments, so comparing bytes shows which
    // member was read. From word/, "media/../../../../../tmp/evil.png" has five steps up and only
    // two folders to leave; the other three have no effect. "media/img.png/../pic" resolves to
    // word/media/pic, so the extension must come from the resolved path and not from the img.png
    // within the target.
    QVERIFY(ZipFixture::write(path,
                              {{QStringLiteral("word/document.xml"), xml},
                               {QStringLiteral("word/_rels/document.xml.rels"),
                                relationships({{"rUp", "../../x.png"},
                                               {"rDeep", "media/../../../../../tmp/evil.png"},
                                               {"rOdd", "media/img.png/../pic"}})},
                               {QStringLiteral("../x.png"), noisePNG(2, 2, 1)},
                               {QStringLiteral("x.png"), noisePNG(2, 2, 2)},
                               {QStringLiteral("word/media/pic"), noisePNG(2, 2, 3)}}));
    const auto script = readScriptDocx(path, m_script, m_stack, {}, m_cache);
    QVERIFY(script);
    // "../../x.png" from word/ is the package root's x.png, never a member named "../x.png".
    const QString folder = DemoScript::pictureFolder(m_stack, m_script, m_cache);
    QCOMPARE(script->rows.at(0).picture, QStringLiteral("row-1.png"));
    QCOMPARE(readAll(folder + QStringLiteral("/row-1.png")), noisePNG(2, 2, 2));
    // ".." cannot climb above the root: tmp/evil.png inside the package, which it lacks.
    QCOMPARE(script->rows.at(1).picture, std::nullopt);
    // No extension: "png".
    QCOMPARE(script->rows.at(2).picture, QStringLiteral("row-3.png"));
    // The row without a picture leaves a gap in the numbering, since file names follow the row ids
    // and not a count of pictures.
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
             (QStringList {"row-1.png", "row-3.png"}));
}

namespace {

// Every file the child writes stops at this size, as on a disk that fills.
constexpr rlim_t kChildFileLimit = 2048;

// The child: reads the document with its file size held to the limit, and reports how many rows
// and row pictures it read.
int readUnderFileLimit(const QString &document, const QString &cache, const QUuid &stack,
                       const QUuid &scriptID)
{
    // By default this signal ends the process at the first write past the limit. Ignored, it lets
    // the write fail with an error the reader can handle, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered; the hard limit stays as read. The limit holds for the whole
    // process, which is why this runs in a child and not in the test itself. It restricts writing
    // only, so a larger document can still be read.
    limit.rlim_cur = kChildFileLimit;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        KilledChildTesting::writeLine("error setrlimit failed");
        return 1;
    }
    const auto script = readScriptDocx(document, scriptID, stack, {}, cache);
    if (!script) {
        // Failures go out as lines beginning with "error", which the parent looks for in the
        // report and prints with its own failure message.
        KilledChildTesting::writeLine("error " + script.error().description().toUtf8());
        return 1;
    }
    const qsizetype pictures
        = std::count_if(script->rows.cbegin(), script->rows.cend(),
                        [](const ScriptRow &row) { return row.picture.has_value(); });
    KilledChildTesting::writeLine("rows " + QByteArray::number(script->rows.size()));
    KilledChildTesting::writeLine("pictures " + QByteArray::number(pictures));
    return 0;
}

} // namespace

// A picture whose write fails at the last flush (under 16 KB, it is only buffered before) leaves
// its row without a picture and no cut-off file behind.
void TestScriptDocxReader::pictureCutShortByAFullDiskIsNotKept()
{
    const QByteArray large = noisePNG(48, 48, 1);
    const QByteArray small = noisePNG(4, 4, 2);
    // The window matters: a picture of up to 2048 bytes would be written whole, and one of 16 KB
    // or more would fail in the write itself and not at the flush this test is about.
    QVERIFY(large.size() > qsizetype(kChildFileLimit) && large.size() < 16 * 1024);
    QVERIFY(small.size() < qsizetype(kChildFileLimit));
    const QByteArray xml = document(
        paragraph(run("Title")) + "<w:tbl>" + tableRow({"Talk", "Screen"}) + "<w:tr>"
        + cell(paragraph(run("One"))) + cell(paragraph(pictureRun("rLarge"))) + "</w:tr><w:tr>"
        + cell(paragraph(run("Two"))) + cell(paragraph(pictureRun("rSmall"))) + "</w:tr></w:tbl>");
    const QString path = m_work.filePath(QStringLiteral("full disk.docx"));
    QVERIFY(ZipFixture::write(
        path,
        {{QStringLiteral("word/document.xml"), xml},
         {QStringLiteral("word/_rels/document.xml.rels"),
          relationships({{"rLarge", "media/large.png"}, {"rSmall", "media/small.png"}})},
         {QStringLiteral("word/media/large.png"), large},
         {QStringLiteral("word/media/small.png"), small}}));

    QProcess child;
    // Starts this same executable again; main recognises the first argument and does not run the
    // tests.
    child.setProgram(QCoreApplication::applicationFilePath());
    // These five arguments and the program name make the argc of 6 that main checks, so the two
    // have to change together. Passing the cache path lets parent and child look at the same
    // picture folder.
    child.setArguments({QStringLiteral("--read-under-file-limit"), path, m_cache,
                        m_stack.toString(), m_script.toString()});
    child.start();
    // After the child has finished, its whole output can be read at once. A child that hangs fails
    // the test after 60 seconds.
    QVERIFY2(child.waitForFinished(60000), qPrintable(child.errorString()));
    const KilledChildTesting::ChildReport report
        = KilledChildTesting::readChildReport(child.readAllStandardOutput());
    QVERIFY2(report.errors.isEmpty() && report.lastOf("pictures"),
             qPrintable(report.errors.join(QLatin1Char('\n'))
                        + QString::fromLocal8Bit(child.readAllStandardError())));
    // Both rows survive, so a failed picture costs its row only the picture. A missing line in the
    // report counts as -1 and fails the comparison.
    QCOMPARE(report.lastOf("rows").value_or(-1), 2);
    QCOMPARE(report.lastOf("pictures").value_or(-1), 1);
    const QString folder = DemoScript::pictureFolder(m_stack, m_script, m_cache);
    // Hidden files are listed too, so a leftover temporary file with a leading dot would also be
    // noticed.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             QStringList {QStringLiteral("row-2.png")});
    QCOMPARE(readAll(folder + QStringLiteral("/row-2.png")), small);
}

int main(int argc, char **argv)
{
    // Needed in both roles and before anything else: applicationFilePath and QProcess rely on it
    // in the parent.
    QCoreApplication app(argc, argv);
    // The child's case has to be handled before qExec, which would take the argument for an
    // unknown test option. The return value becomes the child's exit code.
    if (argc == 6 && qstrcmp(argv[1], "--read-under-file-limit") == 0)
        return readUnderFileLimit(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                                  QUuid::fromString(QLatin1String(argv[4])),
                                  QUuid::fromString(QLatin1String(argv[5])));
    TestScriptDocxReader test;
    // Records the directory of this source file, so that QFINDTESTDATA can look up test data
    // relative to it.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_ScriptDocxReader.moc"
