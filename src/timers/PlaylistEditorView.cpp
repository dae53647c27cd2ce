/*
 * A window-modal dialog that edits a private copy of the countdown playlist and passes it on only
 * when saved. Rows and buttons change the copy; the copy's signals then bring the rows, their
 * places and the derived texts up to date, so widgets do not update each other directly. save()
 * hands the result to the data hub and the timer server. Dragging a row is a separate state held
 * in m_draggedId and m_dropTarget: beginDrag() sets up an application-wide filter and cursor, and
 * endDrag() must take both down again.
 */
#include "timers/PlaylistEditorView.h"

#include "editing/PanelHeader.h"
#include "model/DataSyncManager.h"
#include "platform/KeyHint.h"
#include "platform/PlatformWords.h"
#include "stacks/CueReordering.h"
#include "timers/PlaylistDropMarker.h"
#include "timers/PlaylistEntryRow.h"
#include "timers/PlaylistWorkingCopy.h"
#include "timers/TimerSymbols.h"
#include "timers/engine/AuthoritativeTimerServer.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

const QColor orange(255, 149, 0);

// Plain text format keeps characters such as "<" from being read as markup. Wrapping is on by
// default; the summary in the bottom bar turns it off.
QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// Dims a label to 60% opacity and can shrink it. The scale multiplies the point size, so the
// widget's font must be sized in points.
void makeSecondary(QWidget *widget, qreal scale = 1.0)
{
    QPalette palette = widget->palette();
    QColor c = palette.color(QPalette::WindowText);
    c.setAlphaF(0.6);
    palette.setColor(QPalette::WindowText, c);
    widget->setPalette(palette);
    // Inside a box on the base colour a label would paint in the text role, undimmed.
    widget->setForegroundRole(QPalette::WindowText);
    if (scale != 1.0) {
        QFont f = widget->font();
        f.setPointSizeF(f.pointSizeF() * scale);
        widget->setFont(f);
    }
}

// A rounded box that holds a section's content, as a grouped form draws it.
QFrame *sectionBox(QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setFrameShape(QFrame::StyledPanel);
    box->setAutoFillBackground(true);
    box->setBackgroundRole(QPalette::Base);
    return box;
}

// Push buttons inside a QDialog are auto-default unless told otherwise, so a new button added to
// this dialog should go through here too.
void noDefault(QPushButton *button)
{
    // Return in a field must not press a button of the sheet.
    button->setAutoDefault(false);
    button->setDefault(false);
}

} // namespace

// Without a clock the system time is used. The widgets are built before the copy's signals are
// connected and before the first syncRows() and showDerived(), because those write to the row
// layout, the labels and the buttons.
PlaylistEditorView::PlaylistEditorView(DataSyncManager &dataSyncManager,
                                       AuthoritativeTimerServer &timerServer, QWidget *parent,
                                       Clock now)
    : QDialog(parent),
      m_hub(dataSyncManager),
      m_timerServer(timerServer),
      m_now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTime(); })),
      m_copy(new PlaylistWorkingCopy(this))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("Countdown to Time"));
    setFixedSize(620, 600);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PanelHeader(QStringLiteral("clock.badge.checkmark"),
                                      QStringLiteral("Countdown to Time"),
                                      QStringLiteral("The clock counts down to each time in this "
                                                     "list in turn, moving to the next one when "
                                                     "it reaches zero."),
                                      orange, this));

    auto *form = new QWidget;
    auto *formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(20, 12, 20, 12);
    formLayout->setSpacing(18);
    formLayout->addWidget(buildScheduleSection());
    formLayout->addWidget(buildLoopSection());
    formLayout->addStretch(1);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("playlistForm"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(form);
    column->addWidget(m_scroll, 1);
    column->addWidget(buildBottomBar());

    // Return and the keypad's Enter are different keys, so each gets a shortcut. The shortcuts do
    // not look at whether the Save button is enabled; save() itself stops when the copy has
    // nothing to give.
    for (const QKeySequence &keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, &PlaylistEditorView::save);
    }

    connect(m_copy, &PlaylistWorkingCopy::entriesChanged, this, [this] {
        syncRows();
        showDerived();
    });
    // An edit inside one entry refreshes just that row and leaves the layout alone. The index is
    // into the copy's current list and must be valid, as at() requires.
    connect(m_copy, &PlaylistWorkingCopy::entryEdited, this, [this](int index) {
        const PlaylistEntry &entry = m_copy->playlist().entries.at(index);
        if (PlaylistEntryRow *row = m_rows.value(entry.id))
            row->setEntry(entry);
        showDerived();
    });
    // Only the marking of the current row differs here, so the rows need no rebuilding.
    connect(m_copy, &PlaylistWorkingCopy::currentIndexChanged, this, [this] {
        syncPlaces();
        showDerived();
    });
    connect(m_copy, &PlaylistWorkingCopy::loopPlaylistChanged, this, [this] {
        // When the user's own click led here, the box already has this state and setChecked()
        // emits nothing, which ends the round trip between box and copy.
        m_loopSwitch->setChecked(m_copy->playlist().loopPlaylist);
        showDerived();
    });
    syncRows();
    showDerived();
}

