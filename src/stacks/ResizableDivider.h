#pragma once

#include <QWidget>
#include <optional>

// The vertical divider between the cue stack sidebar and the cue table; dragging it changes the
// bound width within its bounds.
class ResizableDivider : public QWidget
{
    Q_OBJECT
public:
    explicit ResizableDivider(QWidget *parent = nullptr);

    double resizedWidth() const { return m_width; }
    void setResizedWidth(double width);
    void setMinWidth(double width) { m_minWidth = width; }
    void setMaxWidth(double width) { m_maxWidth = width; }
    double minWidth() const { return m_minWidth; }
    double maxWidth() const { return m_maxWidth; }

Q_SIGNALS:
    void resizedWidthChanged(double width);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    double m_width = 150;
    double m_minWidth = 100;
    double m_maxWidth = 400;
    std::optional<double> m_pressX;
    double m_startWidth = 0;
    bool m_dragging = false;
};
