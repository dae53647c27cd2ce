/*
 * Shows one shortcut and swaps its key caps for a recorder while it is being edited. The row
 * stores nothing and does not leave editing by itself: it passes clicks, recorded keys and
 * cancelling on as signals, and its owner answers with setEditing, setShortcut or refuseRecorded.
 * A recorder exists only between setEditing(true) and setEditing(false), so code that uses it has
 * to allow for null.
 */
#include "settings/ShortcutRowView.h"

#include "settings/KeyCapsButton.h"
#include "settings/KeyRecorderView.h"
#include "settings/PaneStyle.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

ShortcutRowView::ShortcutRowView(const KeyboardShortcut &shortcut, QWidget *parent)
    : QWidget(parent), m_shortcut(shortcut)
{
    setObjectName(QStringLiteral("shortcutRow_") + shortcut.id);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    m_command = PaneStyle::plainLabel(shortcut.command, this);
    m_command->setFont(PaneStyle::font(this, 12));
    m_command->setWordWrap(true);
    // Room for two lines of the command and 2 pixels more: a line spacing of 15 gives 32.
    m_command->setMaximumHeight(QFontMetrics(m_command->font()).lineSpacing() * 2 + 2);
    layout->addWidget(m_command);

    m_caps = new KeyCapsButton(this);
    m_caps->setKeys(shortcut.key, shortcut.modifiers);
    layout->addWidget(m_caps, 0, Qt::AlignLeft);

    m_untilRelaunch = PaneStyle::plainLabel(untilRelaunchText(), this);
    m_untilRelaunch->setObjectName(QStringLiteral("untilRelaunchLabel"));
    m_untilRelaunch->setFont(PaneStyle::font(this, 10));
    m_untilRelaunch->setToolTip(QStringLiteral(
        "File, Edit, View and App keys return to their defaults at the next launch."));
    PaneStyle::makeSecondary(m_untilRelaunch);
    // Both small labels start hidden and take no space in the layout until they are shown.
    m_untilRelaunch->hide();
    layout->addWidget(m_untilRelaunch);
    m_note = PaneStyle::plainLabel(QString(), this);
    m_note->setObjectName(QStringLiteral("shortcutNoteLabel"));
    m_note->setFont(PaneStyle::font(this, 10));
    m_note->setWordWrap(true);
    PaneStyle::makeSecondary(m_note);
    m_note->hide();
    layout->addWidget(m_note);
    layout->addStretch(1);

    connect(m_caps, &KeyCapsButton::clicked, this, &ShortcutRowView::editRequested);
}

void ShortcutRowView::setShortcut(const KeyboardShortcut &shortcut)
{
    // A recorder that is already open keeps the keys it was started with; only the command and the
    // caps follow the new shortcut.
    if (m_shortcut == shortcut)
        return;
    m_shortcut = shortcut;
    m_command->setText(shortcut.command);
    m_caps->setKeys(shortcut.key, shortcut.modifiers);
}

void ShortcutRowView::setEditing(bool editing)
{
    // A repeated call must not go on: a second true would create another recorder and lose track
    // of the first.
    if (m_isEditing == editing)
        return;
    m_isEditing = editing;
    if (editing) {
        m_recorder = new KeyRecorderView(m_shortcut.key, m_shortcut.modifiers, this);
        connect(m_recorder, &KeyRecorderView::recorded, this, &ShortcutRowView::recorded);
        connect(m_recorder, &KeyRecorderView::cancelled, this, &ShortcutRowView::cancelled);
        auto *layout = static_cast<QVBoxLayout *>(this->layout());
        // The recorder goes in at the caps' own position, and the caps are hidden rather than
        // removed, so they return to the same place later.
        layout->insertWidget(layout->indexOf(m_caps), m_recorder);
        m_caps->hide();
        m_recorder->show();
    } else if (m_recorder) {
        // A note belongs to the recording that caused it, so it is cleared before the caps come
        // back.
        setNote({});
        // The recorder may be the one reporting the keys just now; it stops listening at
        // once and goes when control is back in the event loop.
        m_recorder->stopMonitoring();
        m_recorder->hide();
        m_recorder->deleteLater();
        // The QPointer would clear itself only at the actual deletion; clearing it now makes
        // recorder() return null at once and lets a new edit start before then.
        m_recorder = nullptr;
        m_caps->show();
    }
    // The background tint depends on m_isEditing, so the whole row has to be painted again.
    update();
}

void ShortcutRowView::setKeyHint(const QString &hint)
{
    m_caps->setAccessibleName(hint.isEmpty() ? QStringLiteral("No shortcut") : hint);
}

void ShortcutRowView::setNote(const QString &note)
{
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

void ShortcutRowView::refuseRecorded(const QString &note)
{
    setNote(note);
    // Recording goes on after the refusal; without an open recorder only the note appears.
    if (m_recorder)
        m_recorder->returnToInitialKeys();
}

void ShortcutRowView::setLastsUntilRelaunch(bool temporary)
{
    m_untilRelaunch->setVisible(temporary);
}

void ShortcutRowView::paintEvent(QPaintEvent *)
{
    if (!m_isEditing)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = palette().color(QPalette::Highlight);
    tint.setAlphaF(0.1f);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(shape, tint);
}
