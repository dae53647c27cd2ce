/*
 * Carries one open document between the data model and its file. Loads meet in
 * applyLoadedDocument() and ordinary saves in writeDocument(); both leave the path, file name,
 * remembered disk state, bookmark, dirty flag and window title in step. Comparing the file with
 * the remembered disk state tells outside changes from our own writes, and the file watcher, app
 * activation and save attempts prompt that comparison. The loading flag has to be up while a
 * document is put into the model, or the model's change signals would mark it unsaved. Panels and
 * alerts go through the presenter, which may be absent.
 */
#include "document/DocumentController.h"

#include "document/AppDisplayName.h"
#include "editing/CueEditorController.h"
#include "model/DataSyncManager.h"
#include "model/SettingsManager.h"
#include "platform/Bookmark.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/PlatformWords.h"
#include "platform/SystemLog.h"
#include "platform/UserDefaults.h"
#include "storage/BackupManager.h"
#include "storage/CueStackDocumentType.h"
#include "storage/DocumentStore.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QTimeZone>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const QString logCategory = QStringLiteral("Document");
const QString untitledName = QStringLiteral("Untitled");
// displayFileName() cuts a name at the first " (empty", so this text must keep that beginning or
// the marker would show up in titles and proposed file names.
const QString emptyFileMarker = QStringLiteral(" (empty — choose Save As to keep changes)");

// Writes by byte count, so a percent sign in a file name is plain text, and flushes so the line
// leaves at once. While output capture runs, these lines reach the in-memory log, where
// PrintInterceptor::logLevel() reads their signs and words: a leading ❌ makes an error, ⚠️ a
// warning unless an error word is present.
void printLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void logDefault(const QString &message)
{
    SystemLog::write(logCategory, SystemLog::Level::Notice, message);
}

void logError(const QString &message)
{
    SystemLog::write(logCategory, SystemLog::Level::Error, message);
}

// Makes a path absolute and removes "." and ".." by text alone: "/shows/old/../Gala.cuestack"
// becomes "/shows/Gala.cuestack". Symbolic links are not resolved, so two links to one file
// compare as different.
QString standardized(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// An absent first path equals nothing, so an untitled document is never taken for the file being
// saved or opened.
bool sameFile(const std::optional<QString> &a, const QString &b)
{
    return a && standardized(*a) == standardized(b);
}

QString lastPathComponent(const QString &path)
{
    return QFileInfo(path).fileName();
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

// Whole seconds since 1970, rounded down, as the outside-change test compares them.
qint64 wholeSeconds(const QDateTime &date)
{
    // Floor rather than truncation keeps the rounding in one direction before 1970 too: 1999 ms
    // gives 1, and -500 ms gives -1 instead of 0.
    return qint64(std::floor(double(date.toMSecsSinceEpoch()) / 1000.0));
}

// The file at the path differs from the remembered state: another size or whole second, or
// no state to be read at all.
bool differsFromDisk(const DocumentStore &store, const QString &path,
                     const DocumentStore::DiskState &remembered)
{
    // A missing file counts as different here, so callers that treat a missing file separately
    // check for its existence first.
    const auto current = store.diskState(path);
    if (!current)
        return true;
    // With equal sizes, times of 10.2 s and 10.9 s count as the same state, while 10.9 s and 11.0
    // s differ.
    return current->fileSize != remembered.fileSize
        || wholeSeconds(current->modificationDate) != wholeSeconds(remembered.modificationDate);
}

// A line for the system's logging stream; the text is data, never a format.
void printErrorLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    std::fprintf(stderr, "%s\n", bytes.constData());
    std::fflush(stderr);
}

// The extension "cuestack" gives "Cue Stack (*.cuestack)"; another one is shown in capitals, so
// "json" gives "JSON (*.json)".
QString filterFor(const CueStackDocumentType::ContentType &type)
{
    const QString extension = type.preferredFilenameExtension;
    const QString label = extension == QLatin1String("cuestack") ? QStringLiteral("Cue Stack")
                                                                 : extension.toUpper();
    return QStringLiteral("%1 (*.%2)").arg(label, extension);
}

// One filter per readable type, the show file first: the save panels pick the extension by it.
QStringList saveNameFilters()
{
    QStringList filters;
    for (const auto &type : CueStackDocumentType::readableTypes())
        filters << filterFor(type);
    return filters;
}

// One filter over all readable types, so that the open panel lists both at once.
QStringList openNameFilters()
{
    // Patterns are joined by spaces inside one pair of parentheses, the form Qt's file dialogs
    // read as a single filter with several patterns.
    QStringList patterns;
    for (const auto &type : CueStackDocumentType::readableTypes())
        patterns << QStringLiteral("*.") + type.preferredFilenameExtension;
    return {QStringLiteral("Cue Stacks (%1)").arg(patterns.join(QLatin1Char(' ')))};
}

// The plain reason breaks out of the switch to the general sentence at the end; the other two
// return a text naming the step that is waiting for the save.
QString saveAsMessage(DocumentController::SaveAsReason reason)
{
    switch (reason) {
    case DocumentController::SaveAsReason::chooseLocation:
        break;
    case DocumentController::SaveAsReason::beforeNewDocument:
        return QStringLiteral("Save your current cue stack before creating a new document.");
    case DocumentController::SaveAsReason::beforeOpeningFile:
        return QStringLiteral("Save your current cue stack before opening another file.");
    }
    return QStringLiteral("Choose a location to save your cue stack.");
}

// Calls the completion at most once, whatever path the caller takes.
DocumentController::Completion once(DocumentController::Completion completion)
{
    // The completion sits in shared storage because std::function can be copied: after one copy
    // has run it, the others find it empty. Wrapping an empty completion also gives something
    // callable, so showSaveAsPanel() can report a result without checking whether anyone asked for
    // it.
    auto pending = std::make_shared<DocumentController::Completion>(std::move(completion));
    return [pending](bool result) {
        if (!*pending)
            return;
        // Taken out before it runs, so a completion that leads back here finds nothing left to
        // call.
        auto completion = std::move(*pending);
        *pending = nullptr;
        completion(result);
    };
}

} // namespace

DocumentController::DocumentController(DataSyncManager &data, CueEditorController &editor,
                                       DocumentStore &store, QObject *parent)
    : QObject(parent), m_data(data), m_editor(editor), m_store(store)
{
    // Every assignment of the stacks counts; the playlist only when it really differs from
    // the last one that counted.
    connect(&m_data, &DataSyncManager::cueStacksChanged, this,
            &DocumentController::markDirtyOnModelChange);
    // The new playlist is recorded even while a document is loading, when markDirtyOnModelChange()
    // ignores the signal. A later signal with the same loaded playlist is then recognised as no
    // change and does not mark the document dirty.
    connect(&m_data, &DataSyncManager::countdownPlaylistChanged, this, [this] {
        const CountdownPlaylist &playlist = m_data.countdownPlaylist();
        if (m_lastSeenPlaylist && *m_lastSeenPlaylist == playlist)
            return;
        m_lastSeenPlaylist = playlist;
        markDirtyOnModelChange();
    });

    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.observe(DocumentStore::backupsCompletedNotification, this,
                   [this](const Notification &notification) {
                       // Copied out because the notification is only a reference that need not
                       // outlive this callback, while the work handed to MainQueue runs on its own
                       // copy.
                       const QVariant object = notification.object;
                       MainQueue::async(this, [this, object] { handleBackupReport(object); });
                   });
    center.observe(QStringLiteral("appDelegateDidBecomeActive"), this,
                   [this](const Notification &) {
                       MainQueue::async(this, [this] { checkForOutsideChanges(); });
                   });
}

