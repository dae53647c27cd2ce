#pragma once

#include "model/Cue.h"
#include "model/CueStack.h"
#include "showview/content/CDDDocument.h"
#include "showview/content/ScriptFollow.h"
#include "showview/ui/ScriptPlanCache.h"
#include "showview/ui/ShowViewPictureCache.h"
#include "showview/ui/ShowViewScreen.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <optional>

class DataSyncManager;
class DemoScriptsPanel;
class DesktopPanels;
class LiveScriptSplit;
class QFrame;
class QLabel;
class QMenu;
class ScriptCardView;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class ShowViewModel;
class ShowViewScreens;
class UserDefaults;

// The root view of the Show View window. It keeps the model loaded with the cache of the stack
// selected in the main window (loading when the selected stack changes, rematching when its
// cues change), and lays the window out: the header (stack name, slide position, lineup line,
// CDD source, the scripts button and the options menu), a hairline, and below it the problem
// banner over the CDD column, or the deck review in place of both while a deck is reviewed.
// The CDD column and the deck review are widgets of their own, put in by the window's owner.
class ShowView : public QWidget
{
    Q_OBJECT
public:
    static constexpr double defaultSlideFraction = 0.36;
    static constexpr const char *slideFractionKey = "showView.slideFraction";

    ShowView(DataSyncManager *hub, ShowViewModel &model, UserDefaults &defaults,
             DesktopPanels &panels, ShowViewScreens &screens, QWidget *parent = nullptr);
    ~ShowView() override;

    DataSyncManager *hub() const;
    // Another main window's hub: the view follows its selected stack from now on.
    void setHub(DataSyncManager *hub);
    ShowViewModel &model() const { return m_model; }

    // --- Derived from the hub and the model

    // The hub's stack at its selected index; nothing when the index is out of range.
    std::optional<CueStack> selectedStack() const;
    // The cue selected in the main window's cue table.
    std::optional<int> liveCue() const;
    // The CDD item the live cue is matched to.
    std::optional<qint64> nowRowID() const;
    // "Opening · slide 3 of 42", "42 slides"; nothing without slides.
    static std::optional<QString> slidePosition(const std::optional<CDDDocument> &document,
                                                std::optional<qint64> nowRowID);

    // The demo script shown beside the CDD: the one whose plan spans the live cue (live), else
    // the one whose plan starts at the cue up next (standby).
    struct LiveScript
    {
        DemoScript script;
        ScriptFollow::Plan plan;
        bool isLive = true;
    };

    // The stack's demo jump groups: those of the first highlight rule naming "demo".
    QList<CueJumpGroup> demoJumpGroups() const;
    // The plans of the model's scripts for the selected stack, rebuilt only when their inputs
    // changed; empty without a selected stack or scripts (the cache is then left as it is).
    QList<ScriptPlanCache::ScriptPlan> cachedScriptPlans();
    const ScriptPlanCache &planCache() const { return m_planCache; }
    std::optional<LiveScript> liveScript();
    // A CDD row's menu: bring up, at this row, the script of the first demo at or below it.
    void fillRowScriptMenu(QMenu &menu, const CDDItem &item);

    // --- View state

    const std::optional<QString> &fileProblem() const { return m_fileProblem; }
    void setFileProblem(const std::optional<QString> &problem);
    // The text the problem banner shows: the file problem, else the deck's, else the scripts'.
    std::optional<QString> bannerProblem() const;
    bool showScripts() const { return m_showScripts; }
    void setShowScripts(bool show);

    // The share of the usable row width given to the slide column, kept under
    // "showView.slideFraction".
    double slideFraction() const;
    void setSlideFraction(double fraction);
    std::optional<double> dragStartFraction() const { return m_dragStartFraction; }
    // The slide-column handle's actions: a drag of dx points from where it began, in a row
    // list `width` points wide; its end; its double-click.
    void dragSlideColumn(qreal dx, qreal width);
    void endSlideColumnDrag();
    void resetSlideFraction();

    // --- Actions

    // Loads the selected stack's cache into the model and matches its cues; nothing without
    // a selected stack.
    void followSelectedStack();
    // The open panel for a CDD file, opened for the selected stack; a failure is kept in
    // fileProblem and the CDD shown before stays.
    void chooseCDDFile();

    // --- Parts put in by the owner

