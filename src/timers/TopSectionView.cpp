/*
 * Builds the three timer panels and the tool column, then ties them to the engine, the playlist
 * hub and the settings. Engine signals lead to the show methods, which read the current values
 * back from the engine; clicks and committed edits go the other way as TimerCommands. The target
 * text in m_targetTimeString is shared by the header, the editor and the one-second refresh, and
 * m_isEditingCountdownToTime keeps the refresh from overwriting what is being typed. The build
 * methods have to run before anything is shown, because the show methods use the widgets they
 * create.
 */
#include "timers/TopSectionView.h"

#include "model/DataSyncManager.h"
#include "model/SettingsManager.h"
#include "platform/KeyHint.h"
#include "platform/NotificationCenter.h"
#include "timers/ClockDigits.h"
#include "timers/PlaylistMiniCard.h"
#include "timers/TimerButton.h"
#include "timers/TimerDigits.h"
#include "timers/TimerPanelFrame.h"
#include "timers/TimerPanelHeader.h"
#include "timers/ToolButton.h"
#include "timers/engine/AuthoritativeTimerServer.h"
#include "timers/engine/TimeOfDayText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Room around the rounded bar for its drop shadow, which Qt cannot paint outside the widget.
constexpr int shadowSide = 10;
constexpr int shadowTop = 5;
constexpr int shadowBottom = 15;
constexpr int toolColumnWidth = 104;
constexpr int editFieldWidth = 150;

// Multiplies the alpha instead of setting it, so a colour that is half transparent stays
// proportionally fainter: 0.5 with a factor of 0.4 gives 0.2.
QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}

// The field starts hidden because the digits occupy its place until an edit begins.
QLineEdit *timerField(const QString &placeholder, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setPlaceholderText(placeholder);
    field->setFixedWidth(editFieldWidth);
    field->setAlignment(Qt::AlignCenter);
    field->hide();
    return field;
}