DocumentController::~DocumentController()
{
    // Observers go first so that no notification can start new work on a half-destroyed
    // controller; then the current watcher, which reads the store, is freed. Watchers retired
    // earlier are child objects and go with the QObject base.
    NotificationCenter::defaultCenter().removeObservers(this);
    m_fileWatcher.reset();
}

void DocumentController::setPresenter(DocumentPresenter *presenter)
{
    m_presenter = presenter;
}

void DocumentController::setSettingsManager(SettingsManager *manager)
{
    m_settingsManager = manager;
}

void DocumentController::setNotifyWebClients(Callback callback)
{
    m_notifyWebClients = std::move(callback);
}

void DocumentController::setOnDocumentLoaded(Callback callback)
{
    m_onDocumentLoaded = std::move(callback);
}

void DocumentController::setOnNewDocument(Callback callback)
{
    m_onNewDocument = std::move(callback);
}

// --- Published state

void DocumentController::setFileName(const QString &name)
{
    // The setters in this section share one pattern: return on an equal value, assign, then emit,
    // so a slot already reads the new value and a repeated assignment raises no signal.
    if (m_fileName == name)
        return;
    m_fileName = name;
    Q_EMIT fileNameChanged();
}

void DocumentController::setLastSavedURL(const std::optional<QString> &url)
{
    if (m_lastSavedURL == url)
        return;
    // The old path is kept for restartFileWatcher(), which runs after the signal. Each real change
    // of path therefore also moves the watcher, and clearing the path stops it.
    const std::optional<QString> previous = m_lastSavedURL;
    m_lastSavedURL = url;
    Q_EMIT lastSavedURLChanged();
    restartFileWatcher(previous);
}

void DocumentController::setPdfNotes(const SavedData::Notes &notes)
{
    if (m_pdfNotes == notes)
        return;
    m_pdfNotes = notes;
    Q_EMIT pdfNotesChanged();
    // Notes are part of the saved document, so an edit marks it unsaved; a load sets them with the
    // loading flag up and does not.
    if (!m_isLoadingFromDisk)
        setDirty(true);
}

void DocumentController::setHasExplicitlyOpenedFile(bool value)
{
    if (m_hasExplicitlyOpenedFile == value)
        return;
    m_hasExplicitlyOpenedFile = value;
    Q_EMIT hasExplicitlyOpenedFileChanged();
}

// Sets the flag whether or not a load is under way; the loading check belongs to the callers that
// react to edits. The title is refreshed only when the flag really flips, so code that changes the
// name or save date refreshes the window itself.
void DocumentController::setDirty(bool dirty)
{
    if (m_isDirty == dirty)
        return;
    m_isDirty = dirty;
    Q_EMIT isDirtyChanged();
    refreshWindow();
}

void DocumentController::setLastSaveDate(const std::optional<QDateTime> &date)
{
    if (m_lastSaveDate == date)
        return;
    m_lastSaveDate = date;
    Q_EMIT lastSaveDateChanged();
}

void DocumentController::setLoadingFromDisk(bool loading)
{
    if (m_isLoadingFromDisk == loading)
        return;
    m_isLoadingFromDisk = loading;
    Q_EMIT isLoadingFromDiskChanged();
}

void DocumentController::setLastRecoveryURL(const std::optional<QString> &url)
{
    if (m_lastRecoveryURL == url)
        return;
    m_lastRecoveryURL = url;
    Q_EMIT lastRecoveryURLChanged();
}

void DocumentController::setDocumentChangedExternally(bool changed)
{
    if (m_documentChangedExternally == changed)
        return;
    m_documentChangedExternally = changed;
    Q_EMIT documentChangedExternallyChanged();
}

void DocumentController::setShowConflictAlert(bool show)
{
    if (m_showConflictAlert == show)
        return;
    m_showConflictAlert = show;
    Q_EMIT showConflictAlertChanged();
}

void DocumentController::setShowMissingFileAlert(bool show)
{
    if (m_showMissingFileAlert == show)
        return;
    m_showMissingFileAlert = show;
    Q_EMIT showMissingFileAlertChanged();
}

void DocumentController::setPendingConflictURL(const std::optional<QString> &url)
{
    if (m_pendingConflictURL == url)
        return;
    m_pendingConflictURL = url;
    Q_EMIT pendingConflictURLChanged();
}

void DocumentController::setLatestBackupReport(const std::optional<BackupManager::Report> &report)
{
    // Reports carry no equality; every new run counts as a change.
    if (!m_latestBackupReport && !report)
        return;
    m_latestBackupReport = report;
    Q_EMIT latestBackupReportChanged();
}

void DocumentController::setShowBackupWarning(bool show)
{
    if (m_showBackupWarning == show)
        return;
    m_showBackupWarning = show;
    Q_EMIT showBackupWarningChanged();
}

void DocumentController::setBackupWarningDetail(const QString &detail)
{
    if (m_backupWarningDetail == detail)
        return;
    m_backupWarningDetail = detail;
    Q_EMIT backupWarningDetailChanged();
}

// --- Title and dirty state

QString DocumentController::displayFileName() const
{
    // Removes the empty-file marker first, so the extension is at the end when it is tested:
    // "Gala.cuestack (empty …)" becomes "Gala.cuestack" and then "Gala".
    QString name = m_fileName;
    const qsizetype marker = name.indexOf(QLatin1String(" (empty"));
    if (marker >= 0)
        name.truncate(marker);
    // Case matters and only one extension goes: "Gala.JSON" stays whole, and "Gala.json.cuestack"
    // becomes "Gala.json".
    if (name.endsWith(QLatin1String(".cuestack")))
        name.chop(9);
    else if (name.endsWith(QLatin1String(".json")))
        name.chop(5);
    return name;
}

// Rebuilds the whole title from the current state, so it can be called at any time and as often as
// needed. Unsaved edits hide the save time and the backup count; a clean document that was never
// saved shows neither.
void DocumentController::refreshWindow()
{
    if (!m_presenter || !m_presenter->hasMainWindow())
        return;
    m_presenter->setDocumentEdited(m_isDirty);

    QString status;
    if (m_isDirty) {
        status = QStringLiteral(" — Edited");
    } else if (m_lastSaveDate) {
        // The user's own locale and time zone, asked afresh each time.
        const QTime time = m_lastSaveDate->toLocalTime().time();
        status = QStringLiteral(" — Saved ")
            + QLocale::system().toString(time, QStringLiteral("h:mm:ss AP"));
        if (m_latestBackupReport) {
            const BackupManager::Report &report = *m_latestBackupReport;
            const bool allSucceeded
                = std::all_of(report.tiers.cbegin(), report.tiers.cend(),
                              [](const BackupManager::TierResult &tier) { return tier.succeeded; });
            // With one failed tier, a written count of 2 and a total of 3, this adds " · 2 of 3
            // backups"; when each tier succeeded, it is just " · 3 backups".
            status += QStringLiteral(" · ") + QString::number(report.writtenCount);
            if (!allSucceeded)
                status += QStringLiteral(" of ") + QString::number(report.totalCount);
            status += QStringLiteral(" backups");
        }
    }
    m_presenter->setWindowTitle(displayFileName() + status + QStringLiteral(" - ")
                                + appDisplayNameWithVersion());
}

// Model signals also arrive while a load fills the model. Those are not the user's edits, so they
// are ignored until the loading flag drops.
void DocumentController::markDirtyOnModelChange()
{
    if (!m_isLoadingFromDisk)
        setDirty(true);
}

