#pragma once

#include "FakeDesktopPanels.h"
#include "app/AppVersion.h"
#include "app/BrevantApp.h"
#include "app/ContentView.h"
#include "model/CueStack.h"
#include "model/DataSyncManager.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

// The offscreen platform does not always move activation to a newly shown window.
inline void activate(QWidget *window)
{
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// The application with its main window, on its own user defaults.
class ShellFixture
{
public:
    ShellFixture()
    {
        QCoreApplication::setApplicationVersion(appVersionString());
        defaults = std::make_unique<UserDefaults>(dir.filePath(QStringLiteral("defaults.json")));
        app = std::make_unique<BrevantApp>(*defaults, panels);
    }
    ~ShellFixture()
    {
        // Dismiss whatever is still up so that no modal loop outlives the test.
        while (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    }

    void show()
    {
        app->showMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        activate(window());
    }

    QMainWindow *window() const { return app->mainWindow(); }
    ContentView &content() const { return *app->contentView(); }
    DataSyncManager &hub() const { return content().dataSyncManager(); }

    // One stack "Main" of `count` cues named "Cue 1"..., the given ones struck through.
    void loadStack(int count, QList<int> struck = {})
    {
        CueStack stack;
        stack.name = QStringLiteral("Main");
        stack.columns = {Column {QUuid::createUuid(), QStringLiteral("#"), 60},
                         Column {QUuid::createUuid(), QStringLiteral("Description"), 200}};
        for (int i = 0; i < count; ++i) {
            Cue cue;
            cue.values = {QString::number(i + 1), QStringLiteral("Cue %1").arg(i + 1)};
            cue.isStruckThrough = struck.contains(i);
            stack.cues.append(cue);
        }
        hub().setCueStacks({stack});
        hub().setSelectedCueStackIndex(0);
    }

    QTemporaryDir dir;
    FakeDesktopPanels panels;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<BrevantApp> app;
};

// What a message box showed, read just before it was answered.
struct SeenMessageBox
{
    QString windowTitle;
    QString text;
    QString informativeText;
    // Label to role; where each button sits is the toolkit's choice.
    QMap<QString, QMessageBox::ButtonRole> buttons;
    Qt::TextFormat informativeFormat = Qt::AutoText;
};

inline QAbstractButton *buttonNamed(QMessageBox *box, const QString &label)
{
    const QList<QAbstractButton *> buttons = box->buttons();
    for (QAbstractButton *button : buttons) {
        if (button->text() == label)
            return button;
    }
    return nullptr;
}

// Hands the next visible message box to `act` from inside its modal loop: polls without waiting
// itself, so the loop that shows the box is never blocked beneath it. Gives up after five seconds.
inline void onNextMessageBox(std::function<void(QMessageBox *)> act)
{
    auto *timer = new QTimer;
    auto attempts = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, attempts, act = std::move(act)]() {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            if (++*attempts > 500) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        act(box);
    });
    timer->start();
}

// Answers the next message box with the named button. What the box showed is appended to
// `seen`.
inline void answerNextMessageBox(const QString &label, QList<SeenMessageBox> *seen = nullptr)
{
    onNextMessageBox([label, seen](QMessageBox *box) {
        if (seen) {
            SeenMessageBox shown {box->windowTitle(), box->text(), box->informativeText(), {}, {}};
            const QList<QAbstractButton *> buttons = box->buttons();
            for (QAbstractButton *button : buttons) {
                shown.buttons.insert(button->text(), box->buttonRole(button));
            }
            if (auto *label
                = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
                shown.informativeFormat = label->textFormat();
            seen->append(shown);
        }
        if (QAbstractButton *button = buttonNamed(box, label))
            button->click();
    });
}

// Presses the key in the next message box, where the user's focus is within it. `clicked`
// receives the label of the button the key chose; a box the key did not close is closed with no
// label.
inline void pressInNextMessageBox(int key, QString *clicked)
{
    onNextMessageBox([key, clicked](QMessageBox *box) {
        QObject::connect(box, &QMessageBox::buttonClicked, box,
                         [clicked](QAbstractButton *button) { *clicked = button->text(); });
        QWidget *focus = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(focus, Qt::Key(key));
        if (box->isVisible() && QApplication::activeModalWidget() == box)
            box->reject();
    });
}
