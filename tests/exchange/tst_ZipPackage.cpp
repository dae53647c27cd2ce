/*
 * Qt Test cases that write small ZIP archives into a temporary directory, open them with
 * ZipPackage and check what comes back. Opening and reading fail separately: an open yields either
 * a package or a ZipError, and a package then answers for single members with bytes, an empty
 * optional or a ZipMemberError. The two table-driven tests take their rows from the matching _data
 * slot, whose column names and types must agree with the QFETCH lines. The tests share the
 * temporary directory, which init replaces before every test and every data row.
 */
#include "ZipFixture.h"
#include "exchange/ZipPackage.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

class TestZipPackage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void membersByExactName();
    void memberNamesAreOnlyNames();
    void openFailures_data();
    void openFailures();
    void boundsOnMembers_data();
    void boundsOnMembers();
    void readerKeepsPackageOpen();
    void memberMap();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Owns the directory on disk: replacing or destroying the pointer deletes the files of the
    // previous test.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestZipPackage::init()
{
    // Rows reuse names, so a fresh directory is needed: "Client CDD.xlsx" is a folder in one
    // openFailures row and a file in the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestZipPackage::membersByExactName()
{
    const QString file = path("book.xlsx");
    QVERIFY(ZipFixture::write(file,
                              {{"xl/workbook.xml", "<workbook/>"},
                               {"xl/media/Ünïcode name.png", "png", true},
                               {"xl/empty.xml", ""}}));
    auto opened = ZipPackage::open(file);
    QVERIFY(opened.ok());
    const auto package = opened.value();

    QCOMPARE(package->read("xl/workbook.xml"), std::optional<QByteArray>("<workbook/>"));
    QCOMPARE(package->read("xl/media/Ünïcode name.png"), std::optional<QByteArray>("png"));
    // A present but empty member gives an optional holding zero bytes, which differs from the
    // empty optional of an absent member.
    QCOMPARE(package->read("xl/empty.xml"), std::optional<QByteArray>(QByteArray()));
    QVERIFY(package->contains("xl/workbook.xml"));
    // read can say just that there are no bytes; readMember also gives the reason.
    QCOMPARE(package->readMember("xl/styles.xml").error().kind, ZipMemberError::Kind::absent);

    // Exact names only: no case folding, no patterns, no path normalisation.
    for (const char *near : {"XL/workbook.xml", "xl/*.xml", "xl/workbook.xm?", "./xl/workbook.xml",
                             "xl//workbook.xml", "/xl/workbook.xml", "workbook.xml", ""}) {
        QVERIFY2(!package->read(near).has_value(), near);
        QVERIFY2(!package->contains(near), near);
    }
    // The list comparison is order-sensitive, so names must come back in the order they were
    // written.
    QCOMPARE(package->memberNames(),
             QStringList({"xl/workbook.xml", "xl/media/Ünïcode name.png", "xl/empty.xml"}));
}

void TestZipPackage::memberNamesAreOnlyNames()
{
    // A member called "../x" is read as that name and nothing is written anywhere.
    QDir(m_dir->path()).mkdir("inner");
    // The archive sits one level down so that extracting "../x" beside it would create a file in
    // the directory listed below.
    const QString file = path("inner/hostile.zip");
    QVERIFY(ZipFixture::write(file, {{"../x", "outside"}, {"/etc/y", "root"}, {"a/../b", "b"}}));
    const QStringList before
        = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    auto opened = ZipPackage::open(file);
    QVERIFY(opened.ok());
    const auto package = opened.value();
    QCOMPARE(package->read("../x"), std::optional<QByteArray>("outside"));
    QCOMPARE(package->read("/etc/y"), std::optional<QByteArray>("root"));
    QCOMPARE(package->read("a/../b"), std::optional<QByteArray>("b"));
    // "x" and "b" are what "../x" and "a/../b" would become if names were cleaned up, so neither
    // may be found.
    QVERIFY(!package->read("x").has_value());
    QVERIFY(!package->read("b").has_value());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QCOMPARE(QDir(m_dir->filePath("inner")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList("hostile.zip"));
}

void TestZipPackage::openFailures_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: the file does not exist
    QTest::addColumn<bool>("makeFolder");
    QTest::addColumn<ZipError::Kind>("kind");
    QTest::newRow("missing file") << QByteArray() << false << ZipError::Kind::cannotOpen;
    QTest::newRow("a folder") << QByteArray() << true << ZipError::Kind::cannotOpen;
    QTest::newRow("text") << QByteArray("name,slide\nIntro,1\n") << false
                          << ZipError::Kind::notAZip;
    // Non-null though empty, so openFailures creates a file of zero bytes; the null QByteArray()
    // of the first row creates none.
    QTest::newRow("empty file") << QByteArray("", 0) << false << ZipError::Kind::notAZip;
    // The explicit length keeps the zero bytes; without it the array would end after five bytes,
    // at the first zero.
    QTest::newRow("local header only")
        << QByteArray("PK\x03\x04\x14\x00\x00\x00\x00\x00", 10) << false << ZipError::Kind::notAZip;
}

void TestZipPackage::openFailures()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, makeFolder);
    QFETCH(ZipError::Kind, kind);
    const QString file = path("Client CDD.xlsx");
    if (makeFolder) {
        QVERIFY(QDir(m_dir->path()).mkdir("Client CDD.xlsx"));
    } else if (!content.isNull()) {
        // The file object is scoped to this branch, so its destructor flushes and closes the file
        // before the package is opened.
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    const auto opened = ZipPackage::open(file);
    QVERIFY(!opened.ok());
    QCOMPARE(opened.error().kind, kind);
    QCOMPARE(opened.error().path, file);
    // The message starts with the bare file name in curly quotes, while the error's path holds the
    // full path.
    QVERIFY2(opened.error().description().startsWith("“Client CDD.xlsx”"),
             qPrintable(opened.error().description()));
}

