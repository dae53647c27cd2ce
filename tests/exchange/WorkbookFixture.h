/*
 * Assembles the XML parts of small workbooks in memory. The helpers wrap caller-supplied fragments
 * in a root element, and the functions that return a hash use them, or literal XML, to map each
 * part's path in the package to its bytes. Parts are tied together by ids: a sheet's r:id is
 * looked up in the .rels part beside the workbook, whose target leads to the sheet's path.
 * Fragments are pasted in unescaped, so callers must pass well-formed XML.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// Workbook members written by hand for the cases no spreadsheet program writes: prefixed
// namespaces, pictures placed in cells, hostile indexes.
namespace WorkbookFixture {

// The literals below spell this namespace out themselves, so a change here does not reach them.
inline const char *const mainNamespace
    = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// The sheets argument is a run of sheet elements, which may use r:id because the root declares
// that prefix. The extra argument lands before the sheets element, for content that has to precede
// it.
inline QByteArray workbook(const QByteArray &sheets, const QByteArray &extra = {})
{
    // The raw string opens directly with the XML declaration, since not even a line break may come
    // before it.
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
        + extra + "<sheets>" + sheets + "</sheets></workbook>";
}

// Takes the joined results of relationship(); they carry no prefix and get their namespace from
// this root's default.
inline QByteArray relationships(const QByteArray &elements)
{
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        + elements + "</Relationships>";
}

// The target is relative to the folder of the part that owns the .rels: from xl/workbook.xml,
// worksheets/sheet1.xml means xl/worksheets/sheet1.xml. Type is a dummy, so a reader can follow
// these only by id or target.
inline QByteArray relationship(const QByteArray &id, const QByteArray &target)
{
    return "<Relationship Id=\"" + id + "\" Type=\"x\" Target=\"" + target + "\"/>";
}

// Rows are placed inside sheetData as given; the r prefix is declared for fragments that refer to
// relationships.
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
    // rId1 has to match in the workbook and its .rels, and the target has to resolve to the last
    // key. The hash has no fixed order, so nothing may depend on which part comes first. A name
    // with an ampersand or a quote must arrive escaped.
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
    // Elements can be matched only by namespace and local name, as each prefix is arbitrary. rId7
    // leads to data.xml, so a path guessed from the sheet's number would miss it. A1 is shared
    // string 0, "shared", and B1 holds "inline"; the o:row belongs to another namespace and must
    // add no row.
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

// A workbook whose sheet "Run" has pictures placed in cells (rich values, as Excel writes
// them) and a drawing. No Debian tool writes in-cell pictures, so the parts are written here.
// Expected: the drawing's picture at D1, then A1 and B3 in cell order; the other cells and
// anchors name no picture that exists.
inline QHash<QString, QByteArray> inCellPictureWorkbook()
{
    // The vm attribute counts rich values from 1, while the value inside counts rel elements from
    // 0. A1 has vm 2, so the second rv, value 1, rId2 and image2.png; B3 has vm 1 and ends at
    // image1.png. Values 0 and 9 fall outside the four rv elements, vm 3 asks for rel 7, vm 4
    // holds text, and G5 and H0 have unusable references. Anchor positions count from 0, so column
    // 3, row 0 is D1. The remaining anchors hold a chart, an unknown id, or no cell. Ids are local
    // to each .rels part, so rId1 differs between them.
    return {
        {"xl/workbook.xml",
         workbook(
             R"(<sheet name="Notes" sheetId="2" r:id="rId2"/><sheet name="Run" sheetId="1" r:id="rId1"/>)")},
        {"xl/_rels/workbook.xml.rels",
         relationships(relationship("rId1", "worksheets/sheet1.xml")
                       + relationship("rId2", "worksheets/sheet2.xml"))},
        {"xl/worksheets/sheet1.xml",
         worksheet(
             R"(<row r="1"><c r="A1" t="e" vm="2"><v>#VALUE!</v></c><c r="B1" t="s"><v>0</v></c></row>)"
             R"(<row r="3"><c vm="1" r="B3" t="e"><v>#VALUE!</v></c></row>)"
             R"(<row r="4"><c r="C4" vm="0" t="e"><v>#VALUE!</v></c><c r="D4" vm="9" t="e"><v>#VALUE!</v></c></row>)"
             R"(<row r="5"><c r="E5" vm="3" t="e"><v>#VALUE!</v></c><c r="F5" vm="4" t="e"><v>#VALUE!</v></c>)"
             R"(<c r="$G$5" vm="1" t="e"><v>#VALUE!</v></c><c r="H0" vm="1" t="e"><v>#VALUE!</v></c></row>)"
             R"(<drawing r:id="rIdDrawing"/>)")},
        {"xl/worksheets/_rels/sheet1.xml.rels",
         relationships(relationship("rIdDrawing", "../drawings/drawing1.xml")
                       + relationship("rIdLink", "https://example.invalid/drawings/x"))},
        {"xl/drawings/drawing1.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<d:wsDr xmlns:d="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:rel="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<d:oneCellAnchor><d:from><d:col>3</d:col><d:colOff>0</d:colOff><d:row>0</d:row><d:rowOff>0</d:rowOff></d:from><d:ext cx="1" cy="1"/>
 <d:pic><d:blipFill><a:blip rel:embed='rIdPic'/></d:blipFill></d:pic><d:clientData/></d:oneCellAnchor>
<d:twoCellAnchor><d:from><d:col>5</d:col><d:row>5</d:row></d:from><d:to><d:col>6</d:col><d:row>6</d:row></d:to>
 <d:graphicFrame><a:graphic><a:graphicData><c:chart xmlns:c="urn:chart" rel:id="rIdChart"/></a:graphicData></a:graphic></d:graphicFrame><d:clientData/></d:twoCellAnchor>
<d:twoCellAnchor><d:from><d:col>7</d:col><d:row>7</d:row></d:from><d:pic><d:blipFill><a:blip rel:embed="rIdMissing"/></d:blipFill></d:pic></d:twoCellAnchor>
<d:absoluteAnchor><d:pos x="0" y="0"/><d:pic><d:blipFill><a:blip rel:embed="rIdPic"/></d:blipFill></d:pic></d:absoluteAnchor>
</d:wsDr>)"},
        {"xl/drawings/_rels/drawing1.xml.rels",
         relationships(relationship("rIdPic", "../media/image3.png")
                       + relationship("rIdChart", "../charts/chart1.xml"))},
        {"xl/richData/rdrichvalue.xml",
         R"(<rvData xmlns="http://schemas.microsoft.com/office/spreadsheetml/2017/richdata" count="4">)"
         R"(<rv s="0"><v>0</v><v>5</v></rv><rv s="0"><v>1</v><v>5</v></rv>)"
         R"(<rv s="0"><v>7</v></rv><rv s="1"><v>none</v></rv></rvData>)"},
        {"xl/richData/richValueRel.xml",
         R"(<richValueRels xmlns="http://schemas.microsoft.com/office/spreadsheetml/2022/richvaluerel" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
         R"(<rel r:id="rId1"/><rel r:id="rId2"/></richValueRels>)"},
        {"xl/richData/_rels/richValueRel.xml.rels",
         relationships(relationship("rId1", "../media/image1.png")
                       + relationship("rId2", "../media/image2.png"))},
        {"xl/media/image1.png", "one"},
        {"xl/media/image2.png", "two"},
        {"xl/media/image3.png", "three"},
    };
}

} // namespace WorkbookFixture
