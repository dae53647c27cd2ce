#pragma once

#include "model/CueStack.h"

#include <QList>
#include <QString>

namespace CSVExportFileName {

// The text with each of / : \ ? % * | " < > turned into "-", trimmed; "Cue Stacks" when
// nothing is left.
QString sanitizedFileName(const QString &text);

// The name the export's save panel proposes: the one chosen stack's name, else the document's
// display name, else "Cue Stacks"; cleaned, with ".csv".
QString defaultCSVFileName(const QList<CueStack> &chosen, const QString &documentDisplayName);

} // namespace CSVExportFileName
