/*
 * Records a key combination by filtering the application's key events from the moment the view is
 * shown until it is hidden or destroyed. eventFilter() passes presses and releases to
 * handleKeyEvent(), which keeps the captured key and modifiers up to date, and showCaptured()
 * copies that state to the caps, the dot, the frame and the Save button. Results leave only
 * through the recorded() and cancelled() signals; emitting them does not end the recording, which
 * is up to whoever hides the view or calls stopMonitoring().
 */
#include "settings/KeyRecorderView.h"

#include "model/ShortcutKeys.h"
#include "platform/SymbolIcon.h"
#include "settings/KeyCapsView.h"
#include "settings/PaneStyle.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>

namespace {

// The modifier flag a modifier key itself stands for; none for other keys.
Qt::KeyboardModifiers flagOfModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Alt:
        return Qt::AltModifier;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return Qt::MetaModifier;
    default:
        return Qt::NoModifier;
    }
}

// The modifiers a shortcut can name.
constexpr Qt::KeyboardModifiers namedModifiers
    = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier;

// Keys whose presses and releases only change which modifiers are held.
bool isModifierKey(int key)
{
    // These extra keys have no flag a shortcut can name. Counting them as modifiers keeps them
    // from being captured as the key of a combination.
    return flagOfModifierKey(key) != Qt::NoModifier || key == Qt::Key_AltGr
        || key == Qt::Key_CapsLock || key == Qt::Key_Hyper_L || key == Qt::Key_Hyper_R;
}

QToolButton *symbolButton(const QString &symbol, const QString &label, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(SymbolIcon::icon(symbol));
    button->setIconSize(QSize(12, 12));
    button->setToolTip(label);
    button->setAccessibleName(label);
    // Clicking Save or Cancel leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

KeyRecorderView::KeyRecorderView(const QString &initialKey, const QStringList &initialModifiers,
                                 QWidget *parent)
    : QWidget(parent), m_initialKey(initialKey), m_initialModifiers(initialModifiers)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    m_field = new QFrame(this);
    m_field->setObjectName(QStringLiteral("captureField"));
    m_field->setMinimumWidth(150);
    auto *fieldLayout = new QHBoxLayout(m_field);
    fieldLayout->setContentsMargins(12, 6, 12, 6);
    fieldLayout->setSpacing(4);
    m_dot = new QWidget(m_field);
    m_dot->setObjectName(QStringLiteral("recordingDot"));
    m_dot->setFixedSize(8, 8);
    m_dot->setStyleSheet(
        QStringLiteral("#recordingDot { background: rgba(255, 0, 0, 204); border-radius: 4px; }"));
    fieldLayout->addWidget(m_dot, 0, Qt::AlignVCenter);
    m_caps = new KeyCapsView(KeyCapsView::Style::capture, m_field);
    fieldLayout->addWidget(m_caps, 0, Qt::AlignVCenter);
    fieldLayout->addStretch(1);
    layout->addWidget(m_field, 0, Qt::AlignVCenter);

    m_save = symbolButton(QStringLiteral("checkmark"), QStringLiteral("Save Shortcut"), this);
    m_save->setObjectName(QStringLiteral("saveShortcutButton"));
    // The prominent button: drawn in the accent colour.
    QPalette prominent = m_save->palette();
    prominent.setColor(QPalette::Button, prominent.color(QPalette::Highlight));
    prominent.setColor(QPalette::ButtonText, prominent.color(QPalette::HighlightedText));
    m_save->setPalette(prominent);
    layout->addWidget(m_save, 0, Qt::AlignVCenter);
    m_cancel = symbolButton(QStringLiteral("xmark"), QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelShortcutButton"));
    layout->addWidget(m_cancel, 0, Qt::AlignVCenter);
    layout->addStretch(1);

    connect(m_save, &QToolButton::clicked, this, &KeyRecorderView::save);
    connect(m_cancel, &QToolButton::clicked, this, &KeyRecorderView::cancelled);
    showCaptured();
}

KeyRecorderView::~KeyRecorderView()
{
    // The children still exist at this point, so the showCaptured() call inside stopMonitoring()
    // can use them; the base class deletes them later.
    stopMonitoring();
}

// Begins a recording from the initial keys, also when one is already running: the filter is then
// left in place, but captured keys are dropped and the held modifiers are forgotten.
void KeyRecorderView::startMonitoring()
{
    m_isRecording = true;
    m_held = Qt::NoModifier;
    if (!m_isMonitoring) {
        QCoreApplication::instance()->installEventFilter(this);
        m_isMonitoring = true;
    }
    returnToInitialKeys();
}

void KeyRecorderView::returnToInitialKeys()
{
    m_capturedKey = m_initialKey;
    m_capturedModifiers = m_initialModifiers;
    // Ends a half-entered combination too; otherwise the next release of all modifiers would bring
    // back the keys saved before it, over the initial ones.
    m_isGrowing = false;
    showCaptured();
}

// Removes the filter and shows the field as idle. The captured keys stay readable, and a second
// call finds both flags cleared and does nothing, as when the view is hidden and then destroyed.
void KeyRecorderView::stopMonitoring()
{
    if (m_isMonitoring) {
        QCoreApplication::instance()->removeEventFilter(this);
        m_isMonitoring = false;
    }
    if (m_isRecording) {
        m_isRecording = false;
        showCaptured();
    }
}

void KeyRecorderView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A show event that arrives while already monitoring must not start again, as that would
    // replace what was captured with the initial keys.
    if (!m_isMonitoring)
        startMonitoring();
}

void KeyRecorderView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    stopMonitoring();
}

