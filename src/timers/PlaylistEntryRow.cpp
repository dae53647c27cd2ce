/*
 * Builds one editable playlist row and turns mouse movement on it into drag signals. The
 * constructor creates the controls once, and setEntry and setPlace then refresh them as often as
 * the editor calls. User edits go out as signals without touching m_entry, which changes only when
 * setEntry hands an entry back, so the time-until text follows an edited time only after that
 * round trip. Dragging runs on two fields: a press fills m_pressedAt, enough movement sets
 * m_dragging, and cancelDrag clears both on release or on request.
 */
#include "timers/PlaylistEntryRow.h"

#include "timers/TimeOfDayField.h"
#include "timers/TimerSymbols.h"
#include "timers/engine/TimeOfDayText.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <cmath>

namespace {

// Converts through whole seconds to milliseconds: 5400 seconds becomes 5,400,000 ms, which is
// 01:30. QTime is valid only below 86,400 seconds.
QTime clockTimeOf(const QString &timeString)
{
    // A time that does not read shows as midnight.
    return QTime::fromMSecsSinceStartOfDay(secondsFromTimeString(timeString).value_or(0) * 1000);
}

// Dims the widget's own text colour instead of using a fixed grey, so it suits light and dark
// palettes alike.
QColor secondaryColor(const QWidget *widget)
{
    QColor c = widget->palette().color(QPalette::WindowText);
    c.setAlphaF(0.6);
    return c;
}

// Used both in the width calculation and in the badge's style sheet; the two must agree or the
// word no longer fits.
constexpr int currentBadgePaddingX = 5;
const QString currentBadgeText = QStringLiteral("CURRENT");

QFont currentBadgeFont(const QFont &base)
{
    QFont f = base;
    f.setPixelSize(9);
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return f;
}

// The badge's width for its word, so no letter is cut off whatever the system font.
int currentBadgeWidth(const QFont &base)
{
    const qreal text = QFontMetricsF(currentBadgeFont(base)).horizontalAdvance(currentBadgeText);
    // Rounds the text up, then adds the padding on both sides and 2 spare pixels: a 41.3 pixel
    // word gives 42 + 10 + 2 = 54.
    return int(std::ceil(text)) + 2 * currentBadgePaddingX + 2;
}

} // namespace

