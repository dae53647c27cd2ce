/*
 * Drives ShowViewWindow through placement, full screen, closing and reopening, and the loss of its
 * hub. init() prepares new defaults, a hub with one selected stack and two displays; a test then
 * makes its own owner and usually calls showAndWait(), which is when the window comes into being.
 * Displays are rectangles handed in through m_screens, and placement is checked by comparing the
 * window's geometry with them. Settings pass from one owner to the next through m_defaults alone.
 */
#include "FakeDesktopPanels.h"
#include "FakeShowViewScreens.h"
#include "StackFixtures.h"
#include "model/DataSyncManager.h"
#include "platform/UserDefaults.h"
#include "showview/content/ShowViewModel.h"
#include "showview/ui/ShowView.h"
#include "showview/ui/ShowViewWindow.h"

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class TestShowViewWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<DataSyncManager> m_hub;
    FakeDesktopPanels m_panels;
    FakeShowViewScreens m_screens;

    // The three rectangles differ in size and do not overlap, so a frame equal to one of them
    // identifies the display. Each is larger than the window's minimum of 720 by 420.
    const QRect m_first {0, 0, 790, 590};
    const QRect m_second {800, 0, 760, 560};
    const QRect m_third {1600, 0, 740, 500};

    std::unique_ptr<ShowViewWindow> makeOwner()
    {
        // The owner is built on the current defaults object, which the next init() replaces, so an
        // owner must stay local to its test.
        return std::make_unique<ShowViewWindow>(*m_defaults, m_panels, m_screens);
    }

    // Returns void because QVERIFY leaves the function with a plain return when it fails.
    void showAndWait(ShowViewWindow &owner)
    {
        owner.show(*m_hub);
        QVERIFY(owner.window());
        QVERIFY(QTest::qWaitForWindowExposed(owner.window()));
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_defaults = std::make_unique<UserDefaults>(m_dir->filePath(QStringLiteral("d.json")));
        m_hub = std::make_unique<DataSyncManager>();
        CueStack stack = makeStack({QStringLiteral("#")}, {{QStringLiteral("1")}});
        // The tests compare this id with the model's stackID() to see which stack was loaded.
        stack.id = QUuid::createUuid();
        m_hub->setCueStacks({stack}, 0);
        // m_screens lives as long as the test object and some tests change its list, so both the
        // list and the main index are set again here.
        m_screens.list
            = {{QStringLiteral("Studio"), m_first}, {QStringLiteral("Projector"), m_second}};
        m_screens.main = 0;
    }

    void firstShowFillsTheOtherDisplay()
    {
        auto owner = makeOwner();
        QVERIFY(!owner->window());
        QVERIFY(!owner->isWindowVisible());
        showAndWait(*owner);
        ShowView *window = owner->window();
        QCOMPARE(window->windowTitle(), QStringLiteral("Show View"));
        QCOMPARE(window->minimumSize(), QSize(720, 420));
        QVERIFY(window->isWindow());
        // The window system may apply a new geometry later, so this polls instead of comparing
        // once.
        QTRY_COMPARE(window->frameGeometry(), m_second);
        QVERIFY(owner->isWindowVisible());
        // The view followed the selected stack when it came on screen.
        QCOMPARE(owner->model().stackID(), std::optional<QUuid>(m_hub->cueStacks().at(0).id));
    }

    void oneDisplayIsTheMainOne()
    {
        m_screens.list = {{QStringLiteral("Studio"), m_first}};
        auto owner = makeOwner();
        showAndWait(*owner);
        QTRY_COMPARE(owner->window()->frameGeometry(), m_first);
    }

    void displayChosenBeforeTheWindowExists()
    {
        // This display shares its name with index 1, so the stored name alone cannot lead to index
        // 2; the ordinal has to be stored as well.
        m_screens.list.append({QStringLiteral("Projector"), m_third});
        auto owner = makeOwner();
        // With no window to move yet, the call only has its stored choice to leave behind, and the
        // later show() has to pick that up.
        owner->moveToScreen(m_screens.list, 2);
        QVERIFY(!owner->window());
        QCOMPARE(m_defaults->stringValue(QStringLiteral("showView.screenName")),
                 std::optional<QString>(QStringLiteral("Projector")));
        showAndWait(*owner);
        QTRY_COMPARE(owner->window()->frameGeometry(), m_third);
    }

    void savedFrameWins()
    {
        // The frame lies wholly inside the first display, while a first show would fill the
        // second, so a frame that was not restored cannot pass by chance.
        const QRect frame(40, 50, 730, 440);
        {
            // The block destroys the first owner, so the second can learn the frame only from
            // m_defaults.
            auto owner = makeOwner();
            showAndWait(*owner);
            owner->window()->setGeometry(frame);
            QTRY_COMPARE(owner->window()->geometry(), frame);
            owner->close();
            QVERIFY(!owner->isWindowVisible());
        }
        QVERIFY(m_defaults->dataValue(QStringLiteral("ShowViewWindow")));
        auto owner = makeOwner();
        showAndWait(*owner);
        QCOMPARE(owner->window()->geometry(), frame);
    }

    void movingOutOfFullScreen()
    {
        auto owner = makeOwner();
        showAndWait(*owner);
        ShowView *window = owner->window();
        window->showFullScreen();
        QTRY_VERIFY(window->isFullScreen());
        m_screens.list.append({QStringLiteral("Projector"), m_third});
        // Called while still full screen: the window has to leave that state and then land on the
        // third display.
        owner->moveToScreen(m_screens.list, 2);
        QTRY_VERIFY(!window->isFullScreen());
        QTRY_COMPARE(window->frameGeometry(), m_third);
        // It stays there once the platform is done.
        QTest::qWait(900);
        QCOMPARE(window->frameGeometry(), m_third);
        // Index 2 is the second display named Projector, hence ordinal 1.
        QCOMPARE(m_defaults->integerValue(QStringLiteral("showView.screenNameOrdinal")),
                 std::optional<qint64>(1));

        // Windowed: straight there.
        owner->moveToScreen(m_screens.list, 0);
        QTRY_COMPARE(window->frameGeometry(), m_first);
    }

    void fullScreenKey()
    {
        auto owner = makeOwner();
        showAndWait(*owner);
        ShowView *window = owner->window();
        QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::FullScreen);
        // A platform may define no full screen key, and then F11 is expected. Otherwise the first
        // key of the first binding is used.
        const QKeyCombination key = keys.isEmpty() ? QKeyCombination(Qt::Key_F11) : keys.at(0)[0];
        window->activateWindow();
        // Shortcuts limited to a window fire only while it is active, so the key must not be sent
        // earlier.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, key.key(), key.keyboardModifiers());
        QTRY_VERIFY(window->isFullScreen());
        QTest::keyClick(window, key.key(), key.keyboardModifiers());
        QTRY_VERIFY(!window->isFullScreen());
    }

    void closeAndShowAgainKeepsViewAndModel()
    {
        auto owner = makeOwner();
        showAndWait(*owner);
        ShowView *window = owner->window();
        // Serves as a mark on the view: it is still set after reopening only if the view kept its
        // state.
        window->setShowScripts(true);
        const ShowViewModel *model = &owner->model();
        owner->close();
        QVERIFY(!window->isVisible());
        QCOMPARE(owner->window(), window);

        // Another stack selected while closed: showing follows it.
        CueStack other = makeStack({QStringLiteral("#")}, {{QStringLiteral("9")}});
        other.id = QUuid::createUuid();
        m_hub->setCueStacks({m_hub->cueStacks().at(0), other}, 1);
        showAndWait(*owner);
        QCOMPARE(owner->window(), window);
        QVERIFY(window->showScripts());
        QCOMPARE(&owner->model(), model);
        QCOMPARE(owner->model().stackID(), std::optional<QUuid>(other.id));

        // Nothing selected: nothing is loaded, the window comes forward.
        owner->close();
        // With index -1 there is no stack to follow, so the model keeps the one it loaded last.
        m_hub->setSelectedCueStackIndex(-1);
        showAndWait(*owner);
        QCOMPARE(owner->model().stackID(), std::optional<QUuid>(other.id));
    }

    void minimisedCountsAsNotShown()
    {
        auto owner = makeOwner();
        showAndWait(*owner);
        owner->window()->showMinimized();
        QTRY_VERIFY(owner->window()->isMinimized());
        // Qt still reports a minimised window as visible, so isWindowVisible() cannot rest on
        // isVisible() alone.
        QVERIFY(!owner->isWindowVisible());
        owner->show(*m_hub);
        QTRY_VERIFY(!owner->window()->isMinimized());
        QVERIFY(owner->isWindowVisible());
    }

    void viewPartsAndPictureCaches()
    {
        auto owner = makeOwner();
        int made = 0;
        // The callback runs when the view is created, so it is set before the first show. The
        // second show reuses the view, which is why the count stays at 1.
        owner->setViewParts([&made](ShowView &view, ShowViewWindow &) {
            ++made;
            view.setCDDColumn(new QLabel(QStringLiteral("rows")));
        });
        showAndWait(*owner);
        owner->close();
        showAndWait(*owner);
        QCOMPARE(made, 1);
        QVERIFY(qobject_cast<QLabel *>(owner->window()->cddColumn()));

        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString path = m_dir->filePath(QStringLiteral("p.png"));
        QVERIFY(picture.save(path));
        QVERIFY(!owner->pictures().fullPicture(path).isNull());
        QVERIFY(!owner->pictures().thumbnailPicture(path).isNull());
        // The counts are read straight after the signal, with no event loop turn between, so both
        // caches must be emptied during the emit.
        Q_EMIT owner->model().picturesInvalidated();
        QCOMPARE(owner->pictures().fullCount(), 0);
        QCOMPARE(owner->pictures().thumbnailCount(), 0);
    }

    void hubHeldWeakly()
    {
        auto owner = makeOwner();
        owner->setData(m_hub.get());
        QCOMPARE(owner->data(), m_hub.get());
        showAndWait(*owner);
        // The hub goes away while the window is still on screen; the view must drop it at once and
        // show its empty title.
        m_hub.reset();
        QVERIFY(!owner->data());
        QCOMPARE(owner->window()->titleLabel()->text(), QStringLiteral("No cue stack"));
    }
};

// Real widgets are shown, so this needs the full QApplication that QTEST_MAIN creates.
QTEST_MAIN(TestShowViewWindow)
#include "tst_ShowViewWindow.moc"
