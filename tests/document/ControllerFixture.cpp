#include "ControllerFixture.h"

#include "model/ShowFileCodec.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTest>

std::optional<QString> FakePresenter::chooseFileToOpen(const OpenPanel &panel)
{
    openPanels << panel;
    // The hook runs before the queue is looked at, so it may still add the answer to this very
    // panel.
    if (whileOpenPanelUp)
        whileOpenPanelUp();
    if (openAnswers.empty())
        return std::nullopt;
    // Copied, not referenced, because pop_front() destroys the element. The answer can itself be
    // empty, which cancels the panel.
    auto answer = openAnswers.front();
    openAnswers.pop_front();
    return answer;
}

std::optional<QString> FakePresenter::chooseSaveLocation(const SavePanel &panel)
{
    savePanels << panel;
    if (saveAnswers.empty())
        return std::nullopt;
    auto answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

int FakePresenter::runAlert(const Alert &alert)
{
    alerts << alert;
    if (whileAlertUp)
        whileAlertUp(alert);
    if (alertAnswers.empty())
        return 0;
    const int answer = alertAnswers.front();
    alertAnswers.pop_front();
    return answer;
}

void FakePresenter::setWindowTitle(const QString &newTitle)
{
    title = newTitle;
    ++titleUpdates;
}

QStringList FakePresenter::alertTitles() const
{
    QStringList titles;
    for (const Alert &alert : alerts)
        titles << alert.title;
    return titles;
}

ControllerFixture::ControllerFixture(bool fansOutBackups)
{
    // The order matters: the store takes the defaults by reference, and the controller takes the
    // hub, the editor and the store.
    defaults = std::make_unique<UserDefaults>(dir.filePath(QStringLiteral("defaults.json")));
    store = std::make_unique<DocumentStore>(*defaults, supportFolder(), fansOutBackups);
    editor = std::make_unique<CueEditorController>(data);
    controller = std::make_unique<DocumentController>(data, *editor, *store);
    controller->setPresenter(&ui);
}

ControllerFixture::~ControllerFixture()
{
    // The controller goes first, and its leftover queued work then runs while the store, editor,
    // hub and presenter still exist.
    controller.reset();
    settle();
}

void ControllerFixture::writeShowFile(const QString &path, const SavedData &document)
{
    const auto bytes = ShowFileCodec::encodeShowFile(document);
    // A failing QVERIFY leaves only this helper; the calling test goes on.
    QVERIFY(bytes.ok());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes.value()), bytes.value().size());
}

SavedData ControllerFixture::readShowFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    auto decoded = ShowFileCodec::decode(file.readAll());
    return decoded.ok() ? decoded.value() : SavedData {};
}

SavedData ControllerFixture::document(const QStringList &stackNames, int cues)
{
    SavedData document = SavedData::defaultDocument({});
    // The default document's first stack serves as a template for the columns.
    const CueStack model = document.cueStacks.value(0);
    document.cueStacks.clear();
    for (const QString &name : stackNames) {
        CueStack stack = model;
        stack.id = QUuid::createUuid();
        stack.name = name;
        // Fresh ids keep stacks copied from one template from sharing column ids.
        for (Column &column : stack.columns)
            column.id = QUuid::createUuid();
        for (int i = 0; i < cues; ++i) {
            Cue cue;
            // One value per column. The first holds the cue's number, so two cues read "1" and
            // "2".
            cue.values = QList<QString>(stack.columns.size());
            cue.values[0] = QString::number(i + 1);
            stack.cues << cue;
        }
        document.cueStacks << stack;
    }
    return document;
}

void ControllerFixture::changeOutside(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    file.write("\n\n");
    file.close();
    // Opened again because setFileTime() needs an open file; ReadWrite does not empty it. The
    // hour's shift gives another modification second even if the file was written just now.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600),
                             QFileDevice::FileModificationTime));
}

void ControllerFixture::open(const QString &path)
{
    controller->openURL(path);
    settle();
}

void ControllerFixture::settle()
{
    QCoreApplication::processEvents();
    // The second pass picks up work that the first one queued.
    QCoreApplication::processEvents();
}

void ControllerFixture::edit()
{
    QList<CueStack> stacks = data.cueStacks();
    if (stacks.isEmpty())
        stacks = document({QStringLiteral("Edited")}).cueStacks;
    Cue cue;
    cue.values = QList<QString>(stacks.first().columns.size());
    // The text uses the cue count before the addition, so a stack of two cues gets "edit 2" and
    // then "edit 3", and repeated edits differ.
    cue.values[0] = QStringLiteral("edit %1").arg(stacks.first().cues.size());
    stacks.first().cues << cue;
    data.setCueStacks(stacks);
}
