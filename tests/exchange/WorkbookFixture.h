#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// Workbook members written by hand for the cases no spreadsheet program writes: prefixed
// namespaces, pictures placed in cells, hostile indexes.
namespace WorkbookFixture {

inline const char *const mainNamespace
    = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

inline QByteArray workbook(const QByteArray &sheets, const QByteArray &extra = {})
{
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
        + extra + "<sheets>" + sheets + "</sheets></workbook>";
}

inline QByteArray relationships(const QByteArray &elements)
{
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        + elements + "</Relationships>";
}

inline QByteArray relationship(const QByteArray &id, const QByteArray &target)
{
    return "<Relationship Id=\"" + id + "\" Type=\"x\" Target=\"" + target + "\"/>";
}

inline QByteArray worksheet(const QByteArray &rows)
{
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheetData>)"
        + rows + "</sheetData></worksheet>";
}

// A one-sheet workbook whose sheet is sheet1.xml, found through its relationship.
inline QHash<QString, QByteArray> oneSheet(const QByteArray &rows,
                                           const QByteArray &name = "Sheet1")
{
    return {
        {"xl/workbook.xml", workbook("<sheet name=\"" + name + "\" sheetId=\"1\" r:id=\"rId1\"/>")},
        {"xl/_rels/workbook.xml.rels",
         relationships(relationship("rId1", "worksheets/sheet1.xml"))},
        {"xl/worksheets/sheet1.xml", worksheet(rows)},
    };
}

// Every part with a namespace prefix, and a foreign element that looks like a row.
inline QHash<QString, QByteArray> prefixedWorkbook()
{
    return {
        {"xl/workbook.xml",
         R"(<x:workbook xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
            xmlns:rel="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
            <x:sheets><x:sheet name="Prefixed" sheetId="1" rel:id="rId7"/></x:sheets></x:workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<pr:Relationships xmlns:pr="http://schemas.openxmlformats.org/package/2006/relationships">
            <pr:Relationship Target="worksheets/data.xml" Id="rId7"/></pr:Relationships>)"},
        {"xl/sharedStrings.xml",
         R"(<x:sst xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
            <x:si><x:t>shared</x:t></x:si></x:sst>)"},
        {"xl/worksheets/data.xml",
         R"(<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
            xmlns:o="urn:other"><x:sheetData>
            <x:row r="1"><x:c r="A1" t="s"><x:v>0</x:v></x:c><x:c r="B1" t="inlineStr"><x:is><x:t>inline</x:t></x:is></x:c></x:row>
            <o:row><o:c><o:v>not ours</o:v></o:c></o:row>
            </x:sheetData></x:worksheet>)"},
    };
}

} // namespace WorkbookFixture
