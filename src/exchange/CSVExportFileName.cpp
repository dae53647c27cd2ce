/*
 * Derives a file name by trying a list of names in turn and cleaning the winner.
 */
#include "exchange/CSVExportFileName.h"

namespace CSVExportFileName {

QString sanitizedFileName(const QString &text)
{
    static const QString unsafe = QStringLiteral("/:\\?%*|\"<>");
    QString cleaned = text;
    for (QChar &c : cleaned) {
        if (unsafe.contains(c))
            c = u'-';
    }
    cleaned = cleaned.trimmed();
    return cleaned.isEmpty() ? QStringLiteral("Cue Stacks") : cleaned;
}

QString defaultCSVFileName(const QList<CueStack> &chosen, const QString &documentDisplayName)
{
    QString base;
    // A lone stack named "Act 1/2" gives "Act 1-2.csv". With two chosen, or a blank stack name,
    // the document's name is tried next.
    if (chosen.size() == 1)
        base = chosen.constFirst().name.trimmed();
    if (base.isEmpty())
        base = documentDisplayName.trimmed();
    if (base.isEmpty())
        base = QStringLiteral("Cue Stacks");
    return sanitizedFileName(base) + QStringLiteral(".csv");
}

} // namespace CSVExportFileName
