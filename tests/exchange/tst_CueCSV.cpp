/*
 * Checks the CSV code in both directions: text into rows, bytes into stacks with warnings or an
 * error, and stacks into bytes. In the table tests a _data function lists inputs with expected
 * results, and the function of the same name runs once for each row. Exports are compared byte for
 * byte, while stacks that were read go through describe(), which flattens them into strings so
 * that one comparison covers names, titles, values, timers and marks. The round trip joins both
 * directions, and the fixture files bring in the output of real spreadsheet programs.
 */
#include "StackFixtures.h"
#include "exchange/CSVRows.h"
#include "exchange/CueCSV.h"

#include <QFile>
#include <QtTest>

namespace {

using Rows = QList<QStringList>;
using Kind = CueCSVError::Kind;

// BREVANT_TEST_DATA must be a string literal, as the compiler joins it to the text after it. The
// file is opened without text mode, so its line ends reach the parser unchanged on any platform. A
// missing file ends the program, since an empty result would look like a parser failure.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(BREVANT_TEST_DATA "/exchange/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// Stack name, column titles, then each cue as its values followed by timer and mark.
QStringList describe(const CueStack &stack)
{
    QStringList lines {stack.name};
    QStringList titles;
    for (const Column &column : stack.columns)
        titles.append(column.name);
    // Added even when there are no columns, so the titles are at index 1 and the cues start at
    // index 2.
    lines.append(titles.join(u'|'));
    // Values "1" and "Go" with timer 0:30 and a mark give "1|Go / 0:30 / struck". The separator is
    // written for an empty timer too, which is why many expected strings end in a slash and a
    // space.
    for (const Cue &cue : stack.cues) {
        lines.append(cue.values.join(u'|') + QStringLiteral(" / ") + cue.timerValue
                     + (cue.isStruckThrough ? QStringLiteral(" / struck") : QString()));
    }
    return lines;
}

// Keeps the order of the stacks, so comparing the result also checks that order.
QList<QStringList> describe(const QList<CueStack> &stacks)
{
    QList<QStringList> all;
    for (const CueStack &stack : stacks)
        all.append(describe(stack));
    return all;
}

} // namespace

