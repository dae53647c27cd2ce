#include "exchange/PackageHelpers.h"

#include "exchange/RelationshipsParser.h"
#include "exchange/WorkbookParser.h"

#include <QRegularExpression>

namespace {

// Callers such as the Word reader use a handful of patterns many times over; compile each once
// per thread.
QRegularExpression compiled(const QString &pattern)
{
    thread_local QHash<QString, QRegularExpression> cache;
    auto found = cache.constFind(pattern);
    if (found != cache.cend())
        return *found;
    if (cache.size() >= 256)
        cache.clear();
    QRegularExpression expression(pattern);
    cache.insert(pattern, expression);
    return expression;
}

} // namespace

std::optional<QByteArray> readZipEntry(const QString &memberPath, const ZipPackage &package)
{
    std::optional<QByteArray> bytes = package.read(memberPath);
    if (bytes && bytes->isEmpty())
        return std::nullopt;
    return bytes;
}

QStringList regexMatches(const QString &pattern, const QString &text)
{
    const QRegularExpression expression = compiled(pattern);
    QStringList matches;
    if (!expression.isValid())
        return matches;
    auto iterator = expression.globalMatch(text);
    while (iterator.hasNext())
        matches.append(iterator.next().captured(0));
    return matches;
}

std::optional<QStringList> firstMatchGroups(const QString &pattern, const QString &text)
{
    const QRegularExpression expression = compiled(pattern);
    if (!expression.isValid())
        return std::nullopt;
    const QRegularExpressionMatch match = expression.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QStringList groups;
    for (int i = 1; i <= expression.captureCount(); ++i)
        groups.append(match.captured(i));
    return groups;
}

QString resolvePartPath(const QString &target, const QString &baseFolder)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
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
