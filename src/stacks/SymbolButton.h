#pragma once

#include <QAbstractButton>
#include <QColor>

// A borderless button that draws one symbol, optionally on a rounded background; grey at 30 %
// when disabled.
class SymbolButton : public QAbstractButton
{
    Q_OBJECT
public:
    SymbolButton(const QString &symbol, const QSize &size, QWidget *parent = nullptr);

    void setSymbolColor(const QColor &color);
    void setSymbolSize(qreal size);
    void setBackground(const QColor &color, qreal radius);

    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    QSize m_size;
    QColor m_color = Qt::white;
    qreal m_symbolSize = 10;
    QColor m_background = Qt::transparent;
    qreal m_radius = 0;
};