class tst_CueCSV : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tokenizer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Rows>("rows");
        // Empty text gives no rows at all, not one row with an empty field.
        QTest::newRow("empty") << "" << Rows {};
        QTest::newRow("LF") << "a,b\nc,d\n" << Rows {{"a", "b"}, {"c", "d"}};
        QTest::newRow("CRLF") << "a,b\r\nc,d\r\n" << Rows {{"a", "b"}, {"c", "d"}};
        QTest::newRow("lone CR") << "a,b\rc,d\r" << Rows {{"a", "b"}, {"c", "d"}};
        QTest::newRow("no last line end") << "a,b\r\nc,d" << Rows {{"a", "b"}, {"c", "d"}};
        // Inside quotes a doubled quote stands for one quote character, and the quote after it
        // closes the field.
        QTest::newRow("doubled quotes") << "\"Say \"\"hi\"\"\",x" << Rows {{"Say \"hi\"", "x"}};
        QTest::newRow("comma in quotes") << "\"a,b\",c" << Rows {{"a,b", "c"}};
        QTest::newRow("line breaks in quotes")
            << "\"one\r\ntwo\nthree\",x\r\nnext" << Rows {{"one\r\ntwo\nthree", "x"}, {"next"}};
        // Quoting may begin in the middle of a field; the marks are dropped and the parts are
        // joined, so ab and c become abc.
        QTest::newRow("quote mid-field") << "ab\"c\",d" << Rows {{"abc", "d"}};
        // The inch mark opens a quoted part that nothing closes, so the comma and the line end
        // lose their meaning and the rest of the text becomes one field of one row.
        QTest::newRow("inch mark runs on") << "12\" screen,x\ny,z" << Rows {{"12 screen,x\ny,z"}};
        // The end of the text closes an open quote without an error, and what was read so far is
        // kept.
        QTest::newRow("unclosed quote") << "a,\"bc\nd" << Rows {{"a", "bc\nd"}};
        // A row whose fields are all empty is dropped, however many commas it has, so three of the
        // four lines here vanish.
        QTest::newRow("blank lines and commas") << "\n\r\n,,,\r\na\n" << Rows {{"a"}};
        // A space is content, so this row stays although it looks blank. The reader's row numbers
        // depend on this.
        QTest::newRow("spaces count") << " ,\n" << Rows {{" ", ""}};
        QTest::newRow("trailing comma") << "a,\n" << Rows {{"a", ""}};
        QTest::newRow("empty quoted field") << "\"\",x" << Rows {{"", "x"}};
        // Quotes around nothing do not count as content, so the row is dropped like a blank one.
        // In the row above, the x keeps it.
        QTest::newRow("only an empty quoted field") << "\"\"" << Rows {};
        // These characters take two UTF-16 units each in a QString, and the parser must keep the
        // pairs together.
        QTest::newRow("astral characters") << "🎭,🎬\r\n" << Rows {{"🎭", "🎬"}};
    }

    void tokenizer()
    {
        QFETCH(QString, text);
        QFETCH(Rows, rows);
        QCOMPARE(parseCSVRows(text), rows);
    }

    void strikeCells_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("struck");
        // Case and surrounding white space are ignored, including a tab or line end. The text
        // doubles as the name of the data row.
        for (const char *yes : {"TRUE", "true", " Yes ", "1", "\tyes\r\n"})
            QTest::newRow(yes) << yes << true;
        // The accepted words must match as a whole, so "truee" is false, and so is the number 2.
        // The empty text needs a name of its own, because it would leave the data row unnamed.
        for (const char *no : {"", "FALSE", "X", "on", "2", "truee"})
            QTest::newRow(*no ? no : "empty") << no << false;
    }

    void strikeCells()
    {
        QFETCH(QString, text);
        QFETCH(bool, struck);
        QCOMPARE(parseCSVBool(text), struck);
    }

    void exportsTheExactBytes()
    {
        // The {1} is a zero-based cue index, so the second cue is the struck one and gets TRUE.
        // Cells are quoted only where a comma or quote needs it.
        CueStack main
            = makeStack({"#", "Description"}, {{"1", "Walk-in, music"}, {"2", "Say \"hi\""}}, {1},
                        {"0:30", ""}, "Main");
        // The first flag writes the version line and the second the byte-order mark; the call
        // below has them the other way round.
        QCOMPARE(exportCueStacksCSV({main}, true, false),
                 QByteArray("# Brevant CSV v1\r\nCue Stack,#,Description,Timer,Strikethrough\r\n"
                            "Main,1,\"Walk-in, music\",0:30,FALSE\r\n"
                            "Main,2,\"Say \"\"hi\"\"\",,TRUE\r\n"));
        // The literal is split after the mark because C is a hexadecimal digit, and in one piece
        // it would be read as part of the last escape.
        QVERIFY(exportCueStacksCSV({main}, false, true)
                    .startsWith("\xEF\xBB\xBF"
                                "Cue Stack,#,Description,Timer,Strikethrough\r\nMain,"));
    }

    void exportEdgeCases_data()
    {
        QTest::addColumn<QList<CueStack>>("stacks");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("no stacks")
            << QList<CueStack> {} << QByteArray("Cue Stack,Timer,Strikethrough\r\n");
        // The stack's name is written in cue rows, so a stack without cues adds its titles to the
        // header and its name appears nowhere.
        QTest::newRow("stack without cues keeps its titles")
            << QList<CueStack> {makeStack({"LX"}, {}, {}, {}, "Empty")}
            << QByteArray("Cue Stack,LX,Timer,Strikethrough\r\n");
        // The stacks share one header, with titles in order of first appearance: #, LX, Audio. B
        // lists Audio first, yet its 7 goes under # and its Q1 under Audio, with LX left empty.
        QTest::newRow("union of titles")
            << QList<CueStack> {makeStack({"#", "LX"}, {{"1", "Go"}}, {}, {}, "A"),
                                makeStack({"Audio", "#"}, {{"Q1", "7"}}, {}, {}, "B")}
            << QByteArray("Cue Stack,#,LX,Audio,Timer,Strikethrough\r\nA,1,Go,,,FALSE\r\n"
                          "B,7,,Q1,,FALSE\r\n");
        QTest::newRow("duplicate title writes the first")
            << QList<CueStack> {makeStack({"LX", "LX"}, {{"a", "b"}}, {}, {}, "A")}
            << QByteArray("Cue Stack,LX,Timer,Strikethrough\r\nA,a,,FALSE\r\n");
        // A cue with fewer values than its stack has columns is filled up with empty cells, so the
        // row still has as many fields as the header.
        QTest::newRow("short values")
            << QList<CueStack> {makeStack({"#", "LX"}, {{"1"}}, {}, {}, "A")}
            << QByteArray("Cue Stack,#,LX,Timer,Strikethrough\r\nA,1,,,FALSE\r\n");
        // Line ends inside a cell are written as they are, a lone CR included, and the cell is
        // quoted so that they do not end the row. The stack name follows the same quoting rule.
        QTest::newRow("line ends quoted")
            << QList<CueStack> {makeStack({"Note"}, {{"a\r\nb"}, {"c\rd"}}, {}, {}, "A, B")}
            << QByteArray("Cue Stack,Note,Timer,Strikethrough\r\n\"A, B\",\"a\r\nb\",,FALSE\r\n"
                          "\"A, B\",\"c\rd\",,FALSE\r\n");
    }

    void exportEdgeCases()
    {
        QFETCH(QList<CueStack>, stacks);
        QFETCH(QByteArray, bytes);
        QCOMPARE(exportCueStacksCSV(stacks, false, false), bytes);
    }

    void readerFailures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("description");
        QTest::newRow("empty") << QByteArray() << int(Kind::emptyFile) << "The CSV file is empty.";
        QTest::newRow("byte-order mark only")
            << QByteArray("\xEF\xBB\xBF") << int(Kind::emptyFile) << "The CSV file is empty.";
        QTest::newRow("blank lines and commas")
            << QByteArray("\r\n,,,\n\n") << int(Kind::emptyFile) << "The CSV file is empty.";
        // Comment rows do have content, so the file is not empty; what it lacks is a header after
        // them.
        QTest::newRow("only comments")
            << QByteArray("# Brevant CSV v1\r\n# note\r\n") << int(Kind::missingHeader)
            << "The CSV file does not contain a valid header row.";
        QTest::newRow("no Cue Stack title")
            << QByteArray("Stack,Description\r\nA,b\r\n") << int(Kind::missingCueStackColumn)
            << "The header row must include a \"Cue Stack\" column (Brevant export format).";
        // In UTF-8 the byte E9 starts a three-byte character, so the line end right after it makes
        // the text invalid.
        QTest::newRow("not UTF-8")
            << QByteArray("Cue Stack,Description\r\nA,caf\xE9\r\n") << int(Kind::invalidEncoding)
            << "The file could not be read as UTF-8 text.";
        // E2 82 are the first two bytes of a three-byte character, and the file ends before the
        // third.
        QTest::newRow("truncated UTF-8")
            << QByteArray("Cue Stack,Description\r\nA,\xE2\x82") << int(Kind::invalidEncoding)
            << "The file could not be read as UTF-8 text.";
        // The length is given because the zero bytes would otherwise end the string early: two
        // bytes of mark plus two for each of the two letters make 6.
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFE"
                                              "C\0u\0",
                                              6)
                                << int(Kind::invalidEncoding)
                                << "The file could not be read as UTF-8 text.";
        // The version line counts as row 1 and the header as row 2, so the short cue row is
        // reported as row 3.
        QTest::newRow("short row under a version line")
            << QByteArray("# Brevant CSV v1\r\nCue Stack,#,Timer,Strikethrough\r\nA,1,0:10\r\n")
            << int(Kind::rowFieldCountMismatch) << "Row 3: expected 4 columns, found 3.";
        // The empty line is dropped before counting: header 1, first cue 2, the row of spaces 3,
        // the short row 4. The row of spaces passes the check because it has the full five fields.
        QTest::newRow("blank row counts, empty line does not")
            << QByteArray("Cue Stack,#,LX,Timer,Strikethrough\n\nA,1,x,,\n , ,,,\nA,2,x\n")
            << int(Kind::rowFieldCountMismatch) << "Row 4: expected 5 columns, found 3.";
        QTest::newRow("a quoted cell over two lines is one row")
            << QByteArray("Cue Stack,Note\nA,\"x\ny\"\nB\n") << int(Kind::rowFieldCountMismatch)
            << "Row 3: expected 2 columns, found 1.";
        QTest::newRow("long row") << QByteArray("Cue Stack,#\nA,1,extra\n")
                                  << int(Kind::rowFieldCountMismatch)
                                  << "Row 2: expected 2 columns, found 3.";
    }

    void readerFailures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        QFETCH(QString, description);
        const auto read = parseCueStacksCSV(bytes);
        // A failed check leaves the function here, so error() is read only when there is one.
        QVERIFY(!read);
        QCOMPARE(int(read.error().kind), kind);
        QCOMPARE(read.error().description(), description);
    }

    void errorEquality()
    {
        QCOMPARE(CueCSVError::rowFieldCountMismatch(4, 5, 3),
                 CueCSVError::rowFieldCountMismatch(4, 5, 3));
        // Swapping the expected and found counts must make the errors differ, so equality has to
        // look at the numbers and not just the kind.
        QVERIFY(!(CueCSVError::rowFieldCountMismatch(4, 5, 3)
                  == CueCSVError::rowFieldCountMismatch(4, 3, 5)));
        QCOMPARE(CueCSVError::of(Kind::emptyFile), CueCSVError::of(Kind::emptyFile));
        QVERIFY(!(CueCSVError::of(Kind::emptyFile) == CueCSVError::of(Kind::missingHeader)));
    }

    void reading_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QStringList>>("stacks");
        QTest::addColumn<QStringList>("warnings");
        const QString noTimer
            = "No \"Timer\" column in header; imported cues will have empty timers.";
        const QString noStrike
            = "No \"Strikethrough\" column in header; imported cues will not be struck through.";
        // The fixed titles are trimmed, compared without regard to case and may stand in any
        // position. What remains, Description, becomes a column of the stack.
        QTest::newRow("fixed titles anywhere, any case, spaced")
            << QByteArray("STRIKETHROUGH, cue stack ,Description,timer\r\nyes,Main,Go,1:00\r\n")
            << QList<QStringList> {{"Main", "Description", "Go / 1:00 / struck"}} << QStringList {};
        QTest::newRow("no timer column")
            << QByteArray("Description,Cue Stack,Strikethrough\nGo,Main,FALSE\n")
            << QList<QStringList> {{"Main", "Description", "Go / "}} << QStringList {noTimer};
        QTest::newRow("neither fixed column")
            << QByteArray("Cue Stack,LX\nMain,Go\n") << QList<QStringList> {{"Main", "LX", "Go / "}}
            << QStringList {noTimer, noStrike};
        // A header without cues is read successfully with no stacks and a warning, unlike an empty
        // file, which is an error.
        QTest::newRow("no cue rows")
            << QByteArray("Cue Stack,LX,Timer,Strikethrough\r\n") << QList<QStringList> {}
            << QStringList {"No cue rows were found in the file."};
        // Rows of one stack need not be adjacent: A collects cues 1 and 3 and stays ahead of B,
        // which appears between them.
        QTest::newRow("stacks regrouped in order of first appearance")
            << QByteArray("Cue Stack,#\nA,1\nB,2\nA,3\n")
            << QList<QStringList> {{"A", "#", "1 / ", "3 / "}, {"B", "#", "2 / "}}
            << QStringList {noTimer, noStrike};
        // The value " 1 " keeps its spaces, so describe() gives " 1  / ", and the timer " 0:05 "
        // keeps them as well.
        QTest::newRow("empty stack name is Imported; names trimmed, values not")
            << QByteArray("Cue Stack,#,Timer,Strikethrough\n, 1 ,,\n A ,2, 0:05 ,\n")
            << QList<QStringList> {{"Imported", "#", " 1  / "}, {"A", "#", "2 /  0:05 "}}
            << QStringList {};
        // A has just a space under Audio, which counts as empty, so the column is dropped there,
        // while B keeps Audio and loses # and LX.
        QTest::newRow("columns left empty are dropped per stack")
            << QByteArray("Cue Stack,#,LX,Audio,Timer,Strikethrough\n"
                          "A,1,Go, ,,\nB,,,Q1,0:10,TRUE\n")
            << QList<QStringList> {{"A", "#|LX", "1|Go / "}, {"B", "Audio", "Q1 / 0:10 / struck"}}
            << QStringList {};
        // A first cell that starts with # does not make the row a comment when the row holds the
        // "Cue Stack" title.
        QTest::newRow("header of '#' first is the header, not a comment")
            << QByteArray("#,Cue Stack,Description,Timer,Strikethrough\r\n1,Main,Go,,\r\n")
            << QList<QStringList> {{"Main", "#|Description", "1|Go / "}} << QStringList {};
        // Comment rows may have several fields and need not match the header's width, and an
        // unfamiliar version number does not stop the reading.
        QTest::newRow("comments before the header")
            << QByteArray("# Brevant CSV v7\r\n#exported by hand,,\r\nCue Stack,#\r\nA,1\r\n")
            << QList<QStringList> {{"A", "#", "1 / "}} << QStringList {noTimer, noStrike};
        // With a title present twice, the later Timer and Strikethrough are the fixed columns and
        // the earlier ones belong to the stack. This fits the exporter, which writes its own two
        // last.
        QTest::newRow("a stack column titled Timer stays a column")
            << QByteArray("Cue Stack,Timer,Strikethrough,Timer,Strikethrough\r\n"
                          "Main,5 min,yes,0:30,FALSE\r\n")
            << QList<QStringList> {{"Main", "Timer|Strikethrough", "5 min|yes / 0:30"}}
            << QStringList {};
        QTest::newRow("quoted cells with line breaks")
            << QByteArray("Cue Stack,Note\r\nA,\"two\r\nlines, \"\"quoted\"\"\"\r\n")
            << QList<QStringList> {{"A", "Note", "two\r\nlines, \"quoted\" / "}}
            << QStringList {noTimer, noStrike};
        QTest::newRow("byte-order mark skipped")
            << QByteArray("\xEF\xBB\xBF"
                          "Cue Stack,LX\nA,Go\n")
            << QList<QStringList> {{"A", "LX", "Go / "}} << QStringList {noTimer, noStrike};
    }

    void reading()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QStringList>, stacks);
        QFETCH(QStringList, warnings);
        const auto read = parseCueStacksCSV(bytes);
        // The message is chosen by the result, because error() has something to return only after
        // a failure.
        QVERIFY2(read, read ? "" : qPrintable(read.error().description()));
        QCOMPARE(describe(read->stacks), stacks);
        QCOMPARE(read->warnings, warnings);
        for (const CueStack &stack : read->stacks) {
            // The CSV format has no place for these parts, so they must be left unset and not
            // filled with empty ones.
            QVERIFY(!stack.sourcePlan && !stack.updateHistory && !stack.linkedDocuments
                    && !stack.jumpNames);
            // Widths are not in the file either, so the columns get a width of 100.
            for (const Column &column : stack.columns)
                QCOMPARE(column.width, 100.0);
        }
    }

    void roundTrip()
    {
        // The stacks use the fixed titles Timer, Strikethrough and Cue Stack for columns of their
        // own, so the exported header repeats them and the reader has to tell the two kinds apart.
        CueStack main = makeStack(
            {"#", "Timer", "Description", "Strikethrough", "LX"},
            {{"1", "5 min", "Walk-in, \"music\"", "x", ""}, {"2", "", "Line\r\nbreak", "", ""}},
            {1}, {"0:30", "1:02:03"}, "Main");
        main.cues[0].values[1] = QStringLiteral("5 min");
        CueStack other = makeStack({"Cue Stack", "Audio"}, {{"inner", "🎵 Q1"}}, {}, {}, "Other");
        const QByteArray bytes = exportCueStacksCSV({main, other}, true, false);
        const auto read = parseCueStacksCSV(bytes);
        QVERIFY(read);
        QCOMPARE(read->warnings, QStringList {});
        QCOMPARE(read->stacks.size(), 2);
        // The LX column is empty in every cue and is dropped; everything else comes back.
        QCOMPARE(describe(read->stacks.at(0)),
                 (QStringList {"Main", "#|Timer|Description|Strikethrough",
                               "1|5 min|Walk-in, \"music\"|x / 0:30",
                               "2||Line\r\nbreak| / 1:02:03 / struck"}));
        // Both stacks shared one header in the file. The titles that came from "Main" are empty
        // for these rows and are dropped, so the stack gets back just its own columns.
        QCOMPARE(describe(read->stacks.at(1)),
                 (QStringList {"Other", "Cue Stack|Audio", "inner|🎵 Q1 / "}));
        // Ids are not part of the file. Stacks and cues that are read get new ones, so they do not
        // clash with the originals.
        QVERIFY(read->stacks.at(0).id != main.id);
        QVERIFY(read->stacks.at(0).cues.at(0).id != main.cues.at(0).id);
    }

    // Files saved by spreadsheet programs from a sheet typed in by hand.
    void spreadsheetFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("LibreOffice Text CSV") << "libreoffice-text-csv.csv";
        QTest::newRow("LibreOffice with a byte-order mark (as Excel's CSV UTF-8)")
            << "libreoffice-utf8-bom.csv";
        QTest::newRow("LibreOffice, every text cell quoted") << "libreoffice-quoted-lf.csv";
    }

    void spreadsheetFiles()
    {
        QFETCH(QString, file);
        const auto read = parseCueStacksCSV(fixture(file));
        QVERIFY2(read, read ? "" : qPrintable(read.error().description()));
        QCOMPARE(read->warnings, QStringList {});
        // "Encore" lacks LX although the header is shared, because its cells there are empty. The
        // line break within a cell must come back as a lone LF.
        QCOMPARE(describe(read->stacks),
                 (QList<QStringList> {{"Main", "#|Description|LX", "1|Walk-in, music|LX 1 / 0:30",
                                       "2|Say \"hi\"| / 1:00:00 / struck", "3|Two\nlines|LX 3 / "},
                                      {"Encore", "#|Description", "1|Bows ✨ / 0:10"}}));
    }
};

// Runs without a GUI application, as nothing here opens a window, so the test needs no display.
QTEST_GUILESS_MAIN(tst_CueCSV)
#include "tst_CueCSV.moc"
