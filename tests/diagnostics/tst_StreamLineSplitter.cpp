/*
 * Tests how a byte stream is cut into lines when reads end at arbitrary places. Each row feeds its
 * chunks to one splitter in order, gathers the lines that feed() returns, and then compares what
 * finish() hands out as the unfinished rest. A separate test covers a line that reaches the length
 * limit without any line end.
 */
#include "diagnostics/StreamLineSplitter.h"

#include <QtTest>

using Chunks = QList<QByteArray>;

class TestStreamLineSplitter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void splitsAcrossReads_data();
    void splitsAcrossReads();
    void endlessLineIsCutAtCharacterBoundary();
};

void TestStreamLineSplitter::splitsAcrossReads_data()
{
    QTest::addColumn<Chunks>("chunks");
    QTest::addColumn<Chunks>("lines");
    QTest::addColumn<QByteArray>("rest");

    // CR and LF each end a line, so the pair leaves an empty piece between "a" and "b".
    QTest::newRow("CR LF gives an empty piece")
        << Chunks {"a\r\nb\n"} << Chunks {"a", "", "b"} << QByteArray();
    QTest::newRow("line in two reads")
        << Chunks {"hel", "lo\n"} << Chunks {"hello"} << QByteArray();
    QTest::newRow("unfinished line kept")
        << Chunks {"one\ntw", "o"} << Chunks {"one"} << QByteArray("two");
    QTest::newRow("sign split across reads")
        << Chunks {"\xE2\x9C", "\x85 done\n"} << Chunks {"\xE2\x9C\x85 done"} << QByteArray();
    QTest::newRow("vertical tab and form feed")
        << Chunks {"a\vb\fc\n"} << Chunks {"a", "b", "c"} << QByteArray();
    // C2 at the end of a read may be the start of the line end C2 85, so it has to wait for the
    // next byte. The literal is split in two because "\x85b" would be read as a single hex escape.
    QTest::newRow("U+0085 split across reads") << Chunks {"a\xC2",
                                                          "\x85"
                                                          "b\n"}
                                               << Chunks {"a", "b"} << QByteArray();
    QTest::newRow("U+2028 and U+2029") << Chunks {"a\xE2\x80",
                                                  "\xA8"
                                                  "b\xE2\x80\xA9"
                                                  "c\n"}
                                       << Chunks {"a", "b", "c"} << QByteArray();
    // E2 80 94 shares its first two bytes with U+2028 and U+2029; only the third byte decides.
    QTest::newRow("E2 80 that is no line end") << Chunks {"a\xE2\x80\x94"
                                                          "b\n"}
                                               << Chunks {"a\xE2\x80\x94"
                                                          "b"}
                                               << QByteArray();
    QTest::newRow("bad bytes kept raw")
        << Chunks {"bad \xFF\xFE byte\n"} << Chunks {"bad \xFF\xFE byte"} << QByteArray();
    // No further read comes, so the waiting byte is handed out raw by finish().
    QTest::newRow("trailing lead byte waits")
        << Chunks {"x\xC2"} << Chunks {} << QByteArray("x\xC2");
}

void TestStreamLineSplitter::splitsAcrossReads()
{
    QFETCH(Chunks, chunks);
    QFETCH(Chunks, lines);
    QFETCH(QByteArray, rest);
    StreamLineSplitter splitter;
    Chunks got;
    for (const QByteArray &chunk : chunks)
        got += splitter.feed(chunk);
    QCOMPARE(got, lines);
    QCOMPARE(splitter.finish(), rest);
    // finish() must also empty the splitter, not just return the rest.
    QVERIFY(splitter.pending().isEmpty());
}

void TestStreamLineSplitter::endlessLineIsCutAtCharacterBoundary()
{
    StreamLineSplitter splitter;
    // One byte short of the bound, then a three-byte sign that would straddle it.
    QByteArray start(StreamLineSplitter::maximumLineLength - 1, 'a');
    Chunks got = splitter.feed(start);
    QVERIFY(got.isEmpty());
    // The sign's first byte would still fit, but its other two would not. The cut falls before the
    // sign, so the line is one byte short of the limit and the whole sign stays pending.
    got = splitter.feed(QByteArray("\xE2\x9C\x85 more"));
    QCOMPARE(got.size(), 1);
    QCOMPARE(got.first(), start);
    QCOMPARE(splitter.pending(), QByteArray("\xE2\x9C\x85 more"));
}

QTEST_GUILESS_MAIN(TestStreamLineSplitter)
#include "tst_StreamLineSplitter.moc"
