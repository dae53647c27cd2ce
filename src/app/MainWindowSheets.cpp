/*
 * Opens and closes the main window's sheets to match the flags in ContentView. When a flag
 * changes, its follow method either builds a sheet, if none is up, or forgets the current one and
 * closes it. A sheet closed by the user works the other way round: its callback or finished signal
 * lowers the flag, and the follow method then finds nothing left to close. Callbacks pass results
 * to ContentView, which applies them, and once a flag is lowered the keyboard focus returns to the
 * cue table.
 */
#include "app/MainWindowSheets.h"

#include "app/ContentView.h"
#include "app/MainWindowLayout.h"
#include "app/TimerServerBox.h"
#include "document/DocumentController.h"
#include "editing/FindReplaceView.h"
#include "exchange/CSVExportSheetInline.h"
#include "exchange/CSVImportSheet.h"
#include "model/DataSyncManager.h"
#include "model/SettingsManager.h"
#include "printing/CuePrintJob.h"
#include "printing/PrintSettingsView.h"
#include "printing/SystemPrintDialogRunner.h"
#include "platform/MainQueue.h"
#include "stacks/CueRowList.h"
#include "stacks/CueStackDetailView.h"
#include "timers/PlaylistEditorView.h"

#include <QApplication>
#include <QTimer>

MainWindowSheets::MainWindowSheets(ContentView &contentView, UserDefaults &defaults)
    : QObject(&contentView),
      m_contentView(contentView),
      m_defaults(defaults),
      m_printRunner(&SystemPrintDialogRunner::shared())
{
    // These connections come before the refocusing ones below. Qt calls slots in the order of
    // connection, so on a lowered flag the sheet is told to close before the return of focus is
    // scheduled.
    connect(&contentView, &ContentView::showPlaylistEditorChanged, this,
            &MainWindowSheets::followPlaylistEditorFlag);
    connect(&contentView, &ContentView::showFindReplaceChanged, this,
            &MainWindowSheets::followFindReplaceFlag);
    connect(&contentView, &ContentView::showPrintSheetChanged, this,
            &MainWindowSheets::followPrintSheetFlag);
    connect(&contentView, &ContentView::showCSVExportSheetChanged, this,
            &MainWindowSheets::followCSVExportFlag);
    connect(&contentView, &ContentView::showCSVImportSheetChanged, this,
            &MainWindowSheets::followCSVImportFlag);
    // The export sheet shows the window's choice, whoever changes it.
    connect(&contentView, &ContentView::csvExportSelectedIndicesChanged, this, [this] {
        if (m_csvExport)
            m_csvExport->setSelectedIndices(m_contentView.csvExportSelectedIndices());
    });
    ContentView *content = &contentView;
    // Pairs a flag's change signal with its getter. The getter is called when the signal arrives,
    // so the flag's value at that moment decides whether focus moves.
    const auto refocusAfter
        = [this, content](void (ContentView::*changed)(), bool (ContentView::*shown)() const) {
              connect(content, changed, this,
                      [this, content, shown] { refocusWhenLowered((content->*shown)()); });
          };
    refocusAfter(&ContentView::showPlaylistEditorChanged, &ContentView::showPlaylistEditor);
    refocusAfter(&ContentView::showFindReplaceChanged, &ContentView::showFindReplace);
    // The restore sheet is not opened by this class; only the return of focus after it is handled
    // here.
    refocusAfter(&ContentView::showRestoreSheetChanged, &ContentView::showRestoreSheet);
    refocusAfter(&ContentView::showPrintSheetChanged, &ContentView::showPrintSheet);
    refocusAfter(&ContentView::showCSVImportSheetChanged, &ContentView::showCSVImportSheet);
    refocusAfter(&ContentView::showCSVExportSheetChanged, &ContentView::showCSVExportSheet);
    // A flag raised before the window was shown presents its sheet now.
    followPlaylistEditorFlag();
    followFindReplaceFlag();
    followPrintSheetFlag();
    followCSVExportFlag();
    followCSVImportFlag();
}

// The sheets are children of the window, not of this object, so they would outlive it and call
// back into it. Deleting a null pointer does nothing, so sheets that are not up need no check.
MainWindowSheets::~MainWindowSheets()
{
    delete m_playlistEditor.data();
    delete m_findReplace.data();
    delete m_printSheet.data();
    delete m_csvExport.data();
    delete m_csvImport.data();
}

// Null while no editor is up. The pointer is dropped before the editor is told to close, so this
// can already be null while the dialog is still going away.
PlaylistEditorView *MainWindowSheets::playlistEditor() const
{
    return m_playlistEditor.data();
}

FindReplaceView *MainWindowSheets::findReplaceSheet() const
{
    return m_findReplace.data();
}

PrintSettingsView *MainWindowSheets::printSheet() const
{
    return m_printSheet.data();
}

CSVExportSheetInline *MainWindowSheets::csvExportSheet() const
{
    return m_csvExport.data();
}

