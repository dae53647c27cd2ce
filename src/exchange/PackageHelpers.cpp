/*
 * Finds members of an open package and turns relationship targets into member paths. A sheet name
 * goes through WorkbookParser to a relationship id, then through readRelationships to a path.
 * Those relationships arrive already resolved by resolvePartPath, so the result can be handed
 * straight back to a reader.
 */
#include "exchange/PackageHelpers.h"

#include "exchange/RelationshipsParser.h"
#include "exchange/WorkbookParser.h"

std::optional<QByteArray> readZipEntry(const QString &memberPath, const ZipPackage &package)
{
    std::optional<QByteArray> bytes = package.read(memberPath);
    // An empty member counts as absent, so callers have one case to test.
    if (bytes && bytes->isEmpty())
        return std::nullopt;
    return bytes;
}

QString resolvePartPath(const QString &target, const QString &baseFolder)
{
    // A target from the root skips the piece handling below, so a ".." in it stays as written.
    if (target.startsWith(u'/'))
        return target.mid(1);
    // With base "xl/worksheets", the target "../drawings/drawing1.xml" drops "worksheets" and
    // gives "xl/drawings/drawing1.xml".
    QStringList pieces = baseFolder.split(u'/', Qt::SkipEmptyParts);
    for (const QString &piece : target.split(u'/', Qt::SkipEmptyParts)) {
        if (piece == u"..") {
            if (!pieces.isEmpty())
                pieces.removeLast();
        } else if (piece != u".") {
            pieces.append(piece);
        }
    }
    return pieces.join(u'/');
}

RelationshipMap readRelationships(const std::optional<QByteArray> &bytes, const QString &baseFolder)
{
    RelationshipMap map;
    if (!bytes)
        return map;
    RelationshipsParser parser;
    parser.parse(*bytes);
    const QHash<QString, QString> &targets = parser.targets();
    for (auto it = targets.cbegin(); it != targets.cend(); ++it)
        map.insert(it.key(), resolvePartPath(it.value(), baseFolder));
    return map;
}

std::optional<QString> workbookSheetPath(const QString &sheetName, const MemberReader &readMember)
{
    const std::optional<QByteArray> workbook = readMember(QStringLiteral("xl/workbook.xml"));
    if (!workbook)
        return std::nullopt;
    // Without the relationships member the map is empty, and the lookup below ends with nothing.
    const RelationshipMap relationships = readRelationships(
        readMember(QStringLiteral("xl/_rels/workbook.xml.rels")), QStringLiteral("xl"));
    WorkbookParser parser;
    parser.parse(*workbook);
    for (const WorkbookParser::Entry &entry : parser.entries()) {
        if (entry.name != sheetName || entry.relationshipID.isEmpty())
            continue;
        const auto found = relationships.constFind(entry.relationshipID);
        if (found == relationships.cend())
            return std::nullopt;
        return *found;
    }
    return std::nullopt;
}
