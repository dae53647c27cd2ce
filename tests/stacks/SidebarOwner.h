#pragma once

#include "editing/CueEditorController.h"
#include "model/DataSyncManager.h"
#include "stacks/CueStackListView.h"

#include <QList>
#include <QString>
#include <QStringList>

// Stands in for the main window around the sidebar: the hub, the cue editor whose history
// records each reported edit, and counts of the callbacks.
struct SidebarOwner
{
    DataSyncManager hub;
    CueEditorController editor {hub};
    CueStackListView view {hub};
    int edits = 0;
    int hides = 0;

    explicit SidebarOwner(const QList<CueStack> &stacks, int selected = 0)
    {
        hub.setCueStacks(stacks, selected);
        editor.pushHistory();
        CueStackListView::Actions actions;
        actions.onEdit = [this] {
            ++edits;
            editor.pushHistory();
        };
        actions.hide = [this] {
            ++hides;
        };
        view.setActions(actions);
        view.resize(260, 480);
    }

    QStringList names() const
    {
        QStringList result;
        for (const CueStack &stack : hub.cueStacks())
            result << stack.name;
        return result;
    }
};

// Stacks named by the texts, with the given numbers of cues.
inline QList<CueStack> namedStacks(const QStringList &names, const QList<int> &cueCounts = {})
{
    QList<CueStack> stacks;
    for (int i = 0; i < names.size(); ++i) {
        CueStack stack;
        stack.name = names.at(i);
        Column column;
        column.name = QStringLiteral("Description");
        stack.columns.append(column);
        const int count = i < cueCounts.size() ? cueCounts.at(i) : 2;
        for (int c = 0; c < count; ++c) {
            Cue cue;
            cue.values = {names.at(i) + QLatin1Char('-') + QString::number(c)};
            stack.cues.append(cue);
        }
        stacks.append(stack);
    }
    return stacks;
}
