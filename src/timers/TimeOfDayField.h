#pragma once

#include <QTime>
#include <QTimeEdit>

// The hour, minute and second field of a playlist row, with its stepper, in the user's 12- or
// 24-hour form. It holds a clock time, not a moment, so a day on which the clocks change
// shows and writes the same hours, minutes and seconds as any other.
class TimeOfDayField : public QTimeEdit
{
    Q_OBJECT
public:
    explicit TimeOfDayField(QWidget *parent = nullptr);

    // Sets the shown time without reporting it back; an equal time leaves the field alone, so
    // typing in it is not disturbed.
    void setValue(const QTime &time);

Q_SIGNALS:
    // The user changed a field or used the stepper.
    void valueEdited(const QTime &time);
};
