/*
 * Reads the sheet entries and the date system in one pass, and records at the end whether the XML
 * was sound. Entries keep their document order, hidden sheets included.
 */
#include "exchange/WorkbookParser.h"

#include "exchange/SpreadsheetXml.h"

using SpreadsheetXml::isElement;

void WorkbookParser::parse(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (isElement(xml, u"sheet")) {
            Entry entry;
            // Stands when the element has no name attribute.
            entry.name = QStringLiteral("Sheet");
            const QXmlStreamAttributes attributes = xml.attributes();
            // The id is matched by local name under any prefix, as in "r:id"; "sheetId" is a
            // different name and does not match. A state other than "visible", such as
            // "veryHidden", marks the sheet hidden.
            for (const QXmlStreamAttribute &attribute : attributes) {
                if (attribute.namespaceUri().isEmpty() && attribute.name() == u"name")
                    entry.name = attribute.value().toString();
                else if (attribute.name() == u"id" && entry.relationshipID.isEmpty())
                    entry.relationshipID = attribute.value().toString();
                else if (attribute.namespaceUri().isEmpty() && attribute.name() == u"state")
                    entry.hidden = attribute.value() != u"visible";
            }
            m_entries.append(entry);
        } else if (isElement(xml, u"workbookPr")) {
            const QStringView value = xml.attributes().value(QLatin1String("date1904"));
            m_date1904 = value == u"1" || value == u"true";
        }
    }
    // The loop also ends on an XML error, so the two endings are told apart here.
    m_wellFormed = !xml.hasError();
}
