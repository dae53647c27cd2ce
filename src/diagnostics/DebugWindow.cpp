/*
 * Keeps at most one console alive and decides on each request whether to raise it or build a new
 * one.
 */
#include "diagnostics/DebugWindow.h"

#include "diagnostics/DebugWindowView.h"
#include "diagnostics/LogManager.h"

#include <QGuiApplication>
#include <QScreen>

DebugWindow &DebugWindow::shared()
{
    // Held through a pointer that is not deleted, so no destructor runs during static cleanup,
    // after the application object is gone.
    static DebugWindow *instance = new DebugWindow(&LogManager::shared());
    return *instance;
}

DebugWindow::DebugWindow(LogManager *manager, QObject *parent) : QObject(parent), m_manager(manager)
{ }

DebugWindow::~DebugWindow()
{
    delete m_window.data();
}

void DebugWindow::show()
{
    if (m_window && m_window->isVisible()) {
        m_window->raise();
        m_window->activateWindow();
        return;
    }
    // A hidden earlier console is simply replaced.
    delete m_window.data();

    auto *view = new DebugWindowView(m_manager);
    // Closing deletes the view, which clears the QPointer, so the next show() builds a fresh one.
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setObjectName(QStringLiteral("debug-console"));
    view->setWindowTitle(QStringLiteral("Debug Console"));
    view->resize(900, 600);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), view->size());
        frame.moveCenter(screen->availableGeometry().center());
        view->move(frame.topLeft());
    }
    m_window = view;
    view->show();
    view->raise();
    view->activateWindow();
}
