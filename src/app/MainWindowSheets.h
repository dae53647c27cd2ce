#pragma once

#include <QObject>
#include <QPointer>

class CSVExportSheetInline;
class CSVImportSheet;
class ContentView;
class FindReplaceView;
class QDialog;
class PlaylistEditorView;
class PrintDialogRunner;
class PrintSettingsView;
class UserDefaults;

// The main window's countdown playlist editor, find and replace, print settings and CSV sheets,
// each presented window-modal while its flag on the window is set. Each presentation gets a fresh
// sheet that deletes itself when it closes; closing lowers the flag, and lowering the flag closes
// the sheet. When any sheet of the window closes, the keys go back to the window's cue table.
class MainWindowSheets : public QObject
{
    Q_OBJECT
public:
    MainWindowSheets(ContentView &contentView, UserDefaults &defaults);
    ~MainWindowSheets() override;

    // The sheets while they are shown.
    PlaylistEditorView *playlistEditor() const;
    FindReplaceView *findReplaceSheet() const;
    PrintSettingsView *printSheet() const;

    // The print dialog and page setup of the print sheet and its job; tests replace them.
    void setPrintDialogRunner(PrintDialogRunner &runner) { m_printRunner = &runner; }
    CSVExportSheetInline *csvExportSheet() const;
    // The import sheet, or the empty sheet shown while no CSV file is pending.
    QDialog *csvImportSheet() const;

private:
    void followPlaylistEditorFlag();
    void followFindReplaceFlag();
    void followPrintSheetFlag();
    void followCSVExportFlag();
    void followCSVImportFlag();
    // Once a sheet's flag is lowered, the window and its cue table take the keys again.
    void refocusWhenLowered(bool shown);
    void refocus();

    ContentView &m_contentView;
    UserDefaults &m_defaults;
    QPointer<PlaylistEditorView> m_playlistEditor;
    QPointer<FindReplaceView> m_findReplace;
    QPointer<PrintSettingsView> m_printSheet;
    PrintDialogRunner *m_printRunner;
    QPointer<CSVExportSheetInline> m_csvExport;
    QPointer<QDialog> m_csvImport;
};
