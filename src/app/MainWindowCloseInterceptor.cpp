/*
 * Turns a close of the main window into a request to quit, and records that window for
 * trackedMainWindow.
 */
#include "app/MainWindowCloseInterceptor.h"

#include <QCloseEvent>
#include <QPointer>
#include <QWidget>

namespace {
// Becomes null by itself when the window is destroyed; a later interceptor replaces it.
QPointer<QWidget> g_trackedMainWindow;
}

QWidget *trackedMainWindow()
{
    return g_trackedMainWindow.data();
}

MainWindowCloseInterceptor::MainWindowCloseInterceptor(QWidget *window,
                                                       std::function<void()> terminate,
                                                       std::function<bool()> isTerminating)
    : QObject(window),
      m_window(window),
      m_terminate(std::move(terminate)),
      m_isTerminating(std::move(isTerminating))
{
    g_trackedMainWindow = window;
    window->installEventFilter(this);
}

MainWindowCloseInterceptor::~MainWindowCloseInterceptor() = default;

bool MainWindowCloseInterceptor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::Close)
        return QObject::eventFilter(watched, event);
    // Once termination is under way the close must pass, or the window would ask to quit again.
    if (m_isTerminating && m_isTerminating())
        return false;
    // The window stays; the quit protocol decides whether the application ends.
    event->ignore();
    // The event is already ignored, so without a callback the window simply stays open.
    if (m_terminate)
        m_terminate();
    return true;
}
