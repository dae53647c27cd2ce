#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Keeps a field editing while a menu or popup takes the keyboard. Opening one sends the field
// a focus-out that would otherwise end the edit, so an Edit menu command chosen with the mouse
// would go to the cues instead of the text. The guard holds that focus-out back; when the focus
// then moves on to anything but a menu or the field, the field is told it lost the focus after
// all. Install it after every other event filter of the field: it must see the event first.
class MenuFocusGuard : public QObject
{
    Q_OBJECT
public:
    explicit MenuFocusGuard(QWidget *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusMoved(QWidget *now);

    QPointer<QWidget> m_field;
    bool m_held = false;
};
