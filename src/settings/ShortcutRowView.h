#pragma once

#include "model/KeyboardShortcut.h"
#include "settings/KeyRecorderView.h"

#include <QPointer>
#include <QWidget>

class KeyCapsButton;
class QLabel;

// One shortcut of the Shortcuts tab: its command and its key caps, or the key recorder while
// it is the row being changed.
class ShortcutRowView : public QWidget
{
    Q_OBJECT
public:
    explicit ShortcutRowView(const KeyboardShortcut &shortcut, QWidget *parent = nullptr);

    const KeyboardShortcut &shortcut() const { return m_shortcut; }
    void setShortcut(const KeyboardShortcut &shortcut);

    bool isEditing() const { return m_isEditing; }
    // Shows the recorder (starting from the shortcut's keys) or the caps; a recorder that goes
    // stores nothing.
    void setEditing(bool editing);

    // The keys as text, for assistive technology.
    void setKeyHint(const QString &hint);
    // A row of the categories that take their defaults at every launch, when its keys differ
    // from them, says that they last until then.
    void setLastsUntilRelaunch(bool temporary);

    // A short note under the keys ("Used by Debug Console"); empty hides it. It goes when the
    // row stops recording.
    void setNote(const QString &note);
    // The pane would not take the keys recorded: the note says why, and the recorder goes on
    // from the shortcut's stored keys, so that Save or Return keeps them as they are.
    void refuseRecorded(const QString &note);

    QLabel *commandLabel() const { return m_command; }
    KeyCapsButton *capsButton() const { return m_caps; }
    KeyRecorderView *recorder() const { return m_recorder; }
    QLabel *untilRelaunchLabel() const { return m_untilRelaunch; }
    QLabel *noteLabel() const { return m_note; }

    static QString untilRelaunchText() { return QStringLiteral("Until next launch"); }

Q_SIGNALS:
    void editRequested();
    void recorded(const QString &key, const QStringList &modifiers);
    void cancelled();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KeyboardShortcut m_shortcut;
    bool m_isEditing = false;
    QLabel *m_command = nullptr;
    KeyCapsButton *m_caps = nullptr;
    QPointer<KeyRecorderView> m_recorder;
    QLabel *m_untilRelaunch = nullptr;
    QLabel *m_note = nullptr;
};
