#pragma once

#include "model/PlaylistEntry.h"

#include <QDateTime>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QToolButton;
class TimeOfDayField;

// One line of the playlist editor: the place number or a CURRENT badge, the time, the label,
// how long until that time, and a menu of actions. Edits and actions are reported to the
// editor, which owns the entry; the row shows what the editor gives it. Pressing on the row
// outside its controls (the place badge, the time-until text) and moving starts a drag, which
// the row reports for the editor to place.
class PlaylistEntryRow : public QWidget
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    PlaylistEntryRow(const PlaylistEntry &entry, Clock now, QWidget *parent = nullptr);

    QUuid entryId() const { return m_entry.id; }
    // Shows the entry as it now stands in the editor's copy.
    void setEntry(const PlaylistEntry &entry);
    void setPlace(int position, bool isCurrent, bool canMoveUp, bool canMoveDown);

    int position() const { return m_position; }
    bool isCurrent() const { return m_isCurrent; }
    QString timeUntilText() const;

    TimeOfDayField *timeField() const { return m_timeField; }
    QLineEdit *labelField() const { return m_labelField; }
    QToolButton *actionsButton() const { return m_actions; }
    QLabel *placeBadge() const { return m_badge; }

    bool isDragged() const { return m_dragging; }
    // Ends a drag without a drop; the row reports nothing more until the next press.
    void cancelDrag();

Q_SIGNALS:
    // The time the user set, as "HH:MM:SS".
    void timeEdited(const QString &timeString);
    // The label as typed, the empty text included.
    void labelEdited(const QString &label);
    void makeCurrentRequested();
    void moveRequested(int step);
    void deleteRequested();
    // The pointer moved past the drag distance after a press on the row outside its controls.
    void dragStarted();
    void dragMoved(const QPoint &globalPos);
    void dropped(const QPoint &globalPos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showTimeUntil();

    PlaylistEntry m_entry;
    Clock m_now;
    int m_position = 0;
    bool m_isCurrent = false;
    QLabel *m_badge;
    TimeOfDayField *m_timeField;
    QLineEdit *m_labelField;
    QLabel *m_timeUntil;
    QToolButton *m_actions;
    QAction *m_makeCurrent;
    QAction *m_moveUp;
    QAction *m_moveDown;
    QTimer m_timeUntilTimer;
    std::optional<QPoint> m_pressedAt; // global
    bool m_dragging = false;
};
