#pragma once

#include "model/CountdownPlaylist.h"
#include "model/CueStack.h"
#include "model/HighlightColorSetting.h"

#include <QList>
#include <QMap>
#include <QString>

// The whole show document; its JSON encoding is the show file.
struct SavedData
{
    using Notes = QMap<QString, QMap<qint64, QString>>;

    QList<CueStack> cueStacks;
    QList<HighlightColorSetting> highlightColors;
    Notes pdfNotes;
    CountdownPlaylist countdownPlaylist = CountdownPlaylist::defaultPlaylist();

    // One stack "Cue Stack 1" with the six default columns, the given rules, no notes and the
    // default playlist.
    static SavedData defaultDocument(const QList<HighlightColorSetting> &highlightRules);
};
