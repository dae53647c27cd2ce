#pragma once

#include <QWidget>

class QLabel;
class QSlider;

// A slider over a point size in whole steps with its value label ("14 pt") beside it.
class PointSizeSlider : public QWidget
{
    Q_OBJECT
public:
    PointSizeSlider(int minimum, int maximum, int step, QWidget *parent = nullptr);

    // Shows the value without reporting it.
    void setValue(double points);
    double value() const { return m_value; }

    QSlider *slider() const { return m_slider; }
    QLabel *valueLabel() const { return m_label; }

    // The label's text for a size: the whole points, the fraction dropped.
    static QString labelText(double points);

Q_SIGNALS:
    // Each step the user moves the slider to.
    void valueEdited(double points);

private:
    int m_step;
    double m_value = 0;
    QSlider *m_slider = nullptr;
    QLabel *m_label = nullptr;
};
