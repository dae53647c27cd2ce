#pragma once

#include "editing/CueEdit.h"
#include "exchange/CSVImportAction.h"
#include "exchange/CueCSVImportResult.h"
#include "model/CueStack.h"
#include "model/HighlightColorSetting.h"
#include "model/KeyboardShortcut.h"
#include "model/StackRestoreRequest.h"
#include "printing/PrintJob.h"

#include <QColor>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class AppDelegate;
class CSVFlows;
class ContentViewLifecycleModifiers;
class CueEditorController;
class DataSyncManager;
class DesktopPanels;
class DocumentAlerts;
class DocumentController;
class MainWindowLayout;
class MainWindowPresenter;
class MainWindowSheets;
class QKeyEvent;
class SettingsManager;
class ShowViewWindow;
class StackVersionRestore;
class TimerServerBox;
class UserDefaults;
struct Notification;

// The main window's root view. It owns the window's long-lived objects (the document hub, the
// cue editor, the document controller and the timer engine), keeps the window's view state,
// routes the menu commands and keyboard shortcuts to the controllers, and presents the
// document alerts. The hub and the editor are made with the view; the document controller and
// the timer engine when its state is installed, as the window is first shown.
class ContentView : public QWidget
{
    Q_OBJECT
public:
    // A CSV file read and waiting for the import sheet's choice.
    struct PendingCSVImport
    {
        QString sourceName; // the file's name with its extension
        CueCSVImportResult result;

        bool operator==(const PendingCSVImport &) const = default;
    };

    static constexpr int minimumContentWidth = 1200;
    static constexpr int minimumContentHeight = 600;
    static constexpr int autoSaveIntervalMilliseconds = 30'000;

    ContentView(AppDelegate &appDelegate, SettingsManager &settingsManager, UserDefaults &defaults,
                DesktopPanels &panels, QWidget *parent = nullptr);
    ~ContentView() override;

    AppDelegate &appDelegate() const { return m_appDelegate; }
    SettingsManager &settingsManager() const { return m_settingsManager; }
    DataSyncManager &dataSyncManager() const { return *m_dataSyncManager; }
    CueEditorController &editor() const { return *m_editor; }
    // Present once the state is installed.
    DocumentController *document() const { return m_document.get(); }
    TimerServerBox *timerBox() const { return m_timerBox.get(); }
    MainWindowPresenter *presenter() const { return m_presenter.get(); }

    // Makes the document controller and then the timer engine; only the first call acts.
    void installState();
    bool isStateInstalled() const { return m_document != nullptr; }

    // The application's current file name, which the window's title name follows.
    QString currentFileName() const { return m_currentFileName; }
    void setCurrentFileName(const QString &name);

    // The owner of the Show View window, which the View menu's "Show View" opens and closes.
    ShowViewWindow *showViewWindow() const { return m_showViewWindow; }
    void setShowViewWindow(ShowViewWindow *owner) { m_showViewWindow = owner; }
    // Closes the Show View window when it is up (shown and not minimised), else opens it on
    // this window's hub.
    void toggleShowView();

    // The application's action that opens the settings window (on the tab stored under
    // "settings.selectedTab").
    void setOpenSettingsWindow(std::function<void()> action);

    // --- View state

