#pragma once

#include "StdoutCapture.h"
#include "model/DataSyncManager.h"
#include "model/SettingsManager.h"
#include "platform/UserDefaults.h"
#include "timers/engine/AuthoritativeTimerServer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

// The objects a timer bar or playlist editor observes, on a clock the test moves by hand:
// settings on a scratch file, a document hub and an engine with its ticker off.
class TimerBarRig
{
public:
    explicit TimerBarRig(const QDateTime &start)
        : m_now(start),
          defaults(m_dir.filePath(QStringLiteral("defaults.json"))),
          settings(defaults)
    {
        StdoutCapture quiet;
        engine = std::make_unique<AuthoritativeTimerServer>(false, [this] { return m_now; });
        engine->tick();
        // As the main window does: every change of the document's playlist reaches the engine.
        QObject::connect(&hub, &DataSyncManager::countdownPlaylistChanged, engine.get(),
                         [this] { engine->setPlaylistState(hub.countdownPlaylist()); });
    }
    TimerBarRig(const TimerBarRig &) = delete;
    TimerBarRig &operator=(const TimerBarRig &) = delete;

    QDateTime now() const { return m_now; }
    // Moves the clock on and lets the engine tick once.
    void wait(double seconds)
    {
        m_now = m_now.addMSecs(std::llround(seconds * 1000.0));
        engine->tick();
    }
    // Runs the hub's queued work.
    static void runMainQueue() { QCoreApplication::sendPostedEvents(); }

    // Entries "time|label" ("time" alone for none); a current index below 0 for none.
    static CountdownPlaylist playlist(const QStringList &entries, int current = -1,
                                      bool loop = false)
    {
        CountdownPlaylist p;
        p.entries.clear();
        for (const QString &entryText : entries) {
            PlaylistEntry e;
            const qsizetype bar = entryText.indexOf(u'|');
            e.timeString = bar < 0 ? entryText : entryText.left(bar);
            if (bar >= 0)
                e.label = entryText.mid(bar + 1);
            p.entries.append(e);
        }
        if (current >= 0)
            p.currentIndex = current;
        else
            p.currentIndex.reset();
        p.loopPlaylist = loop;
        return p;
    }

    // The document and the engine both get the playlist, as the main window forwards it.
    void setPlaylist(const CountdownPlaylist &p)
    {
        StdoutCapture quiet;
        hub.setCountdownPlaylist(p);
        engine->setPlaylistState(p);
    }

    void setClockFontSize(double size)
    {
        Settings s = settings.settings();
        s.clockFontSize = size;
        settings.setSettings(s);
    }

private:
    QTemporaryDir m_dir;
    QDateTime m_now;

public:
    UserDefaults defaults;
    SettingsManager settings;
    DataSyncManager hub;
    std::unique_ptr<AuthoritativeTimerServer> engine;
};
