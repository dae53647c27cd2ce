#pragma once

#include <QStringList>
#include <QWidget>
#include <QtTest>

// Presses and releases one key at a time, in the order a person does, each event carrying the
// modifiers held before it as X11 reports them. QTest's presses and releases with modifiers
// press or let go of those modifiers around the key, so they cannot let go of the key first and
// of Ctrl after it.
class KeyboardHands
{
public:
    explicit KeyboardHands(QWidget *target) : m_target(target) { }

    void press(Qt::Key key)
    {
        send(true, key);
        m_held |= flagOf(key);
    }
    void release(Qt::Key key)
    {
        send(false, key);
        m_held &= ~flagOf(key);
    }
    void type(Qt::Key key)
    {
        press(key);
        release(key);
    }

    // Plays steps such as "+Ctrl +2 -2 -Ctrl": "+" presses, "-" releases; a step names a
    // modifier (Ctrl, Shift, Alt, Meta) or a key by its character.
    void play(const QString &steps)
    {
        for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const Qt::Key key = keyNamed(step.mid(1));
            if (step.startsWith(QLatin1Char('+')))
                press(key);
            else
                release(key);
        }
    }

    static Qt::Key keyNamed(const QString &name)
    {
        if (name == QLatin1String("Ctrl"))
            return Qt::Key_Control;
        if (name == QLatin1String("Shift"))
            return Qt::Key_Shift;
        if (name == QLatin1String("Alt"))
            return Qt::Key_Alt;
        if (name == QLatin1String("Meta"))
            return Qt::Key_Meta;
        if (name == QLatin1String("Return"))
            return Qt::Key_Return;
        // Qt names a printable key by the upper-case form of its character.
        return Qt::Key(name.toUpper().at(0).unicode());
    }

private:
    static Qt::KeyboardModifiers flagOf(Qt::Key key)
    {
        switch (key) {
        case Qt::Key_Control:
            return Qt::ControlModifier;
        case Qt::Key_Shift:
            return Qt::ShiftModifier;
        case Qt::Key_Alt:
            return Qt::AltModifier;
        case Qt::Key_Meta:
            return Qt::MetaModifier;
        default:
            return Qt::NoModifier;
        }
    }

    void send(bool press, Qt::Key key)
    {
        const char ascii = QTest::keyToAscii(key);
        // QTest's own single event: the shortcut override first, then the press or release.
        QTest::simulateEvent(m_target, press, key, m_held,
                             ascii > 0x1f ? QString(QLatin1Char(ascii)) : QString(), false);
    }

    QWidget *m_target;
    Qt::KeyboardModifiers m_held;
};
