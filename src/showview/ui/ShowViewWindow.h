#pragma once

#include "showview/ui/ShowViewPictureCache.h"
#include "showview/ui/ShowViewScreen.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class DataSyncManager;
class DesktopPanels;
class ShowView;
class ShowViewModel;
class ShowViewScreens;
class UserDefaults;

// The owner of the Show View window, one per application. It makes the window on the first
// show, keeps window, view and model for the rest of the run (closing only hides the window),
// picks the display a new window opens on and moves the window to another display on
// request. The window's frame is kept in the user defaults under "ShowViewWindow" and
// restored; without one the window fills the usable area of its display.
class ShowViewWindow : public QObject
{
    Q_OBJECT
public:
    static constexpr int defaultWidth = 1280;
    static constexpr int defaultHeight = 820;
    static constexpr int minimumWidth = 720;
    static constexpr int minimumHeight = 420;
    static constexpr const char *frameKey = "ShowViewWindow";

    ShowViewWindow(UserDefaults &defaults, DesktopPanels &panels, ShowViewScreens &screens,
                   QObject *parent = nullptr);
    ~ShowViewWindow() override;

    ShowViewModel &model() const { return *m_model; }
    ShowViewPictureCache &pictures() { return m_pictures; }

    // The hub of the main window that came on screen; held weakly.
    DataSyncManager *data() const;
    void setData(DataSyncManager *hub);

    // The window; null until the first show.
    ShowView *window() const;
    // Shown and not minimised, the state in which the main window's command closes it.
    bool isWindowVisible() const;

    // Opens the window following the hub's selected stack, or brings it forward.
    void show(DataSyncManager &hub);
    // Hides the window, keeping it.
    void close();
    // Remembers the display at `index` of `screens` and, when the window exists, leaves full
    // screen and fills that display's usable area.
    void moveToScreen(const QList<ShowViewScreen> &screens, int index);

    // Made with each new window, after the view: builds the parts of the view that other
    // areas provide (the CDD column, the deck review). Set before the first show.
    using ViewParts = std::function<void(ShowView &view, ShowViewWindow &owner)>;
    void setViewParts(ViewParts parts) { m_viewParts = std::move(parts); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeWindow(DataSyncManager &hub);
    void placeNewWindow();
    // Sets the window's outer frame to the rectangle.
    void setFrame(const QRect &frame);
    void applyPendingFrame();
    void saveFrame();

    UserDefaults &m_defaults;
    DesktopPanels &m_panels;
    ShowViewScreens &m_screens;
    std::unique_ptr<ShowViewModel> m_model;
    ShowViewPictureCache m_pictures;
    QPointer<DataSyncManager> m_data;
    QPointer<ShowView> m_view;
    ViewParts m_viewParts;
    // The frame to set once the window has left full screen.
    std::optional<QRect> m_pendingFrame;
    QTimer m_pendingFrameTimeout;
    // Moves and resizes come in bursts; the frame is written once they settle.
    QTimer m_saveFrameTimer;
};
