/*
 * Reads a Word document into the rows of a demo script, with their pictures saved in the script's
 * picture folder. readScriptDocx opens the package, clears that folder and calls readContent,
 * which parses the main part and tries three sources in turn: a table whose header names a talk
 * column, the largest table judged by its shape, and plain paragraphs. Both table readers get
 * their pictures through one callback, so a member shown by several rows is copied once. Title and
 * demo are settled last, from the document's text, the file name and the known demo names.
 */
#include "showview/content/ScriptDocxReader.h"

#include "exchange/PackageHelpers.h"
#include "platform/CacheFolder.h"
#include "platform/SystemLog.h"
#include "showview/content/PackagePictureCopier.h"

#include <QFileInfo>
#include <algorithm>

namespace {

const QString kMainPart = QStringLiteral("word/document.xml");
const QString kMainRelationships = QStringLiteral("word/_rels/document.xml.rels");
const QString kLogCategory = QStringLiteral("ShowScript");

// A demo mentioned this often in the rows names the script when neither title nor file does.
constexpr qsizetype kMentionsToName = 3;

// Header cell texts: paragraphs joined with single spaces, lower-cased.
QStringList headerTexts(const DocxRow &header)
{
    QStringList texts;
    for (const DocxCell &cell : header.cells)
        texts.append(cell.paragraphs.join(QLatin1Char(' ')).toLower());
    return texts;
}

// Word cells and pages are full of blank paragraphs; dropping them here lets the callers treat an
// empty list as no text.
QStringList nonEmpty(const QStringList &texts)
{
    QStringList kept;
    for (const QString &text : texts) {
        if (!text.isEmpty())
            kept.append(text);
    }
    return kept;
}

// Expects a lower-cased header. The short forms must stand as whole words, as "vo" also occurs
// inside words such as "invoice".
bool namesTalk(const QString &header)
{
    if (header.contains(QLatin1String("talk")) || header.contains(QLatin1String("script")))
        return true;
    const QStringList words = header.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words.contains(QLatin1String("vo")) || words.contains(QLatin1String("v/o"));
}

bool namesScreen(const QString &header)
{
    return header.contains(QLatin1String("screen")) || header.contains(QLatin1String("visual"))
        || header.contains(QLatin1String("demo"));
}

// The leftmost match wins; nothing when no header matches.
template<typename Predicate>
std::optional<qsizetype> firstColumn(const QStringList &headers, Predicate matches)
{
    for (qsizetype i = 0; i < headers.size(); ++i) {
        if (matches(headers.at(i)))
            return i;
    }
    return std::nullopt;
}

// Screen text and picture of a row from its screen cell, when it has one.
void readScreenCell(ScriptRow &row, const DocxRow &cells, std::optional<qsizetype> column,
                    qint64 rowIndex, const DocxPictureSaver &savePicture)
{
    // A row can have fewer cells than the header, for example after cells were merged; it then
    // keeps no screen text and no picture.
    if (!column || *column >= cells.cells.size())
        return;
    const DocxCell &cell = cells.cells.at(*column);
    row.screen = nonEmpty(cell.paragraphs).join(QLatin1Char(' '));
    // This is where the picture file gets written, under a name made from rowIndex.
    row.picture = savePicture(cell, rowIndex);
}

// A row without words is kept for its picture or screen text alone, so rows with empty talk can
// reach the callers.
bool worthKeeping(const ScriptRow &row)
{
    return !row.talk.isEmpty() || row.picture.has_value() || !row.screen.isEmpty();
}

// Rows of the first table whose header names a talk column and that gives a row.
std::optional<QList<ScriptRow>> rowsOfTalkTable(const DocxMainPart &part,
                                                const DocxPictureSaver &savePicture)
{
    for (const DocxTable &table : part.tables) {
        if (table.rows.isEmpty())
            continue;
        const QStringList headers = headerTexts(table.rows.first());
        const std::optional<qsizetype> talk = firstColumn(headers, namesTalk);
        if (!talk)
            continue;
        std::optional<qsizetype> screen = firstColumn(headers, namesScreen);
        // A header such as "Demo script" matches both tests. The column then serves as talk only,
        // so its words are not shown twice.
        if (screen == talk)
            screen.reset();
        QList<ScriptRow> rows;
        for (qsizetype index = 1; index < table.rows.size(); ++index) {
            const DocxRow &cells = table.rows.at(index);
            ScriptRow row;
            // The id is the row's position in the table, with the header at 0. Dropped rows leave
            // gaps: if row 2 is empty, the ids run 1, 3, 4.
            row.id = index;
            row.talk = docxColumnParagraphs(*talk, false, cells);
            readScreenCell(row, cells, screen, index, savePicture);
            if (worthKeeping(row))
                rows.append(row);
        }
        // A table with a fitting header but no usable rows does not end the search; the next table
        // gets its turn.
        if (!rows.isEmpty())
            return rows;
    }
    return std::nullopt;
}

// Non-overlapping occurrences of a non-empty needle.
qsizetype occurrences(const QString &haystack, const QString &needle)
{
    qsizetype count = 0;
    // Stepping on by the needle's length keeps matches apart: "aaaa" holds "aa" twice. An empty
    // needle would never move on, so callers must rule it out.
    for (qsizetype at = haystack.indexOf(needle); at >= 0;
         at = haystack.indexOf(needle, at + needle.size()))
        ++count;
    return count;
}

std::optional<QString> mostMentionedDemo(const QList<ScriptRow> &rows, const QStringList &demoNames)
{
    QStringList texts;
    for (const ScriptRow &row : rows)
        texts.append(row.fullText());
    const QString text = texts.join(QLatin1Char(' ')).toLower();
    std::optional<QString> best;
    qsizetype bestCount = 0;
    for (const QString &name : demoNames) {
        // Names of one or two characters turn up inside ordinary words and would win by chance;
        // this also keeps empty names away from occurrences().
        if (name.size() <= 2)
            continue;
        const qsizetype count = occurrences(text, name.toLower());
        // Strictly more is needed to replace the best, so on a tie the name that comes earlier in
        // demoNames stays.
        if (count > bestCount) {
            best = name;
            bestCount = count;
        }
    }
    // Also covers an empty list of names, where the count is still 0. Two mentions give nothing,
    // three give the name.
    if (bestCount < kMentionsToName)
        return std::nullopt;
    return best;
}

} // namespace

