#pragma once

#include <QStringList>
#include <QWidget>

class KeyCapsView;
class QFrame;
class QKeyEvent;
class QToolButton;

// Captures a new key and modifiers for a shortcut. While it is on screen it takes the whole
// application's keyboard: an event filter on the application object, installed after the main
// window's key monitor so that it runs first, swallows every key press, release and shortcut
// override. Return or Save hands the captured keys on, Escape or Cancel gives up; it stores
// nothing itself.
class KeyRecorderView : public QWidget
{
    Q_OBJECT
public:
    KeyRecorderView(const QString &initialKey, const QStringList &initialModifiers,
                    QWidget *parent = nullptr);
    ~KeyRecorderView() override;

    QString initialKey() const { return m_initialKey; }
    QStringList initialModifiers() const { return m_initialModifiers; }
    QString capturedKey() const { return m_capturedKey; }
    QStringList capturedModifiers() const { return m_capturedModifiers; }
    bool isRecording() const { return m_isRecording; }

    // Called as the recorder comes on screen and leaves it.
    void startMonitoring();
    void stopMonitoring();

    // One key press, key release or modifier change while recording.
    void handleKeyEvent(const QKeyEvent &event);
    // The Save button: records what was captured, or cancels when nothing was.
    void save();
    // Captures the shortcut's own keys again, as when recording began; the pane calls it when
    // it refuses the keys recorded.
    void returnToInitialKeys();

    // The key text of a key that has no character of its own (tab, space, backspace, the
    // movement keys and the arrows); empty for any other.
    static QString specialKeyName(int qtKey);

    QToolButton *saveButton() const { return m_save; }
    QToolButton *cancelButton() const { return m_cancel; }
    KeyCapsView *capturedCaps() const { return m_caps; }

Q_SIGNALS:
    void recorded(const QString &key, const QStringList &modifiers);
    void cancelled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showCaptured();

    QString m_initialKey;
    QStringList m_initialModifiers;
    QString m_capturedKey;
    QStringList m_capturedModifiers;
    // The modifiers held after the last key event.
    Qt::KeyboardModifiers m_held;
    // Modifiers pressed after a captured key begin a new combination with no key yet; letting
    // all of them go without a key gives back the combination captured before them.
    bool m_isGrowing = false;
    QString m_keyBefore;
    QStringList m_modifiersBefore;
    bool m_isMonitoring = false;
    bool m_isRecording = false;

    QFrame *m_field = nullptr;
    QWidget *m_dot = nullptr;
    KeyCapsView *m_caps = nullptr;
    QToolButton *m_save = nullptr;
    QToolButton *m_cancel = nullptr;
};