// Keeps the report for the title and turns its failed tiers into the warning text, one line each.
// A run without failures leaves an earlier warning as it is.
void DocumentController::handleBackupReport(const QVariant &object)
{
    // The notification's object can hold any type; a payload of another type would convert to an
    // empty report and wrongly replace the real one.
    if (object.metaType() != QMetaType::fromType<BackupManager::Report>())
        return;
    const auto report = object.value<BackupManager::Report>();
    setLatestBackupReport(report);

    QStringList lines;
    for (const BackupManager::TierResult &tier : report.tiers) {
        if (tier.succeeded)
            continue;
        const QString reason
            = tier.error ? tier.error->description() : QStringLiteral("unknown error");
        lines << QStringLiteral("• ") + tier.tier + QStringLiteral(": ") + reason;
    }
    if (!lines.isEmpty()) {
        // The detail is set before the flag, so whoever reacts to the flag's signal already finds
        // the matching text.
        setBackupWarningDetail(lines.join(QLatin1Char('\n')));
        setShowBackupWarning(true);
    }
    refreshWindow();
}

// Takes the presenter as an argument and cannot count the alert itself, so callers in this class
// raise m_alertDepth around it.
void DocumentController::showSaveError(DocumentPresenter *presenter,
                                       const QString &errorDescription)
{
    if (!presenter)
        return;
    presenter->runAlert({QStringLiteral("Error Saving File"),
                         errorDescription,
                         {{QStringLiteral("OK"), DocumentPresenter::ButtonRole::Accept}}});
}

// Returns the presenter's choice, or -1 without a presenter, a value that matches no button
// position. The depth counter tells autosave() that an alert is open; it is a count rather than a
// flag because a second alert can open inside the first one's event loop.
int DocumentController::presentAlert(const DocumentPresenter::Alert &alert)
{
    if (!m_presenter)
        return -1;
    ++m_alertDepth;
    const int choice = m_presenter->runAlert(alert);
    --m_alertDepth;
    return choice;
}

void DocumentController::runAlert(const QString &title, const QString &message)
{
    presentAlert({title, message, {{QStringLiteral("OK"), DocumentPresenter::ButtonRole::Accept}}});
}

// --- Opening and creating

void DocumentController::requestOpenDocument()
{
    saveFirstThen(true, [this] { runOpenPanel(); });
}

void DocumentController::requestNewDocument()
{
    saveFirstThen(false, [this] { newDocument(); });
}

// Runs the continuation at once for a clean document and otherwise only after a successful save. A
// cancelled panel, a failed write or a conflict drops the continuation, so the unsaved document
// stays open and the user has to ask again.
void DocumentController::saveFirstThen(bool opening, Callback continuation)
{
    if (!m_isDirty) {
        continuation();
        return;
    }
    if (!m_lastSavedURL) {
        const SaveAsReason reason
            = opening ? SaveAsReason::beforeOpeningFile : SaveAsReason::beforeNewDocument;
        showSaveAsPanel(reason, [continuation](bool saved) {
            if (saved)
                continuation();
        });
        return;
    }
    const QString path = *m_lastSavedURL;
    // saveToURL() would refuse the changed file too, but testing here allows a message that names
    // the action that could not go ahead.
    if (fileChangedOnDisk(path)) {
        raiseConflict(path);
        if (opening)
            runAlert(QStringLiteral("Can't Open Another File Yet"),
                     QStringLiteral("Save your changes before opening another file. This file was "
                                    "modified outside of Brevant — resolve the conflict, then try "
                                    "again."));
        else
            runAlert(QStringLiteral("Can't Create a New Document Yet"),
                     QStringLiteral("Save your changes first. This file was modified outside of "
                                    "Brevant — resolve the conflict, then try again."));
        return;
    }
    // No alert is needed on failure, because writeDocument() has reported it already.
    if (saveToURL(path))
        continuation();
}

void DocumentController::openURLAfterSaving(const QString &path)
{
    saveFirstThen(true, [this, path] { openURL(path); });
}

void DocumentController::runOpenPanel()
{
    // The panel runs while this call waits, so a second request could arrive meanwhile; the flag
    // turns it away until openPanelClosed() clears it.
    if (m_isOpeningFile)
        return;
    m_isOpeningFile = true;
    DocumentPresenter::OpenPanel panel;
    panel.nameFilters = openNameFilters();
    if (m_lastSavedURL)
        panel.startFolder = folderOf(*m_lastSavedURL);
    const std::optional<QString> chosen
        = m_presenter ? m_presenter->chooseFileToOpen(panel) : std::nullopt;
    openPanelClosed(chosen);
}

void DocumentController::openPanelClosed(const std::optional<QString> &chosenPath)
{
    // Cleared on cancel as well, and before the file is opened, so a failed load does not block
    // the next request.
    m_isOpeningFile = false;
    if (chosenPath && !chosenPath->isEmpty())
        openURL(*chosenPath);
}

void DocumentController::openURL(const QString &path)
{
    // Set before the load and kept even if that fails: once the user has picked a file,
    // restoreLastDocument() must not bring back another one.
    setHasExplicitlyOpenedFile(true);
    // On a failed load nothing in the model has been touched, so the open document stays with its
    // path and unsaved edits.
    auto loaded = m_store.load(path);
    if (!loaded) {
        const QString description = loaded.error().description();
        printLine(QStringLiteral("❌ Error reading file: ") + description);
        showOpenError(description);
        return;
    }
    // The repair may rewrite the file; it runs before the document is put in place, so that
    // the disk state remembered there is the rewritten file's and no false conflict follows.
    m_store.repairContentTypeIfNeeded(path);
    applyLoadedDocument(loaded->savedData, path, true);
}

