#pragma once

#include "exchange/ZipPackage.h"
#include "platform/Result.h"
#include "showview/content/DemoScript.h"
#include "showview/content/DocxMainPart.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <optional>

class PackagePictureCopier;

// Why a Word document gave no script. The text shown is the same for every kind: the operator
// can only choose another file.
struct ScriptReadError
{
    enum class Kind {
        notAPackage, // not a ZIP package, or it cannot be opened
        noMainPart, // no "word/document.xml", or it is not UTF-8 XML
        noRows, // nothing in the document reads as a script row
    };
    Kind kind;
    QString fileName; // the file's last path component, with its extension
    QString detail;

    // "“<file>” has no script Brevant can read."
    QString description() const;
};

// The title and rows of a document's script.
struct DocxScriptContent
{
    QString title;
    QList<ScriptRow> rows;
};

// Saves the first picture of a cell as the picture of the row with that index; gives its file
// name in the script's picture folder, or nothing.
using DocxPictureSaver = std::function<std::optional<QString>(const DocxCell &, qint64 rowIndex)>;

// Reads a demo script from a Word document: the first table whose header names a talk column,
// else the largest table judged by its content, else one row per paragraph. Row pictures are
// saved in the script's picture folder, which is emptied first.
Result<DemoScript, ScriptReadError> readScriptDocx(const QString &filePath, const QUuid &scriptID,
                                                   const QUuid &stackID,
                                                   const QStringList &demoNames,
                                                   const QString &cacheFolder);

// The same over a package already open, or members in memory; fileName stands for the file.
Result<DemoScript, ScriptReadError>
readScriptDocx(const MemberReader &members, const QString &fileName, const QUuid &scriptID,
               const QUuid &stackID, const QStringList &demoNames, const QString &cacheFolder);

// Title and rows of the package's main part; pictures are saved only with a folder. An empty
// title and no rows when the main part is missing or unreadable.
DocxScriptContent readDocxTables(const MemberReader &members,
                                 const std::optional<QString> &pictureFolder);

// The rows of a table without a talk header: the largest table, its columns chosen from their
// content. Nothing when no row results.
std::optional<QList<ScriptRow>> scriptRowsFromTable(const DocxMainPart &part,
                                                    const DocxPictureSaver &savePicture);

// The non-empty paragraph texts of the row's cell at the column; none when the column is absent
// or the row has no such cell.
QStringList docxColumnParagraphs(qsizetype column, bool absent, const DocxRow &row);

// Saves the cell's first picture as "row-<index>.<extension>" through the load's copier and
// gives the name; a member an earlier row saved gives that row's name.
std::optional<QString> docxRowPictures(const DocxCell &cell, qint64 rowIndex,
                                       const QHash<QString, QString> &relationships,
                                       PackagePictureCopier &pictures);

// How many rows, the header included, have a cell at the column that embeds a part.
qsizetype embeddedPictureCount(qsizetype column, const QList<DocxRow> &rows);

// The first of the demo names that the title or the file name mentions, as the panel spells it.
std::optional<QString> demoNamedIn(const QString &title, const QString &fileName,
                                   const QStringList &demoNames);
