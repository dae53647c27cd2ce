/*
 * Builds the Show View window on the first show, reuses it on later ones and controls its frame. A
 * frame that cannot take its final place yet waits in m_pendingFrame; a move or resize seen by the
 * event filter applies it, or the timeout does if none comes. The same filter delays writing the
 * geometry to the defaults until moves settle, while hiding the window writes it at once. A stored
 * geometry takes precedence over the remembered display when a window is made.
 */
#include "showview/ui/ShowViewWindow.h"

#include "model/DataSyncManager.h"
#include "platform/UserDefaults.h"
#include "showview/content/ShowViewModel.h"
#include "showview/ui/ShowView.h"
#include "showview/ui/ShowViewScreenChoice.h"
#include "showview/ui/ShowViewScreens.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QStyle>

namespace {
// How long to wait for the desktop to report that the window left full screen before the
// frame is set anyway.
constexpr int leaveFullScreenTimeoutMilliseconds = 800;
constexpr int saveFrameDelayMilliseconds = 400;
} // namespace

ShowViewWindow::ShowViewWindow(UserDefaults &defaults, DesktopPanels &panels,
                               ShowViewScreens &screens, QObject *parent)
    : QObject(parent),
      m_defaults(defaults),
      m_panels(panels),
      m_screens(screens),
      m_model(std::make_unique<ShowViewModel>())
{
    connect(m_model.get(), &ShowViewModel::picturesInvalidated, this,
            [this]() { m_pictures.clear(); });
    m_pendingFrameTimeout.setSingleShot(true);
    m_pendingFrameTimeout.setInterval(leaveFullScreenTimeoutMilliseconds);
    connect(&m_pendingFrameTimeout, &QTimer::timeout, this, &ShowViewWindow::applyPendingFrame);
    m_saveFrameTimer.setSingleShot(true);
    m_saveFrameTimer.setInterval(saveFrameDelayMilliseconds);
    connect(&m_saveFrameTimer, &QTimer::timeout, this, &ShowViewWindow::saveFrame);
}

ShowViewWindow::~ShowViewWindow()
{
    // A delayed write that is still waiting is done now, while the view exists. The filter is
    // removed before the deletion so that events sent while the view is torn down no longer reach
    // eventFilter.
    if (m_view) {
        if (m_saveFrameTimer.isActive())
            saveFrame();
        m_view->removeEventFilter(this);
        delete m_view.data();
    }
}

DataSyncManager *ShowViewWindow::data() const
{
    return m_data;
}

void ShowViewWindow::setData(DataSyncManager *hub)
{
    m_data = hub;
}

ShowView *ShowViewWindow::window() const
{
    return m_view;
}

bool ShowViewWindow::isWindowVisible() const
{
    return m_view && m_view->isVisible() && !m_view->isMinimized();
}

void ShowViewWindow::show(DataSyncManager &hub)
{
    if (m_view) {
        // The existing window may still be attached to another hub, so it gets the new one before
        // it is told to follow the selected stack.
        m_view->setHub(&hub);
        m_view->followSelectedStack();
        // A plain show would leave a minimised window minimised; showNormal clears that state.
        if (m_view->isMinimized())
            m_view->showNormal();
        else
            m_view->show();
        m_view->raise();
        m_view->activateWindow();
        return;
    }
    makeWindow(hub);
    m_view->show();
    m_view->raise();
    m_view->activateWindow();
}

void ShowViewWindow::close()
{
    if (m_view)
        m_view->close();
}

void ShowViewWindow::makeWindow(DataSyncManager &hub)
{
    auto *view = new ShowView(&hub, *m_model, m_defaults, m_panels, m_screens);
    // Set before the steps below, because placeNewWindow and setFrame reach the window through
    // m_view.
    m_view = view;
    view->setWindowTitle(QStringLiteral("Show View"));
    view->setMinimumSize(minimumWidth, minimumHeight);
    view->resize(defaultWidth, defaultHeight);
    connect(view, &ShowView::screenChosen, this, &ShowViewWindow::moveToScreen);
    view->setPictureCache(&m_pictures);
    view->setWindowFlag(Qt::WindowFullscreenButtonHint, true);
    // The window's own way into full screen and out of it: many Linux title bars have no
    // button for it, so the platform's full-screen key does it (F11 there).
    auto *fullScreen = new QAction(QStringLiteral("Full Screen"), view);
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::FullScreen);
    if (keys.isEmpty())
        keys.append(QKeySequence(Qt::Key_F11));
    fullScreen->setShortcuts(keys);
    fullScreen->setShortcutContext(Qt::WindowShortcut);
    connect(fullScreen, &QAction::triggered, view, [view]() {
        if (view->isFullScreen())
            view->showNormal();
        else
            view->showFullScreen();
    });
    view->addAction(fullScreen);
    if (m_viewParts)
        m_viewParts(*view, *this);

    const std::optional<QByteArray> frame = m_defaults.dataValue(QString::fromLatin1(frameKey));
    // restoreGeometry returns false for data it cannot use, so unreadable stored bytes lead to the
    // same placement as no stored frame.
    if (!frame || !view->restoreGeometry(*frame))
        placeNewWindow();
    view->installEventFilter(this);
}

