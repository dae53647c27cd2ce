#pragma once

// Names shared by the parsers of workbook members; private to the exchange library.

#include <QStringView>
#include <QXmlStreamReader>
#include <limits>
#include <optional>

namespace SpreadsheetXml {

// Elements are compared by local name within the spreadsheet namespace (transitional or
// strict), so prefixes such as "x:" do not matter; parts written without a namespace count too.
inline bool isSpreadsheetNamespace(QStringView uri)
{
    return uri.isEmpty() || uri == u"http://schemas.openxmlformats.org/spreadsheetml/2006/main"
        || uri == u"http://purl.oclc.org/ooxml/spreadsheetml/main";
}

inline bool isElement(const QXmlStreamReader &xml, QStringView localName)
{
    return xml.name() == localName && isSpreadsheetNamespace(xml.namespaceUri());
}

// An unsigned decimal integer made only of digits; nothing when empty, not digits or too large
// for the range of int.
inline std::optional<int> digitsValue(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    return int(value);
}

// A whole number as a cell's style, a row number or a shared-string index is written: an
// optional sign, then digits only (no white space); nothing when it does not read or is too
// large for 64 bits.
inline std::optional<qint64> wholeNumber(QStringView text)
{
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        text = text.sliced(1);
    if (text.isEmpty())
        return std::nullopt;
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    quint64 magnitude = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const quint64 digit = c.unicode() - u'0';
        if (magnitude > (limit - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    return negative ? qint64(0 - magnitude) : qint64(magnitude);
}

} // namespace SpreadsheetXml