PlaylistEditorView::~PlaylistEditorView()
{
    // The override cursor belongs to the application and would outlast the dialog. Once this
    // destructor has finished, the hideEvent() below can no longer be reached from the base class.
    endDrag();
}

// m_rows is a hash without order, so the order is taken from the copy's entries. Positions in this
// list serve as the drop targets.
QList<PlaylistEntryRow *> PlaylistEditorView::rows() const
{
    QList<PlaylistEntryRow *> ordered;
    for (const PlaylistEntry &entry : m_copy->playlist().entries) {
        if (PlaylistEntryRow *row = m_rows.value(entry.id))
            ordered.append(row);
    }
    return ordered;
}

void PlaylistEditorView::save()
{
    // With nothing to save the dialog stays open and neither the hub nor the server is touched.
    const std::optional<CountdownPlaylist> saved = m_copy->savedPlaylist();
    if (!saved)
        return;
    m_hub.setCountdownPlaylist(*saved);
    // The server gets the list before the command that starts on one of its times. With a current
    // index of 1, the command carries the second entry's time; without a current index the list is
    // stored and no command is sent.
    m_timerServer.setPlaylistState(*saved);
    if (saved->currentIndex) {
        TimerCommand command(QStringLiteral("setCountdownToTime"));
        command.targetTimeString = saved->entries.at(*saved->currentIndex).timeString;
        m_timerServer.handle(command);
    }
    accept();
}

void PlaylistEditorView::cancel()
{
    // Nothing has to be undone, since edits so far have gone to the copy alone.
    reject();
}

void PlaylistEditorView::showEvent(QShowEvent *event)
{
    // The playlist is read from the hub when the dialog is shown, not when it is built, so the
    // copy is offered what the hub holds at that moment.
    m_copy->loadOnAppear(m_hub.countdownPlaylist());
    QDialog::showEvent(event);
}

void PlaylistEditorView::hideEvent(QHideEvent *event)
{
    // Saving, cancelling and closing all hide the dialog, so a drag still under way is ended here
    // for each of them.
    endDrag();
    QDialog::hideEvent(event);
}

bool PlaylistEditorView::eventFilter(QObject *watched, QEvent *event)
{
    // Watching the whole application only while a row is dragged: Escape ends the drag, not
    // the sheet, whichever widget has the focus.
    if (m_draggedId) {
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            // Returning true swallows the key. Passed on, Escape would reach the dialog and reject
            // it.
            endDrag();
            return true;
        }
        // The filter sees events for every object in the application, hence the test for the
        // dialog itself. The event is not swallowed, so normal handling goes on.
        if (event->type() == QEvent::WindowDeactivate && watched == this)
            endDrag();
    }
    return QDialog::eventFilter(watched, event);
}

