#pragma once

#include "document/DocumentController.h"
#include "document/DocumentPresenter.h"
#include "editing/CueEditorController.h"
#include "model/DataSyncManager.h"
#include "model/SavedData.h"
#include "platform/UserDefaults.h"
#include "storage/DocumentStore.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

// Stands in for the main window: records what the controller shows and answers alerts and
// panels from queues the test fills (an empty queue answers the first button, or cancels a
// panel).
class FakePresenter : public DocumentPresenter
{
public:
    bool mainWindow = true;

    QString title;
    bool edited = false;
    int titleUpdates = 0;

    QList<Alert> alerts;
    std::deque<int> alertAnswers;
    // Runs while an alert is up, before it is answered (the alert's nested event loop).
    std::function<void(const Alert &)> whileAlertUp;

    QList<SavePanel> savePanels;
    std::deque<std::optional<QString>> saveAnswers;
    QList<OpenPanel> openPanels;
    std::deque<std::optional<QString>> openAnswers;
    std::function<void()> whileOpenPanelUp;

    QStringList revealed;

    bool hasMainWindow() const override { return mainWindow; }
    std::optional<QString> chooseFileToOpen(const OpenPanel &panel) override;
    std::optional<QString> chooseSaveLocation(const SavePanel &panel) override;
    int runAlert(const Alert &alert) override;
    void setWindowTitle(const QString &newTitle) override;
    void setDocumentEdited(bool isEdited) override { edited = isEdited; }
    void revealInFileBrowser(const QString &path) override { revealed << path; }

    QStringList alertTitles() const;
};

// A controller over a real store in a temporary folder, with its own user defaults and
// application-support folder, a hub, an editor and a fake presenter.
class ControllerFixture
{
public:
    explicit ControllerFixture(bool fansOutBackups = false);
    ~ControllerFixture();

    QString path(const QString &name) const { return dir.filePath(name); }
    QString supportFolder() const { return dir.filePath(QStringLiteral("support")); }

    // Writes a show file with the given stacks.
    static void writeShowFile(const QString &path, const SavedData &document);
    static SavedData readShowFile(const QString &path);
    // A document of stacks named as given, each with `cues` cues.
    static SavedData document(const QStringList &stackNames, int cues = 2);

    // Rewrites the file as another program would: other bytes, another modification second.
    static void changeOutside(const QString &path);

    // Opens a file (the repair and load of the real open path), and lets the loading flag
    // settle.
    void open(const QString &path);
    // Lets queued main-queue work run.
    static void settle();
    // Makes the document dirty through the hub, as an edit would.
    void edit();

    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<DocumentStore> store;
    DataSyncManager data;
    std::unique_ptr<CueEditorController> editor;
    FakePresenter ui;
    std::unique_ptr<DocumentController> controller;
};
