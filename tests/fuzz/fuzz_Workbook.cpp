// Feeds arbitrary package members to the workbook reader and the picture lister. The input is
// a series of members, each starting with "\n@@" and one character that chooses its name from
// the list below. Whatever the members hold, reading must end without a crash, a hang or an
// unbounded allocation, and what it returns must keep the grid's shape.

#include "exchange/XLSXImages.h"
#include "exchange/XLSXReader.h"

#include "FuzzMembers.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const char *const memberNames[] = {
    "xl/workbook.xml",
    "xl/_rels/workbook.xml.rels",
    "xl/sharedStrings.xml",
    "xl/styles.xml",
    "xl/worksheets/sheet1.xml",
    "xl/worksheets/sheet2.xml",
    "xl/worksheets/_rels/sheet1.xml.rels",
    "xl/drawings/drawing1.xml",
    "xl/drawings/_rels/drawing1.xml.rels",
    "xl/richData/rdrichvalue.xml",
    "xl/richData/richValueRel.xml",
    "xl/richData/_rels/richValueRel.xml.rels",
};

[[noreturn]] void fault(const char *what)
{
    std::fprintf(stderr, "workbook fuzz fault: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const MemberReader reader = memberMapReader(fuzzMembers(input, memberNames));

    const auto read = XLSXReader::readWorkbook(QStringLiteral("fuzz.xlsx"), reader);
    QStringList names {QStringLiteral("Sheet1")};
    if (read.ok()) {
        for (const XLSXReader::Sheet &sheet : read.value()) {
            names.append(sheet.name);
            if (sheet.rows.isEmpty() || sheet.rows.last().isEmpty())
                fault("a kept sheet ends with a row without text");
            for (const QStringList &row : sheet.rows) {
                if (!row.isEmpty() && row.last().isEmpty())
                    fault("a row ends with an empty cell");
                for (const QString &text : row) {
                    if (text != text.trimmed())
                        fault("a cell's text is not trimmed");
                }
            }
        }
    } else if (read.error().description().isEmpty()) {
        fault("an error without a description");
    }

    for (const QString &name : std::as_const(names)) {
        for (const XLSXImages::Picture &picture : XLSXImages::pictures(name, reader)) {
            if (picture.row < 0 || picture.column < 0 || picture.path.isEmpty())
                fault("a picture outside the sheet");
        }
    }
    return 0;
}
