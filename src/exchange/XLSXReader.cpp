#include "exchange/XLSXReader.h"

#include "exchange/RelationshipsParser.h"
#include "exchange/SharedStringsParser.h"
#include "exchange/StylesParser.h"
#include "exchange/WorkbookParser.h"
#include "exchange/WorksheetParser.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdio>

namespace XLSXReader {

QString ReadError::description() const
{
    switch (kind) {
    case Kind::notAWorkbook:
        return QStringLiteral("“%1” isn't a readable Excel workbook.").arg(workbookName);
    case Kind::cannotOpen:
        return detail.isEmpty()
            ? QStringLiteral("“%1” can't be opened.").arg(workbookName)
            : QStringLiteral("“%1” can't be opened: %2").arg(workbookName, detail);
    case Kind::sheetTooLarge:
        return QStringLiteral("The sheet “%1” of “%2” is larger than any spreadsheet can be (%3).")
            .arg(sheetName, workbookName, detail);
    case Kind::unreadableMember:
        return QStringLiteral("“%1” isn't a readable Excel workbook. %2").arg(workbookName, detail);
    }
    return QString();
}

Result<std::shared_ptr<ZipPackage>, ReadError> openPackage(const QString &path)
{
    using R = Result<std::shared_ptr<ZipPackage>, ReadError>;
    auto opened = ZipPackage::open(path);
    if (opened.ok())
        return std::move(opened).value();
    const ZipError &error = opened.error();
    const QString name = QFileInfo(path).fileName();
    if (error.kind == ZipError::Kind::notAZip)
        return R::failure({ReadError::Kind::notAWorkbook, name, {}, {}});
    return R::failure({ReadError::Kind::cannotOpen, name, {}, error.detail});
}

std::optional<qint64> columnIndex(QStringView reference)
{
    // Far past the last real column (XFD = 16383) and still far from overflowing.
    constexpr qint64 saturated = qint64(1) << 40;
    qint64 value = 0;
    qsizetype letters = 0;
    for (const QChar c : reference) {
        if (c < u'A' || c > u'Z')
            break;
        value = std::min(saturated, value * 26 + (c.unicode() - u'A' + 1));
        ++letters;
    }
    if (letters == 0)
        return std::nullopt;
    return value - 1;
}

namespace {

// The cells of one worksheet member; the error says where it went past the bounds.
Result<QList<SheetCells::Cell>, QString> worksheetCells(const QByteArray &member,
                                                        const QStringList &sharedStrings,
                                                        const QStringList &dateStyles,
                                                        bool date1904)
{
    using R = Result<QList<SheetCells::Cell>, QString>;
    WorksheetParser parser(sharedStrings, dateStyles, date1904);
    parser.parse(member);
    if (parser.tooLarge())
        return R::failure(*parser.tooLarge());
    const QMap<int, QMap<int, QString>> &rows = parser.rows();

    // A sheet's rows are dense; the sheet is refused here when they would be too many, before
    // any reader builds them.
    qint64 gridCells = 0;
    qsizetype cellCount = 0;
    for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
        gridCells += qint64(row->lastKey()) + 1;
        cellCount += row->size();
    }
    if (gridCells > WorksheetParser::maxCells)
        return R::failure(QStringLiteral("more than %1 cells").arg(WorksheetParser::maxCells));

    QList<SheetCells::Cell> cells;
    cells.reserve(cellCount);
    for (auto row = rows.cbegin(); row != rows.cend(); ++row)
        for (auto cell = row->cbegin(); cell != row->cend(); ++cell)
            cells.append({row.key(), cell.key(), cell.value()});
    return cells;
}

// Hands each visible sheet with text to take, in workbook order. A sheet larger than any
// spreadsheet can be is left out with a line on standard error; the read fails with
// sheetTooLarge only when no sheet with text is left.
template<typename Take>
std::optional<ReadError> readSheets(const QString &workbookName, const MemberReader &readMember,
                                    const Take &take)
{
    const std::optional<QByteArray> workbook = readMember(QStringLiteral("xl/workbook.xml"));
    if (!workbook || workbook->isEmpty())
        return ReadError {ReadError::Kind::notAWorkbook, workbookName, {}, {}};

    QStringList sharedStrings;
    if (const auto member = readMember(QStringLiteral("xl/sharedStrings.xml"))) {
        SharedStringsParser parser;
        parser.parse(*member);
        sharedStrings = parser.strings();
        // Cells keep their text trimmed; trimmed once here, every cell pointing at a string
        // shares it instead of holding its own trimmed copy.
        for (QString &text : sharedStrings)
            text = std::move(text).trimmed();
    }
    QStringList styles;
    if (const auto member = readMember(QStringLiteral("xl/styles.xml"))) {
        StylesParser parser;
        parser.parse(*member);
        styles = parser.styles();
    }
    QHash<QString, QString> targets;
    if (const auto member = readMember(QStringLiteral("xl/_rels/workbook.xml.rels"))) {
        RelationshipsParser parser;
        parser.parse(*member);
        targets = parser.targets();
    }
    WorkbookParser book;
    book.parse(*workbook);
    // A damaged sheet list would read as a workbook without the sheets it has.
    if (!book.wellFormed())
        return ReadError {
            ReadError::Kind::unreadableMember,
            workbookName,
            {},
            ZipMemberError {ZipMemberError::Kind::damaged, QStringLiteral("xl/workbook.xml")}
                .description()};

    qsizetype taken = 0;
    // A client workbook may carry one stray cell far out on a tab nobody uses; that tab is left
    // out, and the workbook fails only when no readable sheet is left.
    std::optional<ReadError> firstTooLarge;
    const QList<WorkbookParser::Entry> &entries = book.entries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const WorkbookParser::Entry &entry = entries.at(i);
        if (entry.hidden)
            continue;
        QString path = targets.value(entry.relationshipID,
                                     QStringLiteral("worksheets/sheet%1.xml").arg(i + 1));
        // The member is looked up by this exact name; ".." in it is no more than a name.
        path = path.startsWith(u'/') ? path.mid(1) : QStringLiteral("xl/") + path;
        const std::optional<QByteArray> member = readMember(path);
        if (!member)
            continue;
        auto cells = worksheetCells(*member, sharedStrings, styles, book.date1904());
        if (!cells.ok()) {
            const ReadError error {ReadError::Kind::sheetTooLarge, workbookName, entry.name,
                                   cells.error()};
            const QString line
                = QStringLiteral("XLSXReader: %1 It is left out.").arg(error.description());
            std::fprintf(stderr, "%s\n", line.toUtf8().constData());
            std::fflush(stderr);
            if (!firstTooLarge)
                firstTooLarge = error;
            continue;
        }
        // Every cell kept holds text.
        if (!cells->isEmpty()) {
            take(SheetCells {entry.name, std::move(cells).value()});
            ++taken;
        }
    }
    if (taken == 0 && firstTooLarge)
        return firstTooLarge;
    return std::nullopt;
}