// Puts a decoded document in place for opening, restoring, reloading and the sample show. With
// attachToFile false the path serves only for the log line and the same-file test, and the caller
// sets the name. The caller must have dealt with unsaved edits first, since the dirty flag is
// cleared here.
void DocumentController::applyLoadedDocument(const SavedData &savedData, const QString &path,
                                             bool attachToFile)
{
    // Must come before the first assignment to the model, because each assignment may emit a
    // signal that would otherwise mark the document dirty.
    setLoadingFromDisk(true);
    const qsizetype stackCount = savedData.cueStacks.size();

    if (stackCount == 0) {
        printLine(
            QStringLiteral("⚠️ File decoded to empty cueStacks — keeping current in-memory "
                           "data and NOT pointing autosave at this file."));
    } else {
        // Another file starts from its first stack with nothing selected or active. Reloading the
        // same file keeps the user's place, which the checks below fit to the new contents.
        if (!sameFile(m_lastSavedURL, path)) {
            m_data.setSelectedCueStackIndex(0);
            m_data.setSelectedCueIndex(-1);
            m_data.setActiveCueIndex(-1);
            m_editor.clearSelection();
        }
        // Later code finds items by identifier, so duplicates in a file are replaced before the
        // model sees them.
        m_data.setCueStacks(ensureUniqueIdentifiers(savedData.cueStacks));
        // If stack 4 was selected and the file now has 2 stacks, the index becomes 1. The count is
        // above zero in this branch, so the range is never empty.
        m_data.setSelectedCueStackIndex(
            std::clamp(m_data.selectedCueStackIndex(), 0, int(stackCount - 1)));
        const CueStack &selected = m_data.cueStacks().at(m_data.selectedCueStackIndex());
        // A cue index past the end of the selected stack becomes -1, no selection; with 5 cues,
        // index 5 is reset and index 4 stays.
        if (m_data.selectedCueIndex() >= selected.cues.size())
            m_data.setSelectedCueIndex(-1);
        printLine(QStringLiteral("📂 Loaded %1 cue stack(s) from %2")
                      .arg(QString::number(stackCount), lastPathComponent(path)));
    }

    if (m_settingsManager) {
        // Highlight colours live in the settings but travel with the document, so a copy of the
        // settings is changed in that one field, set back and saved.
        Settings settings = m_settingsManager->settings();
        settings.highlightColors = savedData.highlightColors;
        m_settingsManager->setSettings(settings);
        m_settingsManager->save();
    }
    setPdfNotes(savedData.pdfNotes);
    m_data.setCountdownPlaylist(savedData.countdownPlaylist);

    if (attachToFile) {
        if (stackCount == 0) {
            // Neither auto-save nor Save may write into the empty file.
            setLastSavedURL(std::nullopt);
            setFileName(lastPathComponent(path) + emptyFileMarker);
            forgetLastDocument();
        } else {
            // The path is set before the disk state is recorded, because fileChangedOnDisk() uses
            // the remembered state only for the open path.
            setLastSavedURL(path);
            setFileName(lastPathComponent(path));
            rememberBookmark(path);
            auto state = m_store.diskState(path);
            if (state) {
                // From here on this state is the baseline for spotting outside changes, and the
                // title shows the file's own modification time as the save time.
                m_store.rememberDiskState(*state);
                setLastSaveDate(state->modificationDate);
            } else {
                setLastSaveDate(QDateTime::currentDateTimeUtc());
            }
        }
    }

    setDocumentChangedExternally(false);
    // Comes after all assignments to the document, so whatever they did to the flag is overridden
    // by the freshly loaded state.
    setDirty(false);
    setLastRecoveryURL(std::nullopt);
    // The last backup run was of the document that was open before.
    setLatestBackupReport(std::nullopt);
    m_data.syncWebClientStackIndex();
    if (m_notifyWebClients)
        m_notifyWebClients();
    if (m_onDocumentLoaded)
        m_onDocumentLoaded();
    refreshWindow();
    // With an empty file the stacks in memory were kept, so their history stays too.
    if (stackCount > 0)
        m_editor.resetHistory();
    clearLoadingOnNextTurn();
}

void DocumentController::showOpenError(const QString &errorDescription)
{
    const int choice
        = presentAlert({QStringLiteral("Error Opening File"),
                        errorDescription,
                        {{QStringLiteral("OK"), DocumentPresenter::ButtonRole::Accept},
                         {QStringLiteral("Reveal Backups in ") + PlatformWords::fileManager(),
                          DocumentPresenter::ButtonRole::Other}}});
    // Position 1 is the button that reveals the backups; OK, a closed alert or -1 ends here.
    if (choice != 1 || !m_presenter)
        return;
    auto folder = m_store.appSupportFolder();
    if (!folder)
        return;
    // The folder is created if needed, so there is something to reveal even before the first
    // backup.
    auto backups
        = DocumentStore::ensureDirectory(QDir(*folder).filePath(QStringLiteral("Backups")));
    if (!backups)
        return;
    m_presenter->revealInFileBrowser(*backups);
}

// Replaces the document without asking; requestNewDocument() is the way in that saves first. The
// current highlight rules carry over into the new document, so a fresh show keeps the user's
// colours.
void DocumentController::newDocument()
{
    const QList<HighlightColorSetting> rules = m_settingsManager
        ? m_settingsManager->settings().highlightColors
        : QList<HighlightColorSetting>();
    const SavedData document = SavedData::defaultDocument(rules);

    // As in applyLoadedDocument(), the flag goes up before the model is filled, so a new document
    // starts out clean.
    setLoadingFromDisk(true);
    m_data.setCueStacks(document.cueStacks);
    m_data.setSelectedCueStackIndex(0);
    m_data.setSelectedCueIndex(0);
    m_data.setCountdownPlaylist(document.countdownPlaylist);
    setPdfNotes(document.pdfNotes);
    m_editor.clearSelection();

    // Dropping the path makes the next Save ask for a location and stops watching the old file.
    setLastSavedURL(std::nullopt);
    setLastSaveDate(std::nullopt);
    setLastRecoveryURL(std::nullopt);
    setDocumentChangedExternally(false);
    setPendingConflictURL(std::nullopt);
    setLatestBackupReport(std::nullopt);
    setFileName(untitledName);
    setHasExplicitlyOpenedFile(true);
    // Without this, the next launch would reopen the previous file instead of starting from no
    // remembered document.
    forgetLastDocument();
    retireFileWatcher();
    setDirty(false);
    if (m_onNewDocument)
        m_onNewDocument();
    m_editor.resetHistory();
    m_data.syncWebClientStackIndex();
    if (m_notifyWebClients)
        m_notifyWebClients();
    refreshWindow();
    clearLoadingOnNextTurn();
}

// The flag outlives the function that raised it, so signals that follow from the load later in the
// same turn are still not taken for edits.
void DocumentController::clearLoadingOnNextTurn()
{
    MainQueue::async(this, [this] { setLoadingFromDisk(false); });
}

// A bookmark that cannot be created leaves the stored one untouched; the open or save itself still
// counts as successful.
void DocumentController::rememberBookmark(const QString &path)
{
    auto bookmark = Bookmark::create(path);
    if (bookmark)
        m_store.defaults().setValue(DocumentStore::lastDocumentBookmarkKey, *bookmark);
}

// The bookmark, the older path entry and the disk state belong together: a leftover path could be
// migrated into a bookmark, and a leftover state would be compared with the wrong file.
void DocumentController::forgetLastDocument()
{
    UserDefaults &defaults = m_store.defaults();
    defaults.remove(DocumentStore::lastDocumentBookmarkKey);
    defaults.remove(DocumentStore::lastSavedURLKey);
    defaults.remove(DocumentStore::diskStateDefaultsKey);
}

QList<CueStack> ensureUniqueIdentifiers(const QList<CueStack> &stacks)
{
    // Each kind has its own set across the whole document, so two cues in different stacks may not
    // share an identifier, while a cue and a column may.
    QSet<QUuid> stackIds;
    QSet<QUuid> columnIds;
    QSet<QUuid> cueIds;
    // Only the first holder keeps an identifier; fresh ones are not recorded, being new.
    const auto claim = [](QSet<QUuid> &seen, QUuid &id) {
        // Cues with identifiers A, B, A come out as A, B and a new one. Null identifiers follow
        // the same rule: the first stays null and later ones get fresh values.
        if (seen.contains(id))
            id = QUuid::createUuid();
        else
            seen.insert(id);
    };
    QList<CueStack> result;
    result.reserve(stacks.size());
    // Each stack is taken by value, so the caller's list stays unchanged while the copy gets its
    // new identifiers.
    for (CueStack stack : stacks) {
        claim(stackIds, stack.id);
        for (Column &column : stack.columns)
            claim(columnIds, column.id);
        for (Cue &cue : stack.cues)
            claim(cueIds, cue.id);
        result.append(std::move(stack));
    }
    return result;
}

// --- Saving

void DocumentController::save()
{
    if (!m_lastSavedURL)
        showSaveAsPanel(SaveAsReason::chooseLocation);
    else
        saveToURL(*m_lastSavedURL);
}

// Reduces the outcome to saved or not; a refusal and a failure both give false and have been shown
// to the user by then. A failure here always raises its alert.
bool DocumentController::saveToURL(const QString &path)
{
    return writeDocument(path, false) == WriteOutcome::saved;
}

