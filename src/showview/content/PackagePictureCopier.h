#pragma once

#include "exchange/ZipPackage.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// Copies the pictures of a client's package into one folder, for one load of a CDD workbook or a
// Word script. Many rows may show one member (a logo, a "slide to come" placeholder): it is read,
// checked and written once, and every row that shows it names the first row's file. A member
// that is no raster picture (PictureReading::isRasterPicture) is never written.
class PackagePictureCopier
{
public:
    struct Copy
    {
        QString fileName; // in the folder; empty when the member was not written (see copy)
        QByteArray digest; // SHA-256 of the bytes, when digests are taken
    };
    enum class Digests { skipped, taken };

    // The folder is made, with its parents, before the first file is written into it.
    PackagePictureCopier(QString folder, MemberReader members, Digests digests = Digests::skipped);

    // The copy of the member at this resolved path. The first call for a member reads it and
    // writes it under fileName; later calls give that copy, whatever name they ask for. Nothing
    // when the member is missing, is no picture or could not be written in full; a later call
    // does not try again. A member not written yet whose digest is one of `unwanted` (a row
    // shows those bytes already) is not written: its digest alone is given.
    std::optional<Copy> copy(const QString &memberPath, const QString &fileName,
                             const QList<QByteArray> &unwanted = {});

private:
    std::optional<Copy> firstCopy(const QString &memberPath, const QString &fileName,
                                  const QList<QByteArray> &unwanted) const;

    QString m_folder;
    MemberReader m_members;
    Digests m_digests;
    QHash<QString, std::optional<Copy>> m_copies;
};
