#include "app/MainWindowSheets.h"

#include "app/ContentView.h"
#include "app/MainWindowLayout.h"
#include "app/TimerServerBox.h"
#include "document/DocumentController.h"
#include "editing/FindReplaceView.h"
#include "model/DataSyncManager.h"
#include "model/SettingsManager.h"
#include "printing/CuePrintJob.h"
#include "printing/PrintSettingsView.h"
#include "printing/SystemPrintDialogRunner.h"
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
    connect(&contentView, &ContentView::showPlaylistEditorChanged, this,
            &MainWindowSheets::followPlaylistEditorFlag);
    connect(&contentView, &ContentView::showFindReplaceChanged, this,
            &MainWindowSheets::followFindReplaceFlag);
    connect(&contentView, &ContentView::showPrintSheetChanged, this,
            &MainWindowSheets::followPrintSheetFlag);
    ContentView *content = &contentView;
    const auto refocusAfter
        = [this, content](void (ContentView::*changed)(), bool (ContentView::*shown)() const) {
              connect(content, changed, this,
                      [this, content, shown] { refocusWhenLowered((content->*shown)()); });
          };
    refocusAfter(&ContentView::showPlaylistEditorChanged, &ContentView::showPlaylistEditor);
    refocusAfter(&ContentView::showFindReplaceChanged, &ContentView::showFindReplace);
    refocusAfter(&ContentView::showRestoreSheetChanged, &ContentView::showRestoreSheet);
    refocusAfter(&ContentView::showPrintSheetChanged, &ContentView::showPrintSheet);
    refocusAfter(&ContentView::showCSVImportSheetChanged, &ContentView::showCSVImportSheet);
    refocusAfter(&ContentView::showCSVExportSheetChanged, &ContentView::showCSVExportSheet);
    // A flag raised before the window was shown presents its sheet now.
    followPlaylistEditorFlag();
    followFindReplaceFlag();
    followPrintSheetFlag();
}

MainWindowSheets::~MainWindowSheets()
{
    delete m_playlistEditor.data();
    delete m_findReplace.data();
    delete m_printSheet.data();
}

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

void MainWindowSheets::followPlaylistEditorFlag()
{
    if (!m_contentView.showPlaylistEditor()) {
        if (PlaylistEditorView *editor = m_playlistEditor.data()) {
            m_playlistEditor.clear();
            editor->cancel();
        }
        return;
    }
    if (m_playlistEditor || !m_contentView.timerBox())
        return;
    auto *editor
        = new PlaylistEditorView(m_contentView.dataSyncManager(),
                                 m_contentView.timerBox()->server(), m_contentView.window());
    editor->setAttribute(Qt::WA_DeleteOnClose);
    connect(editor, &QDialog::finished, this, [this, editor]() {
        if (m_playlistEditor == editor)
            m_playlistEditor.clear();
        m_contentView.setShowPlaylistEditor(false);
    });
    m_playlistEditor = editor;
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
    connect(sheet, &QDialog::finished, this, [this, sheet]() {
        if (m_printSheet == sheet)
            m_printSheet.clear();
        m_contentView.setShowPrintSheet(false);
    });
    m_printSheet = sheet;
    sheet->open();
}

void MainWindowSheets::refocusWhenLowered(bool shown)
{
    // After the sheet has finished closing, which hands focus around on its own.
    if (!shown)
        QTimer::singleShot(0, this, &MainWindowSheets::refocus);
}

void MainWindowSheets::refocus()
{
    // Another sheet or alert still up keeps the keys.
    if (QApplication::activeModalWidget())
        return;
    QWidget *window = m_contentView.window();
    if (!window->isVisible())
        return;
    window->activateWindow();
    if (MainWindowLayout *layout = m_contentView.mainWindowLayout())
        layout->cueTable()->rowList()->setFocus(Qt::OtherFocusReason);
}
