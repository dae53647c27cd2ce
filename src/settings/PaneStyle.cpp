/*
 * Derives fonts and dimmed colours from a widget's own font and palette, so the panes follow the
 * platform's settings.
 */
#include "settings/PaneStyle.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace PaneStyle {

QFont font(const QWidget *widget, double points, QFont::Weight weight)
{
    QFont result = widget->font();
    // Scales relative to the widget's font: asking for 11 gives 11 points on a 13 point font, and
    // about 8.5 on a 10 point one.
    result.setPointSizeF(result.pointSizeF() * points / 13.0);
    result.setWeight(weight);
    return result;
}

QColor secondaryColor(const QWidget *widget)
{
    QColor color = widget->palette().color(QPalette::WindowText);
    color.setAlphaF(0.6f);
    return color;
}

void makeSecondary(QLabel *label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, secondaryColor(label));
    label->setPalette(palette);
}

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

} // namespace PaneStyle