    bool showSettings() const { return m_showSettings; }
    void setShowSettings(bool show);
    bool showConnectionMonitor() const { return m_showConnectionMonitor; }
    void setShowConnectionMonitor(bool show);
    bool showUserManagement() const { return m_showUserManagement; }
    void setShowUserManagement(bool show);
    bool showPlaylistEditor() const { return m_showPlaylistEditor; }
    void setShowPlaylistEditor(bool show);
    std::optional<StackRestoreRequest> pendingRestore() const { return m_pendingRestore; }
    void setPendingRestore(const std::optional<StackRestoreRequest> &request);
    bool showFindReplace() const { return m_showFindReplace; }
    void setShowFindReplace(bool show);
    // Stored under "layout.showCueStacks"; shown unless false was stored.
    bool showCueStacks() const;
    void setShowCueStacks(bool show);
    bool showRestoreSheet() const { return m_showRestoreSheet; }
    void setShowRestoreSheet(bool show);
    bool showPrintSheet() const { return m_showPrintSheet; }
    void setShowPrintSheet(bool show);
    bool showCSVImportSheet() const { return m_showCSVImportSheet; }
    void setShowCSVImportSheet(bool show);
    bool showCSVExportSheet() const { return m_showCSVExportSheet; }
    void setShowCSVExportSheet(bool show);
    const QSet<int> &csvExportSelectedIndices() const { return m_csvExportSelectedIndices; }
    void setCsvExportSelectedIndices(const QSet<int> &indices);
    const std::optional<QSet<int>> &pendingCSVExportIndices() const
    {
        return m_pendingCSVExportIndices;
    }
    void setPendingCSVExportIndices(const std::optional<QSet<int>> &indices);
    const std::optional<PendingCSVImport> &pendingCSVImport() const { return m_pendingCSVImport; }
    void setPendingCSVImport(const std::optional<PendingCSVImport> &pending);
    bool isReorderingCues() const { return m_isReorderingCues; }
    void setReorderingCues(bool reordering);
    // The row whose cell is being edited inline.
    std::optional<int> editingCueIndex() const { return m_editingCueIndex; }
    void setEditingCueIndex(std::optional<int> index);
    double cueStackListWidth() const { return m_cueStackListWidth; }
    void setCueStackListWidth(double width);

    // --- The selected stack and cue

    // The selected stack's name, or "None".
    QString selectedStackName() const;
    // The selected stack, or an empty placeholder named "Invalid" when the index is out of
    // range; writing replaces the selected stack and is dropped when there is none.
    CueStack selectedCueStack() const;
    void setSelectedCueStack(const CueStack &stack);
    // The hub's selected cue; absent for none.
    std::optional<int> selectedCueIndex() const;
    void setSelectedCueIndex(std::optional<int> index);

    // After a change made by the window's views: copies the settings' highlight rules into the
    // hub when they differ.
    void updateWebClients();
    // After a change made by the window's views: records an undo snapshot of all stacks.
    void saveState();
    void toggleCueStacks();
    // The colour of the first highlight rule, in rule order, whose keyword is in one of the
    // cue's values (any case); else the settings' font colour. Rules without a keyword match
    // nothing.
    QColor getHighlightColor(const Cue &cue) const;
    // Changes the stack with that id as one change of the stacks: inline editing ends, the
    // selected and live cues follow their ids, the multi-selection is cleared, one undo step
    // is recorded. Nothing when no stack has the id.
    void applyStackMutation(const QUuid &stackID, const std::function<void(CueStack &)> &mutation);
    // The find and replace sheet's apply action: applies the edits that still match to the
    // hub's stacks as one change of the stacks; the number applied. Nothing changes and no
    // undo step is recorded when none applies.
    qint64 applyFindReplace(const QList<CueEdit> &edits);
    // The CSV flows: import starts with the open panel, export with the export sheet.
    void importCSV();
    void exportCSV();
    // The import sheet's choice, applied to the hub's stacks as one change with one undo step.
    void applyCSVImport(const CSVImportAction &action, const QList<CueStack> &importedStacks);
    // The export sheet's chosen stacks: the save panel, then the file.
    void showCSVExportPanel(const QSet<int> &indices);
    CSVFlows *csvFlows() const { return m_csvFlows; }
    // Run when showSettings rises: lowers it again and opens the settings window on its
    // "general" pane.
    void openSettings();
    // The print settings sheet's print action: runs the job made for the hub's stacks with the
    // print and progress panels; nothing when no job is made.
    void runPrintJob(const PrintJobMaker &makeJob);

    // The window's views, laid out.
    MainWindowLayout *mainWindowLayout() const { return m_layout; }
    StackVersionRestore *stackVersionRestore() const { return m_versionRestore; }
    // The window's sheets (playlist editor, find and replace, CSV); present once it was shown.
    MainWindowSheets *sheets() const { return m_sheets; }

    // --- Commands

    // The command notifications the window receives through its one subscription, in order.
    static const QStringList &observedNotificationNames();
    void handleAppDelegateNotification(const Notification &notification);

