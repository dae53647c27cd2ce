#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// Which cell formats of a workbook ("xl/styles.xml") show dates or times: one text per entry of
// the cell-format list, the format code when it is a date or time format, else "".
class StylesParser
{
public:
    void parse(const QByteArray &xml);
    const QStringList &styles() const { return m_styles; }

private:
    QHash<int, QString> m_customFormats;
    bool m_inCellXfs = false;
    QStringList m_styles;
};