QWidget *PlaylistEditorView::buildScheduleSection()
{
    auto *section = new QWidget;
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto *header = new QHBoxLayout;
    auto *title = plainLabel(QStringLiteral("Schedule"), section);
    makeSecondary(title);
    header->addWidget(title);
    header->addStretch(1);
    m_sortButton = new QPushButton(QStringLiteral("Sort by Time"), section);
    m_sortButton->setToolTip(QStringLiteral("Put the times in clock order"));
    noDefault(m_sortButton);
    connect(m_sortButton, &QPushButton::clicked, m_copy, &PlaylistWorkingCopy::sortByTime);
    header->addWidget(m_sortButton);
    layout->addLayout(header);

    QFrame *box = sectionBox(section);
    m_rowBox = box;
    auto *content = new QVBoxLayout(box);
    content->setContentsMargins(12, 8, 12, 8);
    content->setSpacing(4);
    // The marker is a child of the box but is in no layout, so showAt() can place it freely over
    // the rows, in the same coordinates as their geometry.
    m_dropMarker = new PlaylistDropMarker(box);
    m_dropMarker->setObjectName(QStringLiteral("dropMarker"));

    m_emptyState = new QWidget(box);
    auto *empty = new QVBoxLayout(m_emptyState);
    empty->setContentsMargins(0, 4, 0, 4);
    empty->setSpacing(4);
    auto *emptyTitle = plainLabel(QStringLiteral("No times yet"), m_emptyState);
    QFont medium = emptyTitle->font();
    medium.setWeight(QFont::Medium);
    emptyTitle->setFont(medium);
    auto *emptyText = plainLabel(QStringLiteral("Add the times your show runs to, such as Doors, "
                                                "Walk-in and Show Start."),
                                 m_emptyState);
    makeSecondary(emptyText, 12.0 / 13.0);
    empty->addWidget(emptyTitle);
    empty->addWidget(emptyText);
    content->addWidget(m_emptyState);

    // The rows have a layout of their own between the empty state and the Add button, so an
    // entry's index is also its position in that layout.
    m_rowLayout = new QVBoxLayout;
    m_rowLayout->setSpacing(0);
    content->addLayout(m_rowLayout);

    auto *add = new QPushButton(QStringLiteral("Add Time"), box);
    add->setFlat(true);
    add->setIcon(TimerSymbols::icon(QStringLiteral("plus.circle.fill"),
                                    palette().color(QPalette::Highlight)));
    noDefault(add);
    // The clock is read at the click, so the new time is based on that moment and not on when the
    // dialog was built.
    connect(add, &QPushButton::clicked, this, [this] { m_copy->addTime(m_now()); });
    content->addWidget(add, 0, Qt::AlignLeft);
    layout->addWidget(box);

    m_clockNote = plainLabel(QStringLiteral("Times use ") + PlatformWords::thisComputer()
                                 + QStringLiteral("'s clock. A time that has already passed "
                                                  "today counts down to tomorrow."),
                             section);
    makeSecondary(m_clockNote, 11.0 / 13.0);
    layout->addWidget(m_clockNote);

    m_orderWarning = new QWidget(section);
    auto *warning = new QHBoxLayout(m_orderWarning);
    warning->setContentsMargins(0, 0, 0, 0);
    warning->setSpacing(6);
    auto *icon = new QLabel(m_orderWarning);
    icon->setPixmap(
        TimerSymbols::icon(QStringLiteral("exclamationmark.triangle.fill"), orange).pixmap(14));
    auto *warningText = plainLabel(QStringLiteral("These times aren't in clock order, so the "
                                                  "countdown will jump around. Sort them, or "
                                                  "drag to reorder."),
                                   m_orderWarning);
    warningText->setObjectName(QStringLiteral("orderWarning"));
    QPalette orangeText = warningText->palette();
    orangeText.setColor(QPalette::WindowText, orange);
    warningText->setPalette(orangeText);
    warning->addWidget(icon, 0, Qt::AlignTop);
    warning->addWidget(warningText, 1);
    layout->addWidget(m_orderWarning);
    return section;
}

QWidget *PlaylistEditorView::buildLoopSection()
{
    auto *section = new QWidget;
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *title = plainLabel(QStringLiteral("After the Last Time"), section);
    makeSecondary(title);
    layout->addWidget(title);

    QFrame *box = sectionBox(section);
    auto *content = new QVBoxLayout(box);
    content->setContentsMargins(12, 8, 12, 8);
    m_loopSwitch
        = new QCheckBox(QStringLiteral("Start again from the first time after the last"), box);
    // The switch writes straight to the copy; the footer below it starts empty and gets its text
    // from showDerived().
    connect(m_loopSwitch, &QCheckBox::toggled, m_copy, &PlaylistWorkingCopy::setLoopPlaylist);
    content->addWidget(m_loopSwitch);
    layout->addWidget(box);

    m_loopFooter = plainLabel(QString(), section);
    m_loopFooter->setObjectName(QStringLiteral("loopFooter"));
    makeSecondary(m_loopFooter, 11.0 / 13.0);
    layout->addWidget(m_loopFooter);
    return section;
}

// The bar sits outside the scroll area, so the summary and the buttons stay visible however long
// the list is.
QWidget *PlaylistEditorView::buildBottomBar()
{
    auto *bar = new QWidget(this);
    bar->setAutoFillBackground(true);
    bar->setBackgroundRole(QPalette::Window);
    auto *column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *divider = new QFrame(bar);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    column->addWidget(divider);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(20, 12, 20, 12);
    m_summary = plainLabel(QString(), bar);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setWordWrap(false);
    makeSecondary(m_summary, 12.0 / 13.0);
    row->addWidget(m_summary, 1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), bar);
    noDefault(cancel);
    connect(cancel, &QPushButton::clicked, this, &PlaylistEditorView::cancel);
    row->addWidget(cancel);
    m_saveButton = new QPushButton(QStringLiteral("Save"), bar);
    m_saveButton->setToolTip(QStringLiteral("Save (")
                             + KeyHint::text(QKeySequence(Qt::CTRL | Qt::Key_Return))
                             + QLatin1Char(')'));
    noDefault(m_saveButton);
    connect(m_saveButton, &QPushButton::clicked, this, &PlaylistEditorView::save);
    row->addWidget(m_saveButton);
    column->addLayout(row);
    return bar;
}

