#pragma once

// Private to the stacks library: the header strip of CueStackDetailView.

#include "model/CueStack.h"
#include "stacks/ResizableColumnHeader.h"

#include <QList>
#include <QWidget>

class HeaderButtons;

// The header row of the cue table: a 60-point spacer, one ResizableColumnHeader per column,
// the add-column button, and the "TIMER" title over the timer column, with a hairline below.
class CueHeaderRow : public QWidget
{
    Q_OBJECT
public:
    explicit CueHeaderRow(QWidget *parent = nullptr);

    // Headers are kept by position and told their column; only a change in the number of
    // columns adds or removes header widgets.
    void update(const CueStack &stack, int stretchColumn, double extraWidth, double timerWidth,
                double totalWidth, double fontSize, const QColor &fontColor,
                const ResizableColumnHeader::Bindings &bindings);

    static int rowHeight(double fontSize);

    const QList<ResizableColumnHeader *> &headers() const { return m_headers; }
    HeaderButtons *headerButtons() const { return m_buttons; }
    QRectF timerTitleRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<ResizableColumnHeader *> m_headers;
    HeaderButtons *m_buttons;
    double m_timerWidth = 0;
    double m_fontSize = 14;
    QColor m_fontColor = Qt::white;
};
