#pragma once

#include "settings/ColorChooser.h"

// The platform's colour dialog, without an opacity control.
class SystemColorChooser : public ColorChooser
{
public:
    std::optional<QColor> chooseColor(QWidget *parent, const QColor &initial,
                                      const QString &title) override;
};
