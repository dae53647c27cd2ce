#include "document/MainWindowLookup.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

namespace MainWindowLookup {

namespace {
QPointer<QWindow> &recordedWindow()
{
    static QPointer<QWindow> window;
    return window;
}
} // namespace

void recordMainWindow(QWindow *window)
{
    recordedWindow() = window;
}

QWindow *findMainWindow()
{
    if (QWindow *recorded = recordedWindow().data())
        return recorded;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return nullptr;
    // Qt has one notion of the window with focus, standing for both the main and the key window.
    if (QWindow *focused = QGuiApplication::focusWindow())
        return focused;
    const auto windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (window->isVisible())
            return window;
    }
    return nullptr;
}

} // namespace MainWindowLookup
