#pragma once

#include <QWidget>
#include <functional>

class SymbolButton;

// The "Add Column" button after the last column header.
class HeaderButtons : public QWidget
{
    Q_OBJECT
public:
    explicit HeaderButtons(QWidget *parent = nullptr);

    std::function<void()> addColumn;

    SymbolButton *addColumnButton() const { return m_button; }

private:
    SymbolButton *m_button;
};
