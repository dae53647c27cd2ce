/*
 * Shows the document controller's three alert flags as message boxes, and a restore sheet that
 * follows the view's own flag. A flag change doesn't open a box directly: it posts a pass on the
 * main queue, and that pass loops until no flag is raised, building each text from the
 * controller's state at that moment. The number of the pressed button then selects the follow-up
 * action. m_scheduled merges flag changes into one pending pass, and m_presenting keeps a second
 * pass from running inside an open box.
 */
#include "app/DocumentAlerts.h"

#include "app/AppCommandNames.h"
#include "app/ContentView.h"
#include "app/MainWindowPresenter.h"
#include "document/DocumentController.h"
#include "document/RestoreFromBackupView.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/PlatformWords.h"

#include <QFileInfo>

namespace {

using Role = DocumentPresenter::ButtonRole;

// The values are positions in the button lists built by conflictAlert(), missingFileAlert() and
// backupWarning(), counted from 0: "Keep My Version" is second in its list, so keepButton is 1.
// Reordering a list without its enum would run the wrong action.
enum ConflictButton { reloadButton, keepButton, showInFinderButton, cancelButton };
enum MissingFileButton { locateButton, saveAsButton, continueButton };
enum BackupButton { okButton, revealBackupsButton };

} // namespace

DocumentAlerts::DocumentAlerts(ContentView &contentView, DocumentController &document,
                               MainWindowPresenter &presenter)
    : QObject(&contentView),
      m_contentView(contentView),
      m_document(document),
      m_presenter(presenter)
{
    connect(&document, &DocumentController::showConflictAlertChanged, this,
            &DocumentAlerts::schedulePresentation);
    connect(&document, &DocumentController::showMissingFileAlertChanged, this,
            &DocumentAlerts::schedulePresentation);
    connect(&document, &DocumentController::showBackupWarningChanged, this,
            &DocumentAlerts::schedulePresentation);
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.observe(AppCommandNames::restoreFromBackup, this,
                   [this](const Notification &) { m_contentView.setShowRestoreSheet(true); });
    center.observe(AppCommandNames::revealBackups, this,
                   [this](const Notification &) { m_document.revealBackupsInFinder(); });
    connect(&contentView, &ContentView::showRestoreSheetChanged, this,
            &DocumentAlerts::followRestoreSheetFlag);
    // Catches flags that were raised before the connections above existed and so sent no signal
    // here.
    schedulePresentation();
}

DocumentAlerts::~DocumentAlerts()
{
    NotificationCenter::defaultCenter().removeObservers(this);
    // The sheet's parent is the window, not this object, and its callbacks capture this, so it has
    // to go now. Deleting null does nothing when no sheet is up.
    delete m_restoreSheet.data();
}

RestoreFromBackupView *DocumentAlerts::restoreSheet() const
{
    return m_restoreSheet.data();
}

// Makes the sheet match the view's flag: lowered dismisses an open sheet, raised makes one unless
// it is already there. Other code opens and closes the sheet through the flag, not by touching the
// sheet.
void DocumentAlerts::followRestoreSheetFlag()
{
    if (!m_contentView.showRestoreSheet()) {
        if (m_restoreSheet)
            m_restoreSheet->dismiss();
        return;
    }
    if (m_restoreSheet)
        return; // the one sheet stays
    auto *sheet = new RestoreFromBackupView(
        m_document.lastSavedURL(),
        [this](const QString &backup) {
            // Lowered before the restore begins, so the request to show the sheet has ended by the
            // time the document is replaced.
            m_contentView.setShowRestoreSheet(false);
            m_document.restoreFromBackup(backup);
        },
        [this]() { m_contentView.setShowRestoreSheet(false); }, m_contentView.window());
    sheet->setRevealer([this](const QString &path) { m_presenter.revealInFileBrowser(path); });
    // Deferred deletion lets a sheet that finishes inside one of its own callbacks return from
    // that call before it is destroyed.
    connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    // Must precede show(), since Qt doesn't apply a modality change to a window that is already
    // visible. Only this window is blocked, and show() returns at once.
    sheet->setWindowModality(Qt::WindowModal);
    m_restoreSheet = sheet;
    sheet->show();
}

DocumentPresenter::Alert DocumentAlerts::conflictAlert() const
{
    // The file in conflict comes first, then the last saved one. With neither, the text falls back
    // to the display name. A location of "/shows/tour.json" is named as "tour.json".
    const std::optional<QString> location = m_document.pendingConflictURL()
        ? m_document.pendingConflictURL()
        : m_document.lastSavedURL();
    const QString name = location ? QFileInfo(*location).fileName() : m_document.displayFileName();
    return {QStringLiteral("This file changed outside of Brevant"),
            name
                + QStringLiteral(
                    " was modified by another program since you last saved. Reloading replaces "
                    "your unsaved edits with the on-disk version. Keeping your version overwrites "
                    "the on-disk version (a backup is kept in ")
                + PlatformWords::dataFolder() + QStringLiteral(")."),
            {{QStringLiteral("Reload from Disk"), Role::Destructive},
             {QStringLiteral("Keep My Version"), Role::Other},
             {QStringLiteral("Show in ") + PlatformWords::fileManager(), Role::Other},
             {QStringLiteral("Cancel"), Role::Cancel}}};
}

