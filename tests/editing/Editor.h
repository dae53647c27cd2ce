#pragma once

#include "editing/CueEditorController.h"
#include "model/CueStack.h"
#include "model/DataSyncManager.h"

#include <QList>

// A controller on its own hub of the given stacks, with an empty undo history, counting its
// beeps and web-client notices and recording the countdowns a selected cue's timer starts.
struct Editor
{
    DataSyncManager hub;
    CueEditorController editor {hub};
    int notified = 0;
    int beeps = 0;
    QList<qint64> timers;

    explicit Editor(const QList<CueStack> &stacks)
    {
        hub.setCueStacks(stacks);
        editor.resetHistory();
        editor.setNotifyWebClients([this] { ++notified; });
        editor.setOnCueTimerSelected([this](qint64 s) { timers << s; });
        editor.setBeep([this] { ++beeps; });
    }

    const CueStack &selected() const { return hub.cueStacks().at(hub.selectedCueStackIndex()); }
};
