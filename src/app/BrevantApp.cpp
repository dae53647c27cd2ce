/*
 * Builds the whole application and runs it. main() first settles whether this process may run at
 * all by offering its files to an instance already listening; only then does it construct
 * BrevantApp, hand the delegate any file, finish launching and show the main window. BrevantApp
 * creates the services before the window content, and the content before the menus, since each
 * stage uses the earlier ones. Later, signals keep the file name in step with ContentView and the
 * Show menu in step with the focused editor.
 */
#include "app/BrevantApp.h"

#include "app/AppDelegate.h"
#include "app/AppVersion.h"
#include "app/ContentView.h"
#include "app/EditMenuCommands.h"
#include "app/FileMenuCommands.h"
#include "app/HelpMenuCommands.h"
#include "app/InstanceHandover.h"
#include "app/MenuItems.h"
#include "app/MenuShortcutBinder.h"
#include "app/ShowMenuCommands.h"
#include "app/SystemDesktopPanels.h"
#include "app/ViewMenuCommands.h"
#include "app/WindowMenuCommands.h"
#include "editing/CueEditorController.h"
#include "model/DataSyncManager.h"
#include "model/SettingsManager.h"
#include "platform/SymbolIcon.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsView.h"
#include "settings/SystemColorChooser.h"
#include "showview/ui/ShowViewParts.h"
#include "showview/ui/ShowViewWindow.h"
#include "showview/ui/SystemShowViewScreens.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>
#include <cstdio>

int BrevantApp::main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(productName));
    QApplication::setApplicationVersion(appVersionString());
    QGuiApplication::setDesktopFileName(QStringLiteral("com.zentrova.BrevantXeda"));
    // Closing the main window runs the quit protocol; no other window ends the application.
    QApplication::setQuitOnLastWindowClosed(false);
    SymbolIcon::installFallbackTheme();

    // Files opened from the file browser arrive as paths after the program name.
    QStringList files;
    // The loop starts at 1 to skip the program name and passes over anything beginning with a
    // dash: the arguments "-v a b" leave a and b in the list.
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!arguments.at(i).startsWith(QLatin1Char('-')))
            files.append(arguments.at(i));
    }

    // Settled before BrevantApp exists, so a launch that hands over its files builds no settings
    // store, menus or windows.
    InstanceHandover handover(InstanceHandover::defaultSocketPath());
    switch (handover.handOverOrListen(files)) {
    case InstanceHandover::Launch::handedOver:
        return 0;
    case InstanceHandover::Launch::unreachable:
        // A second window on the same show would auto-save over the first one's edits.
        std::fprintf(stderr,
                     "❌ Brevant Xeda is already running but did not answer; nothing was "
                     "opened.\n");
        return 1;
    case InstanceHandover::Launch::running:
        break;
    }

    // Declared before app, which keeps a reference to it; locals are destroyed in reverse order,
    // so the panels outlive the application object.
    SystemDesktopPanels panels;
    BrevantApp app(UserDefaults::standard(), panels);
    QObject::connect(&handover, &InstanceHandover::filesReceived, &app,
                     [&app](const QStringList &paths) {
                         if (paths.isEmpty())
                             app.bringMainWindowForward();
                         else
                             app.appDelegate().openFiles(paths);
                     });
    // Queued so that quit() is called from the event loop. Called directly before exec() had
    // started, it would have no effect.
    QObject::connect(&app.appDelegate(), &AppDelegate::terminationApproved, &application,
                     &QCoreApplication::quit, Qt::QueuedConnection);

    // The main window is not shown yet, so the path waits in the delegate as the pending file. Of
    // several files, openFiles() takes the first.
    if (!files.isEmpty())
        app.appDelegate().openFiles(files);
    app.appDelegate().applicationDidFinishLaunching();
    app.showMainWindow();
    return application.exec();
}

BrevantApp::BrevantApp(UserDefaults &defaults, DesktopPanels &panels, QObject *parent)
    : QObject(parent), m_defaults(defaults), m_panels(panels)
{
    // The delegate exists before launching finishes; the settings store once per process.
    m_appDelegate = std::make_unique<AppDelegate>(defaults);
    m_settingsManager = std::make_unique<SettingsManager>(defaults);
    m_screens = std::make_unique<SystemShowViewScreens>();
    m_showViewWindow = std::make_unique<ShowViewWindow>(defaults, panels, *m_screens);
    m_showViewWindow->setViewParts(installShowViewParts);
    mainWindowContent();
    commands();
}

BrevantApp::~BrevantApp()
{
    // The settings window is built on the settings manager and the color chooser, and the content
    // view on the delegate, the settings manager and the Show View window, so both windows go
    // while those still exist. A QPointer already cleared gives null, which delete accepts.
    delete m_settingsWindow.data();
    delete m_mainWindow;
    // The Show View window goes before the screens it was placed with.
    m_showViewWindow.reset();
}

void BrevantApp::setCurrentFileName(const QString &name)
{
    // Ends the loop between the two signal connections made in mainWindowContent(): a name coming
    // back from ContentView equals the stored one and stops here.
    if (m_currentFileName == name)
        return;
    m_currentFileName = name;
    Q_EMIT currentFileNameChanged(name);
}