// Typed as a plain QDialog because followCSVImportFlag opens an empty dialog when no import is
// pending.
QDialog *MainWindowSheets::csvImportSheet() const
{
    return m_csvImport.data();
}

void MainWindowSheets::followPlaylistEditorFlag()
{
    if (!m_contentView.showPlaylistEditor()) {
        if (PlaylistEditorView *editor = m_playlistEditor.data()) {
            // Forgotten before it is closed: cancelling can lead back here through the finished
            // signal, and that second pass must not find the same editor and close it again. The
            // other follow methods use the same order.
            m_playlistEditor.clear();
            editor->cancel();
        }
        return;
    }
    // A raised flag does not open a second editor over the first, and without the timer box there
    // is no server to give it.
    if (m_playlistEditor || !m_contentView.timerBox())
        return;
    auto *editor
        = new PlaylistEditorView(m_contentView.dataSyncManager(),
                                 m_contentView.timerBox()->server(), m_contentView.window());
    // The dialog is created with new and deletes itself when it closes, so the follow methods
    // never delete it.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    connect(editor, &QDialog::finished, this, [this, editor]() {
        // The pointer is cleared only if it still names this dialog. A late signal from an old
        // editor must not make the class lose track of a newer one.
        if (m_playlistEditor == editor)
            m_playlistEditor.clear();
        m_contentView.setShowPlaylistEditor(false);
    });
    m_playlistEditor = editor;
    // open() returns at once and shows the dialog modal to its window, so the pointer is set
    // beforehand and the results arrive through callbacks.
    editor->open();
}

