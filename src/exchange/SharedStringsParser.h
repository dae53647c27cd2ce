#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The shared-string table of a workbook ("xl/sharedStrings.xml"): each string is the
// concatenation of its text runs, rich-text runs included, without its phonetic runs.
class SharedStringsParser
{
public:
    // A member that is not well-formed yields the strings before the fault.
    void parse(const QByteArray &xml);
    const QStringList &strings() const { return m_strings; }

private:
    QStringList m_strings;
    QString m_current;
    bool m_inText = false;
    bool m_inPhonetic = false;
};
