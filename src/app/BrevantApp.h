#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class AppDelegate;
class ColorChooser;
class ContentView;
class CueEditorController;
class DesktopPanels;
class EditMenuCommands;
class FileMenuCommands;
class HelpMenuCommands;
class MenuShortcutBinder;
class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QWidget;
class SettingsManager;
class ShowMenuCommands;
class ShowViewScreens;
class ShowViewWindow;
class UserDefaults;
class ViewMenuCommands;
class WindowMenuCommands;

// The application: its delegate, the settings store it owns for the whole run, the one main
// window (identifier "main", titled "Brevant Xeda") with the menu bar, and the settings
// window. The menu bar follows the focused cue editor (the main window's, while it is the
// active window) and the shortcut table.
class BrevantApp : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *productName = "Brevant Xeda";

    // The process entry: builds the application and runs it until it terminates.
    static int main(int argc, char *argv[]);

    BrevantApp(UserDefaults &defaults, DesktopPanels &panels, QObject *parent = nullptr);
    ~BrevantApp() override;

    AppDelegate &appDelegate() const { return *m_appDelegate; }
    SettingsManager &settingsManager() const { return *m_settingsManager; }

    QString currentFileName() const { return m_currentFileName; }
    void setCurrentFileName(const QString &name);

    // The main window's cue editor while the main window is the active window, else null.
    CueEditorController *editor() const;

    QMainWindow *mainWindow() const { return m_mainWindow; }
    // The owner of the Show View window, kept for the whole run.
    ShowViewWindow &showViewWindow() const { return *m_showViewWindow; }
    ContentView *contentView() const { return m_contentView; }
    QMenuBar *menuBar() const;
    QMenu *applicationMenu() const { return m_applicationMenu; }
    QAction *settingsAction() const { return m_settingsAction; }
    QAction *quitAction() const { return m_quitAction; }
    FileMenuCommands *fileMenuCommands() const { return m_fileMenu; }
    EditMenuCommands *editMenuCommands() const { return m_editMenu; }
    ViewMenuCommands *viewMenuCommands() const { return m_viewMenu; }
    ShowMenuCommands *showMenuCommands() const { return m_showMenu; }
    WindowMenuCommands *windowMenuCommands() const { return m_windowMenu; }
    HelpMenuCommands *helpMenuCommands() const { return m_helpMenu; }

    // Shows the main window (its first showing runs the window's launch sequence).
    void showMainWindow();
    // A later launch without files asked for the application: the main window comes forward.
    void bringMainWindowForward();

    // The settings window, made on first use; it follows the tab stored under
    // "settings.selectedTab" while it exists.
    QWidget *settingsWindow();
    void openSettingsWindow();

Q_SIGNALS:
    void currentFileNameChanged(const QString &name);

private:
    void mainWindowContent();
    void commands();
    void followFocusedEditor();

    UserDefaults &m_defaults;
    DesktopPanels &m_panels;
    std::unique_ptr<AppDelegate> m_appDelegate;
    std::unique_ptr<SettingsManager> m_settingsManager;
    std::unique_ptr<ShowViewScreens> m_screens;
    std::unique_ptr<ShowViewWindow> m_showViewWindow;
    QString m_currentFileName = QStringLiteral("Untitled");

    QMainWindow *m_mainWindow = nullptr;
    ContentView *m_contentView = nullptr;
    MenuShortcutBinder *m_keys = nullptr;
    QMenu *m_applicationMenu = nullptr;
    QAction *m_settingsAction = nullptr;
    QAction *m_quitAction = nullptr;
    FileMenuCommands *m_fileMenu = nullptr;
    EditMenuCommands *m_editMenu = nullptr;
    ViewMenuCommands *m_viewMenu = nullptr;
    ShowMenuCommands *m_showMenu = nullptr;
    WindowMenuCommands *m_windowMenu = nullptr;
    HelpMenuCommands *m_helpMenu = nullptr;
    std::unique_ptr<ColorChooser> m_colorChooser;
    QPointer<QWidget> m_settingsWindow;
};