// Reads a loosely typed notification payload as whole seconds. Integer types pass, and a floating
// value passes if it has no fraction: 90.0 gives 90 while 90.5 gives nothing. Other types, text
// included, give nothing, even if they could be converted.
std::optional<qint64> wholeNumber(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        return value.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong: {
        const qulonglong n = value.toULongLong();
        // A larger unsigned value would turn negative in the signed result.
        if (n > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(n);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // The bound lies just under the largest qint64, about 9.22e18, so the cast below stays in
        // range. The isfinite test keeps out NaN and infinity.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e18)
            return qint64(d);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

TopSectionView::TopSectionView(AuthoritativeTimerServer &timerServer,
                               DataSyncManager &dataSyncManager, SettingsManager &settingsManager,
                               QWidget *parent)
    : QWidget(parent),
      m_timerServer(timerServer),
      m_hub(dataSyncManager),
      m_settings(settingsManager),
      m_dateFormatter(QStringLiteral("EEE MMM d, yyyy")),
      m_timeFormatter(QStringLiteral("h:mm:ss")),
      m_amPmFormatter(QStringLiteral("a"))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    // The room for the shadow comes on top of the padding inside the bar: 26 pixels left and
    // right, 15 above and 25 below.
    row->setContentsMargins(shadowSide + 16, shadowTop + 10, shadowSide + 16, shadowBottom + 10);
    row->setSpacing(16);
    // The three panels have equal stretch and share the width; the tool column has none and keeps
    // its fixed width.
    row->addWidget(buildTimeOfDayPanel(), 1, Qt::AlignVCenter);
    row->addWidget(buildCountdownPanel(), 1, Qt::AlignVCenter);
    row->addWidget(buildCountdownToTimePanel(), 1, Qt::AlignVCenter);
    row->addWidget(buildToolColumn(), 0, Qt::AlignVCenter);

    connect(&m_timerServer, &AuthoritativeTimerServer::currentTimeChanged, this,
            &TopSectionView::showTimeOfDay);
    // Value and running state are separate signals, but both lead to the same method, since the
    // digits' text and the Start button's look depend on the running state as well.
    connect(&m_timerServer, &AuthoritativeTimerServer::countdownTimeChanged, this,
            &TopSectionView::showCountdown);
    connect(&m_timerServer, &AuthoritativeTimerServer::countdownRunningChanged, this,
            &TopSectionView::showCountdown);
    connect(&m_timerServer, &AuthoritativeTimerServer::countUpTimeChanged, this,
            &TopSectionView::showCountUp);
    connect(&m_timerServer, &AuthoritativeTimerServer::countUpRunningChanged, this,
            &TopSectionView::showCountUp);
    // The target is refreshed first so that the header is drawn with the new time. showPlaylist()
    // draws the header again, which matters when only the label changed: refreshTargetTime()
    // returns early if the time is the same.
    connect(&m_hub, &DataSyncManager::countdownPlaylistChanged, this, [this] {
        refreshTargetTime();
        showPlaylist();
    });
    connect(&m_settings, &SettingsManager::settingsChanged, this, &TopSectionView::applySettings);

    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.observe(QStringLiteral("ResetCountdown"), this,
                   [this](const Notification &n) { handleResetCountdown(n.object); });
    // The engine posts this after it has moved to another entry, so the header need not wait for
    // the next one-second refresh.
    center.observe(QStringLiteral("PlaylistAdvanced"), this,
                   [this](const Notification &) { refreshTargetTime(); });

    // No signal connected here announces a new target text in the engine, so it is polled. The
    // timer is only set up here; showEvent() starts it and hideEvent() stops it.
    m_refreshTimer.setInterval(1000);
    connect(&m_refreshTimer, &QTimer::timeout, this, &TopSectionView::refreshTargetTime);

    // The signals report changes only, so the first values have to be drawn by hand.
    applySettings();
    showTimeOfDay();
    showCountdown();
    showCountUp();
    showPlaylist();
    showTargetHeader();
}

TopSectionView::~TopSectionView() = default;

int TopSectionView::panelHeight() const
{
    const double extra = m_hub.countdownPlaylist().entries.isEmpty() ? 0 : 26;
    // A clock size of 48 gives 118 pixels without a playlist and 144 with one, the extra 26 making
    // room for the card strip.
    return int(std::lround(m_settings.settings().clockFontSize + 70 + extra));
}

QString TopSectionView::editableCountdownTime() const
{
    return m_countdownField->text();
}

bool TopSectionView::canAdvancePlaylist() const
{
    const CountdownPlaylist &playlist = m_hub.countdownPlaylist();
    if (playlist.entries.isEmpty())
        return false;
    // Follows the same cases as the engine's nextPlaylistEntry(). With three entries, Next is
    // offered at no current entry, at index 0 and at index 1; at index 2 it takes loopPlaylist.
    return !playlist.currentIndex || *playlist.currentIndex < playlist.entries.size() - 1
        || playlist.loopPlaylist;
}

std::optional<QString> TopSectionView::currentEntryLabel() const
{
    const std::optional<CurrentEntry> current = currentEntry();
    // An empty label counts as none, so the header gets no subtitle instead of a blank one.
    if (current && current->entry.label && !current->entry.label->isEmpty())
        return current->entry.label;
    return std::nullopt;
}

// The engine reads the adjustment for the "adjust" action alone; the other actions sent through
// here leave it empty.
void TopSectionView::sendTimerCommand(const QString &action, std::optional<qint64> adjustment)
{
    TimerCommand command(action);
    command.adjustment = adjustment;
    m_timerServer.handle(command);
}

void TopSectionView::refreshTargetTime()
{
    // A time being typed stays until it is committed.
    if (m_isEditingCountdownToTime)
        return;
    const std::optional<CurrentEntry> current = currentEntry();
    const QString target = current ? current->entry.timeString : m_timerServer.targetTimeString();
    // The one-second refresh mostly ends here, without touching the header.
    if (target == m_targetTimeString)
        return;
    m_targetTimeString = target;
    showTargetHeader();
}

void TopSectionView::beginCountdownEdit()
{
    // The field takes the value of this moment. A running countdown goes on behind it, and the
    // hidden digits keep being updated, so they are current when they come back.
    m_countdownField->setText(formatTimerDigits(m_timerServer.countdownTime(), false));
    m_isEditingCountdown = true;
    m_countdownDigits->hide();
    m_countdownField->show();
    m_countdownField->setFocus(Qt::MouseFocusReason);
}

void TopSectionView::commitCountdownEdit()
{
    // Unreadable text sends no command and the countdown keeps its value. The field closes either
    // way, unlike commitTargetTime(), which stays open.
    if (const std::optional<qint64> seconds = parseCountdownText(m_countdownField->text())) {
        TimerCommand command(QStringLiteral("setCountdownTime"));
        command.countdownTime = *seconds;
        m_timerServer.handle(command);
    }
    m_isEditingCountdown = false;
    m_countdownField->hide();
    m_countdownDigits->show();
}

void TopSectionView::beginTargetEdit()
{
    if (const std::optional<CurrentEntry> current = currentEntry()) {
        m_targetTimeString = current->entry.timeString;
    } else {
        // Has to come before the editing flag is set, because refreshTargetTime() does nothing
        // once it is.
        refreshTargetTime();
        if (m_targetTimeString.isEmpty())
            m_targetTimeString = QStringLiteral("10:00:00");
    }
    m_isEditingCountdownToTime = true;
    // setText() does not emit textEdited, so filling the field does not run the typing handler.
    m_targetField->setText(m_targetTimeString);
    m_editingCaption->setVisible(currentEntry().has_value());
    m_countUpDigits->hide();
    m_targetEditor->show();
    m_targetField->setFocus(Qt::MouseFocusReason);
    showTargetHeader();
}

void TopSectionView::commitTargetTime()
{
    // The textEdited handler keeps this in step with the field, so it holds what was typed.
    const QString text = m_targetTimeString;
    const std::optional<CurrentEntry> current = currentEntry();
    // Writing an unreadable text into the current entry would destroy its valid time. What goes
    // into the playlist must read as the playlist editor reads it: the engine alone would take
    // "24:00:00" or "10:90:00", which the editor shows as midnight.
    if (!m_timerServer.targetDate(text) || (current && !secondsFromTimeString(text))) {
        // The editor stays open with the text selected, so the next keystroke replaces it.
        m_targetField->selectAll();
        return;
    }
    if (current) {
        m_hub.updatePlaylistEntry(current->index, text, current->entry.label);
        m_timerServer.setPlaylistState(m_hub.countdownPlaylist());
    }
    // Comes after setPlaylistState(), which sets the engine's target from the entry it is handed.
    // This command therefore has the last word, and the engine also writes the text into its own
    // copy of the current entry.
    TimerCommand command(QStringLiteral("setCountdownToTime"));
    command.targetTimeString = text;
    m_timerServer.handle(command);
    // From here on refreshTargetTime() may replace the text again.
    m_isEditingCountdownToTime = false;
    m_targetEditor->hide();
    m_countUpDigits->show();
}

void TopSectionView::selectPlaylistEntry(int position)
{
    // A copy, because its currentIndex is changed below before it goes to the engine.
    CountdownPlaylist playlist = m_hub.countdownPlaylist();
    if (position < 0 || position >= playlist.entries.size())
        return;
    m_hub.setCurrentPlaylistIndex(position);
    // The hub's write lands later; the engine is told now which entry was clicked, so it does
    // not start on the entry that was current before (or on the first when none was).
    playlist.currentIndex = position;
    m_timerServer.setPlaylistState(playlist);
    // Starts the entry that the playlist state just handed over marks as current, so it has to
    // follow that call.
    sendTimerCommand(QStringLiteral("startCountdownToTime"));
}

void TopSectionView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar = QRectF(rect()).adjusted(shadowSide, shadowTop, -shadowSide, -shadowBottom);

    // A soft shadow below the bar in the font colour at 30%, built up in thin rings.
    const QColor shadow = m_settings.settings().fontColor;
    painter.setPen(Qt::NoPen);
    // Must fit the shadow margins. The widest ring reaches 10 pixels beyond a bar moved 5 down: 10
    // at the sides, 10 - 5 = 5 above and 10 + 5 = 15 below, which are shadowSide, shadowTop and
    // shadowBottom.
    const int rings = 10;
    for (int i = rings; i >= 1; --i) {
        const qreal spread = i;
        QPainterPath ring;
        ring.addRoundedRect(bar.translated(0, 5).adjusted(-spread, -spread, spread, spread),
                            20 + spread, 20 + spread);
        // The rings are filled shapes that overlap, so the colour gathers towards the bar. With an
        // opaque font colour the outermost ring alone gives 3%, and all ten together give 1 -
        // 0.97^10, about 26%.
        painter.fillPath(ring, withAlpha(shadow, 0.3 / rings));
    }

    QPainterPath shape;
    shape.addRoundedRect(bar, 20, 20);
    // The bar is 80% black, so the shadow beneath it shows through a little.
    painter.fillPath(shape, QColor(0, 0, 0, qRound(255 * 0.8)));
}

void TopSectionView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The timer stood still while the bar was hidden, so the target is read now instead of up to a
    // second later.
    refreshTargetTime();
    m_refreshTimer.start();
}