    // Wiring run at every appearance: the termination hook and the controllers' callbacks.
    void setupAppDelegate();
    // Tells the application delegate that the main window is ready for opened files.
    void setupAppDelegateNotifications();
    void terminationHook(std::function<void(bool)> completion);
    void resetTimersForNewDocument();

    // --- Keyboard

    // The key-down monitor's callback: true when the key was handled and is swallowed.
    // `eventWindow` is the window the key went to (null for none).
    bool handleKeyDown(const QKeyEvent &event, QWidget *eventWindow);
    // Whether handleKeyDown would take the key, without running it: the decision made when
    // the key could still become a menu shortcut.
    bool wouldHandleKeyDown(const QKeyEvent &event, QWidget *eventWindow);
    // The first table entry matching the key and its modifiers.
    std::optional<KeyboardShortcut> matchingShortcut(const QKeyEvent &event) const;
    void performShortcutAction(const QString &id);

    // The ids whose keys the menu bar carries; the key monitor leaves their matches to it.
    static const QStringList &menuHandledShortcutIDs();

Q_SIGNALS:
    void currentFileNameChanged(const QString &name);
    void showSettingsChanged();
    void showConnectionMonitorChanged();
    void showUserManagementChanged();
    void showPlaylistEditorChanged();
    void pendingRestoreChanged();
    void showFindReplaceChanged();
    void showCueStacksChanged();
    void showRestoreSheetChanged();
    void showPrintSheetChanged();
    void showCSVImportSheetChanged();
    void showCSVExportSheetChanged();
    void csvExportSelectedIndicesChanged();
    void pendingCSVExportIndicesChanged();
    void pendingCSVImportChanged();
    void isReorderingCuesChanged();
    void editingCueIndexChanged();
    void cueStackListWidthChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum class KeyAction { none, leaveToMenus, shortcut, nextCue, previousCue, deleteCues };
    struct KeyDecision
    {
        KeyAction action = KeyAction::none;
        QString shortcutID;
    };
    KeyDecision decideKeyDown(const QKeyEvent &event, QWidget *eventWindow);
    void performKeyDecision(const KeyDecision &decision);

    void subscribeToCommands();
    void markDirtyOnHighlightChange();
    void followFileName();
    void endFieldEditing();

    AppDelegate &m_appDelegate;
    SettingsManager &m_settingsManager;
    UserDefaults &m_defaults;
    DesktopPanels &m_panels;
    QString m_currentFileName = QStringLiteral("Untitled");
    std::function<void()> m_openSettingsWindow;
    ShowViewWindow *m_showViewWindow = nullptr;

    std::unique_ptr<DataSyncManager> m_dataSyncManager;
    std::unique_ptr<CueEditorController> m_editor;
    std::unique_ptr<DocumentController> m_document;
    std::unique_ptr<TimerServerBox> m_timerBox;
    std::unique_ptr<MainWindowPresenter> m_presenter;
    DocumentAlerts *m_alerts = nullptr;
    MainWindowLayout *m_layout = nullptr;
    StackVersionRestore *m_versionRestore = nullptr;
    CSVFlows *m_csvFlows = nullptr;
    ContentViewLifecycleModifiers *m_lifecycle = nullptr;
    MainWindowSheets *m_sheets = nullptr;
    bool m_subscribed = false;
    // The settings' highlight rules as last seen, to tell a change of them from other changes.
    QList<HighlightColorSetting> m_seenHighlightRules;

    bool m_showSettings = false;
    bool m_showConnectionMonitor = false;
    bool m_showUserManagement = false;
    bool m_showPlaylistEditor = false;
    std::optional<StackRestoreRequest> m_pendingRestore;
    bool m_showFindReplace = false;
    bool m_showRestoreSheet = false;
    bool m_showPrintSheet = false;
    bool m_showCSVImportSheet = false;
    bool m_showCSVExportSheet = false;
    QSet<int> m_csvExportSelectedIndices;
    std::optional<QSet<int>> m_pendingCSVExportIndices;
    std::optional<PendingCSVImport> m_pendingCSVImport;
    bool m_isReorderingCues = false;
    std::optional<int> m_editingCueIndex;
    double m_cueStackListWidth = 150;
};
