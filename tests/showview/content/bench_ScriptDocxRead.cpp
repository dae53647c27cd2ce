/*
 * Times readScriptDocx on generated Word packages and checks that no row or picture is lost. For
 * each data row, makeDocument builds the document XML, its relationships and the PNG members in
 * memory and zips them into a temporary folder. The benchmark then reads that one file repeatedly,
 * and the counts from the last pass are compared with the numbers the document was built from.
 */
#include "ContentFiles.h"
#include "ZipFixture.h"
#include "platform/AppPaths.h"
#include "showview/content/ScriptDocxReader.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Figures for reading one demo script from a Word document, as adding a script does: open the
// package, cut the main part into tables, save the row pictures into the script's folder. The
// documents are made here with libzip. Run with -median N for steadier numbers.
class BenchScriptDocxRead : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void readScript_data();
    void readScript();

private:
    // Gives the path of the written package, or an empty string when writing fails. The header
    // counts as one of the rows, so pictures may be at most rows - 1; above rows, the spacing rows
    // / pictures would be 0 and the remainder a division by zero.
    QString makeDocument(int rows, int pictures, bool shared);
    // Holds the generated documents for the whole run and removes them when the test object is
    // destroyed.
    QTemporaryDir m_dir;
};

void BenchScriptDocxRead::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

// With shared, every picture cell shows the one member, as a logo or a placeholder does.
QString BenchScriptDocxRead::makeDocument(int rows, int pictures, bool shared)
{
    const auto cell = [](const QByteArray &content) {
        return "<w:tc><w:tcPr><w:tcW w:w=\"3000\" w:type=\"dxa\"/></w:tcPr>" + content + "</w:tc>";
    };
    // Escaping keeps characters such as & and < in a text from breaking the XML around it.
    const auto paragraph = [](const QString &text) {
        return "<w:p><w:pPr><w:pStyle w:val=\"TableContents\"/></w:pPr><w:r><w:rPr><w:sz "
               "w:val=\"22\"/></w:rPr><w:t xml:space=\"preserve\">"
            + text.toHtmlEscaped().toUtf8() + "</w:t></w:r></w:p>";
    };
    // The title paragraph stands before the table, and the header row is written here, which is
    // why the loop below starts at row 1.
    QByteArray body = paragraph(QStringLiteral("Product launch demo")) + "<w:tbl><w:tr>"
        + cell(paragraph(QStringLiteral("#"))) + cell(paragraph(QStringLiteral("Screen")))
        + cell(paragraph(QStringLiteral("Talk Track"))) + "</w:tr>";
    QByteArray rels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    QList<ZipFixture::Member> members;
    int placed = 0;
    for (int r = 1; r < rows; ++r) {
        QByteArray screen = paragraph(QStringLiteral("Dashboard, step %1").arg(r));
        // Spreads the pictures evenly. For 200 rows and 50 pictures the step is 4, so rows 1, 5, 9
        // and on to 197 get one, exactly 50. With 0 pictures the first test fails and the division
        // is never reached.
        if (placed < pictures && (r - 1) % (rows / pictures) == 0) {
            ++placed;
            // Each picture row gets its own relationship id, from rId11 upwards, even when many of
            // them lead to the same image.
            const QByteArray id = "rId" + QByteArray::number(placed + 10);
            screen += "<w:p><w:r><w:drawing><wp:inline><a:graphic><a:graphicData><pic:pic>"
                      "<pic:blipFill><a:blip r:embed=\""
                + id
                + "\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline>"
                  "</w:drawing></w:r></w:p>";
            // With shared, member stays 1 while placed goes on counting, so the image is added to
            // the package only at the first placement. The 199 relationships of the second data
            // row then all point at image1.png.
            const int member = shared ? 1 : placed;
            rels += "<Relationship Id=\"" + id
                + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                  "relationships/image\" Target=\"media/image"
                + QByteArray::number(member) + ".png\"/>";
            // A screenshot is already compressed: a PNG of noise, about 120 KB.
            if (member == placed)
                members.append({QStringLiteral("word/media/image%1.png").arg(member),
                                noisePNG(200, 200, quint32(member)), true});
        }
        QByteArray talk;
        for (int line = 0; line < 3; ++line)
            talk += paragraph(QStringLiteral("Line %1 of row %2: now we open the report and "
                                             "show how the numbers update live.")
                                  .arg(line + 1)
                                  .arg(r));
        body += "<w:tr>" + cell(paragraph(QString::number(r))) + cell(screen) + cell(talk)
            + "</w:tr>";
    }
    body += "</w:tbl>";
    rels += "</Relationships>";
    // The root declares each prefix used in the body (w, r, wp, a and pic), since a
    // namespace-aware XML reader rejects undeclared ones.
    const QByteArray document
        = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document "
          "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
          "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
          "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
          "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>"
        + body + "</w:body></w:document>";
    members += {{QStringLiteral("word/document.xml"), document},
                {QStringLiteral("word/_rels/document.xml.rels"), rels}};
    // The name carries all three parameters, so the data rows do not overwrite each other's
    // document.
    const QString path = m_dir.filePath(
        QStringLiteral("script-%1-%2-%3.docx").arg(rows).arg(pictures).arg(shared));
    return ZipFixture::write(path, members) ? path : QString();
}

void BenchScriptDocxRead::readScript_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pictures"); // rows with a picture
    QTest::addColumn<bool>("shared");
    QTest::newRow("200 rows, 50 pictures") << 200 << 50 << false;
    // 199 is every row below the header, so the step is 1 and each of them shows the picture.
    QTest::newRow("200 rows showing one picture") << 200 << 199 << true;
}

void BenchScriptDocxRead::readScript()
{
    QFETCH(int, rows);
    QFETCH(int, pictures);
    QFETCH(bool, shared);
    // Made ahead of the benchmark loop, so that generating the noise and zipping it do not count
    // in the figure.
    const QString path = makeDocument(rows, pictures, shared);
    QVERIFY(!path.isEmpty());
    const QString cache = AppPaths::showViewDirectory();
    // Both ids are made once, so every pass reads the script under the same identity and into the
    // same cache directory.
    const QUuid stack = QUuid::createUuid();
    const QUuid scriptID = QUuid::createUuid();
    qsizetype withPictures = 0;
    qsizetype read = 0;
    QBENCHMARK
    {
        const auto script
            = readScriptDocx(path, scriptID, stack, {QStringLiteral("Dashboard")}, cache);
        QVERIFY(script);
        read = script->rows.size();
        withPictures = std::count_if(script->rows.cbegin(), script->rows.cend(),
                                     [](const ScriptRow &row) { return row.picture.has_value(); });
    }
    // The header row is not a script row: 200 table rows must give 199.
    QCOMPARE(read, qsizetype(rows - 1));
    QCOMPARE(withPictures, qsizetype(pictures));
}

QTEST_GUILESS_MAIN(BenchScriptDocxRead)
#include "bench_ScriptDocxRead.moc"