void TopSectionView::hideEvent(QHideEvent *event)
{
    m_refreshTimer.stop();
    QWidget::hideEvent(event);
}

std::optional<TopSectionView::CurrentEntry> TopSectionView::currentEntry() const
{
    const CountdownPlaylist &playlist = m_hub.countdownPlaylist();
    // The stored index is checked against the entries at each use. An index of 3 with three
    // entries counts as no current entry.
    if (!playlist.currentIndex || *playlist.currentIndex < 0
        || *playlist.currentIndex >= playlist.entries.size()) {
        return std::nullopt;
    }
    const int index = int(*playlist.currentIndex);
    // The entry is returned by value, so a caller such as commitTargetTime() can go on using it
    // while it changes the playlist.
    return CurrentEntry {index, playlist.entries.at(index)};
}

QWidget *TopSectionView::buildTimeOfDayPanel()
{
    auto *panel = new TimerPanelFrame(m_settings, this);
    panel->setObjectName(QStringLiteral("timeOfDayPanel"));
    // Panels in this list get their common height in showPlaylist() and applySettings(); a new
    // panel has to be added to it.
    m_panels.append(panel);
    // The cast is unchecked and relies on TimerPanelFrame having a QVBoxLayout as its layout.
    auto *column = static_cast<QVBoxLayout *>(panel->layout());
    m_timeOfDayHeader = new TimerPanelHeader(QStringLiteral("Time of Day"), panel);
    m_timeOfDayDigits = new ClockDigits(panel);
    m_timeOfDayDigits->setObjectName(QStringLiteral("timeOfDayDigits"));
    column->addWidget(m_timeOfDayHeader);
    column->addStretch(1);
    column->addWidget(m_timeOfDayDigits);
    column->addStretch(1);
    return panel;
}

