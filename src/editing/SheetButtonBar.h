#pragma once

#include <QWidget>

class QHBoxLayout;

// The bar along the bottom of a sheet: a divider, then a row of buttons and texts on the
// window's own background.
class SheetButtonBar : public QWidget
{
    Q_OBJECT
public:
    explicit SheetButtonBar(QWidget *parent = nullptr);

    // The row the sheet puts its buttons in.
    QHBoxLayout *row() const { return m_row; }

private:
    QHBoxLayout *m_row = nullptr;
};
