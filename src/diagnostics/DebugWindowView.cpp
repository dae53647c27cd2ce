/*
 * Shows the log store as a searchable, filterable live list with a toolbar above and a status line
 * below. The list model decides which entries are rows and the row delegate paints them; the
 * search field and filter buttons feed the model, whose signals bring the counts, the empty page
 * and the scrolling up to date. Actions change the store and leave the display to the store's
 * signals. Keys take another path: an application-wide event filter claims a key first and runs
 * its action on the key press that follows.
 */
#include "diagnostics/DebugWindowView.h"

#include "diagnostics/AlertPresenter.h"
#include "diagnostics/DebugConsoleSymbols.h"
#include "diagnostics/ExportFileChooser.h"
#include "diagnostics/FilterButton.h"
#include "diagnostics/LogExport.h"
#include "diagnostics/LogListModel.h"
#include "diagnostics/LogManager.h"
#include "diagnostics/LogRowView.h"
#include "platform/KeyHint.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>
#include <utility>

namespace {

constexpr int actionIconSize = 18;

// The keys of the two actions whose tooltips name them.
QKeySequence clearKeys()
{
    return QKeySequence(Qt::CTRL | Qt::Key_K);
}
QKeySequence exportKeys()
{
    return QKeySequence(Qt::CTRL | Qt::Key_E);
}

QColor secondaryColor(const QPalette &palette, qreal opacity = 1.0)
{
    QColor c = palette.color(QPalette::PlaceholderText);
    c.setAlphaF(c.alphaF() * opacity);
    return c;
}

// Shares the warning level's colour, so the paused state and the warning rows stay the same shade.
QColor orange()
{
    return LogRowView::levelColor(LogLevel::warning);
}
QColor green()
{
    return QColor(0x34, 0xC7, 0x59);
}

QToolButton *symbolButton(const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIconSize(QSize(actionIconSize, actionIconSize));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0px; }"));
    return button;
}

QLabel *plainLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Paints the halo from the outside in, with radii 7, 6 and 5 at alpha 0.125, 0.17 and 0.25. The
// discs lie over one another, so the glow thickens towards the solid dot of radius 4. The widest
// ring just fits the 14 pixel square.
QPixmap glowingDot(const QColor &color)
{
    constexpr int size = 14;
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int ring = 3; ring >= 1; --ring) {
        QColor glow = color;
        glow.setAlphaF(0.5 / (ring + 1));
        p.setBrush(glow);
        p.drawEllipse(QPointF(size / 2.0, size / 2.0), 4.0 + ring, 4.0 + ring);
    }
    p.setBrush(color);
    p.drawEllipse(QPointF(size / 2.0, size / 2.0), 4.0, 4.0);
    return pm;
}

// An automatically filled widget paints with its background role, which is Window by default. The
// wanted role's colour is therefore copied into Window instead of changing the role itself.
void fillBackground(QWidget *widget, QPalette::ColorRole role)
{
    widget->setAutoFillBackground(true);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, widget->palette().color(role));
    widget->setPalette(pal);
}

} // namespace

DebugWindowView::DebugWindowView(QWidget *parent) : DebugWindowView(&LogManager::shared(), parent)
{ }

