#pragma once

#include "printing/PrintLayout.h"

#include <QRectF>
#include <QWidget>
#include <optional>

class QPainter;

// One page of a layout on white paper, scaled to whatever size the view has.
class CuePrintPageView : public QWidget
{
    Q_OBJECT
public:
    explicit CuePrintPageView(QWidget *parent = nullptr);

    const std::optional<PrintLayout> &printLayout() const { return m_layout; }
    // An equal layout and page cause no redraw.
    void setPrintLayout(const PrintLayout &layout);
    int pageIndex() const { return m_pageIndex; }
    void setPageIndex(int index);

    // The page drawn into target, which has the paper's proportions: white paper, the content
    // clipped to the margins.
    static void drawPage(QPainter &painter, const QRectF &target, const PrintLayout &layout,
                         int pageIndex);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<PrintLayout> m_layout;
    int m_pageIndex = 0;
};