DocumentPresenter::Alert DocumentAlerts::missingFileAlert() const
{
    // No fallback to the last saved location here: without a pending URL the message gives the
    // display name and "(unknown)" as the path.
    const std::optional<QString> missing = m_document.pendingConflictURL();
    const QString path
        = missing ? QFileInfo(*missing).absoluteFilePath() : QStringLiteral("(unknown)");
    const QString name = missing ? QFileInfo(*missing).fileName() : m_document.displayFileName();
    return {QStringLiteral("Couldn't find your file"),
            name + QStringLiteral(" couldn't be located at ") + path
                + QStringLiteral(". It may have been moved, renamed, or deleted in ")
                + PlatformWords::fileManagerInSentence() + QStringLiteral(" or another app."),
            {{QStringLiteral("Locate File…"), Role::Other},
             {QStringLiteral("Save As…"), Role::Other},
             {QStringLiteral("Continue Without a File"), Role::Cancel}}};
}

// Builds the text from the error detail and a three-way answer: true, false, or absent when there
// is no report. An absent value equals neither true nor false, so the message then ends after the
// detail and promises nothing about backups.
QString DocumentAlerts::backupWarningMessage(const QString &detail,
                                             std::optional<bool> anyBackupKept)
{
    QString message = QStringLiteral("Your file saved successfully, but one or both backup "
                                     "copies reported an error:\n\n")
        + detail;
    // Only a destination that succeeded still protects the data.
    if (anyBackupKept == true)
        message += QStringLiteral("\n\nYour data is still protected by the remaining backup.");
    else if (anyBackupKept == false)
        message += QStringLiteral("\n\nNo backup copy was written.");
    return message;
}

DocumentPresenter::Alert DocumentAlerts::backupWarning() const
{
    std::optional<bool> anyKept;
    if (const std::optional<BackupManager::Report> report = m_document.latestBackupReport()) {
        // One success is enough. A count of 0 with one failed and one succeeded tier gives true; a
        // count of 0 with no succeeded tier, or no tiers, gives false.
        anyKept = report->writtenCount > 0
            || std::any_of(report->tiers.cbegin(), report->tiers.cend(),
                           [](const BackupManager::TierResult &t) { return t.succeeded; });
    }
    return {QStringLiteral("Some backup destinations were unavailable"),
            backupWarningMessage(m_document.backupWarningDetail(), anyKept),
            {{QStringLiteral("OK"), Role::Other},
             {QStringLiteral("Show in ") + PlatformWords::fileManager(), Role::Other}}};
}

// Merges requests: if two flags change before the posted pass runs, the second finds m_scheduled
// set and returns, and the single pass handles both. Lowering a flag may also lead here; that pass
// simply finds nothing to show.
void DocumentAlerts::schedulePresentation()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    MainQueue::async(this, [this]() {
        // Cleared before presenting, so a flag change while a box is open can still post a pass.
        m_scheduled = false;
        presentRaisedAlerts();
    });
}

void DocumentAlerts::presentRaisedAlerts()
{
    // One alert at a time: a flag raised meanwhile is shown when the current one closes.
    if (m_presenting)
        return;
    m_presenting = true;
    // The flags are read afresh on each turn, with conflict ahead of missing file and missing file
    // ahead of backup warning. With all three raised, three boxes follow one another; a conflict
    // raised during the backup warning is shown on the next turn.
    while (true) {
        if (m_document.showConflictAlert()) {
            const int button
                = MainWindowPresenter::runMessageBox(m_contentView.window(), conflictAlert());
            // Lowered before the choice is carried out, so a flag the action raises again isn't
            // wiped afterwards. The other two branches keep the same order.
            m_document.setShowConflictAlert(false);
            conflictChosen(button);
        } else if (m_document.showMissingFileAlert()) {
            const int button
                = MainWindowPresenter::runMessageBox(m_contentView.window(), missingFileAlert());
            m_document.setShowMissingFileAlert(false);
            missingFileChosen(button);
        } else if (m_document.showBackupWarning()) {
            const int button
                = MainWindowPresenter::runMessageBox(m_contentView.window(), backupWarning());
            m_document.setShowBackupWarning(false);
            backupWarningChosen(button);
        } else {
            break;
        }
    }
    m_presenting = false;
}

void DocumentAlerts::conflictChosen(int button)
{
    switch (button) {
    case reloadButton:
        m_document.reloadFromDisk();
        break;
    case keepButton:
        m_document.keepMyVersion();
        break;
    // The flag is raised again from a posted call rather than here, where the loop in
    // presentRaisedAlerts() would reopen the box immediately. Posting lets the current pass move
    // on to other raised alerts first.
    case showInFinderButton: {
        const std::optional<QString> location = m_document.pendingConflictURL()
            ? m_document.pendingConflictURL()
            : m_document.lastSavedURL();
        if (location)
            m_presenter.revealInFileBrowser(*location);
        // The operator still has to choose Reload, Keep or Cancel.
        MainQueue::async(this, [this]() { m_document.setShowConflictAlert(true); });
        break;
    }
    default:
        break; // Cancel, or closed: nothing changes but the flag
    }
}

// Locate and Save As hand over to the controller's panels. continueButton has no case of its own:
// its value 2 lands in the default branch with every other result.
void DocumentAlerts::missingFileChosen(int button)
{
    switch (button) {
    case locateButton:
        m_document.showOpenPanel();
        break;
    case saveAsButton:
        m_document.showSaveAsPanel(DocumentController::SaveAsReason::chooseLocation);
        break;
    default:
        // The cancel choice, also when the alert is closed otherwise.
        m_document.detachFromMissingFile();
        break;
    }
}

// OK and any other way of closing need no action, because the loop has already lowered the flag.
void DocumentAlerts::backupWarningChosen(int button)
{
    if (button == revealBackupsButton)
        m_document.revealBackupsInFinder();
}