// The order of construction matters. The model and the row view come first because the toolbar
// reads filter states from the model, and the stack must exist before the empty page is made as
// its child. The refresh calls stand at the end because they touch widgets from the toolbar, the
// list area and the status line alike.
DebugWindowView::DebugWindowView(LogManager *manager, QWidget *parent)
    : QWidget(parent),
      m_manager(manager),
      m_chooser(std::make_unique<DialogExportFileChooser>()),
      m_alerts(std::make_unique<MessageBoxAlertPresenter>())
{
    setMinimumSize(900, 600);
    fillBackground(this, QPalette::Window);

    m_model = new LogListModel(manager, this);
    m_rowView = new LogRowView(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("toolbar"));
    buildToolbar(toolbar);
    layout->addWidget(toolbar);

    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);

    m_listStack = new QStackedWidget(this);
    m_list = new QListView(m_listStack);
    m_list->setObjectName(QStringLiteral("logList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_rowView);
    // The view's own selection is switched off. The selected entry is kept by id in selectRow()
    // and painted by the row delegate.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setMouseTracking(false);
    m_listStack->addWidget(m_list);
    // Page order is relied on later: index 0 is the list and index 1 the empty state, which
    // refreshListState() switches between.
    m_listStack->addWidget(buildEmptyState());
    fillBackground(m_listStack, QPalette::Base);
    layout->addWidget(m_listStack, 1);

    auto *status = new QWidget(this);
    status->setObjectName(QStringLiteral("statusLine"));
    buildStatusLine(status);
    layout->addWidget(status);

    connect(m_list, &QListView::pressed, this, [this](const QModelIndex &index) {
        if (index.isValid())
            selectRow(index.row());
    });
    connect(m_list, &QWidget::customContextMenuRequested, this, &DebugWindowView::showContextMenu);

    // The refresh comes first, so that when the first entry arrives the list page has replaced the
    // empty one before it is scrolled.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] {
        refreshListState();
        followNewest();
    });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &DebugWindowView::refreshListState);
    // A reset scrolls only if it changed the number of rows since the last refresh: going from 120
    // to 45 follows the newest entry, while 45 to 45 asks for no scroll. The old count must be
    // read first, as refreshListState() overwrites it.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        const int before = m_lastShownCount;
        refreshListState();
        if (m_lastShownCount != before)
            followNewest();
    });
    connect(manager, &LogManager::logsChanged, this, &DebugWindowView::refreshCounts);
    connect(manager, &LogManager::isPausedChanged, this, &DebugWindowView::refreshPause);

    addShortcuts();
    refreshCounts();
    refreshPause();
    refreshAutoScrollButton();
    refreshListState();
}

DebugWindowView::~DebugWindowView()
{
    // The filter sits on the application object and reads this object's key table, so it is
    // removed before the members are destroyed.
    qApp->removeEventFilter(this);
    // Focus moves while the children go; by then this object is no longer a console.
    disconnect(m_focusConnection);
}

