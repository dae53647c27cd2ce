#pragma once

#include <QDateTime>
#include <QDialog>
#include <QHash>
#include <QUuid>
#include <functional>
#include <optional>

class AuthoritativeTimerServer;
class DataSyncManager;
class PlaylistDropMarker;
class PlaylistEntryRow;
class PlaylistWorkingCopy;
class QAbstractButton;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The sheet that edits the document's countdown playlist. It works on a private copy taken from
// the hub when it first shows; Save writes the copy to the hub and the engine and points the
// countdown to a time of day at the current entry, Cancel (or Escape) drops it. Opened
// window-modal over the main window; it closes itself, and the window needs do nothing on
// either outcome. Rows are reordered by dragging them within the list; Escape or a drop outside
// the list leaves the order as it was.
class PlaylistEditorView : public QDialog
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    // The clock gives "now" for new times and the rows' time-until texts; the default is the
    // system clock.
    PlaylistEditorView(DataSyncManager &dataSyncManager, AuthoritativeTimerServer &timerServer,
                       QWidget *parent = nullptr, Clock now = {});
    ~PlaylistEditorView() override;

    PlaylistWorkingCopy &workingCopy() { return *m_copy; }
    QList<PlaylistEntryRow *> rows() const;

    void save();
    void cancel();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildScheduleSection();
    QWidget *buildLoopSection();
    QWidget *buildBottomBar();
    void syncRows();
    void syncPlaces();
    void showDerived();
    int indexOf(const QUuid &id) const;

    void beginDrag(const QUuid &id);
    void dragMoved(const QPoint &globalPos);
    void dropDragged(const QPoint &globalPos);
    void endDrag();
    void scrollNearEdge(const QPoint &globalPos);
    std::optional<int> dropTargetAt(const QPoint &globalPos) const;

    DataSyncManager &m_hub;
    AuthoritativeTimerServer &m_timerServer;
    Clock m_now;
    PlaylistWorkingCopy *m_copy;

    QHash<QUuid, PlaylistEntryRow *> m_rows;
    QVBoxLayout *m_rowLayout = nullptr;
    QFrame *m_rowBox = nullptr;
    QScrollArea *m_scroll = nullptr;
    PlaylistDropMarker *m_dropMarker = nullptr;
    std::optional<QUuid> m_draggedId;
    std::optional<int> m_dropTarget;
    QWidget *m_emptyState = nullptr;
    QPushButton *m_sortButton = nullptr;
    QLabel *m_clockNote = nullptr;
    QWidget *m_orderWarning = nullptr;
    QCheckBox *m_loopSwitch = nullptr;
    QLabel *m_loopFooter = nullptr;
    QLabel *m_summary = nullptr;
    QPushButton *m_saveButton = nullptr;
};