// Refuses, fails or saves, and only a save changes the path, name, dates and dirty flag, so after
// the other outcomes the document is as unsaved as before. Saving to another path also makes that
// path the open document, which is how Save As and Duplicate move on to the new file.
DocumentController::WriteOutcome DocumentController::writeDocument(const QString &path,
                                                                   bool quietRepeatedFailure)
{
    const QString name = lastPathComponent(path);
    // The arguments are passed in one call, so a "%2" inside a file name is not taken for a
    // placeholder.
    logDefault(QStringLiteral("Saving %1 (same file: %2)")
                   .arg(name,
                        sameFile(m_lastSavedURL, path) ? QStringLiteral("true")
                                                       : QStringLiteral("false")));
    // Applies only when writing to the open file; a path picked in a panel passes, since no
    // earlier state is known for it.
    if (fileChangedOnDisk(path)) {
        logError(
            QStringLiteral("Save refused: %1 changed on disk; showing conflict alert").arg(name));
        raiseConflict(path);
        printLine(
            QStringLiteral("⚠️ Refusing to save — file was modified outside of Brevant since "
                           "the last known state. Showing conflict sheet."));
        return WriteOutcome::refusedForOutsideChange;
    }

    auto result = m_store.save(snapshotForSaving(), path);
    if (!result) {
        const QString description = result.error().description();
        printLine(QStringLiteral("❌ Error saving file: ") + description);
        logError(QStringLiteral("Save failed for %1: %2").arg(name, description));
        // A lasting failure (folder gone, disk full) would otherwise raise a new alert on every
        // auto-save tick; the user has been told once until a save succeeds again.
        if (!(quietRepeatedFailure && m_saveFailureReported)) {
            m_saveFailureReported = true;
            // The alert waits for an answer while timers keep running, so the depth has to be
            // raised around it to hold auto-save back.
            ++m_alertDepth;
            showSaveError(m_presenter, description);
            --m_alertDepth;
        }
        return WriteOutcome::failed;
    }
    // Ends the quiet period: the next failure, even on an auto-save tick, is shown again.
    m_saveFailureReported = false;

    const DocumentStore::SaveResult &saved = *result;
    setLastSaveDate(saved.savedAt);
    setLastSavedURL(path);
    setFileName(name);
    setDirty(false);
    setLastRecoveryURL(std::nullopt);
    setDocumentChangedExternally(false);
    setPendingConflictURL(std::nullopt);
    rememberBookmark(path);
    // The state comes from the save result and becomes the new baseline; without it, the next save
    // after the settle window would take our own write for an outside change.
    m_store.rememberDiskState({saved.modificationDate, saved.fileSize});

    const QString previous
        = saved.backedUpTo ? *saved.backedUpTo : QStringLiteral("(no prior file)");
    printLine(QStringLiteral("✅ Saved %1 at %2. Previous version at: %3")
                  .arg(name,
                       saved.savedAt.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000")),
                       previous));
    logDefault(QStringLiteral("Saved %1").arg(name));
    if (m_notifyWebClients)
        m_notifyWebClients();
    refreshWindow();

    // The save replaced the file, so the old watcher follows a file object that is gone.
    retireFileWatcher();
    m_fileWatcher = makeFileWatcher(path);
    return WriteOutcome::saved;
}

// Gathers the saved document from its three homes: the model, the settings and the notes held
// here. Saves and recovery copies both use it, so a field added here reaches both. Without a
// settings manager the highlight colours keep their default value.
SavedData DocumentController::snapshotForSaving() const
{
    SavedData document;
    document.cueStacks = m_data.cueStacks();
    if (m_settingsManager)
        document.highlightColors = m_settingsManager->settings().highlightColors;
    document.pdfNotes = m_pdfNotes;
    document.countdownPlaylist = m_data.countdownPlaylist();
    return document;
}

void DocumentController::showSaveAsPanel(SaveAsReason reason, Completion completion)
{
    completion = once(std::move(completion));
    DocumentPresenter::SavePanel panel;
    panel.title = QStringLiteral("Save Cue Stack");
    panel.message = saveAsMessage(reason);
    // A document that already has a file is offered under a new name, "Gala" as "Gala copy", so
    // accepting the proposal does not aim at the original.
    panel.proposedName = CueStackDocumentType::suggestedFileName(
        m_lastSavedURL ? displayFileName() + QStringLiteral(" copy") : displayFileName());
    panel.nameFilters = saveNameFilters();
    panel.defaultSuffix = CueStackDocumentType::cuestackType().preferredFilenameExtension;
    if (m_lastSavedURL)
        panel.startFolder = folderOf(*m_lastSavedURL);

    if (!m_presenter || !m_presenter->hasMainWindow()) {
        logError(QStringLiteral("Save As: no window to attach the panel to"));
        // The completion is answered here too, so a caller waiting to open a file or quit learns
        // that nothing was saved.
        completion(false);
        return;
    }
    logDefault(QStringLiteral("Save As panel opened"));
    const std::optional<QString> chosen = m_presenter->chooseSaveLocation(panel);
    saveAsPanelClosed(chosen, completion);
}

void DocumentController::saveAsPanelClosed(const std::optional<QString> &chosenPath,
                                           const Completion &completion)
{
    const bool chosen = chosenPath && !chosenPath->isEmpty();
    logDefault(QStringLiteral("Save As panel closed: %1 %2")
                   .arg(chosen ? QStringLiteral("Save") : QStringLiteral("Cancel"),
                        chosen ? lastPathComponent(*chosenPath) : QStringLiteral("-")));
    // True only when a path was chosen and the write succeeded; a refused or failed write counts
    // like a cancel for whoever is waiting.
    const bool saved = chosen && saveToURL(*chosenPath);
    if (completion)
        completion(saved);
}

// A changed document with a file is saved to that file first, so the original holds the edits
// before the copy takes over as the open document. If that save fails, no panel appears.
void DocumentController::duplicate()
{
    if (m_isDirty && m_lastSavedURL) {
        const QString path = *m_lastSavedURL;
        if (!fileChangedOnDisk(path)) {
            if (saveToURL(path))
                showDuplicatePanel();
            return;
        }
        raiseConflict(path);
        runAlert(QStringLiteral("Can't Duplicate Yet"),
                 QStringLiteral("Save your changes to the original file first. It was modified "
                                "outside of Brevant — resolve the conflict, then try again."));
        return;
    }
    // A clean document, or an untitled one whose unsaved changes go into the copy.
    showDuplicatePanel();
}

void DocumentController::showDuplicatePanel()
{
    if (!m_presenter || !m_presenter->hasMainWindow())
        return;
    DocumentPresenter::SavePanel panel;
    panel.title = QStringLiteral("Duplicate Cue Stack");
    panel.message = QStringLiteral(
        "Save a copy under a new name for your next event. The original file stays unchanged.");
    panel.proposedName = suggestedDuplicateName();
    panel.nameFilters = saveNameFilters();
    panel.defaultSuffix = CueStackDocumentType::cuestackType().preferredFilenameExtension;
    if (m_lastSavedURL)
        panel.startFolder = folderOf(*m_lastSavedURL);
    duplicatePanelClosed(m_presenter->chooseSaveLocation(panel));
}

