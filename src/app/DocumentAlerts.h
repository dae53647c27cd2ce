#pragma once

#include "document/DocumentPresenter.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class ContentView;
class DocumentController;
class MainWindowPresenter;
class RestoreFromBackupView;

// The main window's three alerts about the open file, presented while the document
// controller's flags ask for them: the conflict alert, the missing-file alert and the backup
// warning; the restore-from-backup sheet, shown while the window's flag is set; and the two
// File-menu backup commands. Closing an alert lowers its flag; each button
// then runs its step. Presented one at a time, on the main queue's next turn after the flag
// rises.
class DocumentAlerts : public QObject
{
    Q_OBJECT
public:
    DocumentAlerts(ContentView &contentView, DocumentController &document,
                   MainWindowPresenter &presenter);
    ~DocumentAlerts() override;

    // The alerts as they read now, from the controller's values.
    DocumentPresenter::Alert conflictAlert() const;
    DocumentPresenter::Alert missingFileAlert() const;
    DocumentPresenter::Alert backupWarning() const;

    // The backup warning's message; its closing sentence says whether a copy was kept.
    static QString backupWarningMessage(const QString &detail, std::optional<bool> anyBackupKept);

    // The restore-from-backup sheet while it is shown.
    RestoreFromBackupView *restoreSheet() const;

private:
    void schedulePresentation();
    void presentRaisedAlerts();
    void conflictChosen(int button);
    void missingFileChosen(int button);
    void backupWarningChosen(int button);
    void followRestoreSheetFlag();

    ContentView &m_contentView;
    DocumentController &m_document;
    MainWindowPresenter &m_presenter;
    bool m_scheduled = false;
    bool m_presenting = false;
    QPointer<RestoreFromBackupView> m_restoreSheet;
};