QWidget *TopSectionView::buildCountdownPanel()
{
    auto *panel = new TimerPanelFrame(m_settings, this);
    panel->setObjectName(QStringLiteral("countdownPanel"));
    m_panels.append(panel);
    auto *column = static_cast<QVBoxLayout *>(panel->layout());
    column->addWidget(new TimerPanelHeader(QStringLiteral("Countdown"), panel));
    column->addStretch(1);

    m_countdownDigits = new ClockDigits(panel);
    m_countdownDigits->setObjectName(QStringLiteral("countdownDigits"));
    m_countdownDigits->setClickable(true);
    connect(m_countdownDigits, &ClockDigits::clicked, this, &TopSectionView::beginCountdownEdit);
    column->addWidget(m_countdownDigits);
    // Digits and field sit in the same column and take turns: one is hidden whenever the other is
    // shown, so the field appears where the digits were.
    m_countdownField = timerField(QString(), panel);
    m_countdownField->setObjectName(QStringLiteral("countdownField"));
    connect(m_countdownField, &QLineEdit::returnPressed, this,
            &TopSectionView::commitCountdownEdit);
    column->addWidget(m_countdownField, 0, Qt::AlignHCenter);
    column->addStretch(1);

    auto *controls = new QHBoxLayout;
    controls->setSpacing(TimerPanelFrame::buttonSpacing);
    controls->addStretch(1);
    m_countdownStart
        = addButton(controls, QStringLiteral("Start"), QStringLiteral("countdownStart"));
    connect(m_countdownStart, &QAbstractButton::clicked, this,
            [this] { sendTimerCommand(QStringLiteral("start")); });
    connect(addButton(controls, QStringLiteral("Pause"), QStringLiteral("countdownPause")),
            &QAbstractButton::clicked, this, [this] { sendTimerCommand(QStringLiteral("pause")); });
    connect(addButton(controls, QStringLiteral("Reset"), QStringLiteral("countdownReset")),
            &QAbstractButton::clicked, this, [this] { sendTimerCommand(QStringLiteral("reset")); });
    // The label uses the minus sign U+2212, not a hyphen. The adjustment is in seconds, so one
    // minute is -60.
    connect(addButton(controls, QStringLiteral("\u22121m"), QStringLiteral("countdownMinus1Min")),
            &QAbstractButton::clicked, this,
            [this] { sendTimerCommand(QStringLiteral("adjust"), -60); });
    connect(addButton(controls, QStringLiteral("+1m"), QStringLiteral("countdownPlus1Min")),
            &QAbstractButton::clicked, this,
            [this] { sendTimerCommand(QStringLiteral("adjust"), 60); });
    controls->addStretch(1);
    column->addLayout(controls);
    return panel;
}

