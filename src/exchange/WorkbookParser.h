#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The sheet list of a workbook ("xl/workbook.xml") in workbook order, and its date system.
class WorkbookParser
{
public:
    struct Entry
    {
        QString name;
        QString relationshipID;
        bool hidden = false;

        bool operator==(const Entry &) const = default;
    };

    void parse(const QByteArray &xml);
    // False when the member is not well-formed XML; what came before the fault is kept.
    bool wellFormed() const { return m_wellFormed; }
    const QList<Entry> &entries() const { return m_entries; }
    // Serial numbers count days from 1 January 1904 instead of 30 December 1899.
    bool date1904() const { return m_date1904; }

private:
    QList<Entry> m_entries;
    bool m_date1904 = false;
    bool m_wellFormed = true;
};
