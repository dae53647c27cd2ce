#pragma once

#include <QWidget>

class AuthoritativeTimerServer;
class CollapsedSidebar;
class ContentView;
class CueStackDetailView;
class CueStackListView;
class DemoJumpBar;
class QGraphicsOpacityEffect;
class QHBoxLayout;
class QVariantAnimation;
class QVBoxLayout;
class ResizableDivider;
class TopSectionView;
class UserDefaults;

// What the main window shows: the timer bar above a rounded panel holding the cue stack sidebar
// with its width divider (or the collapsed strip in its place) and the cue table of the selected
// stack, on the settings' background colour. It keeps no state of its own: it binds its views
// to the window's hub, cue editor and view state, and reports each change back there.
class MainWindowLayout : public QWidget
{
    Q_OBJECT
public:
    static constexpr int sidebarMinimumWidth = 100;

    MainWindowLayout(ContentView &content, UserDefaults &defaults, QWidget *parent = nullptr);
    ~MainWindowLayout() override;

    // The timer bar goes in once the window's timer engine exists; only the first call acts.
    void installTopBar(AuthoritativeTimerServer &server);

    TopSectionView *topBar() const { return m_topBar; }
    CueStackListView *sidebar() const { return m_sidebar; }
    QWidget *sidebarColumn() const { return m_sidebarColumn; }
    ResizableDivider *divider() const { return m_divider; }
    CollapsedSidebar *collapsedSidebar() const { return m_collapsed; }
    CueStackDetailView *cueTable() const { return m_table; }
    DemoJumpBar *jumpBar() const { return m_jumpBar; }
    QWidget *mainArea() const { return m_mainArea; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildTable();
    void applySettings();
    void showStack();
    void showSelection();
    void showCueStacks();
    void finishCueStacks();
    void showSidebarWidth();

    ContentView &m_content;
    QVBoxLayout *m_column;
    QWidget *m_topSlot;
    TopSectionView *m_topBar = nullptr;
    QWidget *m_mainArea;
    QWidget *m_sidebarColumn;
    CueStackListView *m_sidebar;
    ResizableDivider *m_divider;
    CollapsedSidebar *m_collapsed;
    QWidget *m_tablePanel;
    CueStackDetailView *m_table;
    DemoJumpBar *m_jumpBar;
    QVariantAnimation *m_sidebarAnimation;
    QGraphicsOpacityEffect *m_sidebarFade = nullptr;
};
