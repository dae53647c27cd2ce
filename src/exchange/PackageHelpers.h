#pragma once

#include "exchange/ZipPackage.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// Helpers for Office Open XML packages (workbooks and Word documents) shared by the workbook
// pictures and the Word script reader. None of them fails: what is missing or malformed gives
// an empty or shorter result.

// Relationship id → the member path of its target, resolved from the package root.
using RelationshipMap = QHash<QString, QString>;

// One member of an open package; nothing when it is absent, empty or cannot be read.
std::optional<QByteArray> readZipEntry(const QString &memberPath, const ZipPackage &package);

// A relationship target against the folder of the part it belongs to: "/" starts at the
// package root, ".." drops a folder (never above the root), "." and empty pieces go.
QString resolvePartPath(const QString &target, const QString &baseFolder);

// The relationships of a part from its ".rels" member; empty without bytes.
RelationshipMap readRelationships(const std::optional<QByteArray> &bytes,
                                  const QString &baseFolder);

// The member of the worksheet named exactly sheetName: the first sheet of that name with a
// relationship id decides; nothing when the workbook relationships do not hold its id.
std::optional<QString> workbookSheetPath(const QString &sheetName, const MemberReader &readMember);
