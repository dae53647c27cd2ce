#pragma once

#include <QWidget>

// The insertion marker shown between playlist rows while one is dragged: a dot at the leading
// end of a bar, in the accent colour. It lets every mouse event through to the rows below.
class PlaylistDropMarker : public QWidget
{
    Q_OBJECT
public:
    static constexpr int thickness = 9;

    explicit PlaylistDropMarker(QWidget *parent = nullptr);

    // Places the marker across the given width, centred on the boundary at y (parent
    // coordinates), and shows it above its siblings.
    void showAt(int left, int width, int y);

protected:
    void paintEvent(QPaintEvent *event) override;
};