void MainWindowSheets::followFindReplaceFlag()
{
    if (!m_contentView.showFindReplace()) {
        if (FindReplaceView *sheet = m_findReplace.data()) {
            m_findReplace.clear();
            sheet->cancelAndClose();
        }
        return;
    }
    if (m_findReplace)
        return;
    const DataSyncManager &hub = m_contentView.dataSyncManager();
    // The first callback passes the edits to the window and returns its answer to the sheet. The
    // second runs when the sheet is done: it clears the pointer before lowering the flag, so the
    // follow method has nothing left to close.
    auto *sheet = new FindReplaceView(
        hub.cueStacks(), hub.selectedCueStackIndex(),
        [this](const QList<CueEdit> &edits) { return m_contentView.applyFindReplace(edits); },
        [this]() {
            m_findReplace.clear();
            m_contentView.setShowFindReplace(false);
        },
        m_defaults, m_contentView.window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_findReplace = sheet;
    sheet->open();
}

void MainWindowSheets::followPrintSheetFlag()
{
    if (!m_contentView.showPrintSheet()) {
        if (PrintSettingsView *sheet = m_printSheet.data()) {
            m_printSheet.clear();
            sheet->reject();
        }
        return;
    }
    if (m_printSheet)
        return;
    const DataSyncManager &hub = m_contentView.dataSyncManager();
    const QList<CueStack> stacks = hub.cueStacks();
    const int selected = hub.selectedCueStackIndex();
    // Stays empty when the selected index is outside the list, for example -1. The sheet is given
    // the stack's id, not its position.
    std::optional<QUuid> initial;
    if (selected >= 0 && selected < stacks.size())
        initial = stacks.at(selected).id;
    ContentView *content = &m_contentView;
    PrintDialogRunner *runner = m_printRunner;
    // The job is made from the document's stacks as they are when it runs.
    auto onPrint = [content, runner](const PrintConfiguration &configuration) {
        QWidget *window = content->window();
        content->runPrintJob([configuration, runner, window](const QList<CueStack> &current) {
            return makeCuePrintOperation(configuration, current, *runner, window);
        });
    };
    auto *sheet = new PrintSettingsView(
        stacks, initial,
        m_contentView.document() ? m_contentView.document()->displayFileName() : QString(),
        m_contentView.settingsManager().settings().highlightColors, onPrint,
        [this]() {
            m_printSheet.clear();
            m_contentView.setShowPrintSheet(false);
        },
        m_defaults, *runner, m_contentView.window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Both the sheet's own callback and this signal lower the flag, so the order in which they
    // arrive does not matter; the later one finds the pointer already cleared.
    connect(sheet, &QDialog::finished, this, [this, sheet]() {
        if (m_printSheet == sheet)
            m_printSheet.clear();
        m_contentView.setShowPrintSheet(false);
    });
    m_printSheet = sheet;
    sheet->open();
}

void MainWindowSheets::followCSVExportFlag()
{
    if (!m_contentView.showCSVExportSheet()) {
        if (CSVExportSheetInline *sheet = m_csvExport.data()) {
            m_csvExport.clear();
            sheet->dismiss();
        }
        // Confirmed: the save panel opens once the sheet has gone.
        if (const std::optional<QSet<int>> pending = m_contentView.pendingCSVExportIndices()) {
            // Taken out before the panel is scheduled, so another lowering of the flag cannot open
            // the panel a second time for the same choice.
            m_contentView.setPendingCSVExportIndices(std::nullopt);
            // The lambda runs later, after the pending choice has been reset, so it carries its
            // own copy of the set.
            const QSet<int> indices = *pending;
            MainQueue::async(this, [this, indices] { m_contentView.showCSVExportPanel(indices); });
        }
        return;
    }
    if (m_csvExport)
        return;
    const DocumentController *document = m_contentView.document();
    QString sourceName = document ? document->displayFileName() : QString();
    // Covers both a window with no document and a document with an empty display name.
    if (sourceName.isEmpty())
        sourceName = QStringLiteral("Untitled Document");
    auto *sheet = new CSVExportSheetInline(
        m_contentView.csvExportSelectedIndices(), m_contentView.dataSyncManager().cueStacks(),
        sourceName,
        [this] {
            // The choice must be stored before the flag is lowered, because lowering it runs the
            // follow method, which looks for a pending choice. Confirming stacks 0 and 2 stores
            // {0, 2}, closes the sheet and then opens the save panel for {0, 2}. Cancelling only
            // lowers the flag, so no panel follows.
            m_contentView.setPendingCSVExportIndices(m_contentView.csvExportSelectedIndices());
            m_contentView.setShowCSVExportSheet(false);
        },
        [this] { m_contentView.setShowCSVExportSheet(false); }, m_contentView.window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // An edit in the sheet is stored in the window's state, whose change signal passes the set
    // back to the sheet through the connection made in the constructor.
    connect(
        sheet, &CSVExportSheetInline::selectedIndicesEdited, this,
        [this](const QSet<int> &indices) { m_contentView.setCsvExportSelectedIndices(indices); });
    m_csvExport = sheet;
    sheet->open();
}

void MainWindowSheets::followCSVImportFlag()
{
    if (!m_contentView.showCSVImportSheet()) {
        if (QDialog *sheet = m_csvImport.data()) {
            m_csvImport.clear();
            if (auto *importSheet = qobject_cast<CSVImportSheet *>(sheet))
                importSheet->dismiss();
            else
                sheet->done(QDialog::Rejected);
        }
        return;
    }
    if (m_csvImport)
        return;
    const std::optional<ContentView::PendingCSVImport> pending = m_contentView.pendingCSVImport();
    QDialog *sheet = nullptr;
    if (!pending) {
        // Nothing to show; closing it lowers the flag.
        sheet = new QDialog(m_contentView.window());
        sheet->setWindowModality(Qt::WindowModal);
        connect(sheet, &QDialog::finished, this, [this, sheet] {
            if (m_csvImport == sheet)
                m_csvImport.clear();
            m_contentView.setShowCSVImportSheet(false);
        });
    } else {
        const DataSyncManager &hub = m_contentView.dataSyncManager();
        const int selected = hub.selectedCueStackIndex();
        // Merging needs a selected stack to merge into: index 0 with one stack allows it, -1 or an
        // empty list does not.
        const bool canMerge = selected >= 0 && selected < hub.cueStacks().size();
        // The callback keeps its own copy of the stacks, since the window's pending import is
        // cleared before they are applied.
        const QList<CueStack> importedStacks = pending->result.stacks;
        sheet = new CSVImportSheet(
            pending->sourceName, pending->result, m_contentView.selectedStackName(), canMerge,
            [this, importedStacks](const CSVImportAction &action) {
                // The sheet is closed and the pending import cleared before the import is applied,
                // so whatever applyCSVImport shows does not compete with this sheet.
                m_contentView.setShowCSVImportSheet(false);
                m_contentView.setPendingCSVImport(std::nullopt);
                m_contentView.applyCSVImport(action, importedStacks);
            },
            [this] {
                m_contentView.setShowCSVImportSheet(false);
                m_contentView.setPendingCSVImport(std::nullopt);
            },
            CSVImportMode::importOneStack,
            importedStacks.isEmpty() ? QString() : importedStacks.constFirst().name, 380,
            m_contentView.window());
    }
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_csvImport = sheet;
    sheet->open();
}

// Raising a flag does nothing here. The zero timer lets the current event finish first; focus set
// right away could be moved again by the closing dialog.
void MainWindowSheets::refocusWhenLowered(bool shown)
{
    // After the sheet has finished closing, which hands focus around on its own.
    if (!shown)
        QTimer::singleShot(0, this, &MainWindowSheets::refocus);
}

// Runs from the event loop, so things may have changed since the flag was lowered, and each
// condition is checked afresh.
void MainWindowSheets::refocus()
{
    // Another sheet or alert still up keeps the keys.
    if (QApplication::activeModalWidget())
        return;
    // A window that is hidden by now is left alone.
    QWidget *window = m_contentView.window();
    if (!window->isVisible())
        return;
    // The window is activated first because a widget receives the keys only while its window is
    // active. The layout can be null, in which case only the activation happens.
    window->activateWindow();
    if (MainWindowLayout *layout = m_contentView.mainWindowLayout())
        layout->cueTable()->rowList()->setFocus(Qt::OtherFocusReason);
}