void ShowViewWindow::placeNewWindow()
{
    const QList<ShowViewScreen> screens = m_screens.screens();
    const std::optional<int> target
        = ShowViewScreenChoice::targetScreen(screens, m_screens.mainScreen(), m_defaults);
    if (target) {
        setFrame(screens.at(*target).availableGeometry);
        // The desktop's frame is known only once the window is up: fit it again then.
        m_pendingFrame = screens.at(*target).availableGeometry;
        // Covers the case where no move or resize arrives after the window is shown; the timeout
        // then applies the frame.
        m_pendingFrameTimeout.start();
        return;
    }
    // Reached only when m_screens lists no display, since targetScreen finds an index for every
    // non-empty list.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        m_view->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, m_view->size(),
                                                screen->availableGeometry()));
    }
}

void ShowViewWindow::moveToScreen(const QList<ShowViewScreen> &screens, int index)
{
    if (index < 0 || index >= screens.size())
        return;
    // The choice is stored even when there is no window yet, so that placeNewWindow can use it
    // later.
    ShowViewScreenChoice::remember(screens, index, m_defaults);
    if (!m_view)
        return;
    const QRect target = screens.at(index).availableGeometry;
    if (m_view->isFullScreen()) {
        // Leaving full screen finishes later, and the desktop then puts the window back where
        // it was before; the frame is set after that, or it would land on the old display.
        m_pendingFrame = target;
        // The frame and its timer are in place before showNormal, so a resize event delivered
        // during that call already finds them.
        m_pendingFrameTimeout.start();
        m_view->showNormal();
        return;
    }
    // A frame still waiting from an earlier request would otherwise be applied over this one when
    // its timer fires.
    m_pendingFrame.reset();
    setFrame(target);
}

void ShowViewWindow::setFrame(const QRect &frame)
{
    if (!m_view)
        return;
    // Without the desktop's frame yet, the outer frame is the window itself.
    const QMargins margins(m_view->geometry().left() - m_view->frameGeometry().left(),
                           m_view->geometry().top() - m_view->frameGeometry().top(),
                           m_view->frameGeometry().right() - m_view->geometry().right(),
                           m_view->frameGeometry().bottom() - m_view->geometry().bottom());
    // setGeometry takes the area inside the desktop's frame, so the margins come off first. With a
    // 30-pixel title bar and no side borders, a 1920x1050 target leaves 1920x1020, starting 30
    // pixels lower.
    m_view->setGeometry(frame.marginsRemoved(margins));
}

void ShowViewWindow::applyPendingFrame()
{
    // A window that is still full screen keeps its pending frame. The timer is single-shot, so
    // once it has fired, a later move or resize has to bring about the next try.
    if (!m_pendingFrame || !m_view || m_view->isFullScreen())
        return;
    const QRect frame = *m_pendingFrame;
    // Cleared before setFrame, whose setGeometry can send move and resize events back through
    // eventFilter; with the frame still pending they would queue this call again.
    m_pendingFrame.reset();
    m_pendingFrameTimeout.stop();
    setFrame(frame);
}

// saveGeometry records the maximised and full-screen states along with the rectangle, so a
// restored window can come back in either.
void ShowViewWindow::saveFrame()
{
    if (m_view)
        m_defaults.setValue(QString::fromLatin1(frameKey), m_view->saveGeometry());
}

bool ShowViewWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            // Waits one turn of the event loop so that the geometry is not changed from inside the
            // event being delivered. A burst may queue several calls; the first to apply the frame
            // clears it and the others return early.
            if (m_pendingFrame && m_view->isVisible() && !m_view->isFullScreen())
                QTimer::singleShot(0, this, &ShowViewWindow::applyPendingFrame);
            // Starting a running timer restarts it, so the write comes 400 milliseconds after the
            // last move or resize.
            if (m_view->isVisible())
                m_saveFrameTimer.start();
            break;
        case QEvent::Hide:
            // The frame is written right here, so the delayed write is no longer needed.
            m_saveFrameTimer.stop();
            saveFrame();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
