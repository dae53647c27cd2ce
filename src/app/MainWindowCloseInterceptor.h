#pragma once

#include <QObject>
#include <functional>

class QWidget;

// The process-wide weak reference to the main window; null before the main window exists and
// after it is gone. Read by the focus test, the key-down handler and the document controller's
// search for a window to attach its panels to.
QWidget *trackedMainWindow();

// Watches the main window: records it as the tracked main window, and turns its close button
// into a request to quit the application, so closing runs the quit protocol instead of only
// hiding the window. A close is let through once the application has agreed to terminate.
class MainWindowCloseInterceptor : public QObject
{
    Q_OBJECT
public:
    // `terminate` asks the application to terminate; `isTerminating` says whether it agreed.
    MainWindowCloseInterceptor(QWidget *window, std::function<void()> terminate,
                               std::function<bool()> isTerminating);
    ~MainWindowCloseInterceptor() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    std::function<void()> m_terminate;
    std::function<bool()> m_isTerminating;
};
