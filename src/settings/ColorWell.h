#pragma once

#include <QAbstractButton>
#include <QColor>

class ColorChooser;

// A swatch of a colour that asks the colour chooser for a new one when clicked. Colours
// picked here are opaque.
class ColorWell : public QAbstractButton
{
    Q_OBJECT
public:
    // The title names the colour in the chooser and for accessibility.
    ColorWell(ColorChooser &chooser, const QString &title, QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    // Shows the colour without reporting it.
    void setColor(const QColor &color);

    QSize sizeHint() const override;

Q_SIGNALS:
    // A colour the user picked that differs from the one shown.
    void colorPicked(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void choose();

    ColorChooser &m_chooser;
    QString m_title;
    QColor m_color;
};
