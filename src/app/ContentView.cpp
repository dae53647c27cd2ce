/*
 * Holds the main window's state and carries out its commands. The constructor makes the data hub,
 * the editor and the layout; the document controller, the timer box, the presenter and the command
 * subscriptions wait for the first show, because they build on one another and on the enclosing
 * window. Menu commands arrive as notifications and keys through handleKeyDown, and both lead to
 * calls on the editor, the document controller or the timer server. Edits to whole stacks copy the
 * hub's list, change the copy, write it back, remap the selected and active cue and then push
 * history.
 */
#include "app/ContentView.h"

#include "app/AppCommandNames.h"
#include "app/AppDelegate.h"
#include "app/CSVFlows.h"
#include "app/CommandRouting.h"
#include "app/ContentViewLifecycleModifiers.h"
#include "app/DocumentAlerts.h"
#include "app/MainWindowCloseInterceptor.h"
#include "app/MainWindowLayout.h"
#include "app/MainWindowPresenter.h"
#include "app/MainWindowSheets.h"
#include "app/StackVersionRestore.h"
#include "app/TimerServerBox.h"
#include "document/DocumentController.h"
#include "document/MainWindowLookup.h"
#include "editing/CueEditorController.h"
#include "editing/FindReplace.h"
#include "model/DataSyncManager.h"
#include "model/FixedShortcutKeys.h"
#include "model/SettingsManager.h"
#include "model/ShortcutKeys.h"
#include "platform/DesktopPanels.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "showview/ui/ShowViewWindow.h"
#include "storage/CueStackDocumentType.h"
#include "storage/DocumentStore.h"
#include "timers/engine/AuthoritativeTimerServer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QUrl>
#include <QUuid>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString showCueStacksKey = QStringLiteral("layout.showCueStacks");
const QString selectedTabKey = QStringLiteral("settings.selectedTab");

// A command's file: a path, or a local file URL.
std::optional<QString> fileOf(const QVariant &object)
{
    // The type must match exactly, because a QUrl variant also converts to a string and would come
    // through as a path with its scheme still in front. An empty path and a URL that is not local
    // give no file.
    if (object.metaType() == QMetaType::fromType<QString>()) {
        const QString path = object.toString();
        if (!path.isEmpty())
            return path;
    } else if (object.metaType() == QMetaType::fromType<QUrl>()) {
        const QUrl url = object.toUrl();
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return std::nullopt;
}

TimerCommand timerCommand(const char *action, std::optional<qint64> adjustment = std::nullopt)
{
    TimerCommand command {QString::fromLatin1(action)};
    command.adjustment = adjustment;
    return command;
}

} // namespace

