/*
 * Resolves a sheet name to its member and gathers pictures by two routes. For drawings, the
 * sheet's relationships lead to drawing members, and each drawing's own relationships turn an
 * anchor's embed id into a path. For pictures in cells, the value-metadata number leads through
 * the rich values and the relation list to an id, and from there to a path. Both routes append to
 * the same list, and a broken link in either chain skips that picture and goes on.
 */
#include "exchange/XLSXImages.h"

#include "exchange/PackageHelpers.h"
#include "exchange/SpreadsheetXml.h"
#include "exchange/XLSXReader.h"

#include <QMap>
#include <QXmlStreamReader>

namespace XLSXImages {

namespace {

using SpreadsheetXml::digitsValue;

// The relationships member of a part: "folder/_rels/file.rels", resolved against folder.
RelationshipMap partRelationships(const QString &partPath, const MemberReader &readMember)
{
    // "xl/worksheets/sheet1.xml" gives the folder "xl/worksheets" and the member
    // "xl/worksheets/_rels/sheet1.xml.rels".
    const qsizetype slash = partPath.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : partPath.left(slash);
    const QString file = partPath.mid(slash + 1);
    // A part at the root has no folder, and the general pattern would give its path a leading
    // slash.
    const QString relsPath = folder.isEmpty()
        ? QStringLiteral("_rels/%1.rels").arg(file)
        : QStringLiteral("%1/_rels/%2.rels").arg(folder, file);
    return readRelationships(readMember(relsPath), folder);
}

// A picture's relationship id ("r:embed") on any element of an anchor.
QString embeddedId(const QXmlStreamReader &xml)
{
    // The attribute is matched by local name and must have a namespace, so the prefix need not be
    // "r".
    for (const QXmlStreamAttribute &attribute : xml.attributes()) {
        if (attribute.name() == u"embed" && !attribute.namespaceUri().isEmpty())
            return attribute.value().toString();
    }
    return QString();
}

// Pictures anchored at cells (two-cell and one-cell anchors; absolute anchors have no cell).
// Drawing elements are compared by local name, so any prefix serves.
void appendDrawingPictures(const QByteArray &drawing, const RelationshipMap &relationships,
                           QList<Picture> &out)
{
    QXmlStreamReader xml(drawing);
    int anchorDepth = 0; // > 0 while inside an anchor
    // Counts the open elements, so an anchor's end is known by its level whatever is nested
    // inside.
    int depth = 0;
    bool inFrom = false;
    bool fromSeen = false;
    // -1 until the anchor's cell is read (plain ints: GCC 12 misreads optionals in this loop).
    int column = -1;
    int row = -1;
    QString embed;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            ++depth;
            const QStringView name = xml.name();
            if (anchorDepth == 0) {
                if (name == u"twoCellAnchor" || name == u"oneCellAnchor") {
                    // An anchor directly under the root has depth 2. Its content lies at 3 or
                    // deeper until the end element brings the count back to 2.
                    anchorDepth = depth;
                    // Everything read from the previous anchor is reset, so an incomplete anchor
                    // cannot borrow its cell or picture.
                    inFrom = fromSeen = false;
                    column = -1;
                    row = -1;
                    embed.clear();
                }
                break;
            }
            // The first "from" of an anchor decides; col and row elements outside it, such as
            // those of the "to" corner, are ignored.
            if (name == u"from" && !fromSeen) {
                inFrom = true;
            } else if (inFrom && (name == u"col" || name == u"row")) {
                // The numbers are already 0-based. Text that is not plain digits leaves -1, and
                // the anchor then gives no picture.
                const std::optional<int> value = digitsValue(xml.readElementText().trimmed());
                --depth; // readElementText consumed the end of the element
                (name == u"col" ? column : row) = value.value_or(-1);
                break;
            }
            // The first id found in the anchor is kept, so an anchor gives at most one picture.
            if (embed.isEmpty())
                embed = embeddedId(xml);
            break;
        }
        case QXmlStreamReader::EndElement:
            // The depth is lowered after this test, so it still counts the element that is ending.
            if (anchorDepth > 0 && depth == anchorDepth) {
                anchorDepth = 0;
                const auto target = relationships.constFind(embed);
                if (column >= 0 && row >= 0 && !embed.isEmpty() && target != relationships.cend())
                    out.append({row, column, *target});
            } else if (inFrom && xml.name() == u"from") {
                inFrom = false;
                fromSeen = true;
            }
            --depth;
            break;
        default:
            break;
        }
    }
}

// The relation ids of the rich-value relation member, in order.
QStringList richValueRelations(const QByteArray &member)
{
    QStringList ids;
    QXmlStreamReader xml(member);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"rel")
            continue;
        for (const QXmlStreamAttribute &attribute : xml.attributes()) {
            if (attribute.name() == u"id" && !attribute.namespaceUri().isEmpty()) {
                ids.append(attribute.value().toString());
                break;
            }
        }
    }
    return ids;
}

