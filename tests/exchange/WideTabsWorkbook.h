#pragma once

#include "WorkbookFixture.h"
#include "ZipFixture.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A client workbook of many wide tabs: each row of a tab has a cell in column A and one in XFD,
// so a tab's grid holds 16,384 cells a row, 3,997,696 in all, just under the reader's bound for
// one sheet. The tabs come first, so the CDD loader tries each of them for a header row before
// it reaches the CDD sheet, "Run of show".
namespace WideTabsWorkbook {

constexpr int rowCount = 244;
inline const QString cddSheetName = QStringLiteral("Run of show");

inline QByteArray inlineCell(const QByteArray &reference, const QByteArray &text)
{
    return "<c r=\"" + reference + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

// The CDD sheet: a header row, then one row a segment; with farCells, each row also has a
// cell in the last column, as wide as the tabs beside it.
inline QByteArray cddSheet(bool farCells)
{
    QByteArray rows = "<row r=\"1\">" + inlineCell("A1", "Section") + inlineCell("B1", "Speaker")
        + inlineCell("C1", "Slides") + "</row>";
    for (int r = 2; r <= rowCount + 1; ++r) {
        const QByteArray n = QByteArray::number(r);
        rows += "<row r=\"" + n + "\">" + inlineCell("B" + n, "Speaker " + n)
            + inlineCell("C" + n, "Slide " + n)
            + (farCells ? inlineCell("XFD" + n, "spare") : QByteArray()) + "</row>";
    }
    return WorkbookFixture::worksheet(rows);
}

inline QByteArray wideTab()
{
    QByteArray rows;
    for (int r = 1; r <= rowCount; ++r) {
        const QByteArray n = QByteArray::number(r);
        rows += "<row r=\"" + n + "\">" + inlineCell("A" + n, "note " + n) + "<c r=\"XFD" + n
            + "\"><v>" + n + "</v></c></row>";
    }
    return WorkbookFixture::worksheet(rows);
}

// Writes wideTabs wide tabs, then the CDD sheet, to path.
inline bool write(const QString &path, int wideTabs, bool wideCDD)
{
    using namespace WorkbookFixture;
    QByteArray sheets;
    QByteArray targets;
    QList<ZipFixture::Member> members;
    const QByteArray tab = wideTab();
    for (int s = 1; s <= wideTabs + 1; ++s) {
        const QByteArray n = QByteArray::number(s);
        const QByteArray name = s <= wideTabs ? "Tab " + n : cddSheetName.toUtf8();
        sheets += "<sheet name=\"" + name + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        targets += relationship("rId" + n, "worksheets/sheet" + n + ".xml");
        members.append(
            {"xl/worksheets/sheet" + n + ".xml", s <= wideTabs ? tab : cddSheet(wideCDD)});
    }
    members.append({"xl/workbook.xml", workbook(sheets)});
    members.append({"xl/_rels/workbook.xml.rels", relationships(targets)});
    return ZipFixture::write(path, members);
}

} // namespace WideTabsWorkbook