QString ScriptReadError::description() const
{
    return QStringLiteral("\u201C%1\u201D has no script Brevant can read.").arg(fileName);
}

// The flag lets a caller that found no column pass any number. A column beyond the row's cells
// gives an empty list too, as rows may be shorter than the header.
QStringList docxColumnParagraphs(qsizetype column, bool absent, const DocxRow &row)
{
    if (absent || column < 0 || column >= row.cells.size())
        return {};
    return nonEmpty(row.cells.at(column).paragraphs);
}

// Counts cells that hold a picture, not pictures: a cell with two adds one. The header row counts
// when it is among the rows passed in.
qsizetype embeddedPictureCount(qsizetype column, const QList<DocxRow> &rows)
{
    return std::count_if(rows.cbegin(), rows.cend(), [column](const DocxRow &row) {
        return column >= 0 && column < row.cells.size() && row.cells.at(column).hasEmbeddedPart;
    });
}

std::optional<QString> docxRowPictures(const DocxCell &cell, qint64 rowIndex,
                                       const QHash<QString, QString> &relationships,
                                       PackagePictureCopier &pictures)
{
    if (cell.firstEmbed.isEmpty())
        return std::nullopt;
    // An id the relationships do not list leaves the row without a picture and does not fail the
    // read.
    const auto target = relationships.constFind(cell.firstEmbed);
    if (target == relationships.constEnd())
        return std::nullopt;
    // The name is ours; only the extension comes from the package, and it holds no "/".
    QString extension = QFileInfo(*target).suffix();
    // The extension only shapes the name; whether the bytes are a picture is judged by the copier.
    // A target ending in "image1.jpeg" for row 4 asks for "row-4.jpeg".
    if (extension.isEmpty())
        extension = QStringLiteral("png");
    const QString name
        = QStringLiteral("row-") + QString::number(rowIndex) + QLatin1Char('.') + extension;
    // The name is only a request: when rows 2 and 5 show the same member, both get the file named
    // after row 2. That is why the copy's own name is returned.
    const std::optional<PackagePictureCopier::Copy> copy = pictures.copy(*target, name);
    if (!copy)
        return std::nullopt;
    return copy->fileName;
}

