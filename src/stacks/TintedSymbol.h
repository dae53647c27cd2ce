#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// The platform's icon for a system symbol, recoloured to one colour (for buttons drawn in the
// settings' font colour); symbols without a platform icon are painted by the cue views' own
// drawing.
QIcon tintedSymbolIcon(const QString &symbol, const QColor &color, int side);
