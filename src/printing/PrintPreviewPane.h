#pragma once

#include "printing/PrintLayout.h"

#include <QAbstractScrollArea>
#include <QList>
#include <optional>

// The print sheet's preview: the layout's pages one below the other, each with "Page i of n"
// under it, painted only while visible, so a long show never draws all its pages. Without a
// layout or a chosen stack it shows a placeholder.
class PrintPreviewPane : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit PrintPreviewPane(QWidget *parent = nullptr);

    void setPrintLayout(const std::optional<PrintLayout> &layout, bool hasChosenStacks);
    const std::optional<PrintLayout> &printLayout() const { return m_layout; }
    bool showsPages() const;

    // The width of every page in a pane w × h for paper pw × ph.
    static double pageWidth(double w, double h, double pw, double ph);
    // The page's rectangle in the scrolled content.
    QRectF pageRect(int pageIndex) const;
    // The pages drawn by the last paint, for tests of lazy painting.
    const QList<int> &lastPaintedPages() const { return m_lastPainted; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double currentPageWidth() const;
    double entryHeight() const;
    double labelHeight() const;
    void updateScrollRange();
    void paintPlaceholder(QPainter &painter);

    std::optional<PrintLayout> m_layout;
    bool m_hasChosenStacks = false;
    QList<int> m_lastPainted;
};
