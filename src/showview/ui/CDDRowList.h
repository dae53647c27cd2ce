#pragma once

#include "model/DataSyncManager.h"
#include "showview/content/CDDItem.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class CDDHeaderBar;
class CDDRowArea;
class QMenu;
class QStackedLayout;
class ShowViewModel;
class ShowViewPictureCache;

// The CDD column of the Show View: the stack's CDD as one row per item under a column-header
// bar, each row marked past, previous, now or upcoming from the cue selected in the main
// window, with the live row kept in view as cues are fired. Without a CDD it shows that the
// CDD is on its way from Google Drive (a stack with linked documents), or the empty state with
// its "Open CDD File…" button.
class CDDRowList : public QWidget
{
    Q_OBJECT
public:
    enum class Page { rows, loading, empty };

    // The hub may be none, and may change: the Show View follows the main window that opened it.
    CDDRowList(DataSyncManager *hub, ShowViewModel &model, ShowViewPictureCache &pictures,
               QWidget *parent = nullptr);
    ~CDDRowList() override;

    void setHub(DataSyncManager *hub);

    Page page() const;
    CDDRowArea *rowArea() const { return m_area; }
    CDDHeaderBar *headerBar() const { return m_header; }

    // The share of the usable row width given to the slide column.
    double slideFraction() const { return m_slideFraction; }
    void setSlideFraction(double fraction);

    // The new share after a drag of dx points that began at the share start, in a list of the
    // width: the slide column kept between 140 points and the width that leaves the text column
    // 260; nothing when the width leaves no room for the columns.
    static std::optional<double> draggedFraction(double start, double dx, double width);

    // Fills a row's context menu (the demo scripts that can be brought up there).
    void setRowMenu(std::function<void(QMenu &, const CDDItem &)> fill);

    // The live row: the CDD item of the selected cue of the selected stack, if it has one.
    std::optional<qint64> nowRowID() const;

Q_SIGNALS:
    void slideFractionChanged(double fraction);
    void openCDDFileRequested();

private:
    void contentChanged();
    void liveCueChanged();
    void updatePage();
    void dragSlideColumn(double dx);

    QPointer<DataSyncManager> m_hub;
    ShowViewModel &m_model;
    QStackedLayout *m_pages;
    QWidget *m_rowsPage;
    QWidget *m_loadingPage;
    QWidget *m_emptyPage;
    CDDHeaderBar *m_header;
    CDDRowArea *m_area;
    double m_slideFraction;
    std::optional<double> m_dragStartFraction;
};
