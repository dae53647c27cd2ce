#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class UserDefaults;

// The application's delegate: starts the process-wide services once launching has finished,
// runs the quit protocol (commit text edits, ask the open document through the main window's
// hook, reply later), takes show files handed to the application and passes them to the main
// window once it is ready, announces activation, and opens the debug console. One per process.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    // The answer to a request to terminate.
    enum class TerminateReply { terminateCancel = 0, terminateNow = 1, terminateLater = 2 };

    // Given a completion that receives true when the application may quit.
    using TerminationHook = std::function<void(std::function<void(bool)>)>;

    explicit AppDelegate(UserDefaults &defaults, QObject *parent = nullptr);
    ~AppDelegate() override;

    // Set once the main window is first shown; until then opened files only wait.
    static bool isMainWindowReady();
    static void setMainWindowReady(bool ready);

    // The last show file handed to the application, until the main window takes it.
    std::optional<QString> pendingFileToOpen() const { return m_pendingFileToOpen; }
    void setPendingFileToOpen(const std::optional<QString> &path);

    // The main window's termination hook; replaced, never stacked.
    const TerminationHook &prepareForTermination() const { return m_prepareForTermination; }
    void setPrepareForTermination(TerminationHook hook);

    // The debug console while one is open.
    QWidget *debugWindow() const;

    // Launch steps, in order; run once by the entry after the application object exists.
    void applicationDidFinishLaunching();

    // Commits every window's text edit, then answers now (no hook) or later (the hook runs on
    // the main queue's next turn and its answer goes to replyToApplicationShouldTerminate).
    TerminateReply applicationShouldTerminate();
    void applicationWillTerminate();
    bool applicationShouldTerminateAfterLastWindowClosed() const { return true; }
    void replyToApplicationShouldTerminate(bool shouldTerminate);

    // The platform's terminate action (Quit, the main window's close button): runs the quit
    // protocol; terminationApproved is sent once the application may end.
    void terminate();
    bool isTerminationPending() const { return m_terminationPending; }
    bool isTerminating() const { return m_terminating; }

    void applicationDidBecomeActive();

    // A file handed over by the file browser (a path on the command line or from a later
    // launch); answers whether it is a show document.
    bool openFile(const QString &path);
    // Several at once: only the first is taken.
    void openFiles(const QStringList &paths);
    void openDocumentURL(const QString &path);

    void showDebugConsole();

Q_SIGNALS:
    void pendingFileToOpenChanged();
    // The application agreed to end; the entry leaves the event loop.
    void terminationApproved();

private:
    void commitTextEdits();
    void finishTermination();

    UserDefaults &m_defaults;
    std::optional<QString> m_pendingFileToOpen;
    TerminationHook m_prepareForTermination;
    bool m_terminationPending = false;
    bool m_terminating = false;
};
