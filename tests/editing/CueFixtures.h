#pragma once

#include "model/CueStack.h"

#include <QList>
#include <QString>

// Small stacks for editor tests: cue i's first text is its label, so a stack reads as a list.
namespace CueFixtures {

inline Cue cue(const QString &label, bool struck = false, const QString &timer = {},
               int columns = 2)
{
    Cue c;
    c.id = QUuid::createUuid();
    c.values = {label};
    while (c.values.size() < columns)
        c.values.append(label + QStringLiteral("-") + QString::number(c.values.size()));
    c.timerValue = timer;
    c.isStruckThrough = struck;
    return c;
}

// Cues labelled "0", "1", ...; a "x" in the mask strikes that cue through.
inline CueStack stack(int count, const QString &struckMask = {}, int columns = 2,
                      const QString &name = QStringLiteral("Stack"))
{
    CueStack s;
    s.name = name;
    for (int i = 0; i < columns; ++i) {
        Column column;
        column.name = QStringLiteral("C%1").arg(i);
        s.columns.append(column);
    }
    for (int i = 0; i < count; ++i)
        s.cues.append(cue(QString::number(i), i < struckMask.size() && struckMask.at(i) == u'x',
                          QString(), columns));
    return s;
}

inline QStringList labels(const CueStack &s)
{
    QStringList result;
    for (const Cue &c : s.cues)
        result << (c.values.isEmpty() ? QString() : c.values.first());
    return result;
}

} // namespace CueFixtures
