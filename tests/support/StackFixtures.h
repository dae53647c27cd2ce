#pragma once

#include "model/CueStack.h"
#include "model/HighlightColorSetting.h"

#include <QList>
#include <QStringList>

// Small stacks for tests: one column per name, one cue per row of texts. Cue i is struck
// through when struckRows holds i, and its timer text is timers[i].
inline CueStack makeStack(const QStringList &columnNames, const QList<QStringList> &rows,
                          const QList<int> &struckRows = {}, const QStringList &timers = {},
                          const QString &name = QStringLiteral("Test Stack"))
{
    CueStack stack;
    stack.name = name;
    for (const QString &name : columnNames) {
        Column column;
        column.name = name;
        stack.columns.append(column);
    }
    for (int i = 0; i < rows.size(); ++i) {
        Cue cue;
        cue.values = rows.at(i);
        cue.isStruckThrough = struckRows.contains(i);
        cue.timerValue = timers.value(i);
        stack.cues.append(cue);
    }
    return stack;
}

inline QList<HighlightColorSetting> makeRules(const QStringList &keywords)
{
    QList<HighlightColorSetting> rules;
    for (const QString &keyword : keywords) {
        HighlightColorSetting rule;
        rule.keyword = keyword;
        rule.color = Qt::red;
        rules.append(rule);
    }
    return rules;
}