// "Gala" becomes "Copy of Gala", while "Gala copy" or "GALA COPY" stays as it is, so repeated
// duplicates do not pile up prefixes. A document without a name of its own gets the fixed untitled
// proposal.
QString DocumentController::suggestedDuplicateName() const
{
    const QString base = displayFileName().trimmed();
    if (base.isEmpty() || base == untitledName)
        return QStringLiteral("Untitled copy.cuestack");
    const QString name = base.toLower().endsWith(QLatin1String(" copy"))
        ? base
        : QStringLiteral("Copy of ") + base;
    return CueStackDocumentType::suggestedFileName(name);
}

void DocumentController::duplicatePanelClosed(const std::optional<QString> &chosenPath)
{
    const bool chosen = chosenPath && !chosenPath->isEmpty();
    logDefault(QStringLiteral("Duplicate panel closed: %1 %2")
                   .arg(chosen ? QStringLiteral("Save") : QStringLiteral("Cancel"),
                        chosen ? lastPathComponent(*chosenPath) : QStringLiteral("-")));
    if (!chosen)
        return;
    // Compared as cleaned absolute paths, so picking the original through a path containing ".."
    // is caught as well.
    if (sameFile(m_lastSavedURL, *chosenPath)) {
        runAlert(QStringLiteral("Choose a Different Name"),
                 QStringLiteral("Duplicating requires a new file name so your original show file "
                                "is preserved."));
        return;
    }
    // The copy is now the open document, so its history starts afresh and counts as a file the
    // user chose.
    if (saveToURL(*chosenPath)) {
        setHasExplicitlyOpenedFile(true);
        m_editor.resetHistory();
    }
}

// --- Auto-save and quitting

void DocumentController::autosave()
{
    if (!m_isDirty)
        return;
    // Our alerts run a nested event loop in which the auto-save timer keeps firing; saving
    // now could only stack another alert on the one the user has not answered yet.
    if (m_alertDepth > 0)
        return;
    // Nor into the file while the window asks about it: with the file gone, a save would write
    // it back at the old path and mark the document clean before the user chose Locate or Save
    // As. The edits go to the recovery file meanwhile, so a crash before the answer keeps them.
    const bool askingAboutTheFile
        = m_showConflictAlert || m_showMissingFileAlert || m_showBackupWarning;

    if (m_lastSavedURL && !askingAboutTheFile) {
        const QString path = *m_lastSavedURL;
        // True keeps a lasting failure from raising its alert again on each tick; the printed and
        // logged lines still appear each time.
        const WriteOutcome outcome = writeDocument(path, true);
        if (outcome == WriteOutcome::saved)
            printLine(QStringLiteral("💾 Autosaved to ") + path);
        // A file the disk will not take (full, read-only) leaves the edits to the recovery file
        // until a save succeeds; a file changed outside waits for the user's answer instead.
        if (outcome != WriteOutcome::failed)
            return;
    }

    QString name = displayFileName().trimmed();
    if (name.isEmpty())
        name = untitledName;
    auto result = m_store.saveRecoveryCopy(snapshotForSaving(), name);
    if (!result) {
        printLine(QStringLiteral("❌ Recovery autosave failed: ") + result.error().description());
        return;
    }
    // The document stays dirty: its own file does not hold these edits.
    setLastRecoveryURL(result->url);
    // An untitled document has no file date, so the recovery time serves as its save date. The
    // title still says Edited, because the dirty flag stays set.
    if (!m_lastSavedURL)
        setLastSaveDate(result->savedAt);
    printLine(QStringLiteral("💾 Autosaved unsaved changes to recovery file: ") + result->url);
    refreshWindow();
}

// The completion receives true when the caller may go on and false when it must stay. A document
// with a file is saved without a question; only an untitled one asks, since it needs a location.
void DocumentController::confirmSaveChanges(Completion completion)
{
    completion = once(std::move(completion));
    if (!m_isDirty) {
        completion(true);
        return;
    }
    if (m_lastSavedURL) {
        completion(saveToURL(*m_lastSavedURL));
        return;
    }
    const int choice = presentAlert(
        {QStringLiteral("Do you want to save the changes to “") + displayFileName()
             + QStringLiteral("”?"),
         QStringLiteral("Your changes will be lost if you don't save them."),
         {{QStringLiteral("Save…"), DocumentPresenter::ButtonRole::Accept},
          {QStringLiteral("Cancel"), DocumentPresenter::ButtonRole::Cancel},
          {QStringLiteral("Don't Save"), DocumentPresenter::ButtonRole::Destructive}}});
    // The values are the button positions: 1 is Cancel, and 0 is Save…, whose answer then comes
    // from the panel, so cancelling the panel also gives false.
    if (choice == 1)
        completion(false);
    else if (choice == 0)
        showSaveAsPanel(SaveAsReason::chooseLocation, completion);
    else
        completion(true);
}

// --- Watching the open file

bool DocumentController::isRecentSelfWrite(const DocumentStore &store)
{
    // The division turns milliseconds into seconds, the unit of the settle window: 1500 ms gives
    // 1.5. It is static and reads only the store, so the watcher can ask without going through the
    // controller.
    const double elapsed
        = double(store.lastSelfWriteAt().msecsTo(QDateTime::currentDateTimeUtc())) / 1000.0;
    return elapsed < store.selfWriteSettleWindow();
}

double DocumentController::secondsSinceLastSelfWrite() const
{
    return double(m_store.lastSelfWriteAt().msecsTo(QDateTime::currentDateTimeUtc())) / 1000.0;
}

std::unique_ptr<FileWatcher> DocumentController::makeFileWatcher(const QString &path)
{
    const DocumentStore *store = &m_store;
    // The report callback holds a guarded pointer and does nothing once the controller is gone,
    // while the self-write test holds only the store, which has to outlive each watcher.
    QPointer<DocumentController> self(this);
    auto watcher = std::make_unique<FileWatcher>(
        watcherDebounceInterval, [store] { return isRecentSelfWrite(*store); },
        [self](FileWatcher::Reason reason) {
            if (self)
                self->fileWatcherChanged(reason);
        });
    watcher->start(path);
    return watcher;
}

void DocumentController::retireFileWatcher()
{
    if (!m_fileWatcher)
        return;
    // The watcher may be the one whose report is being handled: stop it now, free it later,
    // and at the latest with this controller, since its thread reads the store.
    m_fileWatcher->stop();
    // Released from the unique pointer before it gets a parent and a deferred delete; two owners
    // would free it twice. The member is empty afterwards, so a second call does nothing.
    FileWatcher *retired = m_fileWatcher.release();
    retired->setParent(this);
    retired->deleteLater();
}

void DocumentController::restartFileWatcher(const std::optional<QString> &previous)
{
    if (previous == m_lastSavedURL)
        return;
    // Retiring comes first, so two watchers never report on the document at once.
    retireFileWatcher();
    if (m_lastSavedURL)
        m_fileWatcher = makeFileWatcher(*m_lastSavedURL);
}

// Marks the document as changed outside and asks for the alert. The path goes in before the alert
// flag, because reloadFromDisk() and keepMyVersion() read it to know which file the answer is
// about.
void DocumentController::raiseConflict(const QString &path)
{
    setDocumentChangedExternally(true);
    setPendingConflictURL(path);
    setShowConflictAlert(true);
}