void DebugWindowView::buildToolbar(QWidget *bar)
{
    fillBackground(bar, QPalette::Window);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);

    m_searchBox = new QFrame(bar);
    m_searchBox->setObjectName(QStringLiteral("searchBox"));
    m_searchBox->setMaximumWidth(350);
    m_searchBox->setMinimumWidth(220);
    auto *searchRow = new QHBoxLayout(m_searchBox);
    searchRow->setContentsMargins(10, 6, 10, 6);
    searchRow->setSpacing(6);
    auto *glass = new QLabel(m_searchBox);
    glass->setPixmap(DebugConsoleSymbols::pixmap(
        QStringLiteral("magnifyingglass"), secondaryColor(palette()), 12, devicePixelRatioF()));
    searchRow->addWidget(glass);
    m_searchField = new QLineEdit(m_searchBox);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(QStringLiteral("Search logs..."));
    m_searchField->setFrame(false);
    m_searchField->setClearButtonEnabled(false);
    m_searchField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    searchRow->addWidget(m_searchField, 1);
    m_clearSearchButton = symbolButton(QStringLiteral("clearSearchButton"), m_searchBox);
    m_clearSearchButton->setIconSize(QSize(12, 12));
    m_clearSearchButton->setIcon(DebugConsoleSymbols::icon(QStringLiteral("xmark.circle.fill"),
                                                           secondaryColor(palette()), 12));
    m_clearSearchButton->setToolTip(QStringLiteral("Clear search"));
    m_clearSearchButton->setVisible(false);
    searchRow->addWidget(m_clearSearchButton);
    row->addWidget(m_searchBox, 1);

    // The border is one pixel wide in both states and merely transparent without focus, so the box
    // does not change size when focus comes or goes. The border colour is written with its alpha,
    // since the short form would turn transparent into opaque black.
    const auto searchBoxStyle = [this](bool focused) {
        const QColor border
            = focused ? palette().color(QPalette::Highlight) : QColor(Qt::transparent);
        m_searchBox->setStyleSheet(
            QStringLiteral(
                "QFrame#searchBox { background: %1; border-radius: 6px; border: 1px solid %2; }")
                .arg(palette().color(QPalette::Base).name(), border.name(QColor::HexArgb)));
    };
    searchBoxStyle(false);
    // The signal reports focus for the whole application. When focus goes to another widget, or to
    // none at all, the comparison fails and the highlight is taken away.
    m_focusConnection = connect(
        qApp, &QApplication::focusChanged, this,
        [this, searchBoxStyle](QWidget *, QWidget *now) { searchBoxStyle(now == m_searchField); });
    // The delegate gets the text before the model does, so rows that appear through the model's
    // change are painted with the new search text. refreshListState() reads the field directly,
    // which already holds the new text by then.
    connect(m_searchField, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_clearSearchButton->setVisible(!text.isEmpty());
        m_rowView->setSearchText(text);
        m_model->setSearchText(text);
    });
    connect(m_clearSearchButton, &QToolButton::clicked, m_searchField, &QLineEdit::clear);

    row->addStretch(1);

    auto *filters = new QHBoxLayout;
    filters->setSpacing(6);
    // The button takes its state from the model before the signal is connected, so this first
    // setChecked() is not sent back to the model. The inner lambda copies level, because the
    // parameter is gone by the time the button is clicked.
    const auto makeFilter
        = [&](const char *name, const QString &title, const QString &symbol, LogLevel level) {
              auto *button = new FilterButton(title, symbol, LogRowView::levelColor(level), bar);
              button->setObjectName(QString::fromLatin1(name));
              button->setChecked(m_model->isLevelShown(level));
              connect(button, &FilterButton::toggled, this,
                      [this, level](bool on) { m_model->setLevelShown(level, on); });
              filters->addWidget(button);
              return button;
          };
    m_infoFilter = makeFilter("infoFilter", QStringLiteral("Info"),
                              QStringLiteral("info.circle.fill"), LogLevel::info);
    m_warningsFilter
        = makeFilter("warningsFilter", QStringLiteral("Warnings"),
                     QStringLiteral("exclamationmark.triangle.fill"), LogLevel::warning);
    m_errorsFilter = makeFilter("errorsFilter", QStringLiteral("Errors"),
                                QStringLiteral("xmark.circle.fill"), LogLevel::error);
    m_debugFilter = makeFilter("debugFilter", QStringLiteral("Debug"),
                               QStringLiteral("ladybug.fill"), LogLevel::debug);
    row->addLayout(filters);

    auto *divider = new QFrame(bar);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setFixedHeight(20);
    row->addWidget(divider);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    m_pauseButton = symbolButton(QStringLiteral("pauseButton"), bar);
    // The button's look is not changed here: the store reports the new state, and refreshPause()
    // then draws it.
    connect(m_pauseButton, &QToolButton::clicked, this, &DebugWindowView::togglePause);
    m_autoScrollButton = symbolButton(QStringLiteral("autoScrollButton"), bar);
    m_autoScrollButton->setToolTip(QStringLiteral("Auto-scroll to bottom"));
    connect(m_autoScrollButton, &QToolButton::clicked, this,
            [this] { setAutoScroll(!m_autoScroll); });
    m_clearButton = symbolButton(QStringLiteral("clearButton"), bar);
    m_clearButton->setIcon(DebugConsoleSymbols::icon(
        QStringLiteral("trash"), palette().color(QPalette::ButtonText), actionIconSize));
    m_clearButton->setToolTip(QStringLiteral("Clear all logs (") + KeyHint::text(clearKeys())
                              + QLatin1Char(')'));
    connect(m_clearButton, &QToolButton::clicked, this, [this] {
        if (m_manager)
            m_manager->clearLogs();
    });
    m_exportButton = symbolButton(QStringLiteral("exportButton"), bar);
    m_exportButton->setIcon(DebugConsoleSymbols::icon(QStringLiteral("square.and.arrow.up"),
                                                      palette().color(QPalette::ButtonText),
                                                      actionIconSize));
    m_exportButton->setToolTip(QStringLiteral("Export logs (") + KeyHint::text(exportKeys())
                               + QLatin1Char(')'));
    connect(m_exportButton, &QToolButton::clicked, this, &DebugWindowView::exportLogs);
    for (QToolButton *b : {m_pauseButton, m_autoScrollButton, m_clearButton, m_exportButton})
        actions->addWidget(b);
    row->addLayout(actions);
}

