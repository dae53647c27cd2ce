/*
 * Collects the id and target of each Relationship element in one pass. Targets stay as written, so
 * callers resolve them against a folder.
 */
#include "exchange/RelationshipsParser.h"

#include <QXmlStreamReader>

void RelationshipsParser::parse(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Relationship")
            continue;
        // Elements without a namespace pass too; those of a foreign namespace are skipped.
        const QStringView uri = xml.namespaceUri();
        if (!uri.isEmpty()
            && uri != u"http://schemas.openxmlformats.org/package/2006/relationships")
            continue;
        // An element lacking either attribute adds no entry.
        const QXmlStreamAttributes attributes = xml.attributes();
        if (attributes.hasAttribute(QLatin1String("Id"))
            && attributes.hasAttribute(QLatin1String("Target")))
            m_targets.insert(attributes.value(QLatin1String("Id")).toString(),
                             attributes.value(QLatin1String("Target")).toString());
    }
}
