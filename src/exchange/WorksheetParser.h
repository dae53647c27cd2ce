#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// The cells of one worksheet member as text, by 0-based row and column. Only cells whose text
// is not empty once trimmed are kept.
class WorksheetParser
{
public:
    // The largest sheet a spreadsheet program makes; a cell past it, or more cells than
    // maxCells, ends the parse as too large instead of growing without bound.
    static constexpr int maxRows = 1048576;
    static constexpr int maxColumns = 16384;
    static constexpr qint64 maxCells = 4000000;

    WorksheetParser(QStringList sharedStrings, QStringList dateStyles, bool date1904 = false);

    // A member that is not well-formed yields the cells before the fault.
    void parse(const QByteArray &xml);
    const QMap<int, QMap<int, QString>> &rows() const { return m_rows; }
    // Where the sheet went past the bounds ("row 1048577"), when it did.
    const std::optional<QString> &tooLarge() const { return m_tooLarge; }

private:
    void startCell(const class QXmlStreamAttributes &attributes);
    QString cellText() const;
    void storeCell(const QString &text);

    const QStringList m_sharedStrings;
    const QStringList m_dateStyles;
    const bool m_date1904;
    QMap<int, QMap<int, QString>> m_rows;
    qint64 m_cellCount = 0;
    qint64 m_rowIndex = -1;
    qint64 m_nextColumn = 0;
    qint64 m_cellColumn = 0;
    QString m_cellType;
    qint64 m_cellStyle = 0;
    QString m_value;
    bool m_capturing = false;
    std::optional<QString> m_tooLarge;
};
