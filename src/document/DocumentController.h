#pragma once

#include "document/DocumentPresenter.h"
#include "model/CountdownPlaylist.h"
#include "model/CueStack.h"
#include "model/SavedData.h"
#include "model/SettingsManager.h"
#include "storage/BackupManager.h"
#include "storage/FileWatcher.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class CueEditorController;
class DataSyncManager;
class DocumentStore;

// Owns the lifecycle of the one open show file: which file is open, whether it has unsaved
// changes, when it was last saved, what the last backup run reported, and which prompts the
// main window must show. Opens, creates, saves, duplicates and auto-saves the document, and
// watches its file for outside changes. Everything it shows goes through its presenter.
// File locations are absolute paths. Main thread only.
class DocumentController : public QObject
{
    Q_OBJECT
public:
    // Why the Save As panel is shown; selects its message.
    enum class SaveAsReason { chooseLocation = 0, beforeNewDocument = 1, beforeOpeningFile = 2 };

    using Completion = std::function<void(bool)>;
    using Callback = std::function<void()>;

    DocumentController(DataSyncManager &data, CueEditorController &editor, DocumentStore &store,
                       QObject *parent = nullptr);
    ~DocumentController() override;

    DataSyncManager &data() const { return m_data; }
    CueEditorController &editor() const { return m_editor; }
    DocumentStore &store() const { return m_store; }

    // Attached by the main window after construction; until then nothing is shown and the
    // window title is not set.
    DocumentPresenter *presenter() const { return m_presenter; }
    void setPresenter(DocumentPresenter *presenter);

    // Its highlight rules go into every saved document and are taken from every loaded one.
    SettingsManager *settingsManager() const { return m_settingsManager.data(); }
    void setSettingsManager(SettingsManager *manager);

    // Called after every successful save and after a loaded document was put into the hub.
    void setNotifyWebClients(Callback callback);
    // Called when a loaded document has been put into the hub.
    void setOnDocumentLoaded(Callback callback);
    // Called after a new document was created.
    void setOnNewDocument(Callback callback);