bool KeyRecorderView::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the delivery of an event, so no widget sees the keys. Other events,
    // mouse clicks among them, go on as usual, which keeps the Save and Cancel buttons working.
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claimed, so that no menu item or other shortcut fires; the press comes next.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        handleKeyEvent(*static_cast<QKeyEvent *>(event));
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

// Return and Escape are handled first and so can never be captured as keys. Modifier keys build up
// or take back a combination, and any other key press completes one. Releases of ordinary keys
// only refresh m_held.
void KeyRecorderView::handleKeyEvent(const QKeyEvent &event)
{
    const int key = event.key();
    const bool press = event.type() == QEvent::KeyPress;
    // With nothing captured, Return is ignored and recording goes on, unlike save(), which
    // cancels.
    if (press && key == Qt::Key_Return) {
        if (m_capturedKey.isEmpty() && m_capturedModifiers.isEmpty())
            return;
        Q_EMIT recorded(m_capturedKey, m_capturedModifiers);
        return;
    }
    if (press && key == Qt::Key_Escape) {
        Q_EMIT cancelled();
        return;
    }

    // Flags outside the four named modifiers, such as the keypad flag, are dropped so that they do
    // not count as held.
    Qt::KeyboardModifiers held = event.modifiers() & namedModifiers;
    if (isModifierKey(key)) {
        // Platforms differ in whether a modifier key's own event counts it as held; the held
        // set after the event is what counts.
        const Qt::KeyboardModifiers own = flagOfModifierKey(key);
        held = press ? (held | own) : (held & ~own);
        // A press of a modifier already held (a repeat) adds nothing.
        const bool grew = (held & ~m_held) != Qt::NoModifier;
        m_held = held;
        // The saved combination is taken once, at the first new modifier. Say Ctrl+K is captured
        // and nothing is held: pressing Shift saves Ctrl+K and shows Shift, pressing Ctrl as well
        // shows both without saving again, and letting go of both brings Ctrl+K back.
        if (grew && !m_isGrowing) {
            m_keyBefore = m_capturedKey;
            m_modifiersBefore = m_capturedModifiers;
            m_isGrowing = true;
        }
        // Letting go of the modifiers of a captured key keeps them with it.
        if (!m_isGrowing)
            return;
        if (held == Qt::NoModifier) {
            m_capturedKey = m_keyBefore;
            m_capturedModifiers = m_modifiersBefore;
            m_isGrowing = false;
        } else {
            // The combination now consists of the held modifiers alone. It can be recorded like
            // this, since Return and Save need only a key or a modifier.
            m_capturedKey.clear();
            m_capturedModifiers = ShortcutKeys::modifierNames(held);
        }
        showCaptured();
        return;
    }
    m_held = held;
    if (!press)
        return;

    // The shared naming comes first; the keys it gives no name for are looked up in this class's
    // own table.
    QString name = ShortcutKeys::keyName(event);
    if (name.isEmpty())
        name = specialKeyName(key);
    if (name.isEmpty())
        return; // a function key, for example
    m_capturedKey = name;
    m_capturedModifiers = ShortcutKeys::modifierNames(held);
    // The combination is complete, so the saved one no longer matters. Releasing Ctrl after Ctrl+K
    // now leaves Ctrl+K in the field.
    m_isGrowing = false;
    showCaptured();
}

void KeyRecorderView::save()
{
    if (m_capturedKey.isEmpty() && m_capturedModifiers.isEmpty()) {
        Q_EMIT cancelled();
        return;
    }
    Q_EMIT recorded(m_capturedKey, m_capturedModifiers);
}

QString KeyRecorderView::specialKeyName(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: // Tab with Shift held
        return QStringLiteral("\t");
    case Qt::Key_Space:
        return QStringLiteral(" ");
    case Qt::Key_Backspace:
        // This and the other symbols for Home, End and the page keys must match the table in
        // KeyCapText::keyText(), which turns them into native names for the caps.
        return QString(QChar(0x232B));
    case Qt::Key_Home:
        return QString(QChar(0x2196));
    case Qt::Key_PageUp:
        return QString(QChar(0x21DE));
    case Qt::Key_End:
        return QString(QChar(0x2198));
    case Qt::Key_PageDown:
        return QString(QChar(0x21DF));
    // The arrows are not in that table; upper-casing leaves them unchanged, so their caps show the
    // arrow itself.
    case Qt::Key_Left:
        return QString(QChar(0x2190));
    case Qt::Key_Right:
        return QString(QChar(0x2192));
    case Qt::Key_Down:
        return QString(QChar(0x2193));
    case Qt::Key_Up:
        return QString(QChar(0x2191));
    default:
        return {};
    }
}

// Brings every visible part in line with the fields; each change to the captured keys or to
// m_isRecording has to be followed by a call.
void KeyRecorderView::showCaptured()
{
    m_dot->setVisible(m_isRecording);
    m_caps->setKeys(m_capturedKey, m_capturedModifiers);
    m_save->setEnabled(!m_capturedKey.isEmpty() || !m_capturedModifiers.isEmpty());
    // The selector limits the style to the frame, so the caps inside do not get a border of their
    // own. The idle style keeps a transparent border of the same width, so the content does not
    // shift when recording starts or stops.
    m_field->setStyleSheet(
        m_isRecording ? QStringLiteral("#captureField { background: rgba(255, 0, 0, 26);"
                                       " border: 1px solid red; border-radius: 4px; }")
                      : QStringLiteral("#captureField { background: palette(button);"
                                       " border: 1px solid transparent; border-radius: 4px; }"));
}