// Builds the page with its fixed fonts, colours and hint text. The symbol and the title are left
// blank, because refreshListState() picks them according to whether a search is active, and also
// shows or hides the hint.
QWidget *DebugWindowView::buildEmptyState()
{
    auto *page = new QWidget(m_listStack);
    page->setObjectName(QStringLiteral("emptyState"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 120, 0, 0);
    column->setSpacing(12);
    m_emptySymbol = plainLabel(QStringLiteral("emptySymbol"), page);
    m_emptySymbol->setAlignment(Qt::AlignCenter);
    m_emptyTitle = plainLabel(QStringLiteral("emptyTitle"), page);
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    QFont titleFont = m_emptyTitle->font();
    titleFont.setPixelSize(16);
    titleFont.setWeight(QFont::Medium);
    m_emptyTitle->setFont(titleFont);
    QPalette titlePalette = m_emptyTitle->palette();
    titlePalette.setColor(QPalette::WindowText, secondaryColor(palette()));
    m_emptyTitle->setPalette(titlePalette);
    m_emptyHint = plainLabel(QStringLiteral("emptyHint"), page);
    m_emptyHint->setAlignment(Qt::AlignCenter);
    QFont hintFont = m_emptyHint->font();
    hintFont.setPixelSize(13);
    m_emptyHint->setFont(hintFont);
    QPalette hintPalette = m_emptyHint->palette();
    hintPalette.setColor(QPalette::WindowText, secondaryColor(palette(), 0.7));
    m_emptyHint->setPalette(hintPalette);
    m_emptyHint->setText(QStringLiteral("Try adjusting your search or filters"));
    column->addWidget(m_emptySymbol);
    column->addWidget(m_emptyTitle);
    column->addWidget(m_emptyHint);
    column->addStretch(1);
    return page;
}

void DebugWindowView::buildStatusLine(QWidget *bar)
{
    fillBackground(bar, QPalette::Window);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);

    QFont small = font();
    small.setPixelSize(11);
    // Returns the container holding both icon and text, so that hiding it removes the pair
    // together, as is done with the results item. The text label is handed back through the
    // pointer argument, because its content changes with every refresh.
    const auto symbolLabel = [&](const QString &symbol, const QString &name, QLabel **text) {
        auto *item = new QWidget(bar);
        auto *h = new QHBoxLayout(item);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(4);
        auto *icon = new QLabel(item);
        icon->setPixmap(DebugConsoleSymbols::pixmap(symbol, secondaryColor(palette()), 11,
                                                    devicePixelRatioF()));
        *text = plainLabel(name, item);
        (*text)->setFont(small);
        QPalette pal = (*text)->palette();
        pal.setColor(QPalette::WindowText, secondaryColor(palette()));
        (*text)->setPalette(pal);
        h->addWidget(icon);
        h->addWidget(*text);
        return item;
    };
    auto *counts = new QHBoxLayout;
    counts->setSpacing(16);
    m_resultsItem = symbolLabel(QStringLiteral("magnifyingglass"), QStringLiteral("resultsLabel"),
                                &m_resultsLabel);
    counts->addWidget(m_resultsItem);
    counts->addWidget(
        symbolLabel(QStringLiteral("list.bullet"), QStringLiteral("countLabel"), &m_countLabel));
    row->addLayout(counts);
    row->addStretch(1);

    auto *state = new QHBoxLayout;
    state->setSpacing(6);
    m_captureDot = new QLabel(bar);
    m_captureDot->setObjectName(QStringLiteral("captureDot"));
    m_captureLabel = plainLabel(QStringLiteral("captureStateLabel"), bar);
    QFont word = small;
    word.setWeight(QFont::Medium);
    m_captureLabel->setFont(word);
    QPalette pal = m_captureLabel->palette();
    pal.setColor(QPalette::WindowText, secondaryColor(palette()));
    m_captureLabel->setPalette(pal);
    state->addWidget(m_captureDot);
    state->addWidget(m_captureLabel);
    row->addLayout(state);
}

