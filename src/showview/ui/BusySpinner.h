#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// A small spinning progress indicator of unknown length, turning only while it is shown.
class BusySpinner : public QWidget
{
    Q_OBJECT
public:
    explicit BusySpinner(const QColor &color, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {24, 24}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_color;
    QTimer *m_timer;
    int m_step = 0;
};
