#pragma once

#include <QWidget>
#include <functional>
#include <optional>

// The thin handle at a column header's trailing edge; dragging it writes the column's stored
// width (at least 50, no maximum). The left-right resize cursor shows while the pointer is over
// it and for the whole drag.
class ResizeHandle : public QWidget
{
    Q_OBJECT
public:
    static constexpr int areaWidth = 11;
    static constexpr int areaHeight = 22;
    static constexpr double minimumWidth = 50;

    explicit ResizeHandle(QWidget *parent = nullptr);

    // Reads and writes the column's stored width.
    std::function<double()> width;
    std::function<void(double)> setWidth;
    // Called once when a drag that changed something ends.
    std::function<void()> dragEnded;

    void setExtraWidth(double extra) { m_extraWidth = extra; }
    bool isDragging() const { return m_startWidth.has_value(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    double m_extraWidth = 0;
    std::optional<double> m_startWidth;
    std::optional<double> m_pressX;
    bool m_isHovering = false;
};