    // The open file's name with its extension ("Untitled" for a new document).
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &name);

    // The file the document belongs to; absent for an untitled document. The file watcher
    // follows it.
    std::optional<QString> lastSavedURL() const { return m_lastSavedURL; }
    void setLastSavedURL(const std::optional<QString> &url);

    const SavedData::Notes &pdfNotes() const { return m_pdfNotes; }
    // A different map marks the document dirty unless a document is being loaded.
    void setPdfNotes(const SavedData::Notes &notes);

    // Set once the user opened, created or duplicated a document; the launch restore then
    // leaves the document alone.
    bool hasExplicitlyOpenedFile() const { return m_hasExplicitlyOpenedFile; }
    void setHasExplicitlyOpenedFile(bool value);

    bool isDirty() const { return m_isDirty; }
    // A changed value refreshes the window's title and edited mark.
    void setDirty(bool dirty);

    // The last successful save or recovery write.
    std::optional<QDateTime> lastSaveDate() const { return m_lastSaveDate; }
    void setLastSaveDate(const std::optional<QDateTime> &date);

    // True while a loaded, new or default document is put into the hub, until the main
    // queue's next turn; hub changes meanwhile do not mark the document dirty.
    bool isLoadingFromDisk() const { return m_isLoadingFromDisk; }
    void setLoadingFromDisk(bool loading);

    // The recovery file last written: an untitled document's, or a titled one's while the
    // window asks about its file.
    std::optional<QString> lastRecoveryURL() const { return m_lastRecoveryURL; }
    void setLastRecoveryURL(const std::optional<QString> &url);

    // The open file changed on disk outside the application and the conflict is unresolved.
    bool documentChangedExternally() const { return m_documentChangedExternally; }
    void setDocumentChangedExternally(bool changed);

    // The main window shows "This file changed outside of Brevant" while this is set, and
    // clears it when the alert closes.
    bool showConflictAlert() const { return m_showConflictAlert; }
    void setShowConflictAlert(bool show);

    // The main window shows "Couldn't find your file" (about pendingConflictURL) while this is
    // set, and clears it when the alert closes.
    bool showMissingFileAlert() const { return m_showMissingFileAlert; }
    void setShowMissingFileAlert(bool show);

    // The file that the pending conflict or missing-file prompt is about.
    std::optional<QString> pendingConflictURL() const { return m_pendingConflictURL; }
    void setPendingConflictURL(const std::optional<QString> &url);

    // The report of the most recent backup run; drives the backup count in the title.
    std::optional<BackupManager::Report> latestBackupReport() const { return m_latestBackupReport; }
    void setLatestBackupReport(const std::optional<BackupManager::Report> &report);

    // The main window shows "Some backup destinations were unavailable" with
    // backupWarningDetail while this is set, and clears it when the warning closes.
    bool showBackupWarning() const { return m_showBackupWarning; }
    void setShowBackupWarning(bool show);
    // One line per failed backup destination.
    QString backupWarningDetail() const { return m_backupWarningDetail; }
    void setBackupWarningDetail(const QString &detail);

    // True while the open panel is showing; another Open command is ignored meanwhile.
    bool isOpeningFile() const { return m_isOpeningFile; }

    // The watcher of the open file; present exactly while a file is open and watchable.
    FileWatcher *fileWatcher() const { return m_fileWatcher.get(); }

    // True while one of the controller's own alerts is up. Auto-save waits meanwhile.
    bool isShowingAlert() const { return m_alertDepth > 0; }

    // --- Title and dirty state

    // The file name without the empty-file marker and without one ".cuestack" or ".json".
    QString displayFileName() const;
    // Sets the main window's edited mark and title; nothing without a main window.
    void refreshWindow();
    void markDirtyOnModelChange();
    // Records a backup run's report (the notification's object) and raises the backup warning
    // when a destination failed. Anything but a report is ignored.
    void handleBackupReport(const QVariant &object);

    // The "Error Saving File" alert with the error's description; also used for CSV export.
    static void showSaveError(DocumentPresenter *presenter, const QString &errorDescription);

    // --- Opening and creating

    void requestOpenDocument();
    void requestNewDocument();
    // Runs the continuation only when the current document may be left: it is clean, or it
    // was saved first. Never runs it twice.
    void saveFirstThen(bool opening, Callback continuation);
    void openURLAfterSaving(const QString &path);
    void runOpenPanel();
    void openURL(const QString &path);
    // Puts a loaded document into the hub and the controller; every load path ends here.
    void applyLoadedDocument(const SavedData &savedData, const QString &path, bool attachToFile);
    // The "Error Opening File" alert, offering to reveal the backups folder.
    void showOpenError(const QString &errorDescription);
    void newDocument();

    // --- Saving

    void save();
    // Writes the document to the file and makes it the open file; false when the save was
    // refused because the open file changed outside, or failed (both reported here).
    bool saveToURL(const QString &path);
    SavedData snapshotForSaving() const;
    // The completion is called exactly once: true only when the document was saved.
    void showSaveAsPanel(SaveAsReason reason, Completion completion = {});
    void duplicate();
    void showDuplicatePanel();
    QString suggestedDuplicateName() const;

    // --- Auto-save and quitting

    // Saves a dirty titled document, or writes a dirty document to its recovery file when it is
    // untitled or the window is asking about its file (outside change, missing file, backup
    // warning).
    void autosave();
    // Before terminating: true when terminating may go on. Called exactly once per call.
    void confirmSaveChanges(Completion completion);

    // --- Watching the open file

    // True while the store's own write is recent enough for file changes to be its echo.
    static bool isRecentSelfWrite(const DocumentStore &store);
    void fileWatcherChanged(FileWatcher::Reason reason);
    // Runs each time the application becomes active.
    void checkForOutsideChanges();
    void fileWatcherMissing(const QString &path);
    // True when the open file was changed on disk by someone else since its disk state was
    // remembered.
    bool fileChangedOnDisk(const QString &path) const;

    // --- Launch restore

    // Reopens the remembered file (a changed one in its newer form, a vanished one through the
    // missing-file alert); with nothing remembered, the sample show on the very first launch;
    // then the default stack when the hub is still empty. Does nothing at all once a file was
    // opened explicitly.
    void restoreLastDocument();
    // Loads the bundled sample show, tied to no file, unless it was opened on an earlier launch.
    void openSampleShowOnFirstLaunch();
    // Fills an empty hub with the default document's one stack; leaves everything else alone.
    void loadDefaultContent();

    // The bundled sample show "Sample Show.cuestack", a resource compiled into the program.
    static QString sampleShowPath();
    // For tests: another file in place of the bundled sample show.
    void setSampleShowLocation(const QString &path);
    // True, in the store's user defaults, once the sample show has been loaded.
    static inline const QString sampleShowOpenedKey = QStringLiteral("xeda.sampleShowOpened");

    // --- Resolving outside changes and missing files

    // "Reload from Disk": the file in place of the in-memory edits.
    void reloadFromDisk();
    // "Keep My Version": writes the document over the changed file (the other version is kept
    // as a pre-save snapshot) and watches it afresh.
    void keepMyVersion();
    // "Continue Without a File": keeps the content, untitled and dirty, and forgets the file.
    void detachFromMissingFile();
    // "Locate File…": an open panel starting where the missing file was.
    void showOpenPanel();

    // --- Backups

    // Saves the current content as a "PreRestore-" recovery file, then puts the backup in
    // place: over the open file, or as an untitled dirty document. When the recovery copy
    // cannot be written nothing is restored.
    void restoreFromBackup(const QString &backupPath);
    // Shows the open document's backups (or the backup library) in the file browser.
    void revealBackupsInFinder();

    // The backup listing used for revealing; BackupManager::shared() unless replaced (tests).
    BackupManager &backupManager() const;
    void setBackupManager(BackupManager *manager);

    // Watcher timing.
    static constexpr double watcherDebounceInterval = 0.25;
    static constexpr double removalGraceSeconds = 5.0;
    static constexpr int missingFileDelayMilliseconds = 500;

