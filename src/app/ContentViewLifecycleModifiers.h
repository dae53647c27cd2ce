#pragma once

#include "model/CountdownPlaylist.h"

#include <QObject>

class AutoSaveTrigger;
class ContentView;

// The main window's reactions that draw nothing: to the hub's selection and playlist, to the
// timer engine's playlist notifications, to auto-save (every 30 seconds and on
// "autoSaveRequested"), to the File menu's "TriggerPrint", to the application losing the
// active state, and the launch sequence run each time the window is shown.
class ContentViewLifecycleModifiers : public QObject
{
    Q_OBJECT
public:
    // Attaches the reactions to the window's objects; they end with this object.
    explicit ContentViewLifecycleModifiers(ContentView &contentView);
    ~ContentViewLifecycleModifiers() override;

    // Steps run at every appearance; the key monitor and the launch restore once per process.
    void runLaunchSequence();
    static bool isLaunchRestoreDone();

    AutoSaveTrigger &autoSaveTrigger() const { return *m_autoSave; }

private:
    void selectedStackChanged();
    void selectedCueChanged();
    void forwardPlaylistChange();
    void playlistIndexNotified(const QVariantMap &userInfo);

    ContentView &m_contentView;
    AutoSaveTrigger *m_autoSave = nullptr;
    CountdownPlaylist m_lastPlaylist;
};
