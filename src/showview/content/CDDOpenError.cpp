/*
 * Words the reason a CDD file gave no document, choosing the text by kind and filling it from the
 * fields that kind uses. Where a text takes two values, both go into a single arg call, so a "%2"
 * inside a file name is not replaced by the detail.
 */
#include "showview/content/CDDOpenError.h"

QString CDDOpenError::description() const
{
    switch (kind) {
    case Kind::unreadableText:
        return QStringLiteral("\u201C%1\u201D could not be read as text: %2").arg(fileName, detail);
    // Falls back to detail when no loader error was stored.
    case Kind::workbook:
        // The workbook loader's messages are shown as it words them.
        return loadError ? loadError->description() : detail;
    case Kind::noCDD:
        return QStringLiteral("\u201C%1\u201D has no tab laid out like a CDD (a header row with "
                              "Section and Slides).")
            .arg(fileName);
    case Kind::pictures:
        return QStringLiteral("\u201C%1\u201D was read, but its pictures could not be put in "
                              "place: %2")
            .arg(fileName, detail);
    case Kind::noCacheFolder:
        return QStringLiteral("\u201C%1\u201D was not opened: there is no application-support "
                              "folder to keep it in.")
            .arg(fileName);
    case Kind::tooMuchText:
        return QStringLiteral("\u201C%1\u201D holds far more text than any CDD, so it was not "
                              "opened.")
            .arg(fileName);
    }
    // Reached only if kind holds a value outside the enum.
    return {};
}