PlaylistEntryRow::PlaylistEntryRow(const PlaylistEntry &entry, Clock now, QWidget *parent)
    : QWidget(parent), m_entry(entry), m_now(std::move(now))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(12);

    m_badge = new QLabel(this);
    m_badge->setTextFormat(Qt::PlainText);
    auto *badgeBox = new QWidget(this);
    // One width for number and badge alike keeps the time fields lined up from row to row. A 54
    // pixel badge leaves it at 62; a 70 pixel one widens it to 70.
    badgeBox->setFixedWidth(qMax(62, currentBadgeWidth(font())));
    badgeBox->setCursor(Qt::OpenHandCursor); // the row is dragged from here
    auto *badgeLayout = new QHBoxLayout(badgeBox);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    badgeLayout->addWidget(m_badge, 0, Qt::AlignLeft | Qt::AlignVCenter);
    badgeLayout->addStretch(1);
    row->addWidget(badgeBox);

    m_timeField = new TimeOfDayField(this);
    m_timeField->setValue(clockTimeOf(entry.timeString));
    // The field's milliseconds become whole seconds before formatting: 19:30 is 70,200,000 ms, so
    // 70,200 seconds.
    connect(m_timeField, &TimeOfDayField::valueEdited, this, [this](const QTime &time) {
        Q_EMIT timeEdited(timeStringFromSeconds(time.msecsSinceStartOfDay() / 1000));
    });
    row->addWidget(m_timeField);

    m_labelField = new QLineEdit(this);
    m_labelField->setPlaceholderText(QStringLiteral("Label, e.g. Doors"));
    m_labelField->setText(entry.label.value_or(QString()));
    // textEdited fires for typing but not for setText, so a label written by setEntry is not
    // reported back as an edit.
    connect(m_labelField, &QLineEdit::textEdited, this, &PlaylistEntryRow::labelEdited);
    // Return only ends the editing; it neither saves nor closes the editor.
    connect(m_labelField, &QLineEdit::returnPressed, m_labelField, &QWidget::clearFocus);
    row->addWidget(m_labelField, 1);

    m_timeUntil = new QLabel(this);
    m_timeUntil->setTextFormat(Qt::PlainText);
    m_timeUntil->setFixedWidth(92);
    m_timeUntil->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont caption = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
    caption.setPixelSize(10);
    m_timeUntil->setFont(caption);
    QPalette secondary = m_timeUntil->palette();
    secondary.setColor(QPalette::WindowText, secondaryColor(this));
    m_timeUntil->setPalette(secondary);
    // The rows sit on the base colour, whose text role would paint it undimmed.
    m_timeUntil->setForegroundRole(QPalette::WindowText);
    row->addWidget(m_timeUntil);

    m_actions = new QToolButton(this);
    m_actions->setAutoRaise(true);
    m_actions->setPopupMode(QToolButton::InstantPopup);
    m_actions->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    m_actions->setIcon(TimerSymbols::icon(QStringLiteral("ellipsis.circle"), secondaryColor(this)));
    // The button does not take ownership in setMenu, so the menu is given the button as its parent
    // to be deleted with it.
    auto *menu = new QMenu(m_actions);
    m_makeCurrent = menu->addAction(QStringLiteral("Make Current"), this,
                                    &PlaylistEntryRow::makeCurrentRequested);
    menu->addSeparator();
    // The step is relative, -1 towards the start and 1 towards the end. The row does not move
    // itself; it waits for a new setPlace.
    m_moveUp
        = menu->addAction(QStringLiteral("Move Up"), this, [this] { Q_EMIT moveRequested(-1); });
    m_moveDown
        = menu->addAction(QStringLiteral("Move Down"), this, [this] { Q_EMIT moveRequested(1); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Delete"), this, &PlaylistEntryRow::deleteRequested);
    m_actions->setMenu(menu);
    row->addWidget(m_actions);

    // The text depends on the clock as well as the entry, so it is recomputed every 30 seconds
    // even when nothing is edited.
    m_timeUntilTimer.setInterval(30 * 1000);
    connect(&m_timeUntilTimer, &QTimer::timeout, this, &PlaylistEntryRow::showTimeUntil);
    m_timeUntilTimer.start();
    showTimeUntil();
    // A starting state until the editor gives the real place. It must come after the menu is
    // built, because setPlace uses the three actions.
    setPlace(1, false, false, false);
}

void PlaylistEntryRow::setEntry(const PlaylistEntry &entry)
{
    // Compared before m_entry is overwritten; afterwards the two would always be equal.
    const bool timeChanged = entry.timeString != m_entry.timeString;
    m_entry = entry;
    if (timeChanged) {
        m_timeField->setValue(clockTimeOf(entry.timeString));
        showTimeUntil();
    }
    // A missing label and an empty one look the same here. The field is written only when its text
    // differs, because setText moves the cursor to the end and would disturb someone typing when
    // their own edit comes back.
    const QString label = entry.label.value_or(QString());
    if (label != m_labelField->text())
        m_labelField->setText(label);
}

// A row can switch between badge and number many times, so each branch sets text, font, minimum
// width, alignment and style sheet; a property set in only one would linger in the other.
void PlaylistEntryRow::setPlace(int position, bool isCurrent, bool canMoveUp, bool canMoveDown)
{
    m_position = position;
    m_isCurrent = isCurrent;
    if (isCurrent) {
        m_badge->setText(currentBadgeText);
        // The badge may hold the digits' font from showing a number.
        m_badge->setFont(currentBadgeFont(font()));
        m_badge->setMinimumWidth(currentBadgeWidth(font()));
        m_badge->setAlignment(Qt::AlignCenter);
        m_badge->setStyleSheet(QStringLiteral("QLabel { background: rgb(255, 149, 0); color: "
                                              "rgba(0, 0, 0, 217); border-radius: 4px; padding: "
                                              "3px %1px; }")
                                   .arg(currentBadgePaddingX));
    } else {
        m_badge->setText(QString::number(position));
        m_badge->setMinimumWidth(0);
        m_badge->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        f.setPixelSize(12);
        m_badge->setFont(f);
        // The style sheet takes alpha from 0 to 255, so black text at 0.6 opacity becomes rgba(0,
        // 0, 0, 153).
        QColor c = secondaryColor(this);
        m_badge->setStyleSheet(QStringLiteral("QLabel { color: rgba(%1, %2, %3, %4); }")
                                   .arg(c.red())
                                   .arg(c.green())
                                   .arg(c.blue())
                                   .arg(c.alpha()));
    }
    m_makeCurrent->setEnabled(!isCurrent);
    m_moveUp->setEnabled(canMoveUp);
    m_moveDown->setEnabled(canMoveDown);
    const QString place = QString::number(position);
    m_timeField->setAccessibleName(QStringLiteral("Time for item ") + place);
    m_labelField->setAccessibleName(QStringLiteral("Label for item ") + place);
    m_actions->setAccessibleName(QStringLiteral("Actions for item ") + place);
}

QString PlaylistEntryRow::timeUntilText() const
{
    return m_timeUntil->text();
}

void PlaylistEntryRow::showTimeUntil()
{
    // The leading :: picks the free function; without it the member of the same name would hide
    // it.
    m_timeUntil->setText(::timeUntilText(m_entry.timeString, m_now()));
}

// Forgetting the press as well means that further moves with the button still down are ignored. No
// signal is sent, so the caller has to clear its own drag state.
void PlaylistEntryRow::cancelDrag()
{
    m_pressedAt.reset();
    if (m_dragging) {
        m_dragging = false;
        update();
    }
}

// The controls take their own presses, so only presses outside them arrive here.
void PlaylistEntryRow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Clears anything left from an earlier press whose release never arrived.
    cancelDrag();
    m_pressedAt = event->globalPosition().toPoint();
    event->accept();
}

