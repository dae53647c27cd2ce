/*
 * Turns slider positions into point sizes and back, with the value label kept in step. A move by
 * the user goes from the slider to the value, the label and then valueEdited; setValue goes the
 * other way and stays silent.
 */
#include "settings/PointSizeSlider.h"

#include "settings/PaneStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <cmath>

PointSizeSlider::PointSizeSlider(int minimum, int maximum, int step, QWidget *parent)
    : QWidget(parent), m_step(step)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // The slider counts in steps, so that no position lies between two of them.
    m_slider = new QSlider(Qt::Horizontal, this);
    // With a step of 2, sizes 10 to 72 become positions 5 to 36.
    m_slider->setRange(minimum / step, maximum / step);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    m_slider->setFixedWidth(200);
    layout->addWidget(m_slider, 0, Qt::AlignVCenter);

    m_label = PaneStyle::plainLabel(QString(), this);
    m_label->setFixedWidth(44);
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PaneStyle::makeSecondary(m_label);
    layout->addWidget(m_label, 0, Qt::AlignVCenter);

    connect(m_slider, &QSlider::valueChanged, this, [this](int position) {
        m_value = double(position * m_step);
        m_label->setText(labelText(m_value));
        Q_EMIT valueEdited(m_value);
    });
}

void PointSizeSlider::setValue(double points)
{
    m_value = points;
    m_label->setText(labelText(points));
    // Without the blocker the slider would report its rounded position: with a step of 2, setting
    // 15 lands on position 7, and the value would turn into 14 and be emitted as an edit.
    const QSignalBlocker blocker(m_slider);
    if (std::isfinite(points))
        m_slider->setValue(int(std::floor(points / m_step)));
}

QString PointSizeSlider::labelText(double points)
{
    // Converting a NaN or an infinity to an integer is undefined, so those show as 0; 13.9 shows
    // as "13 pt".
    const double whole = std::isfinite(points) ? std::trunc(points) : 0.0;
    return QString::number(qint64(whole)) + QStringLiteral(" pt");
}