// Chooses columns by what they hold, for tables whose header names no talk column. The column with
// most pictures is the screen; the remaining columns with words give the talk and the message.
std::optional<QList<ScriptRow>> scriptRowsFromTable(const DocxMainPart &part,
                                                    const DocxPictureSaver &savePicture)
{
    const DocxTable *largest = nullptr;
    for (const DocxTable &table : part.tables) {
        // Needs at least three rows and two cells in the first row, which passes over small layout
        // tables. Of two equally long tables the earlier one is kept.
        if (table.rows.size() > 2 && table.rows.first().cells.size() > 1
            && (!largest || table.rows.size() > largest->rows.size()))
            largest = &table;
    }
    if (!largest)
        return std::nullopt;
    const QList<DocxRow> &rows = largest->rows;
    const qsizetype columns = rows.first().cells.size();

    qsizetype pictureColumn = 0;
    // Starting below zero makes the first column win even when no cell has a picture; on equal
    // counts the leftmost column stays.
    qsizetype mostPictures = -1;
    for (qsizetype column = 0; column < columns; ++column) {
        const qsizetype count = embeddedPictureCount(column, rows);
        if (count > mostPictures) {
            pictureColumn = column;
            mostPictures = count;
        }
    }
    // Without pictures, the first of three or more columns is taken as the screen. A table of two
    // columns has none, so both stay free for text.
    std::optional<qsizetype> screen;
    if (mostPictures >= 1)
        screen = pictureColumn;
    else if (columns >= 3)
        screen = 0;

    QList<qsizetype> textColumns;
    for (qsizetype column = 0; column < columns; ++column) {
        if (column == screen)
            continue;
        bool hasWord = false;
        // Starts after the header, so a column with a heading and nothing below it does not count
        // as text.
        for (qsizetype index = 1; index < rows.size() && !hasWord; ++index) {
            const DocxRow &row = rows.at(index);
            if (column < row.cells.size()) {
                hasWord = !row.cells.at(column)
                               .paragraphs.join(QLatin1Char(' '))
                               .split(QLatin1Char(' '), Qt::SkipEmptyParts)
                               .isEmpty();
            }
        }
        if (hasWord)
            textColumns.append(column);
    }
    if (textColumns.isEmpty())
        return std::nullopt;

    const QStringList headers = headerTexts(rows.first());
    std::optional<qsizetype> talk;
    for (const qsizetype column : textColumns) {
        if (column < headers.size() && headers.at(column).contains(QLatin1String("personal"))) {
            talk = column;
            break;
        }
    }
    // With no "personal" heading, the last of several text columns is the talk. A single text
    // column leaves talk unset, and its words reach the rows as the message.
    if (!talk && textColumns.size() >= 2)
        talk = textColumns.last();
    // The message is the first text column that is not the talk. In a table with the screen in
    // column 0 and text in 1 and 2, talk is 2 and message is 1. If the only text column is the
    // talk, both name the same one.
    qsizetype message = textColumns.first();
    if (talk) {
        message = *talk;
        for (const qsizetype column : textColumns) {
            if (column != *talk) {
                message = column;
                break;
            }
        }
    }

    QList<ScriptRow> result;
    for (qsizetype index = 1; index < rows.size(); ++index) {
        const DocxRow &cells = rows.at(index);
        ScriptRow row;
        row.id = index;
        row.talk = docxColumnParagraphs(talk.value_or(0), !talk, cells);
        const QStringList messageLines = docxColumnParagraphs(message, false, cells);
        if (!messageLines.isEmpty()
            && messageLines.first().toLower().startsWith(QLatin1String("key message"))) {
            // A heading row of key messages, not words to say.
        } else if (row.talk.isEmpty()) {
            // Nothing stands in the talk column, so the message is what gets said.
            row.talk = messageLines;
        } else if (message != talk) {
            // Both columns have text: the talk is spoken and the message is kept beside it. The
            // comparison above stops a single column from being stored twice.
            row.written = messageLines.join(QLatin1Char(' '));
        }
        readScreenCell(row, cells, screen, index, savePicture);
        if (worthKeeping(row))
            result.append(row);
    }
    // Tells readContent to fall back to plain paragraphs.
    if (result.isEmpty())
        return std::nullopt;
    return result;
}

namespace {

// The script content, or why there is none.
Result<DocxScriptContent, ScriptReadError::Kind>
readContent(const MemberReader &members, const std::optional<QString> &pictureFolder)
{
    using R = Result<DocxScriptContent, ScriptReadError::Kind>;
    const std::optional<QByteArray> bytes = members(kMainPart);
    if (!bytes)
        return R::failure(ScriptReadError::Kind::noMainPart);
    const std::optional<DocxMainPart> part = DocxMainPart::parse(*bytes);
    if (!part)
        return R::failure(ScriptReadError::Kind::noMainPart);
    const QHash<QString, QString> relationships
        = readRelationships(members(kMainRelationships), QStringLiteral("word"));
    // One copy of each member, however many rows show it.
    std::optional<PackagePictureCopier> pictures;
    // Without a folder there is no copier, and the callback below then gives no picture for any
    // row and writes nothing.
    if (pictureFolder)
        pictures.emplace(*pictureFolder, members);
    // Holds references to locals of this function, so it must not outlive the call; the table
    // readers use it only while they run.
    const DocxPictureSaver savePicture
        = [&](const DocxCell &cell, qint64 rowIndex) -> std::optional<QString> {
        if (!pictures)
            return std::nullopt;
        return docxRowPictures(cell, rowIndex, relationships, *pictures);
    };

    DocxScriptContent content;
    // Paragraphs inside tables are in this list too, so a document that opens with a table takes
    // its title from the first cell with text.
    const QStringList paragraphs = nonEmpty(part->paragraphs);
    if (!paragraphs.isEmpty())
        content.title = paragraphs.first();
    // A header that names its columns is better evidence than the shape of a table, so this reader
    // goes first.
    if (std::optional<QList<ScriptRow>> rows = rowsOfTalkTable(*part, savePicture)) {
        content.rows = std::move(*rows);
        return content;
    }
    if (std::optional<QList<ScriptRow>> rows = scriptRowsFromTable(*part, savePicture)) {
        content.rows = std::move(*rows);
        return content;
    }
    // No usable table: every paragraph after the title is a line to say.
    for (qsizetype index = 1; index < paragraphs.size(); ++index) {
        ScriptRow row;
        // Counts among the non-empty paragraphs, where the title is 0, so the first line to say
        // gets id 1.
        row.id = index;
        row.talk = {paragraphs.at(index)};
        content.rows.append(row);
    }
    // Can still be without rows, for a document with a title and nothing else; readScriptDocx
    // reports that as noRows.
    return content;
}

} // namespace