void BrevantApp::mainWindowContent()
{
    m_mainWindow = new QMainWindow;
    m_mainWindow->setObjectName(QStringLiteral("main"));
    m_mainWindow->setWindowTitle(QString::fromLatin1(productName));
    m_contentView = new ContentView(*m_appDelegate, *m_settingsManager, m_defaults, m_panels);
    m_contentView->setCurrentFileName(m_currentFileName);
    m_contentView->setOpenSettingsWindow([this]() { openSettingsWindow(); });
    m_contentView->setShowViewWindow(m_showViewWindow.get());
    m_mainWindow->setCentralWidget(m_contentView);
    connect(m_contentView, &ContentView::currentFileNameChanged, this,
            &BrevantApp::setCurrentFileName);
    connect(this, &BrevantApp::currentFileNameChanged, m_contentView,
            &ContentView::setCurrentFileName);
}

QMenuBar *BrevantApp::menuBar() const
{
    return m_mainWindow->menuBar();
}

void BrevantApp::commands()
{
    QMenuBar *bar = m_mainWindow->menuBar();
    m_keys = new MenuShortcutBinder(m_settingsManager->shortcutsManager(), bar);

    // On macOS Qt moves these two into the application menu by their roles.
    m_applicationMenu = bar->addMenu(QString::fromLatin1(productName));
    m_settingsAction = MenuItems::add(m_applicationMenu, QStringLiteral("Settings…"),
                                      [this]() { openSettingsWindow(); });
    m_settingsAction->setMenuRole(QAction::PreferencesRole);
    // Qt maps Qt::CTRL to the Command key on macOS, so this is Cmd+comma there and Ctrl+comma
    // elsewhere.
    m_keys->bind(m_settingsAction, QStringLiteral("preferences"),
                 QKeySequence(Qt::CTRL | Qt::Key_Comma));
    m_applicationMenu->addSeparator();
    m_quitAction = MenuItems::add(m_applicationMenu, QStringLiteral("Quit"),
                                  [this]() { m_appDelegate->terminate(); });
    m_quitAction->setMenuRole(QAction::QuitRole);
    m_keys->bind(m_quitAction, QStringLiteral("quit"), QKeySequence(Qt::CTRL | Qt::Key_Q));

    m_fileMenu = new FileMenuCommands(bar, *m_appDelegate, *m_keys);
    m_editMenu = new EditMenuCommands(bar, *m_appDelegate, *m_keys);
    m_viewMenu = new ViewMenuCommands(bar, *m_appDelegate, *m_keys, m_defaults);
    m_showMenu = new ShowMenuCommands(bar, *m_appDelegate, *m_keys);
    m_windowMenu = new WindowMenuCommands(bar, *m_appDelegate);
    m_helpMenu = new HelpMenuCommands(bar, *m_appDelegate, m_panels);

    // "Strike Through" follows the focused editor's selection.
    CueEditorController &mainEditor = m_contentView->editor();
    DataSyncManager &hub = m_contentView->dataSyncManager();
    // The result depends on the cue selection, the data and which window is active, and these have
    // separate signals; without the focus connections the item would keep its old state when
    // another window became active.
    connect(&mainEditor, &CueEditorController::changed, this, &BrevantApp::followFocusedEditor);
    connect(&hub, &DataSyncManager::changed, this, &BrevantApp::followFocusedEditor);
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        connect(app, &QApplication::focusChanged, this, &BrevantApp::followFocusedEditor);
        connect(app, &QGuiApplication::focusWindowChanged, this, &BrevantApp::followFocusedEditor);
    }
    // Sets the starting state, since none of these signals need have fired yet.
    followFocusedEditor();
}

CueEditorController *BrevantApp::editor() const
{
    if (m_mainWindow && QApplication::activeWindow() == m_mainWindow)
        return &m_contentView->editor();
    return nullptr;
}

void BrevantApp::followFocusedEditor()
{
    const CueEditorController *focused = editor();
    // With no focused editor the flag is false, so activating the settings window clears it even
    // while cues stay selected.
    m_showMenu->setHasCueSelection(focused && focused->hasSelection());
}

void BrevantApp::showMainWindow()
{
    m_mainWindow->show();
    m_mainWindow->raise();
    m_mainWindow->activateWindow();
}

void BrevantApp::bringMainWindowForward()
{
    // show() leaves a minimized window minimized, so showNormal() clears that state first.
    if (m_mainWindow->isMinimized())
        m_mainWindow->showNormal();
    showMainWindow();
}

QWidget *BrevantApp::settingsWindow()
{
    // The QPointer turns null if the window was deleted, and a new one is then built. The color
    // chooser is kept between windows, since each window takes it by reference and must not
    // outlive it.
    if (!m_settingsWindow) {
        if (!m_colorChooser)
            m_colorChooser = std::make_unique<SystemColorChooser>();
        auto *window = new SettingsView(*m_settingsManager, m_defaults, *m_colorChooser);
        window->setObjectName(QStringLiteral("settings"));
        window->setWindowTitle(QStringLiteral("Settings"));
        m_settingsWindow = window;
    }
    return m_settingsWindow;
}

void BrevantApp::openSettingsWindow()
{
    // The window already shows the tab the opener stored.
    QWidget *window = settingsWindow();
    window->show();
    window->raise();
    window->activateWindow();
}