Q_SIGNALS:
    void fileNameChanged();
    void lastSavedURLChanged();
    void pdfNotesChanged();
    void hasExplicitlyOpenedFileChanged();
    void isDirtyChanged();
    void lastSaveDateChanged();
    void isLoadingFromDiskChanged();
    void lastRecoveryURLChanged();
    void documentChangedExternallyChanged();
    void showConflictAlertChanged();
    void showMissingFileAlertChanged();
    void pendingConflictURLChanged();
    void latestBackupReportChanged();
    void showBackupWarningChanged();
    void backupWarningDetailChanged();

private:
    void restartFileWatcher(const std::optional<QString> &previous);
    std::unique_ptr<FileWatcher> makeFileWatcher(const QString &path);
    void raiseConflict(const QString &path);
    void openPanelClosed(const std::optional<QString> &chosenPath);
    void saveAsPanelClosed(const std::optional<QString> &chosenPath, const Completion &completion);
    void duplicatePanelClosed(const std::optional<QString> &chosenPath);
    void locatePanelClosed(const std::optional<QString> &chosenPath);
    enum class WriteOutcome { saved, refusedForOutsideChange, failed };
    WriteOutcome writeDocument(const QString &path, bool quietRepeatedFailure);
    void rememberBookmark(const QString &path);
    void forgetLastDocument();
    void clearLoadingOnNextTurn();
    // Our modal alerts; both count in isShowingAlert. Without a presenter nothing is shown and
    // presentAlert answers -1.
    int presentAlert(const DocumentPresenter::Alert &alert);
    // A warning with the two texts and one "OK" button.
    void runAlert(const QString &title, const QString &message);
    void retireFileWatcher();
    double secondsSinceLastSelfWrite() const;

    DataSyncManager &m_data;
    CueEditorController &m_editor;
    DocumentStore &m_store;
    DocumentPresenter *m_presenter = nullptr;
    QPointer<SettingsManager> m_settingsManager;
    Callback m_notifyWebClients;
    Callback m_onDocumentLoaded;
    Callback m_onNewDocument;
    QString m_fileName = QStringLiteral("Untitled");
    std::optional<QString> m_lastSavedURL;
    SavedData::Notes m_pdfNotes;
    bool m_hasExplicitlyOpenedFile = false;
    bool m_isDirty = false;
    std::optional<QDateTime> m_lastSaveDate;
    bool m_isLoadingFromDisk = false;
    std::optional<QString> m_lastRecoveryURL;
    bool m_documentChangedExternally = false;
    bool m_showConflictAlert = false;
    bool m_showMissingFileAlert = false;
    std::optional<QString> m_pendingConflictURL;
    std::unique_ptr<FileWatcher> m_fileWatcher;
    std::optional<BackupManager::Report> m_latestBackupReport;
    bool m_showBackupWarning = false;
    QString m_backupWarningDetail;
    bool m_isOpeningFile = false;

    BackupManager *m_backupManager = nullptr;
    QString m_sampleShowLocation;

    // The countdown playlist that last counted as a change; absent until the first one.
    std::optional<CountdownPlaylist> m_lastSeenPlaylist;
    // Nesting depth of our own modal alerts.
    int m_alertDepth = 0;
    // A failed save was reported and no save has succeeded since; auto-save then stays quiet.
    bool m_saveFailureReported = false;
};

// The same stacks in the same order, with fresh identifiers in place of repeated ones: stacks,
// columns and cues each compared across the whole list; the first holder keeps its identifier.
QList<CueStack> ensureUniqueIdentifiers(const QList<CueStack> &stacks);