void DebugWindowView::addShortcuts()
{
    // Not QShortcut: the menu bar's items are application-wide, and a window shortcut on the
    // same key would make Qt report the key as ambiguous and run neither. The console claims
    // its keys as a shortcut override and runs them when the key press follows; the main window
    // keeps its items. The search field has the focus from the start, and a line edit claims
    // its cursor keys (on X11 Ctrl+E, end of line), so the console claims its keys before its
    // fields see them; only Copy goes to a field that wants it first.
    const auto add
        = [this](const QKeySequence &keys, std::function<void()> run, bool fieldsFirst = false) {
              m_keys.append({keys, std::move(run), fieldsFirst});
          };
    // Installed on the application, the filter sees events before the widgets they are meant for,
    // including those of other windows; eventFilter() has to sort those out.
    qApp->installEventFilter(this);
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), [this] { togglePause(); });
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), [this] { setAutoScroll(!m_autoScroll); });
    add(clearKeys(), [this] {
        if (m_manager)
            m_manager->clearLogs();
    });
    add(exportKeys(), [this] { exportLogs(); });
    // The selection is kept as an id and looked up on each press, so it still finds the right
    // entry after rows have moved. If the entry is not among the rows, nothing is copied and the
    // clipboard keeps its content.
    add(
        QKeySequence(Qt::CTRL | Qt::Key_C),
        [this] {
            const int row = m_model->rowOf(m_selectedLogId);
            if (row >= 0)
                copyEntry(row);
        },
        true);
}

// Returns the position in m_keys, or -1 for a key the console does not use. Modifiers must match
// exactly, so Ctrl+Shift+K does not count as Ctrl+K; only the keypad flag is ignored.
int DebugWindowView::consoleKeyIndex(const QKeyEvent *event) const
{
    const QKeySequence pressed(
        QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key())));
    for (int i = 0; i < m_keys.size(); ++i) {
        if (m_keys.at(i).keys == pressed)
            return i;
    }
    return -1;
}