QWidget *TopSectionView::buildCountdownToTimePanel()
{
    auto *panel = new TimerPanelFrame(m_settings, this);
    panel->setObjectName(QStringLiteral("countdownToTimePanel"));
    m_panels.append(panel);
    auto *column = static_cast<QVBoxLayout *>(panel->layout());
    m_targetHeader = new TimerPanelHeader(QString(), panel);
    column->addWidget(m_targetHeader);
    column->addStretch(1);

    m_countUpDigits = new ClockDigits(panel);
    m_countUpDigits->setObjectName(QStringLiteral("countdownToTimeDigits"));
    m_countUpDigits->setClickable(true);
    connect(m_countUpDigits, &ClockDigits::clicked, this, &TopSectionView::beginTargetEdit);
    column->addWidget(m_countUpDigits);

    m_targetEditor = new QWidget(panel);
    auto *editor = new QVBoxLayout(m_targetEditor);
    editor->setContentsMargins(0, 0, 0, 0);
    editor->setSpacing(4);
    m_targetField = timerField(QStringLiteral("HH:mm:ss"), m_targetEditor);
    m_targetField->setObjectName(QStringLiteral("targetTimeField"));
    // timerField() hides the field it makes. Here the surrounding m_targetEditor is hidden and
    // shown as a whole, so the field itself must not stay hidden inside it.
    m_targetField->show();
    // Each keystroke goes into m_targetTimeString, so the header follows the typing before
    // anything is committed.
    connect(m_targetField, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_targetTimeString = text;
        showTargetHeader();
    });
    connect(m_targetField, &QLineEdit::returnPressed, this, &TopSectionView::commitTargetTime);
    m_editingCaption = new QLabel(QStringLiteral("Editing playlist entry"), m_targetEditor);
    m_editingCaption->setObjectName(QStringLiteral("editingCaption"));
    m_editingCaption->setTextFormat(Qt::PlainText);
    QFont caption = m_editingCaption->font();
    caption.setPixelSize(10);
    m_editingCaption->setFont(caption);
    QPalette captionPalette = m_editingCaption->palette();
    captionPalette.setColor(QPalette::WindowText, QColor(255, 255, 255, 128));
    m_editingCaption->setPalette(captionPalette);
    editor->addWidget(m_targetField, 0, Qt::AlignHCenter);
    editor->addWidget(m_editingCaption, 0, Qt::AlignHCenter);
    m_targetEditor->hide();
    column->addWidget(m_targetEditor, 0, Qt::AlignHCenter);
    column->addStretch(1);

    auto *controls = new QHBoxLayout;
    controls->setSpacing(TimerPanelFrame::buttonSpacing);
    controls->addStretch(1);
    connect(addButton(controls, QStringLiteral("Start"), QStringLiteral("countdownToTimeStart")),
            &QAbstractButton::clicked, this,
            [this] { sendTimerCommand(QStringLiteral("startCountdownToTime")); });
    m_countUpPause
        = addButton(controls, QStringLiteral("Pause"), QStringLiteral("countdownToTimePause"));
    connect(m_countUpPause, &QAbstractButton::clicked, this,
            [this] { sendTimerCommand(QStringLiteral("pauseCountdownToTime")); });
    m_next = addButton(controls, QStringLiteral("Next"), QStringLiteral("countdownToTimeNext"));
    connect(m_next, &QAbstractButton::clicked, this,
            [this] { sendTimerCommand(QStringLiteral("nextPlaylistEntry")); });
    connect(addButton(controls, QStringLiteral("Playlist"), QStringLiteral("countdownPlaylist")),
            &QAbstractButton::clicked, this, &TopSectionView::playlistEditorRequested);
    controls->addStretch(1);
    column->addLayout(controls);

    m_strip = new QScrollArea(panel);
    m_strip->setObjectName(QStringLiteral("playlistStrip"));
    m_strip->setFixedHeight(22);
    m_strip->setFrameShape(QFrame::NoFrame);
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setWidgetResizable(true);
    m_strip->viewport()->setAutoFillBackground(false);
    auto *cards = new QWidget;
    m_cardRow = new QHBoxLayout(cards);
    m_cardRow->setContentsMargins(1, 0, 1, 0);
    m_cardRow->setSpacing(3);
    // The two stretches keep the cards centred; showPlaylist() inserts the cards between them.
    m_cardRow->addStretch(1);
    m_cardRow->addStretch(1);
    // The scroll area takes ownership of the widget, which was made without a parent.
    m_strip->setWidget(cards);
    // The scroll area makes its content fill its background; the strip shows the panel's.
    cards->setAutoFillBackground(false);
    m_strip->hide();
    column->addWidget(m_strip);
    return panel;
}

