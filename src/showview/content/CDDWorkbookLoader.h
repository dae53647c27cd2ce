#pragma once

#include "exchange/XLSXReader.h"
#include "platform/Result.h"
#include "showview/content/CDDDocument.h"
#include "showview/content/CDDPictureStage.h"

#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

// Why a CDD workbook could not be loaded: the workbook reader's error, the picture folder
// that could not be made, or a sheet holding more text than any CDD.
struct CDDLoadError
{
    enum class Kind { workbook, pictureFolder, tooMuchText };
    Kind kind = Kind::workbook;
    std::optional<XLSXReader::ReadError> workbookError; // workbook
    QString detail; // pictureFolder: the reason; tooMuchText: the workbook's file name

    QString description() const;
};

// A CDD read from a workbook, with its pictures staged. The Show View model commits the stage
// when it stores the document and drops it otherwise.
struct CDDWorkbookLoad
{
    CDDDocument document;
    CDDPictureStage pictures;
};

namespace CDDParser {

// Reads the workbook file, chooses the sheet that holds the CDD (a preferred sheet, then one
// whose name contains "keynote", then any, each the first with a header row), parses it and
// copies the row pictures into a new stage: a slide picture as "row-<id>.<ext>", poster
// pictures as "row-<id>-poster-<k>.<ext>". Nothing when no sheet has a header row (and nothing
// is written); tooMuchText, with nothing written, when the sheet holds more text than any CDD.
// The stack's cached pictures stay untouched until the stage is committed.
Result<std::optional<CDDWorkbookLoad>, CDDLoadError>
loadWorkbook(const QString &filePath, const QStringList &preferredSheets, const QString &name,
             const QUuid &stackID, const QString &cacheFolder);

// The extension a copied picture gets from its member path: the path's extension when it is
// one to ten ASCII letters and digits, else "png".
QString pictureExtension(const QString &memberPath);

} // namespace CDDParser
