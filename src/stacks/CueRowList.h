#pragma once

// Private to the stacks library: the scrolling row list of CueStackDetailView.

#include <QAbstractScrollArea>
#include <QColor>

class CueHeaderRow;
class CueStackDetailView;

// One scrolling canvas for all rows of a stack: it paints only the rows on screen and hands
// its pointer events to the table. The header row sits above the rows and follows the
// horizontal scroll.
class CueRowList : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit CueRowList(CueStackDetailView &table);

    CueHeaderRow *headerRow() const { return m_header; }
    void setHeaderHeight(int height);
    void updateScrollRanges(int contentHeight, int contentWidth);
    // Where the header row and its clip sit, after a scroll or a resize.
    void placeHeader();
    // Draws both scroll bars as thin handles in the table's text colour over the panel, as
    // the rest of the window is drawn, rather than in the style's light colours.
    void setScrollBarColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    CueStackDetailView &m_table;
    QWidget *m_headerClip;
    CueHeaderRow *m_header;
    int m_headerHeight = 0;
    QColor m_scrollBarColor;
};
