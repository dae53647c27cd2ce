#pragma once

#include "exchange/ZipPackage.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <limits>
#include <memory>
#include <optional>

// Spreadsheet workbooks (.xlsx) as plain grids of text: one sheet per visible worksheet that
// holds any text, in workbook order. The reader never opens the package: it is given a member
// reader, so one open package serves the sheets, the picture list and the picture copies.
namespace XLSXReader {

struct Sheet
{
    QString name;
    // Row k is the worksheet's row k+1; entry c of a row is column c (column A is 0). Each row
    // runs to its own last cell with text; a row without text is empty; the list ends with the
    // last row with text.
    QList<QStringList> rows;

    bool operator==(const Sheet &) const = default;
};

// A sheet as its cells with text alone, row by row and left to right within a row: what a
// Sheet's rows hold without the empty cells between them. A tab with a cell in column A and one
// in column XFD on each row holds two cells a row here and 16,384 in its rows.
struct SheetCells
{
    struct Cell
    {
        int row = 0; // 0-based, as Sheet::rows counts
        int column = 0;
        QString text;

        bool operator==(const Cell &) const = default;
    };
    QString name;
    QList<Cell> cells;

    bool operator==(const SheetCells &) const = default;
};

struct ReadError
{
    enum class Kind {
        notAWorkbook, // no workbook member, or no ZIP package at all
        cannotOpen, // the file itself could not be opened
        sheetTooLarge, // a cell far past any real sheet
        unreadableMember, // a member too large, a bomb or damaged
    };
    Kind kind;
    QString workbookName;
    QString sheetName; // sheetTooLarge
    // cannotOpen: why; sheetTooLarge: where ("row 1048577"); unreadableMember: the member's fault
    QString detail;

    QString description() const;
};

// Opens a workbook file for reading; a file that is no ZIP package is notAWorkbook.
Result<std::shared_ptr<ZipPackage>, ReadError> openPackage(const QString &path);

// Every visible sheet with text. workbookName names the workbook in errors. A sheet larger than
// any spreadsheet can be is left out with a line on standard error; the read fails with
// sheetTooLarge only when no sheet with text is left.
Result<QList<Sheet>, ReadError> readWorkbook(const QString &workbookName,
                                             const MemberReader &readMember);

// The same from an open package. A member that is present but too large, a bomb or damaged
// ends the read with unreadableMember instead of counting as absent.
Result<QList<Sheet>, ReadError> readWorkbook(const QString &workbookName,
                                             const ZipPackage &package);

// The sheets readWorkbook gives, with the same errors and lines on standard error, as their
// cells: no sheet's grid is built, so a reader that needs one sheet's grid builds only that one.
Result<QList<SheetCells>, ReadError> readWorkbookCells(const QString &workbookName,
                                                       const MemberReader &readMember);
Result<QList<SheetCells>, ReadError> readWorkbookCells(const QString &workbookName,
                                                       const ZipPackage &package);

// The rows of a sheet's cells, as Sheet::rows holds them, of its first rowLimit rows only.
QList<QStringList> sheetRows(const SheetCells &sheet,
                             int rowLimit = std::numeric_limits<int>::max());

// The grid of one worksheet member; the error says where it went past the bounds.
Result<QList<QStringList>, QString> sheetGrid(const QByteArray &member,
                                              const QStringList &sharedStrings,
                                              const QStringList &dateStyles, bool date1904 = false);

// The 0-based column of a cell reference ("B2" → 1, "AA7" → 26): its leading run of A–Z in
// base 26. Nothing when it does not begin with such a letter. Saturates far past any real
// column rather than overflowing.
std::optional<qint64> columnIndex(QStringView reference);

} // namespace XLSXReader
