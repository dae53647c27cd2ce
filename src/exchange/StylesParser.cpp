/*
 * Makes one pass over the styles, first collecting custom format codes by id and then adding one
 * text per xf of the cell-format list. Each xf is looked up as it is read, so a custom format has
 * to stand before the list that uses it.
 */
#include "exchange/StylesParser.h"

#include "exchange/NumberText.h"
#include "exchange/SpreadsheetXml.h"

using SpreadsheetXml::isElement;

void StylesParser::parse(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (isElement(xml, u"numFmt")) {
                const QXmlStreamAttributes attributes = xml.attributes();
                const auto id
                    = SpreadsheetXml::wholeNumber(attributes.value(QLatin1String("numFmtId")));
                // The cast back to int rejects ids that would not survive the narrowing.
                if (id && *id == int(*id) && attributes.hasAttribute(QLatin1String("formatCode")))
                    m_customFormats.insert(
                        int(*id), attributes.value(QLatin1String("formatCode")).toString());
            } else if (isElement(xml, u"cellXfs")) {
                // Other lists hold xf elements too; a cell's style number counts those of this
                // list alone.
                m_inCellXfs = true;
            } else if (m_inCellXfs && isElement(xml, u"xf")) {
                const qint64 read
                    = SpreadsheetXml::wholeNumber(xml.attributes().value(QLatin1String("numFmtId")))
                          .value_or(0);
                // Without this check 4294967296 would be cut down to 0, another format's id.
                const int id = read == int(read) ? int(read) : -1;
                const auto custom = m_customFormats.constFind(id);
                // A custom code hides the built-in format of the same id, even when it shows no
                // date.
                if (custom != m_customFormats.cend())
                    m_styles.append(isDateFormatCode(*custom) ? *custom : QString());
                else
                    m_styles.append(builtInNumberFormats().value(id));
            }
            break;
        case QXmlStreamReader::EndElement:
            if (isElement(xml, u"cellXfs"))
                m_inCellXfs = false;
            break;
        default:
            break;
        }
    }
}
