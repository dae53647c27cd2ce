/*
 * Holds back the focus-out that a popup or the menu bar causes in one field and makes up for it if
 * the focus then goes elsewhere. eventFilter sets m_held when it swallows the event, and
 * focusMoved, called on the application's focus changes, ends the hold with a focus-out of its
 * own.
 */
#include "stacks/MenuFocusGuard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

MenuFocusGuard::MenuFocusGuard(QWidget *field) : QObject(field), m_field(field)
{
    field->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { focusMoved(now); });
}

bool MenuFocusGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_field)
        return false;
    if (event->type() == QEvent::FocusIn) {
        m_held = false;
    } else if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason) {
            m_held = true;
            return true;
        }
        m_held = false;
    }
    return false;
}

void MenuFocusGuard::focusMoved(QWidget *now)
{
    if (!m_held || !m_field || now == m_field)
        return;
    // Keyboard navigation of the menu bar moves the focus to it and back.
    if (qobject_cast<QMenuBar *>(now) || qobject_cast<QMenu *>(now))
        return;
    // A null now also gets here, so the edit ends when no widget of the application has the focus.
    m_held = false;
    // The reason must not be popup or menu bar, or eventFilter would swallow this event as well.
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(m_field, &out);
}
