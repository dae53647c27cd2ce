/*
 * Runs one line edit through its editing cycle: open loads the text and shows the field, gaining
 * the focus starts the edit, and losing it ends the edit. The event filter turns focus changes
 * into editingChanged and committed, with m_editing making sure that each start and end is
 * reported once. endEditing goes through the same focus path where it can, while close drops the
 * edit silently. Keystrokes leave as draftChanged, except while apply is loading a config.
 */
#include "stacks/CellTextFieldWrapper.h"

#include "stacks/CellTextField.h"
#include "stacks/CueRowView.h"
#include "stacks/MenuFocusGuard.h"

#include <QEvent>
#include <QTimer>

CellTextFieldWrapper::CellTextFieldWrapper(QWidget *host) : QObject(host), m_host(host)
{
    m_field = new CellTextField(host);
    m_field->hide();
    m_field->installEventFilter(this);
    new MenuFocusGuard(m_field);
    connect(m_field, &CellTextField::textEdited, this, [this](const QString &text) {
        if (!m_loading)
            Q_EMIT draftChanged(text);
    });
    connect(m_field, &CellTextField::tabPressed, this, &CellTextFieldWrapper::tabPressed);
    connect(m_field, &CellTextField::endEditingRequested, this, &CellTextFieldWrapper::endEditing);
}

CellTextFieldWrapper::~CellTextFieldWrapper()
{
    if (m_field)
        m_field->removeEventFilter(this);
}

bool CellTextFieldWrapper::isOpen() const
{
    return m_field->isVisible();
}

void CellTextFieldWrapper::apply(const Config &config)
{
    m_loading = true;
    m_field->setPlaceholderText(config.placeholder);
    QFont font = CueRowGeometry::cellFont(config.fontSize, config.isSelected);
    font.setStrikeOut(config.isStruckThrough);
    m_field->setFont(font);
    QPalette p = m_field->palette();
    const QColor color = config.isStruckThrough ? QColor(Qt::gray) : config.fontColor;
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::Base, Qt::transparent);
    m_field->setPalette(p);
    m_field->setHandlesTab(config.handlesTab);
    // setText clears the undo history and moves the cursor, so it is skipped when the text is
    // already the same.
    if (m_field->text() != config.text)
        m_field->setText(config.text);
    m_field->setCursorPosition(int(config.text.size()));
    m_field->deselect();
    m_loading = false;
}

void CellTextFieldWrapper::open(const QRect &geometry, const Config &config)
{
    apply(config);
    m_field->setGeometry(geometry);
    m_field->show();
    m_field->raise();
    // The field may be closed again before this runs, which is why focusField tests the visibility
    // first.
    if (config.autoFocus)
        QTimer::singleShot(0, m_field, [this] { focusField(); });
}

void CellTextFieldWrapper::focusField()
{
    if (!m_field->isVisible() || !m_field->window())
        return;
    m_field->setFocus(Qt::OtherFocusReason);
    m_field->setCursorPosition(int(m_field->text().size()));
    m_field->deselect();
}

void CellTextFieldWrapper::move(const QRect &geometry)
{
    m_field->setGeometry(geometry);
}

void CellTextFieldWrapper::endEditing()
{
    if (m_field->hasFocus()) {
        // Losing the focus ends the edit through the focus-out report.
        m_field->clearFocus();
        if (m_host)
            m_host->setFocus(Qt::OtherFocusReason);
    }
    // clearFocus normally sends a focus-out through eventFilter, which reports the end and clears
    // m_editing. This block therefore serves an edit still marked as running, such as one whose
    // field no longer had the focus, and nothing is reported twice.
    if (m_editing) {
        m_editing = false;
        Q_EMIT editingChanged(false);
        Q_EMIT committed();
    }
}

void CellTextFieldWrapper::close()
{
    // Read before hide, which takes the focus away; afterwards the host could not tell that it
    // should get the focus back.
    const bool hadFocus = m_field->hasFocus();
    m_editing = false; // nothing is reported for a closed field
    m_field->hide();
    if (hadFocus && m_host)
        m_host->setFocus(Qt::OtherFocusReason);
}

bool CellTextFieldWrapper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field) {
        if (event->type() == QEvent::FocusIn && !m_editing) {
            m_editing = true;
            Q_EMIT editingChanged(true);
        } else if (event->type() == QEvent::FocusOut && m_editing) {
            // Cleared before the signals, so a receiver that calls endEditing or close from its
            // slot finds the edit already over.
            m_editing = false;
            Q_EMIT editingChanged(false);
            Q_EMIT committed();
        }
    }
    return QObject::eventFilter(watched, event);
}
