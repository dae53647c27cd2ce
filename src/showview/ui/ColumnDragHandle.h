#pragma once

#include <QPointF>
#include <QWidget>
#include <optional>

// The thin vertical grip between the Show View's "SLIDE" and "WHAT'S HAPPENING" captions. It
// only reports: the horizontal distance from where the drag began, the drag's end, and a
// double-click. Its whole frame, not just the visible bar, takes the pointer; while over it or
// dragging, the pointer is the resize cursor (the widget's own cursor, which Qt also keeps for
// the length of a drag that leaves the handle, and drops when the handle goes away).
class ColumnDragHandle : public QWidget
{
    Q_OBJECT
public:
    static constexpr int hitHeight = 26;
    static constexpr int barHeight = 18;

    explicit ColumnDragHandle(QWidget *parent = nullptr);

    bool isHovering() const { return m_hovering; }
    bool isDragging() const { return m_dragging; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // Points to the right of where the drag began (negative to the left).
    void dragged(qreal dx);
    void dragEnded();
    void resetRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool m_hovering = false;
    bool m_dragging = false;
    // Where the button went down, in screen coordinates, so that the handle moving under the
    // pointer (the columns follow the drag) does not change the distance.
    std::optional<QPointF> m_pressPoint;
};
