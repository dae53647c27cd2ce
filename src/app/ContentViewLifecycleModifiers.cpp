/*
 * Ties one window's hub, timer engine and document controller together through signals and
 * notifications. Selection signals from the hub refresh the web clients, and a changed countdown
 * playlist goes on to the timer engine, while index notifications travel the other way into the
 * hub. The connections are made once, in the constructor; runLaunchSequence() is called separately
 * and hooks up the application delegate before it touches a document. A flag shared by the whole
 * process limits the document restore to one run.
 */
#include "app/ContentViewLifecycleModifiers.h"

#include "app/AppCommandNames.h"
#include "app/AppDelegate.h"
#include "app/ContentView.h"
#include "app/KeyDownMonitor.h"
#include "app/TimerServerBox.h"
#include "document/AutoSaveTrigger.h"
#include "document/DocumentController.h"
#include "editing/CueEditorController.h"
#include "model/DataSyncManager.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "storage/CueStackDocumentType.h"
#include "timers/engine/AuthoritativeTimerServer.h"

#include <QGuiApplication>

namespace {
// Lives outside the object, so another window or a reappearance finds it set and skips the
// restore.
bool g_launchRestoreDone = false;
}

ContentViewLifecycleModifiers::ContentViewLifecycleModifiers(ContentView &contentView)
    : QObject(&contentView), m_contentView(contentView)
{
    DataSyncManager &hub = contentView.dataSyncManager();
    // The starting point for forwardPlaylistChange(), which would otherwise compare its first
    // signal with a default-constructed playlist.
    m_lastPlaylist = hub.countdownPlaylist();
    connect(&hub, &DataSyncManager::selectedCueStackIndexChanged, this,
            &ContentViewLifecycleModifiers::selectedStackChanged);
    connect(&hub, &DataSyncManager::selectedCueIndexChanged, this,
            &ContentViewLifecycleModifiers::selectedCueChanged);
    connect(&hub, &DataSyncManager::countdownPlaylistChanged, this,
            &ContentViewLifecycleModifiers::forwardPlaylistChange);

    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.observe(QStringLiteral("PlaylistAdvanced"), this,
                   [this](const Notification &n) { playlistIndexNotified(n.userInfo); });
    center.observe(QStringLiteral("PlaylistIndexChanged"), this,
                   [this](const Notification &n) { playlistIndexNotified(n.userInfo); });
    center.observe(QStringLiteral("PlaylistCompleted"), this, [this](const Notification &) {
        m_contentView.dataSyncManager().activatePlaylist();
    });
    // The document controller has to exist by this point: without it m_autoSave stays null, and
    // autoSaveTrigger() dereferences that pointer.
    if (DocumentController *document = contentView.document())
        m_autoSave = new AutoSaveTrigger(*document, this);
    center.observe(AppCommandNames::triggerPrint, this,
                   [this](const Notification &) { m_contentView.setShowPrintSheet(true); });

    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state != Qt::ApplicationActive)
                        m_contentView.setShowSettings(false);
                });
    }
}

ContentViewLifecycleModifiers::~ContentViewLifecycleModifiers()
{
    // The observer lambdas capture this, so they must be gone before the object is.
    NotificationCenter::defaultCenter().removeObservers(this);
}

bool ContentViewLifecycleModifiers::isLaunchRestoreDone()
{
    return g_launchRestoreDone;
}

void ContentViewLifecycleModifiers::selectedStackChanged()
{
    m_contentView.dataSyncManager().syncWebClientStackIndex();
    m_contentView.editor().clearSelection();
    m_contentView.updateWebClients();
}

void ContentViewLifecycleModifiers::selectedCueChanged()
{
    m_contentView.dataSyncManager().syncWebClientStackIndex();
    // The stack index is synced at once but the refresh waits. Moving quickly through three cues
    // queues three refreshes, as nothing here merges them.
    MainQueue::after(100, this, [this]() { m_contentView.updateWebClients(); });
}

void ContentViewLifecycleModifiers::forwardPlaylistChange()
{
    const CountdownPlaylist &playlist = m_contentView.dataSyncManager().countdownPlaylist();
    // Equal playlists stop here, so a signal without a real change doesn't set the engine's
    // playlist state again.
    if (playlist == m_lastPlaylist)
        return;
    m_lastPlaylist = playlist;
    if (TimerServerBox *box = m_contentView.timerBox())
        box->server().setPlaylistState(playlist);
}

void ContentViewLifecycleModifiers::playlistIndexNotified(const QVariantMap &userInfo)
{
    const auto found = userInfo.constFind(QStringLiteral("newIndex"));
    if (found == userInfo.cend())
        return;
    // The type is checked because QVariant::toInt() would also convert text and fractions: the
    // integer 3 is accepted, while "3" and 3.0 are ignored.
    const QMetaType type = found->metaType();
    const bool isInteger = type == QMetaType::fromType<int>()
        || type == QMetaType::fromType<qlonglong>() || type == QMetaType::fromType<uint>()
        || type == QMetaType::fromType<qulonglong>();
    if (!isInteger)
        return;
    m_contentView.dataSyncManager().setCurrentPlaylistIndex(found->toInt());
}

void ContentViewLifecycleModifiers::runLaunchSequence()
{
    m_contentView.setupAppDelegate();
    m_contentView.setupAppDelegateNotifications();
    KeyDownMonitor::install().setTarget(&m_contentView);

    if (!g_launchRestoreDone) {
        // Set before any document work, so a nested call can't start a second restore.
        g_launchRestoreDone = true;
        AppDelegate &delegate = m_contentView.appDelegate();
        DocumentController *document = m_contentView.document();
        // A copy, so the path survives the delegate's value being cleared below.
        const std::optional<QString> pending = delegate.pendingFileToOpen();
        if (document && !pending) {
            // A file already opened on request wins over the last document.
            if (!document->hasExplicitlyOpenedFile())
                document->restoreLastDocument();
        } else if (document) {
            delegate.setPendingFileToOpen(std::nullopt);
            document->setHasExplicitlyOpenedFile(true);
            if (CueStackDocumentType::isUserDocument(*pending))
                document->openURLAfterSaving(*pending);
            document->loadDefaultContent();
        }
    }
    MainQueue::after(500, this, [this]() { m_contentView.updateWebClients(); });
}
