#pragma once

#include <QString>
#include <QStringList>

// The symbol name (see platform/SymbolIcon) shown beside a labelled CDD note, chosen by keywords
// in its label; "info.circle" when none fits.
QString noteIconName(const QString &label);

// True when the text contains any of the needles; false for none.
bool containsAnyOf(const QString &text, const QStringList &needles);
