#include "exchange/XLSXReader.h"

#include "exchange/RelationshipsParser.h"
#include "exchange/SharedStringsParser.h"
#include "exchange/StylesParser.h"
#include "exchange/WorkbookParser.h"
#include "exchange/WorksheetParser.h"

#include <QFileInfo>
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

Result<QList<QStringList>, QString> sheetGrid(const QByteArray &member,
                                              const QStringList &sharedStrings,
                                              const QStringList &dateStyles, bool date1904)
{
    using R = Result<QList<QStringList>, QString>;
    WorksheetParser parser(sharedStrings, dateStyles, date1904);
    parser.parse(member);
    if (parser.tooLarge())
        return R::failure(*parser.tooLarge());
    const QMap<int, QMap<int, QString>> &cells = parser.rows();
    if (cells.isEmpty())
        return QList<QStringList>();

    // The grid is dense; count it before making it.
    qint64 gridCells = 0;
    for (auto row = cells.cbegin(); row != cells.cend(); ++row)
        gridCells += qint64(row->lastKey()) + 1;
    if (gridCells > WorksheetParser::maxCells)
        return R::failure(QStringLiteral("more than %1 cells").arg(WorksheetParser::maxCells));

    QList<QStringList> grid(cells.lastKey() + 1);
    for (auto row = cells.cbegin(); row != cells.cend(); ++row) {
        QStringList &texts = grid[row.key()];
        texts.resize(row->lastKey() + 1);
        for (auto cell = row->cbegin(); cell != row->cend(); ++cell)
            texts[cell.key()] = cell.value();
    }
    return grid;
}

Result<QList<Sheet>, ReadError> readWorkbook(const QString &workbookName,
                                             const MemberReader &readMember)
{
    using R = Result<QList<Sheet>, ReadError>;
    const std::optional<QByteArray> workbook = readMember(QStringLiteral("xl/workbook.xml"));
    if (!workbook || workbook->isEmpty())
        return R::failure({ReadError::Kind::notAWorkbook, workbookName, {}, {}});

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
        return R::failure(
            {ReadError::Kind::unreadableMember,
             workbookName,
             {},
             ZipMemberError {ZipMemberError::Kind::damaged, QStringLiteral("xl/workbook.xml")}
                 .description()});

    QList<Sheet> sheets;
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
        auto grid = sheetGrid(*member, sharedStrings, styles, book.date1904());
        if (!grid.ok()) {
            const ReadError error {ReadError::Kind::sheetTooLarge, workbookName, entry.name,
                                   grid.error()};
            const QString line
                = QStringLiteral("XLSXReader: %1 It is left out.").arg(error.description());
            std::fprintf(stderr, "%s\n", line.toUtf8().constData());
            std::fflush(stderr);
            if (!firstTooLarge)
                firstTooLarge = error;
            continue;
        }
        const bool hasText = std::any_of(grid->cbegin(), grid->cend(), [](const QStringList &row) {
            return std::any_of(row.cbegin(), row.cend(),
                               [](const QString &text) { return !text.isEmpty(); });
        });
        if (hasText)
            sheets.append({entry.name, std::move(grid).value()});
    }
    if (sheets.isEmpty() && firstTooLarge)
        return R::failure(*firstTooLarge);
    return sheets;
}

Result<QList<Sheet>, ReadError> readWorkbook(const QString &workbookName, const ZipPackage &package)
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
    auto sheets = readWorkbook(workbookName, reader);
    if (fault)
        return Result<QList<Sheet>, ReadError>::failure(
            {ReadError::Kind::unreadableMember, workbookName, {}, fault->description()});
    return sheets;
}

} // namespace XLSXReader