void TestZipPackage::boundsOnMembers_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("declaredSize"); // 0: keep the true size
    QTest::addColumn<bool>("readable");
    // Compared in unreadable rows alone; readable rows carry absent as a filler.
    QTest::addColumn<ZipMemberError::Kind>("fault");
    const QByteArray text
        = QByteArray("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>").repeated(4000);
    QTest::newRow("ordinary XML") << text << qint64(0) << true << ZipMemberError::Kind::absent;
    // Zeros deflate about a thousandfold: a bomb's ratio.
    QTest::newRow("bomb ratio") << QByteArray(8 * 1024 * 1024, '\0') << qint64(0) << false
                                << ZipMemberError::Kind::bomb;
    QTest::newRow("small member of zeros")
        << QByteArray(1024 * 1024, '\0') << qint64(0) << true << ZipMemberError::Kind::absent;
    // The data is still just 156,000 bytes (39 times 4000), so the declared size by itself must
    // cause the refusal. The value has to fit the quint32 passed to the patch function.
    QTest::newRow("declared past the bound") << text << qint64(ZipPackage::maxMemberBytes + 1)
                                             << false << ZipMemberError::Kind::tooLarge;
    QTest::newRow("declared larger than it is")
        << text << qint64(text.size() + 10) << false << ZipMemberError::Kind::damaged;
    // Declares 78,000 bytes for 156,000; the read must fail as damaged rather than return the
    // first half.
    QTest::newRow("declared smaller than it is")
        << text << qint64(text.size() / 2) << false << ZipMemberError::Kind::damaged;
    // Members inflate chunk by chunk; one of several chunks comes back whole.
    QByteArray several = text.repeated(22);
    // Leaves three full chunks and 12,345 bytes, so the last read is a partial one. The 3,432,000
    // source bytes must exceed that length, since chop does nothing with a negative count; raise
    // the repeat count if the chunk size grows beyond about 1.1 million.
    several.chop(several.size() - (3 * ZipPackage::readChunkBytes + 12345));
    QTest::newRow("several read chunks")
        << several << qint64(0) << true << ZipMemberError::Kind::absent;
    // Data that does not compress keeps the claim within a real member's ratio: the read ends
    // where the data does, without making room for what the header claims.
    QByteArray noise(1024 * 1024, Qt::Uninitialized);
    // The fixed seed gives the same bytes on every run. fillRange counts 32-bit words, hence the
    // division by 4.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    QTest::newRow("declared 250 MB over 1 MB")
        << noise << qint64(250) * 1024 * 1024 << false << ZipMemberError::Kind::damaged;
}

void TestZipPackage::boundsOnMembers()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, declaredSize);
    QFETCH(bool, readable);
    QFETCH(ZipMemberError::Kind, fault);
    const QString file = path("bounds.zip");
    QVERIFY(ZipFixture::write(file, {{"xl/worksheets/sheet1.xml", bytes}}));
    if (declaredSize)
        QVERIFY(ZipFixture::patchUncompressedSizes(file, quint32(declaredSize)));
    // Opening succeeds even for rows with a false size, because these faults belong to the member
    // and appear when it is read.
    auto opened = ZipPackage::open(file);
    QVERIFY(opened.ok());
    const auto read = opened.value()->read("xl/worksheets/sheet1.xml");
    QCOMPARE(read.has_value(), readable);
    const auto checked = opened.value()->readMember("xl/worksheets/sheet1.xml");
    QCOMPARE(checked.ok(), readable);
    if (readable) {
        // Dereferencing is fine here: the has_value comparison above has already returned from the
        // test on a mismatch.
        QCOMPARE(*read, bytes);
        QCOMPARE(checked.value(), bytes);
    } else {
        QCOMPARE(checked.error().kind, fault);
        QVERIFY(checked.error().description().contains("“xl/worksheets/sheet1.xml”"));
    }
}

void TestZipPackage::readerKeepsPackageOpen()
{
    const QString file = path("book.xlsx");
    QVERIFY(ZipFixture::write(file, {{"xl/workbook.xml", "<workbook/>"}}));
    // Declared outside the block so that it outlives the opened result; the reader itself must
    // keep the package usable.
    MemberReader reader;
    {
        auto opened = ZipPackage::open(file);
        QVERIFY(opened.ok());
        reader = opened.value()->reader();
    }
    QCOMPARE(reader("xl/workbook.xml"), std::optional<QByteArray>("<workbook/>"));
    QVERIFY(!reader("xl/styles.xml").has_value());
}

void TestZipPackage::memberMap()
{
    // The in-memory reader has the same type as a package's reader and must match names just as
    // exactly, including case.
    const MemberReader reader = memberMapReader({{"xl/workbook.xml", "<workbook/>"}});
    QCOMPARE(reader("xl/workbook.xml"), std::optional<QByteArray>("<workbook/>"));
    QVERIFY(!reader("xl/Workbook.xml").has_value());
}

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestZipPackage)
#include "tst_ZipPackage.moc"
