#pragma once

#include <QColor>
#include <QString>
#include <optional>

class QWidget;

// How a colour well asks the user for a colour; tests replace it with one that answers.
class ColorChooser
{
public:
    virtual ~ColorChooser() = default;

    // An opaque colour, or nothing when the user cancelled.
    virtual std::optional<QColor> chooseColor(QWidget *parent, const QColor &initial,
                                              const QString &title)
        = 0;
};