    // The CDD column (row list, loading view or empty state); the view takes it over.
    void setCDDColumn(QWidget *column);
    QWidget *cddColumn() const { return m_cddColumn; }
    // The deck review, shown in place of the banner and the column while the model holds a
    // deck import and a document.
    void setDeckReview(QWidget *review);
    QWidget *deckReview() const { return m_deckReview; }

    // The pictures the script card draws from; the window's shared caches.
    void setPictureCache(ShowViewPictureCache *pictures);
    // The script card while a script is live or up next, else null.
    ScriptCardView *scriptCard() const;
    // The demo scripts popover while it is open, else null.
    DemoScriptsPanel *scriptsPanel() const;
    QWidget *scriptsPopup() const;

    // The header's widgets, for the owner's popovers and for tests.
    QLabel *titleLabel() const { return m_title; }
    QLabel *positionLabel() const { return m_position; }
    QWidget *deckLine() const { return m_deckLine; }
    QLabel *deckLabel() const { return m_deckText; }
    QWidget *sourceLine() const { return m_sourceLine; }
    QLabel *sourceLabel() const { return m_sourceText; }
    QToolButton *scriptsButton() const { return m_scriptsButton; }
    QToolButton *optionsButton() const { return m_optionsButton; }
    QMenu *optionsMenu() const { return m_optionsMenu; }
    QWidget *problemBanner() const { return m_banner; }
    QLabel *problemLabel() const { return m_bannerText; }
    // True while the deck review stands in place of the main area.
    bool isShowingDeckReview() const;

Q_SIGNALS:
    // The view follows another main window's hub (or none).
    void hubSet(DataSyncManager *hub);
    void fileProblemChanged();
    void showScriptsChanged();
    void slideFractionChanged();
    // A display was chosen in the options menu: the one at `index` of `screens`, the list the
    // menu was built from.
    void screenChosen(const QList<ShowViewScreen> &screens, int index);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildHeader(QVBoxLayout *layout);
    void buildOptionsMenu();
    void fillScreenEntries();
    void observeHub();
    void hubChanged();
    void refresh();
    void refreshHeader();
    void refreshBanner();
    void refreshPages();
    void rememberSeenStack();
    void refreshScriptCard();
    void openScriptsPopup(bool open);
    void refreshScriptsPanel();

    QPointer<DataSyncManager> m_hub;
    ShowViewModel &m_model;
    UserDefaults &m_defaults;
    DesktopPanels &m_panels;
    ShowViewScreens &m_screens;

    std::optional<QString> m_fileProblem;
    bool m_showScripts = false;
    std::optional<double> m_dragStartFraction;
    // The selected stack's id and cues as last seen, so that only their changes react.
    std::optional<QUuid> m_seenStackID;
    QList<Cue> m_seenCues;
    QList<QMetaObject::Connection> m_hubConnections;

    QLabel *m_title = nullptr;
    QLabel *m_position = nullptr;
    QWidget *m_deckLine = nullptr;
    QLabel *m_deckIcon = nullptr;
    QLabel *m_deckText = nullptr;
    QColor m_deckColor;
    QWidget *m_sourceLine = nullptr;
    QLabel *m_sourceText = nullptr;
    QToolButton *m_scriptsButton = nullptr;
    QToolButton *m_optionsButton = nullptr;
    QMenu *m_optionsMenu = nullptr;
    QWidget *m_banner = nullptr;
    QLabel *m_bannerText = nullptr;
    QStackedWidget *m_pages = nullptr;
    QVBoxLayout *m_mainArea = nullptr;
    QWidget *m_cddColumn = nullptr;
    LiveScriptSplit *m_split = nullptr;
    ScriptPlanCache m_planCache;
    ShowViewPictureCache m_ownPictures {32LL * 1024 * 1024, 8LL * 1024 * 1024};
    ShowViewPictureCache *m_pictures = &m_ownPictures;
    QPointer<ScriptCardView> m_card;
    QPointer<QFrame> m_scriptsPopup;
    QPointer<DemoScriptsPanel> m_scriptsPanel;
    // True while the panel's file chooser is open and the popup stands aside for it.
    bool m_choosingScripts = false;
    // Counts the window's hides, so that a popup closed with the window keeps showScripts.
    int m_hideCount = 0;
    QVBoxLayout *m_reviewArea = nullptr;
    QWidget *m_deckReview = nullptr;
};
