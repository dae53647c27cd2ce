/*
 * Walks the sheet once, keeping the current row, column, type, style and raw value as state. A
 * cell's start sets that state, its text fills the value, and its end turns the value into text
 * and stores it. Shared strings and date styles are looked up by position, so both lists must keep
 * the order of their tables. Passing a bound sets m_tooLarge, which stops the loop.
 */
#include "exchange/WorksheetParser.h"

#include "exchange/NumberText.h"
#include "exchange/SpreadsheetXml.h"
#include "exchange/XLSXReader.h"

using SpreadsheetXml::isElement;

WorksheetParser::WorksheetParser(QStringList sharedStrings, QStringList dateStyles, bool date1904)
    : m_sharedStrings(std::move(sharedStrings)),
      m_dateStyles(std::move(dateStyles)),
      m_date1904(date1904)
{ }

void WorksheetParser::parse(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd() && !m_tooLarge) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (isElement(xml, u"row")) {
                const auto r
                    = SpreadsheetXml::wholeNumber(xml.attributes().value(QLatin1String("r")));
                // Row "5" becomes index 4, and a following row without a number becomes 5. The
                // start value of -1 makes a first unnumbered row 0.
                m_rowIndex = r ? *r - 1 : m_rowIndex + 1;
                m_nextColumn = 0;
            } else if (isElement(xml, u"c")) {
                startCell(xml.attributes());
            } else if (isElement(xml, u"v") || isElement(xml, u"t")) {
                // Text of other elements, such as formulas, is not captured. An inline string with
                // several runs is joined, as the value is cleared at the start of a cell.
                m_capturing = true;
            }
            break;
        case QXmlStreamReader::Characters:
            if (m_capturing)
                m_value.append(xml.text());
            break;
        case QXmlStreamReader::EndElement:
            if (isElement(xml, u"v") || isElement(xml, u"t"))
                m_capturing = false;
            else if (isElement(xml, u"c"))
                storeCell(cellText().trimmed());
            break;
        default:
            break;
        }
    }
}

void WorksheetParser::startCell(const QXmlStreamAttributes &attributes)
{
    const std::optional<qint64> column
        = XLSXReader::columnIndex(attributes.value(QLatin1String("r")));
    // "C7" gives column 2, and a next cell without a reference then takes 3. The row part of the
    // reference is not used.
    m_cellColumn = column.value_or(m_nextColumn);
    m_nextColumn = m_cellColumn + 1;
    m_cellType = attributes.hasAttribute(QLatin1String("t"))
        ? attributes.value(QLatin1String("t")).toString()
        : QStringLiteral("n");
    m_cellStyle = SpreadsheetXml::wholeNumber(attributes.value(QLatin1String("s"))).value_or(0);
    m_value.clear();
}

QString WorksheetParser::cellText() const
{
    if (m_cellType == u"s") {
        // The index comes from the document, so one outside the table gives empty text and the
        // cell is dropped.
        const auto index = SpreadsheetXml::wholeNumber(m_value);
        return index && *index >= 0 && *index < m_sharedStrings.size() ? m_sharedStrings.at(*index)
                                                                       : QString();
    }
    if (m_cellType == u"b")
        return m_value == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (m_cellType == u"str" || m_cellType == u"inlineStr" || m_cellType == u"e")
        return m_value;
    const QString format = m_cellStyle >= 0 && m_cellStyle < m_dateStyles.size()
        ? m_dateStyles.at(m_cellStyle)
        : QString();
    // A value that does not read as a number falls through to the plain number text.
    if (!format.isEmpty()) {
        if (const std::optional<double> x = readCellNumber(m_value))
            return excelSerialDateText(format, *x, m_date1904);
    }
    return numberText(m_value);
}

void WorksheetParser::storeCell(const QString &text)
{
    // A row numbered 0 has index -1 and is dropped here. Empty cells leave before the bounds are
    // tested, so a formatted but blank cell far out does not stop the parse.
    if (text.isEmpty() || m_rowIndex < 0)
        return;
    if (m_rowIndex >= maxRows) {
        m_tooLarge = QStringLiteral("row %1").arg(m_rowIndex + 1);
        return;
    }
    if (m_cellColumn >= maxColumns) {
        m_tooLarge = QStringLiteral("column %1").arg(m_cellColumn + 1);
        return;
    }
    // The bounds above make both casts to int lossless.
    QString &slot = m_rows[int(m_rowIndex)][int(m_cellColumn)];
    // Stored text is not empty, so a null slot was just created by the lookup. A second cell at
    // the same place replaces the text without being counted again.
    if (slot.isNull() && ++m_cellCount > maxCells) {
        m_tooLarge = QStringLiteral("more than %1 cells").arg(maxCells);
        return;
    }
    slot = text;
}