// Does the part of the setup that needs no enclosing window; showEvent does the rest. The layout
// and the flows receive this view, so they are made after the hub and the editor.
ContentView::ContentView(AppDelegate &appDelegate, SettingsManager &settingsManager,
                         UserDefaults &defaults, DesktopPanels &panels, QWidget *parent)
    : QWidget(parent),
      m_appDelegate(appDelegate),
      m_settingsManager(settingsManager),
      m_defaults(defaults),
      m_panels(panels)
{
    setObjectName(QStringLiteral("ContentView"));
    setMinimumSize(minimumContentWidth, minimumContentHeight);

    // The hub first, then the editor that works on it.
    m_dataSyncManager = std::make_unique<DataSyncManager>();
    m_editor = std::make_unique<CueEditorController>(*m_dataSyncManager);

    // Watching the store instead of the setter means that a change of this key made elsewhere is
    // signalled too.
    connect(&m_defaults, &UserDefaults::valueChanged, this, [this](const QString &key) {
        if (key == showCueStacksKey)
            Q_EMIT showCueStacksChanged();
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_layout = new MainWindowLayout(*this, m_defaults, this);
    layout->addWidget(m_layout);
    m_versionRestore = new StackVersionRestore(*this);
    m_csvFlows = new CSVFlows(*this);
    // Raising the flag thus acts as a request: openSettings runs on the signal and lowers the flag
    // again.
    connect(this, &ContentView::showSettingsChanged, this, &ContentView::openSettings);
    // The desktop's own full-screen key, beside the table's key on the View menu. It is the main
    // window's alone: the Show View window answers it for itself.
    if (const QKeySequence desktopKey = FixedShortcutKeys::desktopFullScreen();
        !desktopKey.isEmpty()) {
        auto *fullScreen = new QShortcut(desktopKey, this);
        fullScreen->setContext(Qt::WindowShortcut);
        connect(fullScreen, &QShortcut::activated, this, []() { toggleFullScreen(); });
    }
}

ContentView::~ContentView()
{
    // No command may reach this view once its members start to go.
    NotificationCenter::defaultCenter().removeObservers(this);
    // The controller refers to the presenter, the hub and the editor: it goes first.
    if (m_document)
        m_document->setPresenter(nullptr);
    // These helpers were built on this view, and the alerts also on the document controller and
    // the presenter, so they go while all of that still exists.
    delete m_lifecycle;
    m_lifecycle = nullptr;
    delete m_sheets;
    m_sheets = nullptr;
    delete m_alerts;
    m_alerts = nullptr;
    m_document.reset();
    m_timerBox.reset();
    m_editor.reset();
    m_dataSyncManager.reset();
}

// May be called repeatedly: an existing document controller means that the timer box exists too.
// Building them again would destroy objects that have already been handed to the top bar and the
// helpers.
void ContentView::installState()
{
    if (m_document)
        return;
    m_document = std::make_unique<DocumentController>(*m_dataSyncManager, *m_editor,
                                                      DocumentStore::shared());
    m_timerBox = makeTimerServerBox();
}

void ContentView::setCurrentFileName(const QString &name)
{
    if (m_currentFileName == name)
        return;
    m_currentFileName = name;
    Q_EMIT currentFileNameChanged(name);
}

void ContentView::toggleShowView()
{
    if (!m_showViewWindow)
        return;
    if (m_showViewWindow->isWindowVisible())
        m_showViewWindow->close();
    else
        m_showViewWindow->show(*m_dataSyncManager);
}

void ContentView::setOpenSettingsWindow(std::function<void()> action)
{
    m_openSettingsWindow = std::move(action);
}

// The steps depend on their order: the top bar needs the timer server from installState, the
// presenter needs the enclosing window, the alerts need the presenter and the controller, and
// subscribing connects to the controller. The block for the first show creates the lifecycle
// object, so the launch sequence can be called after it on each show that the program makes.
void ContentView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored, and set nothing up.
    if (event->spontaneous())
        return;
    installState();
    m_layout->installTopBar(m_timerBox->server());
    // The presenter doubles as the mark of the first show. window() is read here and not in the
    // constructor, because the view may be placed in its window only after it is built.
    if (!m_presenter) {
        QWidget *window = this->window();
        m_presenter = std::make_unique<MainWindowPresenter>(window, m_panels);
        m_document->setPresenter(m_presenter.get());
        new MainWindowCloseInterceptor(
            window, [this]() { m_appDelegate.terminate(); },
            [this]() { return m_appDelegate.isTerminating(); });
        // The native handle is null until the platform window has been created.
        if (window->windowHandle())
            MainWindowLookup::recordMainWindow(window->windowHandle());
        m_alerts = new DocumentAlerts(*this, *m_document, *m_presenter);
        subscribeToCommands();
        m_sheets = new MainWindowSheets(*this, m_defaults);
        m_lifecycle = new ContentViewLifecycleModifiers(*this);
        m_document->refreshWindow();
        if (m_showViewWindow)
            m_showViewWindow->setData(m_dataSyncManager.get());
    }
    m_lifecycle->runLaunchSequence();
}

// --- View state

#define BREVANT_FLAG_SETTER(Setter, member, signal)                                                \
    void ContentView::Setter(bool value)                                                           \
    {                                                                                              \
        if (member == value)                                                                       \
            return;                                                                                \
        member = value;                                                                            \
        Q_EMIT signal();                                                                           \
    }

// Each of these setters compares, stores and only then signals, so a slot that reads the flag sees
// the new value and a repeated call with the same value stays silent.
BREVANT_FLAG_SETTER(setShowSettings, m_showSettings, showSettingsChanged)
BREVANT_FLAG_SETTER(setShowConnectionMonitor, m_showConnectionMonitor, showConnectionMonitorChanged)
BREVANT_FLAG_SETTER(setShowUserManagement, m_showUserManagement, showUserManagementChanged)
BREVANT_FLAG_SETTER(setShowPlaylistEditor, m_showPlaylistEditor, showPlaylistEditorChanged)
BREVANT_FLAG_SETTER(setShowFindReplace, m_showFindReplace, showFindReplaceChanged)
BREVANT_FLAG_SETTER(setShowRestoreSheet, m_showRestoreSheet, showRestoreSheetChanged)
BREVANT_FLAG_SETTER(setShowPrintSheet, m_showPrintSheet, showPrintSheetChanged)
BREVANT_FLAG_SETTER(setShowCSVImportSheet, m_showCSVImportSheet, showCSVImportSheetChanged)
BREVANT_FLAG_SETTER(setShowCSVExportSheet, m_showCSVExportSheet, showCSVExportSheetChanged)
BREVANT_FLAG_SETTER(setReorderingCues, m_isReorderingCues, isReorderingCuesChanged)

#undef BREVANT_FLAG_SETTER

void ContentView::setPendingRestore(const std::optional<StackRestoreRequest> &request)
{
    if (m_pendingRestore == request)
        return;
    m_pendingRestore = request;
    Q_EMIT pendingRestoreChanged();
}

bool ContentView::showCueStacks() const
{
    // A key that was never stored means shown.
    return m_defaults.boolValue(showCueStacksKey).value_or(true);
}

void ContentView::setShowCueStacks(bool show)
{
    // An absent key equals neither true nor false, so the first call stores even the default
    // value.
    if (m_defaults.boolValue(showCueStacksKey) == show)
        return;
    // The store's change signal tells the window and the View menu.
    m_defaults.setValue(showCueStacksKey, show);
}

void ContentView::setCsvExportSelectedIndices(const QSet<int> &indices)
{
    if (m_csvExportSelectedIndices == indices)
        return;
    m_csvExportSelectedIndices = indices;
    Q_EMIT csvExportSelectedIndicesChanged();
}

void ContentView::setPendingCSVExportIndices(const std::optional<QSet<int>> &indices)
{
    if (m_pendingCSVExportIndices == indices)
        return;
    m_pendingCSVExportIndices = indices;
    Q_EMIT pendingCSVExportIndicesChanged();
}

void ContentView::setPendingCSVImport(const std::optional<PendingCSVImport> &pending)
{
    if (m_pendingCSVImport == pending)
        return;
    m_pendingCSVImport = pending;
    Q_EMIT pendingCSVImportChanged();
}

void ContentView::setEditingCueIndex(std::optional<int> index)
{
    if (m_editingCueIndex == index)
        return;
    m_editingCueIndex = index;
    Q_EMIT editingCueIndexChanged();
}

void ContentView::setCueStackListWidth(double width)
{
    // The comparison is relative, to about one part in a million million: 250 and 250.0000000001
    // count as equal and give no signal.
    if (qFuzzyCompare(m_cueStackListWidth, width))
        return;
    m_cueStackListWidth = width;
    Q_EMIT cueStackListWidthChanged();
}

// --- The selected stack and cue

QString ContentView::selectedStackName() const
{
    const int index = m_dataSyncManager->selectedCueStackIndex();
    const QList<CueStack> &stacks = m_dataSyncManager->cueStacks();
    if (index >= 0 && index < stacks.size())
        return stacks.at(index).name;
    return QStringLiteral("None");
}

// Returns a copy, so a change reaches the hub only through setSelectedCueStack. An index out of
// range gives a placeholder with a fresh id on each call, so it matches no real stack.
CueStack ContentView::selectedCueStack() const
{
    const int index = m_dataSyncManager->selectedCueStackIndex();
    const QList<CueStack> &stacks = m_dataSyncManager->cueStacks();
    if (index >= 0 && index < stacks.size())
        return stacks.at(index);
    CueStack placeholder;
    placeholder.id = QUuid::createUuid();
    placeholder.name = QStringLiteral("Invalid");
    return placeholder;
}

// Replaces the whole list in the hub with one entry exchanged. Without a valid selection the call
// does nothing, so the placeholder from selectedCueStack is not written back.
void ContentView::setSelectedCueStack(const CueStack &stack)
{
    const int index = m_dataSyncManager->selectedCueStackIndex();
    QList<CueStack> stacks = m_dataSyncManager->cueStacks();
    if (index < 0 || index >= stacks.size())
        return;
    stacks[index] = stack;
    m_dataSyncManager->setCueStacks(stacks);
}

std::optional<int> ContentView::selectedCueIndex() const
{
    const int index = m_dataSyncManager->selectedCueIndex();
    // A negative index in the hub means no selection and becomes an empty optional here;
    // setSelectedCueIndex turns empty back into -1.
    return index >= 0 ? std::optional<int>(index) : std::nullopt;
}

void ContentView::setSelectedCueIndex(std::optional<int> index)
{
    m_dataSyncManager->setSelectedCueIndex(index.value_or(-1));
}

// Copies the highlight rules from the settings into the hub, and writes only when they differ so
// that an unchanged set causes no update there.
void ContentView::updateWebClients()
{
    const QList<HighlightColorSetting> &rules = m_settingsManager.settings().highlightColors;
    if (m_dataSyncManager->highlightColors() != rules)
        m_dataSyncManager->setHighlightColors(rules);
}

void ContentView::saveState()
{
    m_editor->pushHistory();
}

void ContentView::toggleCueStacks()
{
    setShowCueStacks(!showCueStacks());
}

// The first rule in list order with a match wins, and case is ignored by lowering both texts. With
// the keywords cam and then camera, a cell reading Camera 2 takes the colour of cam. A cue that
// matches no rule gets the font colour.
QColor ContentView::getHighlightColor(const Cue &cue) const
{
    const Settings &settings = m_settingsManager.settings();
    for (const HighlightColorSetting &rule : settings.highlightColors) {
        // An empty keyword is in every text; such a rule would colour every cue.
        if (rule.keyword.isEmpty())
            continue;
        const QString keyword = rule.keyword.toLower();
        for (const QString &value : cue.values) {
            if (value.toLower().contains(keyword))
                return rule.color;
        }
    }
    return settings.fontColor;
}

// Runs the mutation on a copy of the stack with this id and writes the list back in one step. An
// unknown id changes nothing, not even the cell being edited. The old version is kept because
// remapCueIndices needs both to carry the selected and active cue over.
void ContentView::applyStackMutation(const QUuid &stackID,
                                     const std::function<void(CueStack &)> &mutation)
{
    QList<CueStack> stacks = m_dataSyncManager->cueStacks();
    const auto found = std::find_if(stacks.cbegin(), stacks.cend(),
                                    [&](const CueStack &stack) { return stack.id == stackID; });
    if (found == stacks.cend())
        return;
    const int index = int(found - stacks.cbegin());
    // The edited index may point at another cue once the mutation has run.
    setEditingCueIndex(std::nullopt);
    const CueStack before = stacks.at(index);
    CueStack after = before;
    mutation(after);
    stacks[index] = after;
    m_dataSyncManager->setCueStacks(stacks);
    // The selected and active indices refer to the selected stack, so a change to another stack
    // leaves them alone.
    if (index == m_dataSyncManager->selectedCueStackIndex()) {
        const QList<int> remapped = remapCueIndices(
            {m_dataSyncManager->selectedCueIndex(), m_dataSyncManager->activeCueIndex()}, before,
            after);
        m_dataSyncManager->setSelectedCueIndex(remapped.at(0));
        m_dataSyncManager->setActiveCueIndex(remapped.at(1));
    }
    m_editor->clearSelection();
    // History is pushed after the stacks and both indices are in the hub, so that they are settled
    // when the editor records them.
    m_editor->pushHistory();
    updateWebClients();
}

// Works on a copy of all stacks and returns the number of edits applied. A count of zero returns
// early with no hub update and no history entry, though the cell being edited has been given up by
// then. One history push covers the whole batch.
qint64 ContentView::applyFindReplace(const QList<CueEdit> &edits)
{
    setEditingCueIndex(std::nullopt);
    const QList<CueStack> before = m_dataSyncManager->cueStacks();
    QList<CueStack> after = before;
    const qint64 applied = applyFindReplaceEdits(edits, after);
    if (applied <= 0)
        return 0;
    m_dataSyncManager->setCueStacks(after);
    const int index = m_dataSyncManager->selectedCueStackIndex();
    // The index must be valid in both copies, since both are read for the remapping.
    if (index >= 0 && index < before.size() && index < after.size()) {
        const QList<int> remapped = remapCueIndices(
            {m_dataSyncManager->selectedCueIndex(), m_dataSyncManager->activeCueIndex()},
            before.at(index), after.at(index));
        m_dataSyncManager->setSelectedCueIndex(remapped.at(0));
        m_dataSyncManager->setActiveCueIndex(remapped.at(1));
    }
    m_editor->pushHistory();
    updateWebClients();
    return applied;
}

void ContentView::importCSV()
{
    m_csvFlows->importCSV();
}

void ContentView::exportCSV()
{
    m_csvFlows->exportCSV();
}

void ContentView::applyCSVImport(const CSVImportAction &action,
                                 const QList<CueStack> &importedStacks)
{
    m_csvFlows->applyCSVImport(action, importedStacks);
}

void ContentView::showCSVExportPanel(const QSet<int> &indices)
{
    m_csvFlows->showCSVExportPanel(indices);
}

void ContentView::openSettings()
{
    if (!m_showSettings)
        return;
    // Lowering the flag signals again and re-enters this method, where the first check ends the
    // second pass. With the flag down, the next setShowSettings(true) is a change and signals
    // again.
    setShowSettings(false);
    m_defaults.setValue(selectedTabKey, QStringLiteral("general"));
    if (m_openSettingsWindow)
        m_openSettingsWindow();
}

void ContentView::runPrintJob(const PrintJobMaker &makeJob)
{
    // An empty maker, or one that returns null, ends the call with nothing printed.
    std::unique_ptr<PrintJob> job = makeJob ? makeJob(m_dataSyncManager->cueStacks()) : nullptr;
    if (!job)
        return;
    job->setShowsPrintPanel(true);
    job->setShowsProgressPanel(true);
    job->run();
}

// --- Commands

const QStringList &ContentView::observedNotificationNames()
{
    static const QStringList names = {
        AppCommandNames::newFile,
        AppCommandNames::openFile,
        AppCommandNames::saveFile,
        AppCommandNames::saveFileAs,
        AppCommandNames::duplicateFile,
        AppCommandNames::importCSV,
        AppCommandNames::exportCSV,
        AppCommandNames::publishWebsite,
        AppCommandNames::showWebsite,
        AppCommandNames::showAIImport,
        AppCommandNames::showUpdateFromDocuments,
        AppCommandNames::toggleCueStacks,
        AppCommandNames::toggleShowView,
        AppCommandNames::showFindReplace,
        AppCommandNames::undo,
        AppCommandNames::redo,
        AppCommandNames::cut,
        AppCommandNames::copy,
        AppCommandNames::paste,
        AppCommandNames::deleteCommand,
        AppCommandNames::selectAll,
        AppCommandNames::toggleStrikeThrough,
        AppCommandNames::showPreferences,
        AppCommandNames::updateWebClients,
        AppCommandNames::showCommand,
        AppCommandNames::showViewers,
        AppCommandNames::showUsers,
        AppCommandNames::showShortcuts,
        AppCommandNames::showStreamDeckSettings,
    };
    return names;
}

void ContentView::subscribeToCommands()
{
    // A second subscription would make every command run twice, so that one undo would take back
    // two steps.
    if (m_subscribed)
        return;
    m_subscribed = true;
    NotificationCenter &center = NotificationCenter::defaultCenter();
    for (const QString &name : observedNotificationNames()) {
        center.observe(name, this, [this](const Notification &notification) {
            handleAppDelegateNotification(notification);
        });
    }
    // Highlight rules travel in the document: a change in the settings makes it edited and is
    // copied into the hub.
    m_seenHighlightRules = m_settingsManager.settings().highlightColors;
    // Comparing with the rules last seen keeps a change to some other setting from marking the
    // document edited.
    connect(&m_settingsManager, &SettingsManager::settingsChanged, this, [this]() {
        const QList<HighlightColorSetting> &now = m_settingsManager.settings().highlightColors;
        if (now == m_seenHighlightRules)
            return;
        m_seenHighlightRules = now;
        markDirtyOnHighlightChange();
        // A rule edited in the settings reaches the Show View and the web clients at once.
        updateWebClients();
    });
    connect(m_document.get(), &DocumentController::fileNameChanged, this,
            &ContentView::followFileName);
    // The signal reports later changes only, so the present name is fetched once here.
    followFileName();
}

void ContentView::markDirtyOnHighlightChange()
{
    // Rules that change while a file is loading do not count as an edit.
    if (m_document && !m_document->isLoadingFromDisk())
        m_document->setDirty(true);
}

void ContentView::followFileName()
{
    if (m_document)
        setCurrentFileName(m_document->fileName());
}

void ContentView::endFieldEditing()
{
    // Giving up focus commits the field's text before the command runs.
    QWidget *responder = keyWindowFirstResponder();
    if (isTextEditor(responder))
        responder->clearFocus();
}

// Compares the name with each command in turn, and at most one branch runs. Document commands do
// nothing without a controller. Field editing ends first so that a save, for example, includes the
// text just typed.
void ContentView::handleAppDelegateNotification(const Notification &notification)
{
    endFieldEditing();
    const QString &name = notification.name;
    DocumentController *document = m_document.get();
    CueEditorController &editor = *m_editor;

    if (name == AppCommandNames::newFile) {
        if (document)
            document->requestNewDocument();
    } else if (name == AppCommandNames::openFile) {
        if (!document)
            return;
        // A notification that names a file needs no open panel, and the pending file is cleared
        // because this command supplies one. Without a file the panel is requested, unless a file
        // is being opened already.
        if (const std::optional<QString> path = fileOf(notification.object)) {
            document->setHasExplicitlyOpenedFile(true);
            m_appDelegate.setPendingFileToOpen(std::nullopt);
            if (CueStackDocumentType::isUserDocument(*path))
                document->openURLAfterSaving(*path);
        } else if (!document->isOpeningFile()) {
            document->requestOpenDocument();
        }
    } else if (name == AppCommandNames::saveFile) {
        if (document)
            document->save();
    } else if (name == AppCommandNames::saveFileAs) {
        if (document)
            document->showSaveAsPanel(DocumentController::SaveAsReason::chooseLocation);
    } else if (name == AppCommandNames::duplicateFile) {
        if (document)
            document->duplicate();
    } else if (name == AppCommandNames::importCSV) {
        importCSV();
    } else if (name == AppCommandNames::exportCSV) {
        exportCSV();
    } else if (name == AppCommandNames::showFindReplace) {
        setShowFindReplace(true);
    } else if (name == AppCommandNames::toggleCueStacks) {
        toggleCueStacks();
    } else if (name == AppCommandNames::toggleShowView) {
        toggleShowView();
    } else if (name == AppCommandNames::undo) {
        editor.undo();
    } else if (name == AppCommandNames::redo) {
        editor.redo();
    } else if (name == AppCommandNames::cut) {
        // Copying comes first, because the deletion removes the cues it reads. Without an
        // effective selection neither happens.
        if (const std::optional<QList<int>> selection = editor.effectiveSelection()) {
            editor.copyCues(*selection);
            editor.deleteSelectedCues();
        }
    } else if (name == AppCommandNames::copy) {
        if (const std::optional<QList<int>> selection = editor.effectiveSelection())
            editor.copyCues(*selection);
    } else if (name == AppCommandNames::paste) {
        editor.paste();
    } else if (name == AppCommandNames::deleteCommand) {
        editor.deleteSelectedCues();
    } else if (name == AppCommandNames::selectAll) {
        editor.selectAll();
    } else if (name == AppCommandNames::toggleStrikeThrough) {
        editor.toggleStrikeThrough();
    } else if (name == AppCommandNames::showPreferences || name == AppCommandNames::showShortcuts) {
        // The tab is stored before the window opens, so that the choice is in the store by then.
        m_defaults.setValue(selectedTabKey,
                            name == AppCommandNames::showPreferences ? QStringLiteral("general")
                                                                     : QStringLiteral("shortcuts"));
        if (m_openSettingsWindow)
            m_openSettingsWindow();
    } else if (name == AppCommandNames::showCommand) {
        // The object carries a shortcut id such as countdownStart; one that is not a string is
        // ignored.
        if (notification.object.metaType() == QMetaType::fromType<QString>())
            performShortcutAction(notification.object.toString());
    } else if (name == AppCommandNames::updateWebClients) {
        updateWebClients();
    }
}

// Hands out this view's callbacks. Those for the app delegate and the editor are set even when
// there is no document controller; the rest need installState to have run.
void ContentView::setupAppDelegate()
{
    m_appDelegate.setPrepareForTermination(
        [this](std::function<void(bool)> completion) { terminationHook(std::move(completion)); });
    m_editor->setNotifyWebClients([this]() { updateWebClients(); });
    m_editor->setBeep([]() { QApplication::beep(); });
    if (!m_document)
        return;
    m_document->setSettingsManager(&m_settingsManager);
    m_document->setNotifyWebClients([this]() { updateWebClients(); });
    m_document->setOnNewDocument([this]() { resetTimersForNewDocument(); });
}

void ContentView::setupAppDelegateNotifications()
{
    AppDelegate::setMainWindowReady(true);
}

// The completion gets true at once when there is no document controller, since nothing can need
// saving. Otherwise the answer is left to confirmSaveChanges, which receives the completion.
void ContentView::terminationHook(std::function<void(bool)> completion)
{
    if (!m_document) {
        completion(true);
        return;
    }
    m_document->confirmSaveChanges(std::move(completion));
}

void ContentView::resetTimersForNewDocument()
{
    setEditingCueIndex(std::nullopt);
    if (!m_timerBox)
        return;
    AuthoritativeTimerServer &server = m_timerBox->server();
    // The countdown to a time has its own pause command, so the plain pause and clear are followed
    // by a third.
    server.handle(timerCommand("pause"));
    server.handle(timerCommand("clear"));
    server.handle(timerCommand("pauseCountdownToTime"));
}

// --- Keyboard

const QStringList &ContentView::menuHandledShortcutIDs()
{
    // Ids whose keys belong to menu items. decideKeyDown answers leaveToMenus for them, so the key
    // passes on and is not acted on a second time here.
    static const QStringList ids = {
        QStringLiteral("new"),
        QStringLiteral("open"),
        QStringLiteral("save"),
        QStringLiteral("saveAs"),
        QStringLiteral("duplicate"),
        QStringLiteral("importCSV"),
        QStringLiteral("exportCSV"),
        QStringLiteral("publishWebsite"),
        QStringLiteral("print"),
        QStringLiteral("undo"),
        QStringLiteral("redo"),
        QStringLiteral("cut"),
        QStringLiteral("copy"),
        QStringLiteral("paste"),
        QStringLiteral("delete"),
        QStringLiteral("selectAll"),
        QStringLiteral("toggleStrikeThrough"),
        QStringLiteral("toggleFullScreen"),
        QStringLiteral("preferences"),
        QStringLiteral("quit"),
        QStringLiteral("nextCue"),
        QStringLiteral("previousCue"),
        QStringLiteral("addCue"),
        QStringLiteral("countdownStart"),
        QStringLiteral("countdownPause"),
        QStringLiteral("countdownReset"),
        QStringLiteral("countdownPlus1Min"),
        QStringLiteral("countdownMinus1Min"),
        QStringLiteral("countdownToTimeStart"),
        QStringLiteral("countdownToTimePause"),
        QStringLiteral("countdownToTimeNext"),
        QStringLiteral("countdownPlaylist"),
    };
    return ids;
}

// The first shortcut in list order that matches both key and modifiers is returned as a copy. A
// key without a name matches nothing, so it is never compared with the configured shortcuts.
std::optional<KeyboardShortcut> ContentView::matchingShortcut(const QKeyEvent &event) const
{
    const QString key = ShortcutKeys::keyName(event);
    if (key.isEmpty())
        return std::nullopt;
    const QStringList modifiers = ShortcutKeys::modifierNames(event.modifiers());
    const QList<KeyboardShortcut> &shortcuts = m_settingsManager.shortcutsManager().shortcuts();
    for (const KeyboardShortcut &shortcut : shortcuts) {
        if (ShortcutKeys::matches(shortcut.key, shortcut.modifiers, key, modifiers))
            return shortcut;
    }
    return std::nullopt;
}

// Works out what a key press should do without doing it, apart from clearing a stale editing
// index. The checks narrow down in order: main window key, event from that window, no cell being
// edited, then the configured shortcuts, then the fixed keys.
ContentView::KeyDecision ContentView::decideKeyDown(const QKeyEvent &event, QWidget *eventWindow)
{
    if (!isMainWindowKey())
        return {};
    // A null eventWindow passes as if the event came from the main window.
    if (eventWindow && eventWindow != trackedMainWindow())
        return {};
    if (m_editingCueIndex && !isTextEditor(keyWindowFirstResponder()))
        setEditingCueIndex(std::nullopt); // the cell editor went away without saying so
    if (m_editingCueIndex)
        return {}; // typing goes to the cell being edited
    // Configured shortcuts come before the fixed keys, so one bound to the down arrow replaces the
    // step to the next cue.
    if (const std::optional<KeyboardShortcut> shortcut = matchingShortcut(event)) {
        if (menuHandledShortcutIDs().contains(shortcut->id))
            return {KeyAction::leaveToMenus, {}};
        return {KeyAction::shortcut, shortcut->id};
    }
    switch (event.key()) {
    case Qt::Key_Down:
        return {KeyAction::nextCue, {}};
    case Qt::Key_Up:
        return {KeyAction::previousCue, {}};
    case Qt::Key_Backspace:
    case Qt::Key_Delete: {
        // The mask drops the keypad modifier, so Delete on the keypad counts as a bare key, while
        // Shift+Delete is left alone. In a text editor the key must go on deleting text.
        const Qt::KeyboardModifiers held = event.modifiers()
            & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (held != Qt::NoModifier || isTextEditor(keyWindowFirstResponder()))
            return {};
        return {KeyAction::deleteCues, {}};
    }
    default:
        return {};
    }
}

void ContentView::performKeyDecision(const KeyDecision &decision)
{
    switch (decision.action) {
    case KeyAction::none:
    case KeyAction::leaveToMenus:
        break;
    case KeyAction::shortcut:
        performShortcutAction(decision.shortcutID);
        break;
    case KeyAction::nextCue:
        m_editor->selectNextCue();
        break;
    case KeyAction::previousCue:
        m_editor->selectPreviousCue();
        break;
    case KeyAction::deleteCues:
        m_editor->deleteSelectedCues();
        break;
    }
}

// Returns true when the key has been used up here. A key meant for the menus returns false so that
// it can still travel on to them.
bool ContentView::handleKeyDown(const QKeyEvent &event, QWidget *eventWindow)
{
    const KeyDecision decision = decideKeyDown(event, eventWindow);
    if (decision.action == KeyAction::none || decision.action == KeyAction::leaveToMenus)
        return false;
    performKeyDecision(decision);
    return true;
}

// Gives the answer of handleKeyDown without running the action. Both rest on decideKeyDown, so
// they follow the same rules, but this call can clear a stale editing index as well.
bool ContentView::wouldHandleKeyDown(const QKeyEvent &event, QWidget *eventWindow)
{
    const KeyDecision decision = decideKeyDown(event, eventWindow);
    return decision.action != KeyAction::none && decision.action != KeyAction::leaveToMenus;
}

// Carries out a command by its shortcut id. The ids tested here are all in menuHandledShortcutIDs,
// so decideKeyDown leaves their keys to the menus, and they can arrive through the showCommand
// notification instead. An id that matches nothing has no effect.
void ContentView::performShortcutAction(const QString &id)
{
    if (id == QLatin1String("countdownPlaylist")) {
        setShowPlaylistEditor(true);
        return;
    }
    if (id == QLatin1String("addCue")) {
        m_editor->addCue();
        return;
    }
    if (id == QLatin1String("nextCue")) {
        m_editor->selectNextCue();
        return;
    }
    if (id == QLatin1String("previousCue")) {
        m_editor->selectPreviousCue();
        return;
    }
    // The cue commands above need no timers; from here on a missing timer box ends the call.
    if (!m_timerBox)
        return;
    // The one-minute steps are sent as an adjustment of 60 or -60; the other commands carry none.
    AuthoritativeTimerServer &server = m_timerBox->server();
    if (id == QLatin1String("countdownStart"))
        server.handle(timerCommand("start"));
    else if (id == QLatin1String("countdownPause"))
        server.handle(timerCommand("pause"));
    else if (id == QLatin1String("countdownReset"))
        server.handle(timerCommand("reset"));
    else if (id == QLatin1String("countdownPlus1Min"))
        server.handle(timerCommand("adjust", 60));
    else if (id == QLatin1String("countdownMinus1Min"))
        server.handle(timerCommand("adjust", -60));
    else if (id == QLatin1String("countdownToTimeStart"))
        server.handle(timerCommand("startCountdownToTime"));
    else if (id == QLatin1String("countdownToTimePause"))
        server.handle(timerCommand("pauseCountdownToTime"));
    else if (id == QLatin1String("countdownToTimeNext"))
        server.handle(timerCommand("nextPlaylistEntry"));
}
