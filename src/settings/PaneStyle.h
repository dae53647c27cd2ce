#pragma once

#include <QColor>
#include <QFont>

class QLabel;
class QWidget;

// Text styles of the settings panes, sized against the platform's body text (13 points) as
// the panes' own sizes are given.
namespace PaneStyle {

QFont font(const QWidget *widget, double points, QFont::Weight weight = QFont::Normal);
// The dimmed text colour of footers, hints and value labels.
QColor secondaryColor(const QWidget *widget);
void makeSecondary(QLabel *label);
// A label that never reads its text as markup.
QLabel *plainLabel(const QString &text, QWidget *parent = nullptr);

} // namespace PaneStyle