QWidget *TopSectionView::buildToolColumn()
{
    auto *tools = new QWidget(this);
    tools->setFixedWidth(toolColumnWidth);
    auto *column = new QVBoxLayout(tools);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *settings = new ToolButton(QStringLiteral("Settings"), QStringLiteral("gearshape"),
                                    QStringLiteral("Settings (")
                                        + KeyHint::text(QKeySequence(Qt::CTRL | Qt::Key_Comma))
                                        + QLatin1Char(')'),
                                    m_settings, std::nullopt, std::nullopt, tools);
    settings->setObjectName(QStringLiteral("settingsButton"));
    connect(settings, &QAbstractButton::clicked, this, &TopSectionView::settingsToggled);
    column->addWidget(settings, 0, Qt::AlignVCenter);
    return tools;
}

// The shortcut ID doubles as the object name, so it has to be unique within the bar for a lookup
// by name to find the right button.
TimerButton *TopSectionView::addButton(QHBoxLayout *row, const QString &title,
                                       const QString &shortcutID)
{
    auto *button = new TimerButton(title, shortcutID, m_settings, this);
    button->setObjectName(shortcutID);
    // The row belongs to no widget yet. When it is added to a panel's column, Qt moves its buttons
    // over to that panel.
    row->addWidget(button);
    return button;
}

void TopSectionView::showTimeOfDay()
{
    // One reading feeds all three patterns, so the date, the digits and the AM/PM marker agree
    // even at midnight or noon.
    const QDateTime now = m_timerServer.currentTime();
    m_timeOfDayHeader->setSubtitle(m_dateFormatter.format(now));
    m_timeOfDayDigits->setText(m_timeFormatter.format(now));
    m_timeOfDayDigits->setMarker(m_amPmFormatter.format(now));
}

