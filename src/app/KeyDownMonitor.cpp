#include "app/KeyDownMonitor.h"

#include "app/ContentView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace {

KeyDownMonitor *g_monitor = nullptr;

// The top-level widget a key event went to; null when it went to no window.
QWidget *windowOf(QObject *receiver)
{
    if (auto *widget = qobject_cast<QWidget *>(receiver))
        return widget->window();
    if (auto *window = qobject_cast<QWindow *>(receiver)) {
        const QList<QWidget *> windows = QApplication::topLevelWidgets();
        for (QWidget *candidate : windows) {
            if (candidate->windowHandle() == window)
                return candidate;
        }
    }
    return nullptr;
}

} // namespace

KeyDownMonitor::KeyDownMonitor() : QObject(QCoreApplication::instance()) { }

KeyDownMonitor &KeyDownMonitor::install()
{
    if (!g_monitor) {
        g_monitor = new KeyDownMonitor;
        QCoreApplication::instance()->installEventFilter(g_monitor);
    }
    return *g_monitor;
}

bool KeyDownMonitor::isInstalled()
{
    return g_monitor != nullptr;
}

void KeyDownMonitor::setTarget(ContentView *contentView)
{
    m_target = contentView;
}

bool KeyDownMonitor::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (!m_target)
        return false;
    QWidget *window = windowOf(watched);

    if (type == QEvent::ShortcutOverride) {
        m_hasClaim = false;
        if (!m_target->wouldHandleKeyDown(*key, window))
            return false;
        // Claimed: the focus widget and the menus leave it, its key press comes to us.
        key->accept();
        m_hasClaim = true;
        m_claimedKey = key->key();
        m_claimedModifiers = key->modifiers();
        return true;
    }

    if (m_hasClaim && key->key() == m_claimedKey && key->modifiers() == m_claimedModifiers) {
        m_hasClaim = false;
        m_target->handleKeyDown(*key, window);
        return true;
    }
    m_hasClaim = false;
    // A key press that had no override (sent straight to a widget) is decided here; the
    // parents it propagates to ask again and get the same answer.
    return m_target->handleKeyDown(*key, window);
}