// Second chance for keys that the filter let pass to the fields. Qt offers a shortcut override to
// the focused widget and then to its parents until one accepts it. Accepting makes Qt deliver an
// ordinary key press instead of triggering a menu shortcut, and eventFilter() picks that press up
// through m_claimedKey.
bool DebugWindowView::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // Copy reached here: no field of the console took it for itself.
        const int index = consoleKeyIndex(static_cast<QKeyEvent *>(event));
        if (index >= 0) {
            m_claimedKey = index;
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

// Works in two steps. For Ctrl+K the shortcut override matches entry 2 of m_keys, which is stored
// in m_claimedKey and accepted; the key press that follows finds the claim, resets it to -1 and
// clears the logs. An event that is not claimed goes on unchanged.
bool DebugWindowView::eventFilter(QObject *watched, QEvent *event)
{
    const bool override = event->type() == QEvent::ShortcutOverride;
    // Leaves early for nearly all traffic: a key press is of interest only while a claim is
    // pending.
    if (!override && (event->type() != QEvent::KeyPress || m_claimedKey < 0))
        return QWidget::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    // Keeps the keys local to the console. A dialog or menu opened from it is a window of its own,
    // so its key events pass through untouched.
    if (!widget || widget->window() != this)
        return QWidget::eventFilter(watched, event);
    if (override) {
        // Seen before the focused widget sees it.
        const int index = consoleKeyIndex(static_cast<QKeyEvent *>(event));
        if (index < 0 || m_keys.at(index).fieldsFirst)
            return QWidget::eventFilter(watched, event);
        m_claimedKey = index;
        event->accept();
        return true;
    }
    // The claim is taken and cleared in one step, before it is compared or run. A claim that does
    // not fit this press is thus dropped instead of firing later, and an action that opens a
    // dialog starts with none pending.
    const int claimed = std::exchange(m_claimedKey, -1);
    if (consoleKeyIndex(static_cast<QKeyEvent *>(event)) != claimed)
        return QWidget::eventFilter(watched, event);
    // Run after the key press: a row list would otherwise take Copy for its own.
    const std::function<void()> run = m_keys.at(claimed).run;
    run();
    return true;
}

QString DebugWindowView::searchText() const
{
    return m_searchField->text();
}

// Goes through the field, so its textChanged handler updates the model, the delegate and the clear
// button just as typing does. Setting the same text again changes nothing.
void DebugWindowView::setSearchText(const QString &text)
{
    m_searchField->setText(text);
}

void DebugWindowView::setAutoScroll(bool on)
{
    // Also stops a listener that sets the same value back from causing an endless round of
    // signals.
    if (m_autoScroll == on)
        return;
    m_autoScroll = on;
    refreshAutoScrollButton();
    // Jumps to the newest entry at once instead of waiting for the next one to arrive.
    if (on)
        followNewest();
    Q_EMIT autoScrollChanged(on);
}

// Reports whether info entries are shown; it does not mean that the other levels are hidden.
bool DebugWindowView::showInfoOnly() const
{
    return m_model->isLevelShown(LogLevel::info);
}
bool DebugWindowView::showWarnings() const
{
    return m_model->isLevelShown(LogLevel::warning);
}
bool DebugWindowView::showErrors() const
{
    return m_model->isLevelShown(LogLevel::error);
}
bool DebugWindowView::showDebug() const
{
    return m_model->isLevelShown(LogLevel::debug);
}

// Takes ownership and drops the earlier chooser. With a null chooser exportLogs() returns without
// doing anything.
void DebugWindowView::setFileChooser(std::unique_ptr<ExportFileChooser> chooser)
{
    m_chooser = std::move(chooser);
}

// Takes ownership. With a null presenter a failed export is still sent to the log, but no alert
// appears.
void DebugWindowView::setAlertPresenter(std::unique_ptr<AlertPresenter> presenter)
{
    m_alerts = std::move(presenter);
}

// The row must exist in the model, as it is not checked here; the press handler passes only valid
// ones. Pressing the selected row again neither repaints nor emits.
void DebugWindowView::selectRow(int row)
{
    const QUuid id = m_model->entry(row).id;
    if (id == m_selectedLogId)
        return;
    m_selectedLogId = id;
    m_rowView->setSelectedId(id);
    // The view knows nothing of this selection, so it has to be told to repaint both the old row
    // and the new one.
    m_list->viewport()->update();
    Q_EMIT selectedLogIdChanged(id);
}

// The position is relative to the list's viewport, both for finding the row and for placing the
// menu on screen. A click below the last row hits no entry and opens no menu.
void DebugWindowView::showContextMenu(const QPoint &pos)
{
    const QModelIndex index = m_list->indexAt(pos);
    if (!index.isValid())
        return;
    const int row = index.row();
    QMenu menu(this);
    QAction *copy = menu.addAction(QStringLiteral("Copy"), this, [this, row] { copyEntry(row); });
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    menu.addAction(QStringLiteral("Copy All"), this, &DebugWindowView::copyAll);
    menu.exec(m_list->viewport()->mapToGlobal(pos));
}

void DebugWindowView::copyEntry(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    QGuiApplication::clipboard()->setText(m_model->entry(row).formattedLine());
}

void DebugWindowView::copyAll()
{
    // Takes the text from the store and not from the model: it is the same text that exportLogs()
    // writes.
    if (m_manager)
        QGuiApplication::clipboard()->setText(m_manager->exportText());
}

void DebugWindowView::togglePause()
{
    if (m_manager)
        m_manager->setPaused(!m_manager->isPaused());
}

// Asks for a place, then writes the store's text there. The text is fetched after the chooser
// returns, so entries logged while it was open can still be included. No path, or an empty one,
// ends the export without a message.
void DebugWindowView::exportLogs()
{
    if (!m_manager || !m_chooser)
        return;
    const std::optional<QString> path = m_chooser->chooseSaveLocation(
        this, LogExport::proposedFileName(QDateTime::currentDateTime()));
    if (!path || path->isEmpty())
        return;
    const Status<LogExport::Error> written = LogExport::write(*path, m_manager->exportText());
    if (written)
        return;
    const QString reason = written.error().description();
    m_manager->log(QStringLiteral("Failed to export logs: ") + reason, LogLevel::error);
    // The log line is refused while capture is paused (and may be filtered), so say it here too.
    if (m_alerts)
        m_alerts->showWarning(this, QStringLiteral("Failed to Export Logs"), reason);
}

// The buttons show the store's totals per level, whether or not that level is shown. The list
// state is refreshed as well, because an entry held back by a filter raises the total without
// adding a row: "10 of 12 logs" becomes "10 of 13 logs".
void DebugWindowView::refreshCounts()
{
    if (!m_manager)
        return;
    m_infoFilter->setCount(m_manager->count(LogLevel::info));
    m_warningsFilter->setCount(m_manager->count(LogLevel::warning));
    m_errorsFilter->setCount(m_manager->count(LogLevel::error));
    m_debugFilter->setCount(m_manager->count(LogLevel::debug));
    refreshListState();
}

// The button shows what a click would do next, so it has the play symbol while paused, whereas the
// dot and the word show the current state. Without a store the console reads as capturing.
void DebugWindowView::refreshPause()
{
    const bool paused = m_manager && m_manager->isPaused();
    m_pauseButton->setIcon(DebugConsoleSymbols::icon(
        paused ? QStringLiteral("play.circle.fill") : QStringLiteral("pause.circle.fill"),
        paused ? orange() : palette().color(QPalette::Highlight), actionIconSize));
    m_pauseButton->setToolTip(paused ? QStringLiteral("Resume capturing logs")
                                     : QStringLiteral("Pause capturing logs"));
    m_captureDot->setPixmap(glowingDot(paused ? orange() : green()));
    m_captureLabel->setText(paused ? QStringLiteral("Paused") : QStringLiteral("Capturing"));
}

void DebugWindowView::refreshAutoScrollButton()
{
    m_autoScrollButton->setIcon(DebugConsoleSymbols::icon(
        m_autoScroll ? QStringLiteral("arrow.down.circle.fill")
                     : QStringLiteral("arrow.down.circle"),
        m_autoScroll ? palette().color(QPalette::Highlight) : secondaryColor(palette()),
        actionIconSize));
}

// Brings everything that depends on the row count into line. With 45 rows out of 120 entries the
// status line reads "45 of 120 logs", and during a search "45 results" appears beside it. With no
// rows the empty page replaces the list.
void DebugWindowView::refreshListState()
{
    const int shown = m_model->rowCount();
    const int total = m_manager ? static_cast<int>(m_manager->logs().size()) : 0;
    const bool searching = !searchText().isEmpty();
    m_resultsItem->setVisible(searching);
    m_resultsLabel->setText(QString::number(shown) + QStringLiteral(" results"));
    m_countLabel->setText(QString::number(shown) + QStringLiteral(" of ") + QString::number(total)
                          + QStringLiteral(" logs"));

    m_emptySymbol->setPixmap(DebugConsoleSymbols::pixmap(
        searching ? QStringLiteral("magnifyingglass") : QStringLiteral("doc.text"),
        secondaryColor(palette(), 0.5), 48, devicePixelRatioF()));
    // A pixmap does not tell which symbol it holds, so the name is kept beside it as a property.
    m_emptySymbol->setProperty(
        "symbol", searching ? QStringLiteral("magnifyingglass") : QStringLiteral("doc.text"));
    m_emptyTitle->setText(searching ? QStringLiteral("No logs match your search")
                                    : QStringLiteral("No logs yet"));
    m_emptyHint->setVisible(searching);
    m_listStack->setCurrentIndex(shown == 0 ? 1 : 0);
    // Kept for the model reset handler, which compares it with the next count.
    m_lastShownCount = shown;
}

void DebugWindowView::followNewest()
{
    if (m_autoScroll && m_model->rowCount() > 0)
        m_list->scrollToBottom();
}

void DebugWindowView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored, and do not count as opening the console.
    if (event->spontaneous())
        return;
    std::fputs("Debug Console opened\n", stdout);
    // Output to a pipe or a file is usually buffered, so the line is pushed out at once.
    std::fflush(stdout);
}