// Reads through the package's members. A member that is present but too large, a bomb or
// damaged ends the read with unreadableMember instead of counting as absent.
template<typename T>
Result<T, ReadError> readPackage(const QString &workbookName, const ZipPackage &package,
                                 Result<T, ReadError> (*read)(const QString &,
                                                              const MemberReader &))
{
    std::optional<ZipMemberError> fault;
    const MemberReader reader = [&](const QString &memberPath) -> std::optional<QByteArray> {
        auto bytes = package.readMember(memberPath);
        if (bytes.ok())
            return std::move(bytes).value();
        if (bytes.error().kind != ZipMemberError::Kind::absent && !fault)
            fault = bytes.error();
        return std::nullopt;
    };
    auto result = read(workbookName, reader);
    if (fault)
        return Result<T, ReadError>::failure(
            {ReadError::Kind::unreadableMember, workbookName, {}, fault->description()});
    return result;
}

} // namespace

QList<QStringList> sheetRows(const SheetCells &sheet, int rowLimit)
{
    using Cell = SheetCells::Cell;
    const QList<Cell> &cells = sheet.cells;
    const auto end = std::partition_point(cells.cbegin(), cells.cend(),
                                          [&](const Cell &cell) { return cell.row < rowLimit; });
    if (end == cells.cbegin())
        return {};
    QList<QStringList> rows(std::prev(end)->row + 1);
    for (auto cell = cells.cbegin(); cell != end;) {
        const auto rowEnd = std::find_if(
            cell, end, [row = cell->row](const Cell &other) { return other.row != row; });
        QStringList &texts = rows[cell->row];
        texts.resize(std::prev(rowEnd)->column + 1);
        for (; cell != rowEnd; ++cell)
            texts[cell->column] = cell->text;
    }
    return rows;
}

Result<QList<QStringList>, QString> sheetGrid(const QByteArray &member,
                                              const QStringList &sharedStrings,
                                              const QStringList &dateStyles, bool date1904)
{
    auto cells = worksheetCells(member, sharedStrings, dateStyles, date1904);
    if (!cells.ok())
        return Result<QList<QStringList>, QString>::failure(cells.error());
    return sheetRows(SheetCells {{}, std::move(cells).value()});
}

Result<QList<SheetCells>, ReadError> readWorkbookCells(const QString &workbookName,
                                                       const MemberReader &readMember)
{
    QList<SheetCells> sheets;
    if (const auto error = readSheets(workbookName, readMember,
                                      [&](SheetCells &&sheet) { sheets.append(std::move(sheet)); }))
        return Result<QList<SheetCells>, ReadError>::failure(*error);
    return sheets;
}

Result<QList<SheetCells>, ReadError> readWorkbookCells(const QString &workbookName,
                                                       const ZipPackage &package)
{
    return readPackage<QList<SheetCells>>(workbookName, package, &readWorkbookCells);
}

Result<QList<Sheet>, ReadError> readWorkbook(const QString &workbookName,
                                             const MemberReader &readMember)
{
    // Each sheet's rows are built as soon as it is read, so its cells go at once.
    QList<Sheet> sheets;
    if (const auto error = readSheets(workbookName, readMember, [&](SheetCells &&sheet) {
            sheets.append({sheet.name, sheetRows(sheet)});
        }))
        return Result<QList<Sheet>, ReadError>::failure(*error);
    return sheets;
}

Result<QList<Sheet>, ReadError> readWorkbook(const QString &workbookName, const ZipPackage &package)
{
    return readPackage<QList<Sheet>>(workbookName, package, &readWorkbook);
}

} // namespace XLSXReader
