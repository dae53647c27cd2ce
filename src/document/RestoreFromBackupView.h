#pragma once

#include "storage/BackupManager.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QMessageBox;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

// The sheet in which the user picks a backup file and restores it: the backups of the open
// document (or of every document in the backup library), each with its date, place, file name,
// size and status, a detail pane, and a confirmation before the chosen file's location goes to
// the owner. It restores nothing itself and never closes itself: the owner closes it (dismiss)
// in onRestore and onCancel. Window-modal on the main window.
class RestoreFromBackupView : public QDialog
{
    Q_OBJECT
public:
    using RestoreCallback = std::function<void(const QString &backupPath)>;
    using CancelCallback = std::function<void()>;
    // Lists backups off the main thread and calls the completion on the main thread (not at
    // all once the context is gone).
    using Lister = std::function<void(bool includeOtherDocuments, QObject *context,
                                      BackupManager::SnapshotsCompletion completion)>;
    using Revealer = std::function<void(const QString &path)>;

    // The manager must outlive the sheet.
    RestoreFromBackupView(const std::optional<QString> &mainFileURL, RestoreCallback onRestore,
                          CancelCallback onCancel, QWidget *parent = nullptr,
                          BackupManager &manager = BackupManager::shared());
    ~RestoreFromBackupView() override;

    // For tests: another listing, and another way of showing a file in the file browser.
    void setLister(Lister lister);
    void setRevealer(Revealer revealer);

    std::optional<QString> mainFileURL() const { return m_mainFileURL; }
    QList<BackupManager::Snapshot> snapshots() const { return m_snapshots; }
    std::optional<BackupManager::Snapshot> selected() const { return m_selected; }
    bool isLoading() const { return m_isLoading; }
    bool includeOtherDocuments() const { return m_includeOtherDocuments; }
    // Flipping it lists again.
    void setIncludeOtherDocuments(bool include);
    // The confirmation alert is up.
    bool confirmRestore() const { return m_confirmation != nullptr; }
    QMessageBox *confirmationAlert() const { return m_confirmation; }

    // Lists the backups for the toggle's scope; only the newest listing's result is taken.
    void scan();
    // "Restore Selected…": asks for confirmation when a backup is selected.
    void requestRestore();
    void revealBackupsFolder();
    void revealInFinder(const BackupManager::Snapshot &snapshot);
    void copyPath(const BackupManager::Snapshot &snapshot);
    // Closes the sheet without calling back.
    void dismiss();

    // Escape and the window's close button: onCancel.
    void reject() override;

    // Kilobytes and megabytes only, 1 KB = 1000 bytes, independent of the locale.
    static QString formatByteCount(qint64 byteCount);
    // Medium date and time in the user's locale and time zone.
    static QString formatDate(const QDateTime &date);
    // "Bad file", "Verified" or "OK", and the symbol drawn before the word.
    static QString statusWord(const BackupManager::Snapshot &snapshot);
    static QString statusSymbol(const BackupManager::Snapshot &snapshot);
    // The confirmation alert's informative text.
    static QString confirmationMessage(const std::optional<BackupManager::Snapshot> &snapshot);
    // The header's line under the title.
    static QString subtitle(const std::optional<QString> &mainFileURL);
    static QString emptyMessage(const std::optional<QString> &mainFileURL);

Q_SIGNALS:
    void isLoadingChanged();
    void snapshotsChanged();
    void selectedChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *makeHeader();
    QWidget *makeContent();
    QWidget *makeDetailPane();
    QWidget *makeFooter();
    void setLoading(bool loading);
    void takeListing(const QList<BackupManager::Snapshot> &snapshots);
    void setSelected(const std::optional<BackupManager::Snapshot> &snapshot);
    void selectionChangedInTable();
    void showContextMenu(const QPoint &position);
    void confirmationClosed(bool restore);
    void refreshContent();
    void refreshDetail();
    const BackupManager::Snapshot *snapshotWithId(const QString &id) const;

    const std::optional<QString> m_mainFileURL;
    const RestoreCallback m_onRestore;
    const CancelCallback m_onCancel;
    BackupManager &m_manager;
    Lister m_lister;
    Revealer m_revealer;

    QList<BackupManager::Snapshot> m_snapshots;
    std::optional<BackupManager::Snapshot> m_selected;
    bool m_isLoading = true;
    bool m_includeOtherDocuments = false;
    bool m_hasScanned = false;
    // Numbers the listings; a result that is not the newest one's is dropped.
    quint64 m_scanGeneration = 0;
    bool m_fillingTable = false;

    QStackedWidget *m_content = nullptr;
    QTreeWidget *m_table = nullptr;
    QStackedWidget *m_detail = nullptr;
    QLabel *m_detailName = nullptr;
    QLabel *m_detailLocation = nullptr;
    QLabel *m_detailDescription = nullptr;
    QLabel *m_detailPath = nullptr;
    QCheckBox *m_includeToggle = nullptr;
    QPushButton *m_revealFolderButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_restoreButton = nullptr;
    QMessageBox *m_confirmation = nullptr;
};
