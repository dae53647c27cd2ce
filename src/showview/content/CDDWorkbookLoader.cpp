/*
 * Loads a CDD from a workbook in two passes: the cells become a document, then the pictures
 * anchored in the chosen sheet are attached to its items. Items and pictures meet through the row
 * number, as an item's id is looked up among the rows of the pictures. The picture folder is
 * staged only after parsing has succeeded, so the earlier exits write nothing. Slide and poster
 * pictures go through one copier into that stage, which is handed to the caller uncommitted.
 */
#include "showview/content/CDDWorkbookLoader.h"

#include "exchange/PackageHelpers.h"
#include "exchange/XLSXImages.h"
#include "platform/SystemLog.h"
#include "showview/content/CDDOpenError.h"
#include "showview/content/CDDParser.h"
#include "showview/content/PackagePictureCopier.h"

#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <algorithm>
#include <limits>

// A workbook kind without a stored reader error falls through to the detail text, as the picture
// folder kind does.
QString CDDLoadError::description() const
{
    if (kind == Kind::workbook && workbookError)
        return workbookError->description();
    if (kind == Kind::tooMuchText)
        return CDDOpenError {CDDOpenError::Kind::tooMuchText, detail, std::nullopt, {}}
            .description();
    return detail;
}

namespace CDDParser {

namespace {

using Picture = XLSXImages::Picture;

constexpr qsizetype maxExtensionLength = 10;

const QString &showViewLogCategory()
{
    static const QString category = QStringLiteral("ShowView");
    return category;
}

// A workbook may hold many tabs, each with a grid of millions of mostly empty cells; only the
// chosen sheet's rows are built, and a sheet tried on the way is searched through its cells.
std::optional<XLSXReader::Sheet> chooseSheet(const QList<XLSXReader::SheetCells> &sheets,
                                             const QStringList &preferred)
{
    // The list is in order of preference and may name a sheet up to three times. With sheets
    // "Notes", "Keynote A" and "Run", and "Run" preferred, the order is Run, Keynote A, Notes,
    // Keynote A, Run. A repeat can't change the result, since a sheet with a header row is taken
    // at its first turn. Several preferred sheets are tried in workbook order, not in the order of
    // the preferred names.
    QList<const XLSXReader::SheetCells *> candidates;
    for (const auto &sheet : sheets)
        if (preferred.contains(sheet.name))
            candidates.append(&sheet);
    for (const auto &sheet : sheets)
        if (sheet.name.toLower().contains(QLatin1String("keynote")))
            candidates.append(&sheet);
    for (const auto &sheet : sheets)
        candidates.append(&sheet);
    for (const XLSXReader::SheetCells *sheet : candidates)
        if (findHeaderRowInCells(sheet->cells))
            return XLSXReader::Sheet {sheet->name, XLSXReader::sheetRows(*sheet)};
    return std::nullopt;
}

// The labels of notes that poster pictures make redundant; "Posters" must match exactly, while the
// "screen " beginning matches in any case.
bool isPosterNote(const CDDNote &note)
{
    return note.label == QLatin1String("Posters")
        || note.label.toLower().startsWith(QLatin1String("screen "));
}

void removePosterNotes(CDDItem &item)
{
    item.notes.removeIf(isPosterNote);
}

QString picturesLogLine(const QString &sheetName, const QList<Picture> &pictures,
                        qsizetype slidePictures)
{
    QList<int> columns;
    for (const Picture &picture : pictures)
        if (!columns.contains(picture.column))
            columns.append(picture.column);
    std::sort(columns.begin(), columns.end());
    QStringList columnTexts;
    for (const int column : columns)
        columnTexts.append(QString::number(column));
    return QStringLiteral("Pictures in %1: %2, in the Slides column: %3; columns: %4")
        .arg(sheetName)
        .arg(pictures.size())
        .arg(slidePictures)
        .arg(columnTexts.join(QLatin1Char(',')));
}

} // namespace

QString pictureExtension(const QString &memberPath)
{
    // Without a slash lastIndexOf gives -1, so the whole path counts as the file name.
    const QString file = memberPath.mid(memberPath.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    // Covers both no dot and a name that only starts with one: ".png" has no stem, so it takes the
    // fallback.
    if (dot <= 0)
        return QStringLiteral("png");
    const QString extension = file.mid(dot + 1);
    if (extension.isEmpty() || extension.size() > maxExtensionLength)
        return QStringLiteral("png");
    // The result becomes part of a file name, so separators, spaces and non-ASCII letters must not
    // get through. Case is kept: "image1.JPEG" gives "JPEG".
    for (const QChar c : extension) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (!plain)
            return QStringLiteral("png");
    }
    return extension;
}

Result<std::optional<CDDWorkbookLoad>, CDDLoadError>
loadWorkbook(const QString &filePath, const QStringList &preferredSheets, const QString &name,
             const QUuid &stackID, const QString &cacheFolder)
{
    using R = Result<std::optional<CDDWorkbookLoad>, CDDLoadError>;
    const QString workbookName = QFileInfo(filePath).fileName();
    auto opened = XLSXReader::openPackage(filePath);
    if (!opened)
        return R::failure({CDDLoadError::Kind::workbook, opened.error(), {}});
    // Must stay alive until the last picture is copied, because the copier's callback reads
    // members through this variable.
    const std::shared_ptr<ZipPackage> package = opened.value();
    const auto sheets = XLSXReader::readWorkbookCells(workbookName, *package);
    if (!sheets)
        return R::failure({CDDLoadError::Kind::workbook, sheets.error(), {}});

    const auto sheet = chooseSheet(sheets.value(), preferredSheets);
    // A workbook without a CDD is a success holding nothing, not a failure.
    if (!sheet)
        return std::optional<CDDWorkbookLoad>();
    const QString sourceName
        = sheets->size() < 2 ? name : name + QStringLiteral(" \u25B8 ") + sheet->name;
    auto parsed = parse(sheet->rows, sourceName, QDateTime::currentDateTimeUtc());
    if (!parsed) {
        if (parsed.error() == ParseFailure::tooMuchText)
            return R::failure({CDDLoadError::Kind::tooMuchText, std::nullopt, workbookName});
        return std::optional<CDDWorkbookLoad>();
    }
    CDDDocument document = std::move(parsed).value();

    // Parsing these same rows succeeded, so a header row with a slides column exists and needs no
    // check here.
    const auto header = findHeaderRow(sheet->rows);
    const qsizetype slidesColumn = header->columns.value(Field::slides);
    const QList<qsizetype> posterColumnList = posterColumns(sheet->rows.at(header->index));

    const QList<Picture> pictures = XLSXImages::pictures(sheet->name, package->reader());
    QHash<int, Picture> slidePictureOfRow;
    qsizetype slidePictureCount = 0;
    QHash<int, QList<Picture>> posterPicturesOfRow;
    for (const Picture &picture : pictures) {
        if (picture.column == slidesColumn) {
            ++slidePictureCount;
            // The first picture listed for a row becomes its slide; later ones count only towards
            // the log line.
            if (!slidePictureOfRow.contains(picture.row))
                slidePictureOfRow.insert(picture.row, picture);
        }
        if (posterColumnList.contains(picture.column))
            posterPicturesOfRow[picture.row].append(picture);
    }
    SystemLog::info(showViewLogCategory(),
                    picturesLogLine(sheet->name, pictures, slidePictureCount));

    // From here on, leaving without handing over the stage removes its folder.
    auto stage = CDDPictureStage::create(stackID, cacheFolder);
    if (!stage)
        return R::failure({CDDLoadError::Kind::pictureFolder, std::nullopt, stage.error()});
    // One copy of each member for the poster and slide pictures alike.
    PackagePictureCopier copier(
        stage->path(),
        [&package](const QString &memberPath) { return readZipEntry(memberPath, *package); },
        PackagePictureCopier::Digests::taken);

    // A run of rows showing the same posters lists them once, on its first row.
    std::optional<QList<QByteArray>> lastDigests;
    qsizetype posterChanges = 0;
    for (CDDItem &item : document.items) {
        // Picture rows are int, so a larger id can match none, and the check keeps the casts below
        // from wrapping.
        if (item.kind == CDDItem::Kind::section || item.id > std::numeric_limits<int>::max())
            continue;
        const auto found = posterPicturesOfRow.constFind(int(item.id));
        // A row without poster pictures leaves lastDigests alone, so a run continues across it:
        // with A on row 5, none on row 6 and A on row 7, only row 5 lists A.
        if (found == posterPicturesOfRow.constEnd())
            continue;
        QList<Picture> ordered = *found;
        // Left to right by column; the stable sort keeps the listed order of pictures within one
        // column.
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const Picture &a, const Picture &b) { return a.column < b.column; });
        QList<QByteArray> digests;
        QList<QString> names;
        for (qsizetype k = 0; k < ordered.size(); ++k) {
            const QString fileName = QStringLiteral("row-%1-poster-%2.%3")
                                         .arg(item.id)
                                         .arg(k)
                                         .arg(pictureExtension(ordered.at(k).path));
            const auto copy = copier.copy(ordered.at(k).path, fileName, digests);
            // A picture with the same content as an earlier one in this row is dropped, yet k
            // still advances, so the numbers in the names may have gaps.
            if (!copy || digests.contains(copy->digest))
                continue;
            digests.append(copy->digest);
            names.append(copy->fileName);
        }
        // The comparison includes order, so the same posters in swapped columns count as a change.
        if (!names.isEmpty() && (!lastDigests || digests != *lastDigests)) {
            item.posters = names;
            removePosterNotes(item);
            lastDigests = digests;
            ++posterChanges;
        }
    }
    // Items that got no poster list although their row has poster pictures, such as repeats within
    // a run, lose their poster notes too.
    for (CDDItem &item : document.items)
        if (!item.posters && item.id <= std::numeric_limits<int>::max()
            && posterPicturesOfRow.contains(int(item.id)))
            removePosterNotes(item);
    SystemLog::info(showViewLogCategory(), QStringLiteral("Poster changes: %1").arg(posterChanges));

    // Sections are not skipped here, unlike in the poster pass, so a heading row can carry a slide
    // picture.
    for (CDDItem &item : document.items) {
        if (item.id > std::numeric_limits<int>::max())
            continue;
        const auto found = slidePictureOfRow.constFind(int(item.id));
        if (found == slidePictureOfRow.constEnd())
            continue;
        const QString fileName
            = QStringLiteral("row-%1.%2").arg(item.id).arg(pictureExtension(found->path));
        // The name comes from the copier, as a member already copied for a poster may keep its
        // earlier name. A failed copy leaves the item without an image and the load goes on.
        if (const auto copy = copier.copy(found->path, fileName))
            item.image = copy->fileName;
    }

    // Moving the stage empties the local one's path, so its destructor leaves the folder to the
    // caller.
    return std::optional<CDDWorkbookLoad>(
        CDDWorkbookLoad {std::move(document), std::move(stage).value()});
}

} // namespace CDDParser