void PlaylistEntryRow::mouseMoveEvent(QMouseEvent *event)
{
    // A move event names the held buttons in buttons(); its button() is always empty.
    if (!m_pressedAt || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint at = event->globalPosition().toPoint();
    if (!m_dragging) {
        // With a drag distance of 10, moving from (100, 100) to (104, 105) adds up to 9 and still
        // counts as a click.
        if ((at - *m_pressedAt).manhattanLength() < QApplication::startDragDistance())
            return;
        // Set before the signal, so that a slot sees isDragged() as true and can call cancelDrag,
        // which the check after the signal detects.
        m_dragging = true;
        update();
        Q_EMIT dragStarted();
        if (!m_dragging) // cancelled in answer
            return;
    }
    // The move that starts the drag is reported too, so dragStarted is followed at once by a first
    // position.
    Q_EMIT dragMoved(at);
}

void PlaylistEntryRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressedAt) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Remembered before cancelDrag clears it. The state is reset before dropped goes out, so slots
    // see a row no longer dragged; a plain click sends nothing.
    const bool wasDragging = m_dragging;
    cancelDrag();
    if (wasDragging)
        Q_EMIT dropped(event->globalPosition().toPoint());
}

void PlaylistEntryRow::paintEvent(QPaintEvent *)
{
    if (!m_dragging)
        return;
    // The dragged row stands out until it lands.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor tint = palette().color(QPalette::Highlight);
    tint.setAlphaF(0.18);
    painter.setBrush(tint);
    painter.drawRoundedRect(QRectF(rect()), 5, 5);
}
