#pragma once

#include <QDialog>
#include <functional>

// A CSV sheet of the main window: Escape or closing the window cancels through the handler,
// once; the window's own dismissal, and a sheet that has already answered, call nothing more.
class CSVSheet : public QDialog
{
    Q_OBJECT
public:
    CSVSheet(std::function<void()> onCancel, QWidget *parent);

    // Closes the sheet without calling either handler (the caller's own dismissal).
    void dismiss();
    void reject() override;

protected:
    // Whether the sheet has answered or is closing; the first answer marks it.
    bool closing() const { return m_closing; }
    void markClosing() { m_closing = true; }

private:
    const std::function<void()> m_onCancel;
    bool m_closing = false;
};
