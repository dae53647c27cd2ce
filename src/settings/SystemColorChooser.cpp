/*
 * Asks for a colour with Qt's dialog, gives nothing when it is cancelled (an invalid colour) and
 * otherwise makes the choice opaque.
 */
#include "settings/SystemColorChooser.h"

#include <QColorDialog>

std::optional<QColor> SystemColorChooser::chooseColor(QWidget *parent, const QColor &initial,
                                                      const QString &title)
{
    QColor chosen = QColorDialog::getColor(initial, parent, title);
    if (!chosen.isValid())
        return std::nullopt;
    chosen.setAlpha(255);
    return chosen;
}
