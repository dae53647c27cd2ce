#pragma once

#include <QString>

class QWidget;

// Shows a warning alert with an "OK" button. The console uses a message box; tests put in their
// own to see what would have been shown.
class AlertPresenter
{
public:
    virtual ~AlertPresenter() = default;
    virtual void showWarning(QWidget *parent, const QString &title, const QString &message) = 0;
};

// A modal warning message box: the title is both the window title and the main text, the
// message the informative text, all plain text.
class MessageBoxAlertPresenter : public AlertPresenter
{
public:
    void showWarning(QWidget *parent, const QString &title, const QString &message) override;
};
