/*
 * Builds a fresh document in two steps: first the stack, with columns made from a small name and
 * width table, then the document around it.
 */
#include "model/SavedData.h"

SavedData SavedData::defaultDocument(const QList<HighlightColorSetting> &highlightRules)
{
    CueStack stack;
    stack.name = QStringLiteral("Cue Stack 1");
    const std::pair<const char *, double> columns[] = {
        {"#", 60},      {"Description", 300}, {"Preset", 100},
        {"Video", 100}, {"LX", 100},          {"Audio", 100},
    };
    // The list keeps the table's order, so "#" becomes column 0 and "Audio" column 5.
    for (const auto &[name, width] : columns) {
        Column column;
        column.name = QString::fromLatin1(name);
        column.width = width;
        stack.columns.append(column);
    }

    SavedData document;
    document.cueStacks = {stack};
    document.highlightColors = highlightRules;
    document.countdownPlaylist = CountdownPlaylist::defaultPlaylist();
    return document;
}