void DocumentController::fileWatcherChanged(FileWatcher::Reason reason)
{
    if (!m_lastSavedURL)
        return;
    const QString path = *m_lastSavedURL;
    if (reason == FileWatcher::Reason::write || reason == FileWatcher::Reason::other) {
        // A watcher event with no remembered state counts as a change, since nothing shows it was
        // ours. With a state, an event that leaves size and whole second alone is ignored.
        const auto remembered = m_store.rememberedDiskState();
        if (!remembered || differsFromDisk(m_store, path, *remembered)) {
            // Noticed only; the alert waits for the next activation or save attempt.
            setDocumentChangedExternally(true);
            setPendingConflictURL(path);
        }
        return;
    }
    // A save of ours that replaced the file shows up as a rename or delete as well.
    if (secondsSinceLastSelfWrite() < removalGraceSeconds || QFileInfo::exists(path)) {
        retireFileWatcher();
        m_fileWatcher = makeFileWatcher(path);
        return;
    }
    setPendingConflictURL(path);
    setShowMissingFileAlert(true);
}

// Run on activation. It stays silent shortly after our own write; a changed file raises the
// conflict at once, while a missing one is looked at again after a delay.
void DocumentController::checkForOutsideChanges()
{
    if (!m_lastSavedURL)
        return;
    if (secondsSinceLastSelfWrite() < m_store.selfWriteSettleWindow())
        return;
    const QString path = *m_lastSavedURL;
    if (QFileInfo::exists(path)) {
        const auto remembered = m_store.rememberedDiskState();
        // No remembered state means nothing to compare with, so no alert is raised here.
        if (remembered && differsFromDisk(m_store, path, *remembered))
            raiseConflict(path);
        return;
    }
    // The path is captured by value, because another document may be open by the time the delay
    // ends.
    MainQueue::after(missingFileDelayMilliseconds, this,
                     [this, path] { fileWatcherMissing(path); });
}

// Repeats each test from before the delay: the document may have moved to another path, the file
// may have come back, or we may have written it meanwhile.
void DocumentController::fileWatcherMissing(const QString &path)
{
    if (!m_lastSavedURL || *m_lastSavedURL != path)
        return;
    if (QFileInfo::exists(path))
        return;
    if (secondsSinceLastSelfWrite() < removalGraceSeconds)
        return;
    setPendingConflictURL(path);
    setShowMissingFileAlert(true);
}

// True only for the open file, present on disk, with a remembered state that no longer matches. A
// missing file gives false, so a save may create it again, and so does another path, so Save As is
// not held up.
bool DocumentController::fileChangedOnDisk(const QString &path) const
{
    if (!sameFile(m_lastSavedURL, path))
        return false;
    if (!QFileInfo::exists(path))
        return false;
    const auto remembered = m_store.rememberedDiskState();
    if (!remembered)
        return false;
    if (!differsFromDisk(m_store, path, *remembered))
        return false;
    // A change this soon after our own write is its echo.
    return secondsSinceLastSelfWrite() >= m_store.selfWriteSettleWindow();
}

// --- Launch restore

// The resource lives in a static library; registering it from here makes every program that
// uses the controller carry it. Outside any namespace, as the registration requires.
static bool registerSampleShowResource()
{
    Q_INIT_RESOURCE(SampleShow);
    return true;
}

QString DocumentController::sampleShowPath()
{
    // A local static is initialised on the first call only, so the resource is registered once
    // however often the path is asked for.
    static const bool registered = registerSampleShowResource();
    Q_UNUSED(registered);
    return QStringLiteral(":/Brevant/Sample Show.cuestack");
}

void DocumentController::setSampleShowLocation(const QString &path)
{
    m_sampleShowLocation = path;
}

// Decides what the window shows at launch: the remembered file, a question about it if it is
// missing, the sample show, or default content. It does nothing once a file was opened explicitly,
// so a document passed in at start-up is not replaced.
void DocumentController::restoreLastDocument()
{
    if (m_hasExplicitlyOpenedFile)
        return;
    // Runs before the bookmark is read, so a path stored in the older form can still be found
    // below.
    m_store.migrateLegacyLastSavedURL();

    std::optional<QString> remembered;
    const auto resolved
        = m_store.resolveLastDocumentBookmark(DocumentStore::lastDocumentBookmarkKey);
    if (resolved) {
        // Resolving can succeed without a value, when no bookmark is stored; that leads to the
        // sample show, not to an error.
        if (resolved.value())
            remembered = resolved.value()->url;
    } else if (resolved.error().kind == BookmarkError::Kind::fileMissing
               && !resolved.error().path.isEmpty()) {
        // Our bookmarks keep the path, so a file that has gone still says where it was; the
        // user is asked about it below rather than silently given another document.
        remembered = resolved.error().path;
    } else {
        printLine(QStringLiteral("❌ Could not resolve last document bookmark: ")
                  + resolved.error().description());
    }

    if (!remembered) {
        openSampleShowOnFirstLaunch();
    } else if (const QString path = *remembered; !QFileInfo::exists(path)) {
        printLine(QStringLiteral("❌ Last saved file no longer exists: ") + lastPathComponent(path));
        setPendingConflictURL(path);
        setShowMissingFileAlert(true);
    } else {
        const QString name = lastPathComponent(path);
        // Only tells the user; the newer file is loaded either way, as there are no edits in
        // memory to conflict with it.
        if (const auto rememberedState = m_store.rememberedDiskState();
            rememberedState && differsFromDisk(m_store, path, *rememberedState))
            printLine(QStringLiteral("ℹ️ ") + name
                      + QStringLiteral(" changed while the app was closed. Loading the newer "
                                       "version."));
        printLine(QStringLiteral("📂 Restoring last document: ") + name);
        auto loaded = m_store.load(path);
        if (!loaded) {
            const QString description = loaded.error().description();
            printLine(QStringLiteral("❌ Error loading last file: ") + description);
            showOpenError(description);
        } else {
            applyLoadedDocument(loaded->savedData, path, true);
            // An empty file was detached above; its state is not remembered again.
            if (sameFile(m_lastSavedURL, path))
                m_store.rememberDiskState({loaded->modificationDate, loaded->fileSize});
        }
    }
    // Called on each branch, and fills the model only if it is still empty, for example after a
    // failed load or when the sample show was opened on an earlier launch.
    loadDefaultContent();
}

void DocumentController::openSampleShowOnFirstLaunch()
{
    UserDefaults &defaults = m_store.defaults();
    // A key that was never written reads as false, which is what marks the first launch.
    if (defaults.boolValue(sampleShowOpenedKey).value_or(false))
        return;
    const QString path = m_sampleShowLocation.isEmpty() ? sampleShowPath() : m_sampleShowLocation;
    if (!QFileInfo::exists(path))
        return;
    auto loaded = m_store.load(path);
    if (!loaded)
        return;
    // Written only after the load succeeded, so a missing or unreadable sample is tried again next
    // time.
    defaults.setValue(sampleShowOpenedKey, true);
    // Loaded without attaching, so the sample file never becomes the save target and the first
    // Save asks for a location.
    applyLoadedDocument(loaded->savedData, path, false);
    setFileName(QStringLiteral("Sample Show"));
    refreshWindow();
}

void DocumentController::loadDefaultContent()
{
    // Content from a restored or sample document must not be overwritten, so any stack at all ends
    // this.
    if (!m_data.cueStacks().isEmpty())
        return;
    // Raised so that the default stacks do not count as an edit; otherwise auto-save would write a
    // recovery file for an untouched document.
    setLoadingFromDisk(true);
    const QList<HighlightColorSetting> rules = m_settingsManager
        ? m_settingsManager->settings().highlightColors
        : QList<HighlightColorSetting>();
    const SavedData document = SavedData::defaultDocument(rules);
    m_data.setCueStacks(document.cueStacks);
    m_data.setSelectedCueStackIndex(0);
    m_data.setSelectedCueIndex(-1);
    m_editor.resetHistory();
    m_data.syncWebClientStackIndex();
    clearLoadingOnNextTurn();
}

