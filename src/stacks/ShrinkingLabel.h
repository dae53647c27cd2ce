#pragma once

#include <QLabel>

// A one-line label that, when narrower than its text, first draws the text smaller, down to a
// minimum scale, and only then cuts it off with an ellipsis.
class ShrinkingLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ShrinkingLabel(const QString &text, QWidget *parent = nullptr,
                            qreal minimumScale = 0.75);

    qreal minimumScale() const { return m_minimumScale; }
    // The scale the text is drawn at for the current width, and the text as drawn.
    qreal scale() const;
    QString displayedText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal naturalWidth() const;

    qreal m_minimumScale;
};