// Matches row widgets to entries by id. Each row still wanted is taken out of m_rows, so what is
// left there belongs to removed entries. With rows A, B, C and entries C, A, the rows C and A are
// kept in that order and B is deleted. Ids must be unique, because the hash holds one row for
// each.
void PlaylistEditorView::syncRows()
{
    const QList<PlaylistEntry> &entries = m_copy->playlist().entries;
    QHash<QUuid, PlaylistEntryRow *> kept;
    for (const PlaylistEntry &entry : entries) {
        PlaylistEntryRow *row = m_rows.take(entry.id);
        if (!row) {
            row = new PlaylistEntryRow(entry, m_now);
            // The handlers capture the id and look up the index when they fire. An index captured
            // here would point at the wrong entry after a sort, move or deletion.
            const QUuid id = entry.id;
            connect(row, &PlaylistEntryRow::timeEdited, this,
                    [this, id](const QString &time) { m_copy->setEntryTime(indexOf(id), time); });
            connect(row, &PlaylistEntryRow::labelEdited, this, [this, id](const QString &label) {
                m_copy->setEntryLabel(indexOf(id), label);
            });
            connect(row, &PlaylistEntryRow::makeCurrentRequested, this,
                    [this, id] { m_copy->makeCurrent(indexOf(id)); });
            connect(row, &PlaylistEntryRow::moveRequested, this,
                    [this, id](int step) { m_copy->moveEntry(indexOf(id), step); });
            connect(row, &PlaylistEntryRow::deleteRequested, this,
                    [this, id] { m_copy->deleteEntry(indexOf(id)); });
            connect(row, &PlaylistEntryRow::dragStarted, this, [this, id] { beginDrag(id); });
            // No id is passed along, because beginDrag() has already recorded which row is being
            // dragged.
            connect(row, &PlaylistEntryRow::dragMoved, this, &PlaylistEditorView::dragMoved);
            connect(row, &PlaylistEntryRow::dropped, this, &PlaylistEditorView::dropDragged);
        } else {
            row->setEntry(entry);
        }
        kept.insert(entry.id, row);
    }
    qDeleteAll(m_rows); // rows of removed entries
    m_rows = kept;
    // Rows keep their widgets (and focus) across moves; only their order in the layout changes.
    int position = 0;
    for (const PlaylistEntry &entry : entries) {
        PlaylistEntryRow *row = m_rows.value(entry.id);
        m_rowLayout->removeWidget(row);
        // Inserting also gives a new row its parent, the box. Removing a kept row from the layout
        // leaves its parent as it was.
        m_rowLayout->insertWidget(position++, row);
    }
    syncPlaces();
}

void PlaylistEditorView::syncPlaces()
{
    const QList<PlaylistEntry> &entries = m_copy->playlist().entries;
    const std::optional<qint64> current = m_copy->playlist().currentIndex;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Places count from 1. The last two flags say whether a row lies above and below: in a
        // list of three the first row gets false and true, the last true and false, and a lone row
        // gets false twice. With no current index no row is marked as current.
        if (PlaylistEntryRow *row = m_rows.value(entries.at(i).id))
            row->setPlace(int(i + 1), current && *current == i, i > 0, i < entries.size() - 1);
    }
}

// Works everything out afresh from the copy, so each handler of a copy signal can simply call it
// last. The sort button and the order warning appear together, and the clock note takes the
// warning's place when the times are in order.
void PlaylistEditorView::showDerived()
{
    const bool empty = m_copy->playlist().entries.isEmpty();
    const bool inOrder = m_copy->isInClockOrder();
    m_emptyState->setVisible(empty);
    m_sortButton->setVisible(!inOrder);
    m_clockNote->setVisible(inOrder);
    m_orderWarning->setVisible(!inOrder);
    m_loopFooter->setText(m_copy->playlist().loopPlaylist
                              ? QStringLiteral("After the last time, the countdown goes back to "
                                               "the first one.")
                              : QStringLiteral("After the last time, the countdown stops."));
    m_summary->setText(m_copy->summaryText());
    m_saveButton->setEnabled(!empty);
}