// --- Resolving outside changes and missing files

void DocumentController::reloadFromDisk()
{
    const std::optional<QString> target
        = m_pendingConflictURL ? m_pendingConflictURL : m_lastSavedURL;
    if (!target)
        return;
    const QString path = *target;
    auto loaded = m_store.load(path);
    if (!loaded) {
        showOpenError(loaded.error().description());
        return;
    }
    applyLoadedDocument(loaded->savedData, path, true);
    // An empty file was detached during the load and then has no path to match, so its state is
    // not recorded. Otherwise the state that came with the loaded contents becomes the baseline.
    if (sameFile(m_lastSavedURL, path))
        m_store.rememberDiskState({loaded->modificationDate, loaded->fileSize});
    setDocumentChangedExternally(false);
    setPendingConflictURL(std::nullopt);
}

void DocumentController::keepMyVersion()
{
    const std::optional<QString> target
        = m_pendingConflictURL ? m_pendingConflictURL : m_lastSavedURL;
    if (!target)
        return;
    const QString path = *target;
    // Nothing to keep, or a prompt about a file that is no longer the open one.
    if (m_data.cueStacks().isEmpty() || !m_lastSavedURL || !sameFile(m_lastSavedURL, path)) {
        reloadFromDisk();
        return;
    }

    // Straight to the store: the outside-change refusal is what the user just overruled. The
    // store keeps the other program's version as the newest pre-save snapshot.
    auto result = m_store.save(snapshotForSaving(), path);
    if (!result) {
        // Returning early keeps the dirty flag and the pending conflict, so the user can still
        // choose again.
        ++m_alertDepth;
        showSaveError(m_presenter, result.error().description());
        --m_alertDepth;
        return;
    }
    m_saveFailureReported = false;
    const DocumentStore::SaveResult &saved = *result;
    setLastSavedURL(path);
    setLastSaveDate(saved.savedAt);
    setFileName(lastPathComponent(path));
    setDirty(false);
    setLastRecoveryURL(std::nullopt);
    setDocumentChangedExternally(false);
    setPendingConflictURL(std::nullopt);
    rememberBookmark(path);
    m_store.rememberDiskState({saved.modificationDate, saved.fileSize});
    if (m_notifyWebClients)
        m_notifyWebClients();
    refreshWindow();
    // The write replaced the file, as a normal save does; watch the new one.
    retireFileWatcher();
    m_fileWatcher = makeFileWatcher(path);
}

// Turns the document into an untitled one while keeping its contents. With the path gone,
// auto-save goes to the recovery file and Save asks for a location.
void DocumentController::detachFromMissingFile()
{
    // The alert's answer: it no longer holds auto-save back.
    setShowMissingFileAlert(false);
    setLastSavedURL(std::nullopt);
    forgetLastDocument();
    setFileName(untitledName);
    setPendingConflictURL(std::nullopt);
    // No file holds this content any more, so even a document that was clean has to count as
    // unsaved, or quitting would lose it without a question.
    setDirty(true);
    refreshWindow();
}

// Asks where a missing file has gone, starting in the folder it was last seen in.
// requestOpenDocument() is the ordinary way to open a file.
void DocumentController::showOpenPanel()
{
    DocumentPresenter::OpenPanel panel;
    panel.nameFilters = openNameFilters();
    if (m_pendingConflictURL)
        panel.startFolder = folderOf(*m_pendingConflictURL);
    const std::optional<QString> chosen
        = m_presenter ? m_presenter->chooseFileToOpen(panel) : std::nullopt;
    locatePanelClosed(chosen);
}

void DocumentController::locatePanelClosed(const std::optional<QString> &chosenPath)
{
    // Cleared on cancel too, since an alert flag left up would keep auto-save away from the
    // document's own file.
    setShowMissingFileAlert(false);
    if (chosenPath && !chosenPath->isEmpty()) {
        setHasExplicitlyOpenedFile(true);
        if (CueStackDocumentType::isUserDocument(*chosenPath))
            openURLAfterSaving(*chosenPath);
    }
    setPendingConflictURL(std::nullopt);
}

// --- Backups

BackupManager &DocumentController::backupManager() const
{
    // A manager set from outside takes precedence, and setting null brings the shared one back.
    return m_backupManager ? *m_backupManager : BackupManager::shared();
}

void DocumentController::setBackupManager(BackupManager *manager)
{
    m_backupManager = manager;
}

// First copies the current document to a recovery file, then loads the backup and only then
// replaces anything, so a failure at any earlier step leaves the document as it was. An untitled
// document stays untitled; one with a file has the restored content written to that file.
void DocumentController::restoreFromBackup(const QString &backupPath)
{
    QString name = displayFileName().trimmed();
    if (name.isEmpty())
        name = untitledName;
    // A document shown as "Gala" gives "PreRestore-Gala", which sets this copy apart from the ones
    // auto-save writes.
    const QString recoveryName = QStringLiteral("PreRestore-") + name;

    // With no stacks in memory there is nothing to bring back later, so the copy is skipped.
    if (!m_data.cueStacks().isEmpty()) {
        auto recovery = m_store.saveRecoveryCopy(snapshotForSaving(), recoveryName);
        if (!recovery) {
            // Without the copy the restore could not be undone, and a dirty document's edits
            // would be gone; nothing is restored.
            const QString description = recovery.error().description();
            printErrorLine(QStringLiteral("ContentView: pre-restore recovery save failed: ")
                           + description + QStringLiteral(". Nothing was restored."));
            runAlert(QStringLiteral("Backup Not Restored"),
                     QStringLiteral("Brevant could not save your current document to a recovery "
                                    "file first, so the backup was not restored and your document "
                                    "is unchanged. ")
                         + description);
            return;
        }
        setLastRecoveryURL(recovery->url);
        printLine(QStringLiteral("📦 Pre-restore recovery saved at ") + recovery->url);
    }

    auto loaded = m_store.load(backupPath);
    if (!loaded) {
        showOpenError(loaded.error().description());
        return;
    }
    const QString backupName = lastPathComponent(backupPath);
    // Caught here because applyLoadedDocument() would keep the present stacks for an empty
    // document and yet clear the dirty flag.
    if (loaded->savedData.cueStacks.isEmpty()) {
        runAlert(QStringLiteral("That backup is empty"),
                 backupName
                     + QStringLiteral(" decoded successfully but contains no cue stacks. Nothing "
                                      "was restored."));
        return;
    }

    if (!m_lastSavedURL) {
        applyLoadedDocument(loaded->savedData, backupPath, false);
        // Applying the document cleared the flag, so it is set again afterwards: the restored
        // content has no file of its own yet.
        setDirty(true);
        setFileName(QStringLiteral("Restored from ") + backupName);
    } else {
        const QString path = *m_lastSavedURL;
        // Applied under the open file's path, not the backup's, so the save below goes to the
        // user's file and the backup is left alone. The matching path also keeps the stack
        // selection where it still fits.
        applyLoadedDocument(loaded->savedData, path, true);
        // The restored content is only in memory until it is written; a refused or failed save
        // (reported by the save) must leave it marked unsaved, or quitting would lose it.
        if (!saveToURL(path))
            setDirty(true);
    }
    refreshWindow();
}

void DocumentController::revealBackupsInFinder()
{
    // The manager picks the folder for the open file and may find none, in which case nothing is
    // shown.
    const std::optional<QString> target = backupManager().revealTarget(m_lastSavedURL);
    if (target && m_presenter)
        m_presenter->revealInFileBrowser(*target);
}