// Per rich value, in order: its first value that is a whole number, when it has one.
QList<std::optional<int>> richValues(const QByteArray &member)
{
    QList<std::optional<int>> values;
    QXmlStreamReader xml(member);
    bool inValue = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"rv") {
            // The placeholder keeps positions aligned with the rich values even when one has no
            // number.
            values.append(std::nullopt);
            inValue = true;
        } else if (inValue && xml.name() == u"v") {
            // For the values "x", "3" and "5" the result is 3: "x" is passed over, and the search
            // stops after the first number.
            if (const auto number = digitsValue(xml.readElementText())) {
                values.last() = number;
                inValue = false;
            }
        }
    }
    return values;
}

// Cells that carry a value-metadata number: a picture placed in the cell. The number is taken
// as the 1-based position of the cell's rich value.
void appendInCellPictures(const QString &sheetPath, const MemberReader &readMember,
                          QList<Picture> &out)
{
    // Both members are needed to follow a metadata number, so without either the sheet is not even
    // read.
    const auto richValueMember = readMember(QStringLiteral("xl/richData/rdrichvalue.xml"));
    const auto relationMember = readMember(QStringLiteral("xl/richData/richValueRel.xml"));
    if (!richValueMember || !relationMember)
        return;
    const auto sheet = readMember(sheetPath);
    if (!sheet)
        return;
    const QStringList relations = richValueRelations(*relationMember);
    const QList<std::optional<int>> values = richValues(*richValueMember);
    // The ids in the relation list belong to that member, so its own relationships resolve them,
    // not those of the sheet.
    const RelationshipMap relationships
        = readRelationships(readMember(QStringLiteral("xl/richData/_rels/richValueRel.xml.rels")),
                            QStringLiteral("xl/richData"));

    QXmlStreamReader xml(*sheet);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement
            || !SpreadsheetXml::isElement(xml, u"c"))
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const std::optional<int> vm = digitsValue(attributes.value(QLatin1String("vm")));
        if (!vm)
            continue;
        const QStringView reference = attributes.value(QLatin1String("r"));
        // Counts the column letters to find where the row digits begin: "B12" has one letter,
        // giving column 1 and row number 12, stored as row 11.
        qsizetype letters = 0;
        while (letters < reference.size() && reference[letters] >= u'A'
               && reference[letters] <= u'Z')
            ++letters;
        const std::optional<qint64> column = XLSXReader::columnIndex(reference);
        const std::optional<int> rowNumber = digitsValue(reference.mid(letters));
        // columnIndex caps very long letter runs at a value beyond int, so such a column is
        // dropped here before the cast below.
        if (!column || *column >= std::numeric_limits<int>::max() || !rowNumber || *rowNumber < 1)
            continue;
        // The number is 1-based: 2 picks values[1]. Zero, a number past the end, or a rich value
        // without a number gives no picture.
        if (*vm < 1 || *vm > values.size() || !values.at(*vm - 1))
            continue;
        // If values[1] holds 0, the first relation id is used. digitsValue gives no negative
        // numbers, so the upper bound is enough.
        const int relation = *values.at(*vm - 1);
        if (relation >= relations.size())
            continue;
        const auto target = relationships.constFind(relations.at(relation));
        if (target != relationships.cend())
            out.append({*rowNumber - 1, int(*column), *target});
    }
}

} // namespace

QList<Picture> pictures(const QString &sheetName, const MemberReader &readMember)
{
    QList<Picture> result;
    const std::optional<QString> sheetPath = workbookSheetPath(sheetName, readMember);
    if (!sheetPath)
        return result;

    // Drawings in the order of their relationship ids, so the list does not change between runs.
    const RelationshipMap sheetRelationships = partRelationships(*sheetPath, readMember);
    // The ids sort as text, so "rId10" comes before "rId2".
    QMap<QString, QString> drawings;
    for (auto it = sheetRelationships.cbegin(); it != sheetRelationships.cend(); ++it) {
        // Drawings are recognised by the folder in their resolved path, not by the relationship
        // type, which the parser does not keep.
        if (it.value().contains(QLatin1String("/drawings/")))
            drawings.insert(it.key(), it.value());
    }
    for (const QString &drawingPath : std::as_const(drawings)) {
        const std::optional<QByteArray> drawing = readMember(drawingPath);
        if (!drawing)
            continue;
        // Relationship ids are local to a part, so the embed ids are looked up in the drawing's
        // relationships and not in the sheet's.
        appendDrawingPictures(*drawing, partRelationships(drawingPath, readMember), result);
    }
    appendInCellPictures(*sheetPath, readMember, result);
    return result;
}

} // namespace XLSXImages