// A failed read comes back as empty content, so the caller cannot tell a package without a main
// part from a document without text.
DocxScriptContent readDocxTables(const MemberReader &members,
                                 const std::optional<QString> &pictureFolder)
{
    Result<DocxScriptContent, ScriptReadError::Kind> content = readContent(members, pictureFolder);
    return content ? std::move(content).value() : DocxScriptContent();
}

// Ignores case and takes the first name in the order of demoNames that occurs anywhere in the
// title or file name, inside a longer word as well.
std::optional<QString> demoNamedIn(const QString &title, const QString &fileName,
                                   const QStringList &demoNames)
{
    const QString text = (title + QLatin1Char(' ') + fileName).toLower();
    for (const QString &name : demoNames) {
        if (!name.isEmpty() && text.contains(name.toLower()))
            return name;
    }
    return std::nullopt;
}

Result<DemoScript, ScriptReadError> readScriptDocx(const QString &filePath, const QUuid &scriptID,
                                                   const QUuid &stackID,
                                                   const QStringList &demoNames,
                                                   const QString &cacheFolder)
{
    const QString fileName = QFileInfo(filePath).fileName();
    auto package = ZipPackage::open(filePath);
    if (!package) {
        return Result<DemoScript, ScriptReadError>::failure(
            {ScriptReadError::Kind::notAPackage, fileName, package.error().description()});
    }
    // The package is held by this function until the inner call returns, so its reader stays
    // usable for the whole read.
    return readScriptDocx(package.value()->reader(), fileName, scriptID, stackID, demoNames,
                          cacheFolder);
}

Result<DemoScript, ScriptReadError>
readScriptDocx(const MemberReader &members, const QString &fileName, const QUuid &scriptID,
               const QUuid &stackID, const QStringList &demoNames, const QString &cacheFolder)
{
    using R = Result<DemoScript, ScriptReadError>;
    const QString pictureFolder = DemoScript::pictureFolder(stackID, scriptID, cacheFolder);
    // The script starts its picture folder afresh; a folder that is not there is fine.
    CacheFolder::removeRecursively(pictureFolder);

    // Must come after the removal above, since reading writes the new pictures into that same
    // folder.
    const Result<DocxScriptContent, ScriptReadError::Kind> content
        = readContent(members, pictureFolder);
    if (!content)
        return R::failure({content.error(), fileName, {}});
    if (content->rows.isEmpty())
        return R::failure({ScriptReadError::Kind::noRows, fileName, {}});

    // Only the last extension is cut off: "tour.v2.docx" becomes "tour.v2".
    const QString baseName = QFileInfo(fileName).completeBaseName();
    DemoScript script;
    script.id = scriptID;
    script.title = content->title.isEmpty() ? baseName : content->title;
    script.rows = content->rows;
    script.fetched = QDateTime::currentDateTimeUtc();
    // The title must be set by now, as it is searched first together with the file name. Mentions
    // in the rows count only when that finds nothing, and a script that names no demo gets an
    // empty one.
    script.demo = demoNamedIn(script.title, baseName, demoNames)
                      .value_or(mostMentionedDemo(script.rows, demoNames).value_or(QString()));
    const qsizetype pictures
        = std::count_if(script.rows.cbegin(), script.rows.cend(),
                        [](const ScriptRow &row) { return row.picture.has_value(); });
    SystemLog::write(kLogCategory, SystemLog::Level::Notice,
                     QStringLiteral("Read script %1: %2 rows, %3 pictures, demo %4")
                         .arg(script.title, QString::number(script.rows.size()),
                              QString::number(pictures), script.demo));
    return script;
}
