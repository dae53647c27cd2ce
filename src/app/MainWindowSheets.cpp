#include "app/MainWindowSheets.h"

#include "app/ContentView.h"
#include "app/MainWindowLayout.h"
#include "app/TimerServerBox.h"
#include "editing/FindReplaceView.h"
#include "model/DataSyncManager.h"
#include "stacks/CueRowList.h"
#include "stacks/CueStackDetailView.h"
#include "timers/PlaylistEditorView.h"

#include <QApplication>
#include <QTimer>

MainWindowSheets::MainWindowSheets(ContentView &contentView, UserDefaults &defaults)
    : QObject(&contentView), m_contentView(contentView), m_defaults(defaults)
{
    connect(&contentView, &ContentView::showPlaylistEditorChanged, this,
            &MainWindowSheets::followPlaylistEditorFlag);
    connect(&contentView, &ContentView::showFindReplaceChanged, this,
            &MainWindowSheets::followFindReplaceFlag);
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
}

MainWindowSheets::~MainWindowSheets()
{
    delete m_playlistEditor.data();
    delete m_findReplace.data();
}

PlaylistEditorView *MainWindowSheets::playlistEditor() const
{
    return m_playlistEditor.data();
}

FindReplaceView *MainWindowSheets::findReplaceSheet() const
{
    return m_findReplace.data();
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
