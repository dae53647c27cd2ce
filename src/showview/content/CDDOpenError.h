#pragma once

#include "showview/content/CDDWorkbookLoader.h"

#include <QString>
#include <optional>

// Why opening a CDD file for the Show View gave no document. Every description begins with the
// file's name in typographic quotes, as the Show View shows it in place.
struct CDDOpenError
{
    enum class Kind {
        unreadableText, // a CSV file that cannot be opened or is not UTF-8 text
        workbook, // the workbook loader failed
        noCDD, // no sheet or CSV file has a header row with Section and Slides
        pictures, // the pictures of the workbook could not be put in place
        noCacheFolder, // there is no application-support folder to keep the CDD in
        tooMuchText, // the rows hold more text than any CDD
    };
    Kind kind = Kind::noCDD;
    QString fileName; // the file's last path component, with its extension
    std::optional<CDDLoadError> loadError; // workbook
    QString detail; // unreadableText, pictures: the reason

    QString description() const;
};