void TopSectionView::showCountdown()
{
    const bool running = m_timerServer.countdownRunning();
    m_countdownDigits->setText(formatTimerDigits(m_timerServer.countdownTime(), running));
    // Start stands out only while there is something to start.
    m_countdownStart->setPrimary(!running);
}

// Also called by applySettings(), because the colour depends on the running state: full strength
// while running, 40% otherwise.
void TopSectionView::showCountUp()
{
    const QColor color = m_settings.settings().countdownColor;
    if (m_timerServer.countUpRunning()) {
        m_countUpDigits->setText(formatTimerDigits(m_timerServer.countUpTime(), true));
        m_countUpDigits->setColor(color);
    } else {
        // Paused shows dashes although the engine keeps its last value.
        m_countUpDigits->setText(QStringLiteral("--:--:--"));
        m_countUpDigits->setColor(withAlpha(color, 0.4));
    }
    m_countUpPause->setEnabled(m_timerServer.countUpRunning());
}

void TopSectionView::showTargetHeader()
{
    // An emptied field shows "To 00:00:00" in the header; m_targetTimeString itself stays empty.
    m_targetHeader->setTitle(
        QStringLiteral("To ")
        + (m_targetTimeString.isEmpty() ? QStringLiteral("00:00:00") : m_targetTimeString));
    m_targetHeader->setSubtitle(currentEntryLabel());
}

void TopSectionView::showPlaylist()
{
    const CountdownPlaylist &playlist = m_hub.countdownPlaylist();
    // The steps down to the strip's visibility run on each call, ahead of the early return below.
    // A change of loopPlaylist alone leaves the cards as they are but can enable or disable Next.
    m_next->setEnabled(canAdvancePlaylist());
    showTargetHeader();
    m_editingCaption->setVisible(currentEntry().has_value());
    for (TimerPanelFrame *panel : std::as_const(m_panels))
        panel->setFixedHeight(panelHeight());

    // Rebuilding is limited to a change in what the cards show: the entries or which one is
    // current.
    const bool sameCards = playlist.entries == m_shownPlaylist.entries
        && playlist.currentIndex == m_shownPlaylist.currentIndex && !m_cards.isEmpty();
    m_strip->setVisible(!playlist.entries.isEmpty());
    if (sameCards)
        return;
    m_shownPlaylist = playlist;
    // Deleting a card also takes it out of m_cardRow, so the two stretches are what remains.
    qDeleteAll(m_cards);
    m_cards.clear();
    for (qsizetype i = 0; i < playlist.entries.size(); ++i) {
        const PlaylistEntry &entry = playlist.entries.at(i);
        const bool current = playlist.currentIndex && *playlist.currentIndex == i;
        auto *card
            = new PlaylistMiniCard(entry.timeString, entry.label, current, m_strip->widget());
        // The captured position stays right because a change in the entries rebuilds all the
        // cards.
        connect(card, &QAbstractButton::clicked, this, [this, i] { selectPlaylistEntry(int(i)); });
        // Item 0 of the row is the leading stretch, so entry 0 goes to position 1 and entry 2 to
        // position 3.
        m_cardRow->insertWidget(int(1 + i), card, 0, Qt::AlignVCenter);
        m_cards.append(card);
    }
}

void TopSectionView::applySettings()
{
    const Settings &s = m_settings.settings();
    for (ClockDigits *digits : {m_timeOfDayDigits, m_countdownDigits, m_countUpDigits})
        digits->setFontPixelSize(s.clockFontSize);
    m_timeOfDayDigits->setColor(s.dateTimeColor);
    m_countdownDigits->setColor(s.countdownColor);
    // Sets the third display's colour, which the lines above leave out because it depends on the
    // running state.
    showCountUp();
    for (TimerPanelFrame *panel : std::as_const(m_panels))
        panel->setFixedHeight(panelHeight());
    update();
}

void TopSectionView::handleResetCountdown(const QVariant &object)
{
    // A payload that is not a whole number is ignored. A value of 300 starts a fresh five-minute
    // countdown, whether or not one was running.
    if (const std::optional<qint64> seconds = wholeNumber(object))
        m_timerServer.restartCountdown(*seconds);
}
