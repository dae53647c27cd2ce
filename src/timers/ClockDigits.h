#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// Large clock digits in the clock font, with an optional marker at half the size on the same
// baseline (the AM/PM of the time of day). Repaints only when its text, size or colour change.
class ClockDigits : public QWidget
{
    Q_OBJECT
public:
    explicit ClockDigits(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QString marker() const { return m_marker; }
    void setMarker(const QString &marker);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal fontPixelSize() const { return m_pixelSize; }
    void setFontPixelSize(qreal pixelSize);
    // A clickable display takes clicks and shows a hand cursor.
    void setClickable(bool clickable);
    // The font the marker is drawn in at a digit size: the clock font at half that size, or,
    // when the clock font cannot draw the marker's letters, the bold system font with capitals
    // as tall as that half-size clock font's digits.
    QFont markerFont(qreal digitPixelSize) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void contentChanged();

    QString m_text;
    QString m_marker;
    QColor m_color = Qt::white;
    qreal m_pixelSize = 80;
    bool m_clickable = false;
    QSize m_hint;
};