int PlaylistEditorView::indexOf(const QUuid &id) const
{
    const QList<PlaylistEntry> &entries = m_copy->playlist().entries;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).id == id)
            return int(i);
    }
    // Says that no entry has this id. dropDragged() tests for it; the row handlers pass the value
    // on to the copy.
    return -1;
}

void PlaylistEditorView::beginDrag(const QUuid &id)
{
    // Override cursors stack, so an earlier drag has to be ended first or its cursor would remain
    // after this one finishes.
    endDrag();
    m_draggedId = id;
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::ClosedHandCursor);
}

void PlaylistEditorView::dragMoved(const QPoint &globalPos)
{
    if (!m_draggedId)
        return;
    // Scrolling comes first because it moves the rows under the pointer; a target found before it
    // could name the wrong row.
    scrollNearEdge(globalPos);
    m_dropTarget = dropTargetAt(globalPos);
    const QList<PlaylistEntryRow *> ordered = rows();
    if (!m_dropTarget || ordered.isEmpty()) {
        m_dropMarker->hide();
        return;
    }
    // The marker straddles the boundary above row dropTarget, or below the last row.
    const int target = *m_dropTarget;
    const QRect first = ordered.first()->geometry();
    // QRect's bottom() is the last pixel inside, so 1 is added to reach the boundary. With rows 40
    // high at 8, 48 and 88, target 3 gives 127 + 1 = 128, and target 1 gives 48.
    const int y = target < ordered.size() ? ordered.at(target)->geometry().top()
                                          : ordered.last()->geometry().bottom() + 1;
    // Starting half a dot further left centres the dot on the rows' left edge.
    m_dropMarker->showAt(first.left() - PlaylistDropMarker::thickness / 2, first.width(), y);
}

void PlaylistEditorView::dropDragged(const QPoint &globalPos)
{
    if (!m_draggedId)
        return;
    // Works out the target once more for the point of release, which may differ from the last
    // reported move.
    dragMoved(globalPos);
    const int from = indexOf(*m_draggedId);
    // Index and target are copied out first, because endDrag() clears both members they come from.
    // The drag is over before the entries move, so the resulting row update does not run in the
    // middle of it.
    const std::optional<int> target = m_dropTarget;
    endDrag();
    // A drop onto the row's own place is a move that changes nothing.
    if (target && from >= 0)
        m_copy->moveEntries({from}, *target);
}

void PlaylistEditorView::endDrag()
{
    // This makes repeated calls harmless. Without it a call outside a drag would pop an override
    // cursor that some other code had set.
    if (!m_draggedId)
        return;
    // The row can be missing if its entry was removed during the drag.
    if (PlaylistEntryRow *row = m_rows.value(*m_draggedId))
        row->cancelDrag();
    m_draggedId.reset();
    m_dropTarget.reset();
    m_dropMarker->hide();
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
}

void PlaylistEditorView::scrollNearEdge(const QPoint &globalPos)
{
    // A long list scrolls while the pointer moves along its top or bottom edge.
    constexpr int edge = 24;
    QWidget *viewport = m_scroll->viewport();
    const QPoint at = viewport->mapFromGlobal(globalPos);
    if (!viewport->rect().contains(at))
        return;
    QScrollBar *bar = m_scroll->verticalScrollBar();
    // The step grows as the pointer nears the edge: 10 pixels below the top scrolls up by 24 - 10
    // = 14, and at 390 in a view 400 high it scrolls down by 390 - 376 = 14. The scroll bar keeps
    // the value within its range.
    if (at.y() < edge)
        bar->setValue(bar->value() - (edge - at.y()));
    else if (at.y() > viewport->height() - edge)
        bar->setValue(bar->value() + at.y() - (viewport->height() - edge));
}

std::optional<int> PlaylistEditorView::dropTargetAt(const QPoint &globalPos) const
{
    // Only the visible part of the list takes a drop.
    const QWidget *viewport = m_scroll->viewport();
    if (!viewport->rect().contains(viewport->mapFromGlobal(globalPos)))
        return std::nullopt;
    // The box is the rows' parent, so the pointer and the row geometry share one coordinate system
    // from here on, whatever the scroll position.
    const QPoint at = m_rowBox->mapFromGlobal(globalPos);
    if (!m_rowBox->rect().contains(at))
        return std::nullopt;
    QMap<int, QRectF> frames;
    const QList<PlaylistEntryRow *> ordered = rows();
    for (qsizetype i = 0; i < ordered.size(); ++i)
        frames.insert(int(i), QRectF(ordered.at(i)->geometry()));
    // Only the height of the pointer decides the target; sideways it just has to be inside the
    // box. The frames are keyed by list position, matching how dragMoved() reads the result.
    return dropTargetForPointer(frames, at.y());
}
