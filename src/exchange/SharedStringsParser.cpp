/*
 * Builds the string list in one pass: the start of an item clears the buffer, text runs add to it,
 * and its end appends it. An item without text still adds an empty string, because cells refer to
 * strings by position.
 */
#include "exchange/SharedStringsParser.h"

#include "exchange/SpreadsheetXml.h"

using SpreadsheetXml::isElement;

void SharedStringsParser::parse(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (isElement(xml, u"si"))
                m_current.clear();
            else if (isElement(xml, u"rPh"))
                m_inPhonetic = true;
            else if (isElement(xml, u"t"))
                m_inText = !m_inPhonetic;
            break;
        // Text may arrive in several pieces, so it is appended, not assigned.
        case QXmlStreamReader::Characters:
            if (m_inText)
                m_current.append(xml.text());
            break;
        case QXmlStreamReader::EndElement:
            if (isElement(xml, u"t"))
                m_inText = false;
            else if (isElement(xml, u"rPh"))
                m_inPhonetic = false;
            else if (isElement(xml, u"si"))
                m_strings.append(m_current);
            break;
        default:
            break;
        }
    }
}
