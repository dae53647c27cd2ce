#pragma once

#include "exchange/ZipPackage.h"

#include <QList>
#include <QString>

// The pictures of a worksheet with the cells they belong to: pictures anchored in the sheet's
// drawings (by their top-left cell) and pictures placed in cells.
namespace XLSXImages {

struct Picture
{
    int row = 0; // 0-based sheet row
    int column = 0; // 0-based, column A is 0
    QString path; // member path from the package root

    bool operator==(const Picture &) const = default;
};

// Drawing pictures first, then in-cell pictures; nothing is removed, so a cell may get several
// and a member may appear more than once. Empty when the sheet is not found.
QList<Picture> pictures(const QString &sheetName, const MemberReader &readMember);

} // namespace XLSXImages
