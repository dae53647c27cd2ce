/*
 * Lays out and paints the strip above the cue rows. CueStackDetailView::updateHeader calls update
 * with the stack and the widths; update matches the header widgets to the columns, places them
 * from left to right and stores the values that paintEvent needs later. The column titles are
 * child widgets, so paintEvent draws just the TIMER title and the hairline.
 */
#include "stacks/CueHeaderRow.h"

#include "stacks/HeaderButtons.h"

#include <QApplication>
#include <QPainter>
#include <cmath>

namespace {
constexpr int leadingSpacer = 60;
constexpr int topPadding = 4;
} // namespace

CueHeaderRow::CueHeaderRow(QWidget *parent) : QWidget(parent)
{
    m_buttons = new HeaderButtons(this);
}

int CueHeaderRow::rowHeight(double fontSize)
{
    return topPadding + ResizableColumnHeader::headerHeight(fontSize) + 1;
}

void CueHeaderRow::update(const CueStack &stack, int stretchColumn, double extraWidth,
                          double timerWidth, double totalWidth, double fontSize,
                          const QColor &fontColor, const ResizableColumnHeader::Bindings &bindings)
{
    m_timerWidth = timerWidth;
    m_fontSize = fontSize;
    m_fontColor = fontColor;
    while (m_headers.size() > stack.columns.size()) {
        ResizableColumnHeader *gone = m_headers.takeLast();
        // Hiding takes effect at once, whereas deleteLater waits for the event loop.
        gone->hide();
        gone->deleteLater(); // it may be running its own context menu
    }
    while (m_headers.size() < stack.columns.size()) {
        auto *header = new ResizableColumnHeader(this);
        // A child added to a parent that is already visible stays hidden until it is shown.
        header->show();
        m_headers.append(header);
    }
    int x = leadingSpacer;
    for (int i = 0; i < m_headers.size(); ++i) {
        ResizableColumnHeader *header = m_headers.at(i);
        header->setBindings(bindings);
        header->setLook(fontSize, fontColor);
        header->setColumn(stack.columns.at(i));
        header->setExtraWidth(i == stretchColumn ? extraWidth : 0);
        header->move(x, topPadding);
        x += header->displayWidth();
    }
    m_buttons->move(x + 6, topPadding + 10);
    resize(int(std::ceil(totalWidth)), rowHeight(fontSize));
    // The class's own update hides the one of QWidget, so the repaint request needs the qualified
    // name.
    QWidget::update();
}

QRectF CueHeaderRow::timerTitleRect() const
{
    // With a width of 800 and a timer width of 60 the title box runs from x 718 to 772.
    const qreal right = width() - 22;
    return QRectF(right - m_timerWidth, topPadding + 10, m_timerWidth - 6, 20);
}

void CueHeaderRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QFont font = QApplication::font();
    font.setPixelSize(qRound(std::max(m_fontSize - 3, 10.0)));
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    painter.setFont(font);
    QColor color = m_fontColor;
    color.setAlphaF(0.65f);
    painter.setPen(color);
    painter.drawText(timerTitleRect(), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("TIMER"));
    painter.fillRect(QRectF(0, height() - 1, width(), 1), QColor::fromRgbF(1, 1, 1, 0.08f));
}
