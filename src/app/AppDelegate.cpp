/*
 * Links the platform's application events to the main window through one stored file path, one
 * termination hook and NotificationCenter. An opened document is first stored as pending and then,
 * if the main window is ready, posted as a command. Quitting runs from terminate() through
 * applicationShouldTerminate() to the hook, whose answer comes back in
 * replyToApplicationShouldTerminate(); approval ends in finishTermination(), which emits
 * terminationApproved. The pending and terminating flags keep a second request from overlapping
 * the first.
 */
#include "app/AppDelegate.h"

#include "app/AppCommandNames.h"
#include "app/CommandRouting.h"
#include "app/ScrollJumpRecorder.h"
#include "diagnostics/DebugWindow.h"
#include "diagnostics/DebugWindowView.h"
#include "diagnostics/PrintInterceptor.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/TestHarness.h"
#include "platform/UserDefaults.h"
#include "storage/CueStackDocumentType.h"

#include <QApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QWidget>

#include <cstdio>

namespace {
// File-scope because its accessors are static. It starts false, so a document opened during launch
// is stored and not posted.
bool g_mainWindowReady = false;
}

AppDelegate::AppDelegate(UserDefaults &defaults, QObject *parent)
    : QObject(parent), m_defaults(defaults)
{
    // The cast gives null when there is no application object or it has no GUI; the delegate then
    // works without activation events.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state == Qt::ApplicationActive)
                        applicationDidBecomeActive();
                });
    }
}

AppDelegate::~AppDelegate() = default;

bool AppDelegate::isMainWindowReady()
{
    return g_mainWindowReady;
}

void AppDelegate::setMainWindowReady(bool ready)
{
    g_mainWindowReady = ready;
}

void AppDelegate::setPendingFileToOpen(const std::optional<QString> &path)
{
    if (m_pendingFileToOpen == path)
        return;
    m_pendingFileToOpen = path;
    Q_EMIT pendingFileToOpenChanged();
}

void AppDelegate::setPrepareForTermination(TerminationHook hook)
{
    m_prepareForTermination = std::move(hook);
}

void AppDelegate::applicationDidFinishLaunching()
{
    // No user notifications are posted, so there is no notification delegate to install, and
    // there is no automatic window tabbing to turn off here.
    if (!TestHarness::isActive())
        ScrollJumpRecorder::shared().start();
    m_defaults.setValue(QStringLiteral("NSFullScreenMenuItemEverywhere"), false);
    PrintInterceptor::shared().startIntercepting();
    // Printed once the capture runs, so the debug console shows it.
    std::fputs("Brevant app launched\n", stdout);
    std::fflush(stdout);
}

void AppDelegate::commitTextEdits()
{
    // focusWidget() returns the child that has or last had focus in that window, so edits in
    // inactive windows are found too.
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        QWidget *editor = window->focusWidget();
        if (!isTextEditor(editor))
            continue;
        if (editor->hasFocus()) {
            editor->clearFocus();
        } else {
            // A field in an inactive window still ends its edit, as when focus leaves it.
            QFocusEvent focusOut(QEvent::FocusOut, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(editor, &focusOut);
        }
    }
}

AppDelegate::TerminateReply AppDelegate::applicationShouldTerminate()
{
    // Edits go in before the hook runs, so the document is asked about its state with the last
    // typed text included.
    commitTextEdits();
    if (!m_prepareForTermination)
        return TerminateReply::terminateNow;
    QPointer<AppDelegate> self(this);
    // Queued, because terminate() raises m_terminationPending only after this method returns; an
    // answer arriving earlier would be dropped by replyToApplicationShouldTerminate().
    MainQueue::async(this, [self]() {
        if (!self || !self->m_prepareForTermination)
            return;
        self->m_prepareForTermination([self](bool shouldTerminate) {
            if (self)
                self->replyToApplicationShouldTerminate(shouldTerminate);
        });
    });
    return TerminateReply::terminateLater;
}

void AppDelegate::applicationWillTerminate() { }

void AppDelegate::replyToApplicationShouldTerminate(bool shouldTerminate)
{
    // Accepts one answer for each request: a repeated or unrequested one finds the flag down and
    // has no effect. A refusal also lowers it, so Quit can be chosen again.
    if (!m_terminationPending)
        return;
    m_terminationPending = false;
    if (shouldTerminate)
        finishTermination();
}

void AppDelegate::terminate()
{
    // One request at a time: a second Quit while the document is still asking is ignored.
    if (m_terminationPending || m_terminating)
        return;
    switch (applicationShouldTerminate()) {
    case TerminateReply::terminateNow:
        finishTermination();
        break;
    case TerminateReply::terminateLater:
        m_terminationPending = true;
        break;
    case TerminateReply::terminateCancel:
        break;
    }
}

void AppDelegate::finishTermination()
{
    // Stays true from here on, so terminate() calls made while the application shuts down return
    // at once.
    m_terminating = true;
    applicationWillTerminate();
    Q_EMIT terminationApproved();
}

void AppDelegate::applicationDidBecomeActive()
{
    NotificationCenter::defaultCenter().post(AppCommandNames::didBecomeActive);
}

bool AppDelegate::openFile(const QString &path)
{
    openDocumentURL(path);
    return CueStackDocumentType::isUserDocument(path);
}

void AppDelegate::openFiles(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    openDocumentURL(paths.first());
}

void AppDelegate::openDocumentURL(const QString &path)
{
    if (!CueStackDocumentType::isUserDocument(path)) {
        std::fprintf(stdout, "Ignored open request for non-document file: %s\n",
                     qUtf8Printable(QFileInfo(path).fileName()));
        std::fflush(stdout);
        return;
    }
    // Stored before posting, so a listener can already read it from pendingFileToOpen(). Opening
    // the same path again emits no change signal, but the command is still posted when the window
    // is ready.
    setPendingFileToOpen(path);
    if (isMainWindowReady())
        NotificationCenter::defaultCenter().post(AppCommandNames::openFile, path);
}

void AppDelegate::showDebugConsole()
{
    // One console at a time: an open one comes forward, a closed one is made anew.
    DebugWindow::shared().show();
}

QWidget *AppDelegate::debugWindow() const
{
    return DebugWindow::shared().window();
}
