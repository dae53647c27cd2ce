/*
 * Builds and updates the Show View: a header, a problem banner, a split holding the CDD column and
 * a script card, a deck review page and a popup for demo scripts. The hub supplies the cue stacks
 * and the selection; the model supplies the document, the deck and the scripts. Signals from both
 * lead to refresh, which reads that state again and updates the parts. A change of stack or cues
 * is handed to the model first, so the refresh that follows works with the new matches. The column
 * and the review widget are put in by the owner.
 */
#include "showview/ui/ShowView.h"

#include "model/DataSyncManager.h"
#include "platform/DesktopPanels.h"
#include "platform/SymbolIcon.h"
#include "platform/UserDefaults.h"
#include "showview/content/ShowViewModel.h"
#include "showview/ui/CDDRowList.h"
#include "showview/ui/DemoScriptsPanel.h"
#include "showview/ui/LiveScriptSplit.h"
#include "showview/ui/ScriptCardView.h"
#include "showview/ui/ShowViewDrawing.h"
#include "showview/ui/ShowViewPalette.h"
#include "showview/ui/ShowViewScreens.h"
#include "stacks/JumpGroups.h"

#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The symbol recoloured to one colour, as the window's text is.
QIcon tintedSymbolIcon(const QString &symbol, const QColor &color, int side)
{
    // The symbol is asked for at twice the side and marked below with a pixel ratio of 2: for side
    // 14 that is 28 pixels laid out as 14 points, which keeps it sharp on dense displays.
    QPixmap pixmap = SymbolIcon::icon(symbol).pixmap(QSize(side, side) * 2);
    if (pixmap.isNull())
        return {};
    QPainter painter(&pixmap);
    // SourceIn keeps the symbol's own transparency and replaces its colour, so the fill colours
    // the shape and not the square around it.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    // Painting has to end before the pixmap's ratio is changed and the icon takes it.
    painter.end();
    pixmap.setDevicePixelRatio(2);
    return QIcon(pixmap);
}

QFont systemFont(qreal pointSize, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    return font;
}

void fill(QWidget *widget, const QColor &color)
{
    // A plain QWidget paints no background of its own; with this flag Qt fills it with the
    // palette's Window colour, which is set next.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

QLabel *plainLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Stack, deck and file names go into these labels, and plain text shows a name containing
    // markup characters as it was typed.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A symbol beside a one-line text; the symbol is drawn in the text's colour.
QWidget *symbolLine(QWidget *parent, QLabel *&icon, QLabel *&text, qreal pointSize)
{
    auto *line = new QWidget(parent);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    // Both labels are handed back through the reference parameters but belong to the line, so they
    // are deleted with it.
    icon = new QLabel(line);
    text = plainLabel(line);
    text->setFont(systemFont(pointSize));
    layout->addWidget(icon);
    layout->addWidget(text);
    return line;
}

void setSymbol(QLabel *icon, const QString &symbol, const QColor &color, int side)
{
    icon->setPixmap(tintedSymbolIcon(symbol, color, side).pixmap(side, side));
}

// Flat header buttons on the dark window: no frame, a faint wash under the pointer.
const char *headerButtonStyle = "QToolButton { border: none; background: transparent;"
                                " padding: 3px 6px; border-radius: 6px; }"
                                "QToolButton:hover, QToolButton:pressed, QToolButton:open"
                                " { background: rgba(255, 255, 255, 20); }"
                                "QToolButton::menu-indicator { image: none; width: 0px; }";

QString helpDate(const QDateTime &date)
{
    const QLocale locale;
    // The date is turned into the viewer's time zone before it is split, since the conversion can
    // move it to another day.
    const QDateTime local = date.toLocalTime();
    return locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(local.time(), QLocale::ShortFormat);
}

} // namespace

ShowView::ShowView(DataSyncManager *hub, ShowViewModel &model, UserDefaults &defaults,
                   DesktopPanels &panels, ShowViewScreens &screens, QWidget *parent)
    : QWidget(parent),
      m_hub(hub),
      m_model(model),
      m_defaults(defaults),
      m_panels(panels),
      m_screens(screens)
{
    // The view is built from top to bottom, then the signals are connected, and refresh comes last
    // because it touches the header, the banner and the pages. The model is a QObject held by
    // reference, so it has to outlive this view.
    setObjectName(QStringLiteral("ShowView"));
    fill(this, ShowViewPalette::background());
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, ShowViewPalette::text());
    palette.setColor(QPalette::Text, ShowViewPalette::text());
    palette.setColor(QPalette::ButtonText, ShowViewPalette::text());
    palette.setColor(QPalette::Base, ShowViewPalette::background());
    palette.setColor(QPalette::Button, ShowViewPalette::background());
    setPalette(palette);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildHeader(layout);

    auto *hairline = new QWidget(this);
    hairline->setObjectName(QStringLiteral("hairline"));
    hairline->setFixedHeight(1);
    fill(hairline, ShowViewPalette::hairline());
    layout->addWidget(hairline);

    // The order of adding fixes the page numbers: the main page is 0 and the deck review is 1.
    // refreshPages and isShowingDeckReview depend on these numbers.
    m_pages = new QStackedWidget(this);
    auto *main = new QWidget(m_pages);
    m_mainArea = new QVBoxLayout(main);
    m_mainArea->setContentsMargins(0, 0, 0, 0);
    m_mainArea->setSpacing(0);

    m_banner = new QWidget(main);
    m_banner->setObjectName(QStringLiteral("problemBanner"));
    QColor bannerFill = ShowViewPalette::yellow();
    bannerFill.setAlphaF(0.1f);
    fill(m_banner, bannerFill);
    auto *bannerLayout = new QHBoxLayout(m_banner);
    bannerLayout->setContentsMargins(20, 8, 20, 8);
    bannerLayout->setSpacing(8);
    auto *bannerIcon = new QLabel(m_banner);
    setSymbol(bannerIcon, QStringLiteral("exclamationmark.triangle"), ShowViewPalette::yellow(),
              16);
    m_bannerText = plainLabel(m_banner);
    m_bannerText->setWordWrap(true);
    m_bannerText->setFont(systemFont(13));
    m_bannerText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ShowViewDrawing::setTextColor(m_bannerText, ShowViewPalette::yellow());
    bannerLayout->addWidget(bannerIcon, 0, Qt::AlignVCenter);
    bannerLayout->addWidget(m_bannerText, 1);
    m_mainArea->addWidget(m_banner);

    // Until the owner puts in the CDD column, an empty dark area holds its place.
    m_split = new LiveScriptSplit(main);
    m_cddColumn = new QWidget(m_split);
    m_split->setColumn(m_cddColumn);
    m_mainArea->addWidget(m_split, 1);
    m_pages->addWidget(main);

    auto *review = new QWidget(m_pages);
    m_reviewArea = new QVBoxLayout(review);
    m_reviewArea->setContentsMargins(0, 0, 0, 0);
    m_pages->addWidget(review);
    layout->addWidget(m_pages, 1);

    // The model's signals share one full refresh instead of updating single parts, so a new part
    // needs its own step in refresh and no new wiring for these signals.
    const auto refreshView = [this]() {
        refresh();
    };
    connect(&m_model, &ShowViewModel::documentChanged, this, refreshView);
    connect(&m_model, &ShowViewModel::cueRowsChanged, this, refreshView);
    connect(&m_model, &ShowViewModel::scriptsChanged, this, refreshView);
    connect(&m_model, &ShowViewModel::deckChanged, this, refreshView);
    connect(&m_model, &ShowViewModel::deckImportChanged, this, refreshView);
    connect(&m_model, &ShowViewModel::deckProblemChanged, this, refreshView);
    connect(&m_model, &ShowViewModel::scriptProblemChanged, this, refreshView);
    connect(this, &ShowView::fileProblemChanged, this, refreshView);
    connect(&m_model, &ShowViewModel::stackIDChanged, this, refreshView);
    connect(&m_model, &ShowViewModel::scriptNudgeChanged, this, refreshView);
    connect(&m_model, &ShowViewModel::followTokenChanged, this, refreshView);
    // setShowScripts changes the state and emits; the popup is opened or closed from here, so
    // callers do not handle the popup themselves.
    connect(this, &ShowView::showScriptsChanged, this,
            [this]() { openScriptsPopup(m_showScripts); });

    // The present stack is recorded as seen, so hubChanged reacts to later differences. Loading it
    // into the model is left to showEvent, when the view really appears.
    observeHub();
    rememberSeenStack();
    refresh();
}

ShowView::~ShowView() = default;

void ShowView::buildHeader(QVBoxLayout *layout)
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("header"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 12, 20, 12);
    row->setSpacing(14);

    auto *status = new QVBoxLayout;
    status->setSpacing(2);
    m_title = plainLabel(header);
    m_title->setObjectName(QStringLiteral("stackName"));
    m_title->setFont(systemFont(15, QFont::DemiBold));
    status->addWidget(m_title);
    m_position = plainLabel(header);
    m_position->setObjectName(QStringLiteral("slidePosition"));
    m_position->setFont(systemFont(12));
    ShowViewDrawing::setTextColor(m_position, ShowViewPalette::secondaryText());
    status->addWidget(m_position);
    m_deckLine = symbolLine(header, m_deckIcon, m_deckText, 12);
    m_deckLine->setObjectName(QStringLiteral("deckLine"));
    status->addWidget(m_deckLine, 0, Qt::AlignLeft);
    row->addLayout(status);
    row->addStretch(1);

    // This icon is drawn once and needs no member, unlike the deck's icon, which refreshHeader
    // draws again when its colour changes.
    QLabel *sourceIcon = nullptr;
    m_sourceLine = symbolLine(header, sourceIcon, m_sourceText, 12);
    m_sourceLine->setObjectName(QStringLiteral("sourceLine"));
    ShowViewDrawing::setTextColor(m_sourceText, ShowViewPalette::tertiaryText());
    setSymbol(sourceIcon, QStringLiteral("checkmark.icloud"), ShowViewPalette::tertiaryText(), 14);
    row->addWidget(m_sourceLine, 0, Qt::AlignVCenter);

    m_scriptsButton = new QToolButton(header);
    m_scriptsButton->setObjectName(QStringLiteral("scriptsButton"));
    m_scriptsButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_scriptsButton->setAutoRaise(true);
    m_scriptsButton->setCursor(Qt::PointingHandCursor);
    m_scriptsButton->setFont(systemFont(12, QFont::Medium));
    m_scriptsButton->setIcon(
        tintedSymbolIcon(QStringLiteral("doc.text"), ShowViewPalette::secondaryText(), 14));
    m_scriptsButton->setIconSize(QSize(14, 14));
    m_scriptsButton->setToolTip(QStringLiteral("Add or remove demo scripts (Word files)"));
    m_scriptsButton->setStyleSheet(QString::fromLatin1(headerButtonStyle));
    ShowViewDrawing::setTextColor(m_scriptsButton, ShowViewPalette::secondaryText());
    // When showScripts is already true but the popup is hidden, setShowScripts(true) would return
    // early without a signal, so the popup is opened directly.
    connect(m_scriptsButton, &QToolButton::clicked, this, [this]() {
        // The popup went with the window when it closed; the first press brings it back.
        if (m_showScripts && !(m_scriptsPopup && m_scriptsPopup->isVisible()))
            openScriptsPopup(true);
        else
            setShowScripts(!m_showScripts);
    });
    row->addWidget(m_scriptsButton, 0, Qt::AlignVCenter);

    buildOptionsMenu();
    row->addWidget(m_optionsButton, 0, Qt::AlignVCenter);
    layout->addWidget(header);
}

void ShowView::buildOptionsMenu()
{
    m_optionsButton = new QToolButton(this);
    m_optionsButton->setObjectName(QStringLiteral("optionsButton"));
    m_optionsButton->setAutoRaise(true);
    m_optionsButton->setIcon(
        tintedSymbolIcon(QStringLiteral("ellipsis.circle"), ShowViewPalette::text(), 20));
    m_optionsButton->setIconSize(QSize(20, 20));
    // With InstantPopup a press opens the menu at once, so the button needs no click handler.
    m_optionsButton->setPopupMode(QToolButton::InstantPopup);
    m_optionsButton->setStyleSheet(QString::fromLatin1(headerButtonStyle));
    m_optionsButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_optionsButton->setToolTip(QStringLiteral("Reload, open a CDD file, bring in the latest "
                                               "slide deck, or move Show View to another display"));
    m_optionsButton->setAccessibleName(QStringLiteral("Show View options"));

    m_optionsMenu = new QMenu(m_optionsButton);
    m_optionsMenu->setObjectName(QStringLiteral("optionsMenu"));
    // A dark menu for the dark window, whatever the desktop's theme.
    ShowViewDrawing::applyDarkMenuPalette(m_optionsMenu);
    // The screen list is read each time the menu opens.
    connect(m_optionsMenu, &QMenu::aboutToShow, this, &ShowView::fillScreenEntries);
    m_optionsButton->setMenu(m_optionsMenu);
    // Filled once here too, so the menu has its entries before aboutToShow is first emitted.
    fillScreenEntries();
}

void ShowView::fillScreenEntries()
{
    // Clearing also deletes the old actions, which the menu owns, so opening the menu repeatedly
    // does not pile up entries.
    m_optionsMenu->clear();
    m_optionsMenu->addAction(QStringLiteral("Open CDD File…"), this, &ShowView::chooseCDDFile);
    // The divider is the one rule: a section would draw a line of its own beside its title.
    m_optionsMenu->addSeparator();
    // A disabled action serves as the heading for the displays listed below it.
    m_optionsMenu->addAction(QStringLiteral("Show on Display"))->setEnabled(false);
    const QList<ShowViewScreen> screens = m_screens.screens();
    for (int i = 0; i < screens.size(); ++i) {
        QString title = screens.at(i).name;
        // An ampersand in a display's name is no mnemonic.
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The action keeps its own copy of the list beside the index, so the index still points at
        // the display the user saw if the displays change while the menu is open.
        m_optionsMenu->addAction(title, this,
                                 [this, screens, i]() { Q_EMIT screenChosen(screens, i); });
    }
}

DataSyncManager *ShowView::hub() const
{
    return m_hub;
}

void ShowView::setHub(DataSyncManager *hub)
{
    // Setting the same hub again does nothing, not even emit hubSet. Null is accepted: the old
    // connections are dropped and the view shows that there is no cue stack.
    if (m_hub == hub)
        return;
    m_hub = hub;
    observeHub();
    rememberSeenStack();
    refresh();
    Q_EMIT hubSet(hub);
}

void ShowView::observeHub()
{
    // The old hub's connections are cut first, so a hub that has been replaced can no longer
    // trigger updates here.
    for (const QMetaObject::Connection &connection : std::as_const(m_hubConnections))
        disconnect(connection);
    m_hubConnections.clear();
    if (!m_hub)
        return;
    m_hubConnections.append(
        connect(m_hub, &DataSyncManager::cueStacksChanged, this, &ShowView::hubChanged));
    m_hubConnections.append(connect(m_hub, &DataSyncManager::selectedCueStackIndexChanged, this,
                                    &ShowView::hubChanged));
    // Moving to another cue or changing colours leaves the stack's contents alone, so these two
    // skip the comparison in hubChanged and just refresh.
    m_hubConnections.append(
        connect(m_hub, &DataSyncManager::selectedCueIndexChanged, this, &ShowView::refresh));
    m_hubConnections.append(
        connect(m_hub, &DataSyncManager::highlightColorsChanged, this, &ShowView::refresh));
    m_hubConnections.append(connect(m_hub, &QObject::destroyed, this, [this]() { refresh(); }));
}

void ShowView::rememberSeenStack()
{
    const std::optional<CueStack> stack = selectedStack();
    // The cues are kept along with the ID because a stack can be edited while its ID stays the
    // same.
    m_seenStackID = stack ? std::optional<QUuid>(stack->id) : std::nullopt;
    m_seenCues = stack ? stack->cues : QList<Cue>();
}

void ShowView::hubChanged()
{
    const std::optional<CueStack> stack = selectedStack();
    const std::optional<QUuid> id = stack ? std::optional<QUuid>(stack->id) : std::nullopt;
    const QList<Cue> cues = stack ? stack->cues : QList<Cue>();
    // The hub's signals do not say what changed, so the new selection is compared with the one
    // last seen. A new ID loads that stack; changed cues alone cause a rematch. Editing a cue in
    // the selected stack, for example, leaves stackChanged false and cuesChanged true.
    const bool stackChanged = id != m_seenStackID;
    const bool cuesChanged = cues != m_seenCues;
    // Stored before the model is called, so a hub signal arriving during that work is compared
    // with the new state and does not start the same load again.
    m_seenStackID = id;
    m_seenCues = cues;
    if (stackChanged)
        followSelectedStack();
    if (cuesChanged && stack)
        m_model.rematchCues(stack->cues);
    refresh();
}

void ShowView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as when a minimised window is
    // restored. They need no reload; a show made by the application does one.
    if (event->spontaneous())
        return;
    followSelectedStack();
    rememberSeenStack();
    refresh();
}

void ShowView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Counted for spontaneous hides as well. The delayed check in eventFilter compares this number
    // to tell whether the view was hidden in the meantime.
    ++m_hideCount;
    // The popup is a window of its own; it goes with this one and showScripts is kept.
    if (!event->spontaneous() && m_scriptsPopup && m_scriptsPopup->isVisible())
        m_scriptsPopup->hide();
}

// --- Derived values

std::optional<CueStack> ShowView::selectedStack() const
{
    if (!m_hub)
        return std::nullopt;
    const QList<CueStack> &stacks = m_hub->cueStacks();
    const int index = m_hub->selectedCueStackIndex();
    // The index can be negative or past the end, for instance with an empty list; both cases give
    // no stack. Callers get a copy, which stays valid if the hub's list changes later.
    if (index < 0 || index >= stacks.size())
        return std::nullopt;
    return stacks.at(index);
}

std::optional<int> ShowView::liveCue() const
{
    // A negative index means that no cue is live, while 0 is the first cue and a valid answer.
    if (!m_hub || m_hub->selectedCueIndex() < 0)
        return std::nullopt;
    return m_hub->selectedCueIndex();
}

std::optional<qint64> ShowView::nowRowID() const
{
    const std::optional<int> live = liveCue();
    if (!live)
        return std::nullopt;
    // The map is keyed by cue index. A live cue that was matched to no row is missing from it,
    // which gives no row instead of a wrong one.
    const auto found = m_model.cueRows().constFind(*live);
    if (found == m_model.cueRows().constEnd())
        return std::nullopt;
    return *found;
}

std::optional<QString> ShowView::slidePosition(const std::optional<CDDDocument> &document,
                                               std::optional<qint64> nowRowID)
{
    // Builds the line under the title. With 12 slides, a live row that is the third of them and a
    // section titled Intro before it, the result is "Intro · slide 3 of 12". With no live row it
    // is "12 slides", and without a document or slides there is no line.
    if (!document)
        return std::nullopt;
    const QList<CDDItem> slides = document->slideItems();
    if (slides.isEmpty())
        return std::nullopt;
    const QString count = QString::number(slides.size());
    QStringList parts;
    QString last = count + QStringLiteral(" slides");
    if (nowRowID) {
        // Slides are numbered by their place among the slide items, not by row ID. If the live row
        // is no slide, nothing matches and the plain count stays.
        for (qsizetype i = 0; i < slides.size(); ++i) {
            if (slides.at(i).id == *nowRowID) {
                last = QStringLiteral("slide ") + QString::number(i + 1) + QStringLiteral(" of ")
                    + count;
                break;
            }
        }
        std::optional<QString> section;
        // The loop runs to the end so that the last matching section in the list wins. The
        // comparison is strict, so a live row that is itself a section shows the section before
        // it.
        for (const CDDItem &item : document->items) {
            if (item.kind == CDDItem::Kind::section && item.id < *nowRowID)
                section = item.title;
        }
        if (section)
            parts.append(*section);
    }
    parts.append(last);
    return parts.join(QStringLiteral(" · "));
}

// --- View state

void ShowView::setFileProblem(const std::optional<QString> &problem)
{
    // The signal leads to a full refresh, so setting the same problem again stays silent.
    if (m_fileProblem == problem)
        return;
    m_fileProblem = problem;
    Q_EMIT fileProblemChanged();
}

std::optional<QString> ShowView::bannerProblem() const
{
    // One problem is shown at a time: a file that could not be opened comes first, then a deck
    // problem, then a script problem. Clearing the first reveals the next.
    if (m_fileProblem)
        return m_fileProblem;
    if (m_model.deckProblem())
        return m_model.deckProblem();
    return m_model.scriptProblem();
}

void ShowView::setShowScripts(bool show)
{
    // An unchanged value emits nothing, which also ends the round trip when openScriptsPopup
    // itself turns the state off.
    if (m_showScripts == show)
        return;
    m_showScripts = show;
    Q_EMIT showScriptsChanged();
}

double ShowView::slideFraction() const
{
    // Until a fraction has been stored, the default applies.
    return m_defaults.doubleValue(QString::fromLatin1(slideFractionKey))
        .value_or(defaultSlideFraction);
}

void ShowView::setSlideFraction(double fraction)
{
    // The stored value is compared, not the effective one. With nothing stored the two are
    // unequal, so even setting the default writes it and emits the signal.
    if (m_defaults.doubleValue(QString::fromLatin1(slideFractionKey)) == fraction)
        return;
    m_defaults.setValue(QString::fromLatin1(slideFractionKey), fraction);
    Q_EMIT slideFractionChanged();
}

void ShowView::dragSlideColumn(qreal dx, qreal width)
{
    // The fraction from the start of the drag is kept, and later steps work from it instead of
    // from the result of the step before, so the steps do not add up.
    if (!m_dragStartFraction)
        m_dragStartFraction = slideFraction();
    if (const std::optional<double> fraction
        = CDDRowList::draggedFraction(*m_dragStartFraction, dx, width))
        setSlideFraction(*fraction);
    else
        m_dragStartFraction.reset();
}

void ShowView::endSlideColumnDrag()
{
    // Without this the next drag would start from the old fraction and the column would jump.
    m_dragStartFraction.reset();
}

void ShowView::resetSlideFraction()
{
    setSlideFraction(defaultSlideFraction);
}

// --- Actions

void ShowView::followSelectedStack()
{
    const std::optional<CueStack> stack = selectedStack();
    if (!stack)
        return;
    // The stack is loaded before its cues are matched, since the matching is to run on that
    // stack's content. With no stack selected the model is left as it was.
    m_model.loadStack(stack->id);
    m_model.rematchCues(stack->cues);
}

void ShowView::chooseCDDFile()
{
    const std::optional<CueStack> stack = selectedStack();
    // A file is opened for a particular stack, so without one the panel is not shown. The copy
    // taken here also fixes the target: the file goes to this stack even if the selection moves
    // while the panel is open.
    if (!stack)
        return;
    OpenPanel panel;
    panel.title = QStringLiteral("Choose the CDD (downloaded from Google Sheets as .xlsx or .csv)");
    // Both letter cases are listed because name filters can be case sensitive on some platforms.
    panel.nameFilters = {QStringLiteral("CDD (*.xlsx *.XLSX *.csv *.CSV)")};
    const std::optional<QString> file = m_panels.chooseFileToOpen(window(), panel);
    // Cancelling leaves an earlier problem in the banner.
    if (!file || file->isEmpty())
        return;
    // Success clears the previous file problem and failure replaces it; either way the banner
    // follows through fileProblemChanged.
    const Status<CDDOpenError> opened = m_model.openCDDFile(*file, stack->id);
    if (opened)
        setFileProblem(std::nullopt);
    else
        setFileProblem(opened.error().description());
}

// --- Parts put in by the owner

void ShowView::setCDDColumn(QWidget *column)
{
    if (!column || column == m_cddColumn)
        return;
    m_split->setColumn(column);
    m_cddColumn = column;
    // The row menu exists on a CDDRowList alone, so another widget can serve as the column but
    // gets no script entries. The menu is filled through the callback at the time it is asked for,
    // using the plans of that moment.
    if (auto *list = qobject_cast<CDDRowList *>(column)) {
        list->setRowMenu(
            [this](QMenu &menu, const CDDItem &item) { fillRowScriptMenu(menu, item); });
    }
}

void ShowView::setDeckReview(QWidget *review)
{
    if (!review || review == m_deckReview)
        return;
    // This view owns the review widget: the old one is deleted here, and the new one becomes a
    // child of the review page. A caller must not keep using a widget it has replaced.
    delete m_deckReview;
    m_deckReview = review;
    review->setParent(m_reviewArea->parentWidget());
    m_reviewArea->addWidget(review);
    refreshPages();
}

bool ShowView::isShowingDeckReview() const
{
    return m_pages->currentIndex() == 1;
}

// --- Rendering

void ShowView::refresh()
{
    // Runs on cue steps as well as on model changes, so the parts have to be cheap to repeat and
    // must derive what they show from the present state.
    refreshHeader();
    refreshBanner();
    refreshPages();
    refreshScriptCard();
    refreshScriptsPanel();
}

void ShowView::refreshHeader()
{
    const std::optional<CueStack> stack = selectedStack();
    if (stack) {
        QString name = stack->name;
        // A stack name may contain line breaks, and the title is a single line.
        name.replace(QLatin1Char('\n'), QLatin1Char(' '));
        m_title->setText(name);
    } else {
        m_title->setText(QStringLiteral("No cue stack"));
    }

    const std::optional<QString> position = slidePosition(m_model.document(), nowRowID());
    m_position->setVisible(position.has_value());
    m_position->setText(position.value_or(QString()));

    if (const std::optional<DeckLineup> &deck = m_model.deck()) {
        // Slides of the deck that the document does not use turn the line yellow and are counted,
        // as in "Slides from Main · 2 not in the CDD". With none left over, the count is dropped
        // and the colour is the secondary one.
        const qsizetype unused = deck->unusedSlides().size();
        QString text = QStringLiteral("Slides from ") + deck->deckName;
        if (unused > 0)
            text += QStringLiteral(" · ") + QString::number(unused)
                + QStringLiteral(" not in the CDD");
        const QColor color
            = unused > 0 ? ShowViewPalette::yellow() : ShowViewPalette::secondaryText();
        m_deckText->setText(text);
        // Every cue step refreshes the header; the symbol is drawn again only for a new colour.
        if (color != m_deckColor) {
            m_deckColor = color;
            ShowViewDrawing::setTextColor(m_deckText, color);
            setSymbol(m_deckIcon, QStringLiteral("rectangle.stack"), color, 14);
        }
        m_deckLine->setToolTip(QStringLiteral("Brought in ") + helpDate(deck->imported));
        m_deckLine->show();
    } else {
        m_deckLine->hide();
    }

    if (const std::optional<CDDDocument> &document = m_model.document()) {
        m_sourceText->setText(document->sourceName);
        m_sourceLine->setToolTip(QStringLiteral("Updated ") + helpDate(document->fetched));
        m_sourceLine->show();
    } else {
        m_sourceLine->hide();
    }

    // Scripts are added to a stack, so the button disappears without one. Its wording shows
    // whether there are scripts yet.
    m_scriptsButton->setVisible(stack.has_value());
    m_scriptsButton->setText(m_model.scripts().isEmpty() ? QStringLiteral("Add Scripts")
                                                         : QStringLiteral("Scripts"));
}

void ShowView::refreshBanner()
{
    const std::optional<QString> problem = bannerProblem();
    m_bannerText->setText(problem.value_or(QString()));
    m_banner->setVisible(problem.has_value());
}

void ShowView::refreshPages()
{
    // The review needs both a pending deck import and a document to set it against. If either goes
    // away, the view falls back to the main page by itself.
    const bool review = m_model.deckImport().has_value() && m_model.document().has_value();
    m_pages->setCurrentIndex(review ? 1 : 0);
}

// --- Demo scripts

QList<CueJumpGroup> ShowView::demoJumpGroups() const
{
    const std::optional<CueStack> stack = selectedStack();
    if (!stack || !m_hub)
        return {};
    return ScriptPlanCache::demoJumpGroups(*stack, m_hub->highlightColors());
}

QList<ScriptPlanCache::ScriptPlan> ShowView::cachedScriptPlans()
{
    const std::optional<CueStack> stack = selectedStack();
    // Without scripts there is nothing to plan, so the cache is not asked.
    if (!stack || !m_hub || m_model.scripts().isEmpty())
        return {};
    // A missing document gives an empty item list, so plans can still be asked for before a CDD is
    // loaded.
    const QList<CDDItem> items = m_model.document() ? m_model.document()->items : QList<CDDItem>();
    return m_planCache.plans(*stack, m_model.scripts(), m_model.cueRows(), items,
                             m_hub->highlightColors());
}

std::optional<ShowView::LiveScript> ShowView::liveScript()
{
    // Finds the script for the card in two passes: first one that the live cue is inside, then one
    // that starts at the very next cue. With a plan on cues 4 to 7, live cue 5 gives it with
    // isLive true; if cue 4 is merely up next, it comes with isLive false.
    const QList<ScriptPlanCache::ScriptPlan> plans = cachedScriptPlans();
    const std::optional<int> live = liveCue();
    if (live) {
        for (const ScriptPlanCache::ScriptPlan &entry : plans) {
            const QList<int> &cues = entry.plan.cues;
            // The test takes the span from first to last cue, so the list has to be in ascending
            // order. A live cue in a gap still counts: 7 belongs to a plan with cues 4, 5 and 9.
            if (!cues.isEmpty() && cues.constFirst() <= *live && *live <= cues.constLast())
                return LiveScript {entry.script, entry.plan, true};
        }
    }
    const std::optional<CueStack> stack = selectedStack();
    if (!stack)
        return std::nullopt;
    // With no live cue, -1 stands for the place before the first cue, so a script at the start of
    // the stack can be announced.
    const std::optional<int> next = upNextCueIndex(live.value_or(-1), stack->cues);
    if (!next)
        return std::nullopt;
    for (const ScriptPlanCache::ScriptPlan &entry : plans) {
        if (!entry.plan.cues.isEmpty() && entry.plan.cues.constFirst() == *next)
            return LiveScript {entry.script, entry.plan, false};
    }
    return std::nullopt;
}

void ShowView::fillRowScriptMenu(QMenu &menu, const CDDItem &item)
{
    // Offers the script that comes up next from this row on. For row 10 and scripts whose first
    // cues 6, 9 and 14 sit on rows 8, 12 and 20, the first is already past and the one at cue 9
    // wins.
    const QList<ScriptPlanCache::ScriptPlan> plans = cachedScriptPlans();
    const ScriptPlanCache::ScriptPlan *chosen = nullptr;
    for (const ScriptPlanCache::ScriptPlan &entry : plans) {
        if (entry.demo.cueIndices.isEmpty())
            continue;
        const int first = entry.demo.cueIndices.constFirst();
        // A cue without a row counts as -1, which is below a row ID of zero or more, so a script
        // whose first cue is unmatched is passed over there.
        if (m_model.cueRows().value(first, -1) < item.id)
            continue;
        if (!chosen || first < chosen->demo.cueIndices.constFirst())
            chosen = &entry;
    }
    if (!chosen)
        return;
    // The action keeps the ID and not the pointer, because chosen points into the local list of
    // plans, which is gone by the time the user clicks.
    const QUuid id = chosen->script.id;
    QString title
        = QStringLiteral("Bring Up the ") + chosen->script.demo + QStringLiteral(" Script Here");
    title.replace(QLatin1Char('&'), QStringLiteral("&&"));
    menu.addAction(title, this, [this, item, id]() { m_model.setScriptStart(item, id); });
    // The way back is offered when a start was set by hand; passing no item clears it.
    if (chosen->script.startTitle) {
        menu.addAction(QStringLiteral("Bring It Up Automatically"), this,
                       [this, id]() { m_model.setScriptStart(std::nullopt, id); });
    }
}

void ShowView::setPictureCache(ShowViewPictureCache *pictures)
{
    // Null goes back to the view's own cache. A card takes the cache when it is made, so a change
    // here reaches the next card and not one already showing. The cache passed in must outlive its
    // use here.
    m_pictures = pictures ? pictures : &m_ownPictures;
}

ScriptCardView *ShowView::scriptCard() const
{
    return m_card;
}

DemoScriptsPanel *ShowView::scriptsPanel() const
{
    // The panel is handed out while the popup is on screen, although it goes on existing after the
    // popup is hidden.
    return m_scriptsPopup && m_scriptsPopup->isVisible() ? m_scriptsPanel.data() : nullptr;
}

QWidget *ShowView::scriptsPopup() const
{
    return m_scriptsPopup;
}

void ShowView::refreshScriptCard()
{
    const std::optional<CueStack> stack = selectedStack();
    const std::optional<LiveScript> live = stack ? liveScript() : std::nullopt;
    if (!live) {
        if (m_card) {
            // The card is taken out of the split and hidden at once, and the pointer is cleared
            // below, so a later refresh makes a new card while the old one waits to be deleted.
            m_split->setCard(nullptr);
            m_card->hide();
            // Later: the card may be inside its own action.
            m_card->deleteLater();
            m_card = nullptr;
        }
        return;
    }
    ScriptCardView::Inputs inputs;
    inputs.script = live->script;
    inputs.stack = *stack;
    inputs.liveCue = liveCue();
    inputs.cueIndices = live->plan.cues;
    inputs.context = live->plan.context;
    inputs.isLive = live->isLive;
    const std::optional<QString> cache = ShowViewModel::cacheFolder();
    // The picture folder depends on the stack, the script and the cache folder. If the stack ID or
    // the cache folder is missing, the field keeps its default.
    if (m_model.stackID() && cache)
        inputs.pictures = DemoScript::pictureFolder(*m_model.stackID(), live->script.id, *cache);
    inputs.nudge = m_model.scriptNudge();
    inputs.followToken = m_model.followToken();

    const bool made = !m_card;
    if (made)
        m_card = new ScriptCardView(*m_pictures);
    const QUuid scriptID = live->script.id;
    // The same card is reused when another script comes up, so the callback is set again on each
    // refresh; otherwise an edit would be saved to the script shown before.
    m_card->setOnEdit([this, scriptID](const std::optional<QStringList> &lines, qint64 rowID) {
        m_model.saveScriptRowWording(lines, rowID, scriptID);
    });
    m_card->setOnSetCueValue([this](const QUuid &cue, int column, const QString &text) {
        // The hub is looked up when the edit happens, not when the callback is made, so an edit
        // goes to the present hub or is dropped if there is none.
        if (m_hub)
            m_hub->updateCueValue(cue, column, text);
    });
    m_card->setInputs(std::move(inputs));
    // A new card joins the split after it has its inputs, so it does not appear empty.
    if (made)
        m_split->setCard(m_card);
}

void ShowView::openScriptsPopup(bool open)
{
    if (!open) {
        if (m_scriptsPopup && m_scriptsPopup->isVisible())
            m_scriptsPopup->hide();
        return;
    }
    const std::optional<CueStack> stack = selectedStack();
    if (!stack) {
        // The state is turned off rather than left on with nothing to show. The signal this emits
        // comes back here with open false, which hides a popup that is still visible.
        setShowScripts(false);
        return;
    }
    // The popup and its panel are made at the first opening and then kept, hidden between uses.
    // The view is their parent and deletes them.
    if (!m_scriptsPopup) {
        auto *popup = new QFrame(this, Qt::Popup);
        popup->setObjectName(QStringLiteral("scriptsPopup"));
        popup->setFrameShape(QFrame::StyledPanel);
        popup->setAutoFillBackground(true);
        // A window of its own: it takes no colours from the Show View.
        ShowViewDrawing::applyDarkMenuPalette(popup);
        QPalette palette = popup->palette();
        palette.setColor(QPalette::Window, QColor(0x26, 0x26, 0x28));
        popup->setPalette(palette);
        auto *layout = new QVBoxLayout(popup);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *panel = new DemoScriptsPanel(
            m_model, m_panels, [this]() { return isVisible(); }, popup);
        layout->addWidget(panel);
        popup->installEventFilter(this);
        connect(panel, &DemoScriptsPanel::choosingFiles, this, [this](bool choosing) {
            // A popup would close at the first click in the open panel; it stands aside and
            // comes back with the chosen scripts.
            m_choosingScripts = choosing;
            // The flag is set before hiding, so a Close event on the popup while files are being
            // chosen does not switch showScripts off. The popup returns only if that state is
            // still on.
            if (choosing)
                m_scriptsPopup->hide();
            else if (m_showScripts)
                openScriptsPopup(true);
        });
        m_scriptsPopup = popup;
        m_scriptsPanel = panel;
    }
    // The panel gets its content before the size is worked out, and the size is needed to centre
    // the popup.
    refreshScriptsPanel();
    m_scriptsPopup->adjustSize();
    const QRect button(m_scriptsButton->mapToGlobal(QPoint(0, 0)), m_scriptsButton->size());
    // The popup is centred under the button, with a small gap below it.
    QPoint topLeft(button.center().x() - m_scriptsPopup->width() / 2, button.bottom() + 4);
    if (QScreen *screen = QGuiApplication::screenAt(button.center())) {
        const QRect area = screen->availableGeometry();
        // Keeps the popup within the screen from side to side. On a screen from 0 to 1919, a popup
        // 400 wide under a button centred at 1850 would start at 1650 and is moved to 1519. The
        // inner max covers a popup wider than the screen: clamp needs its upper bound at or above
        // the lower one, so the left edge wins.
        topLeft.setX(std::clamp(topLeft.x(), area.left(),
                                std::max(area.left(), area.right() - m_scriptsPopup->width())));
    }
    m_scriptsPopup->move(topLeft);
    m_scriptsPopup->show();
}

void ShowView::refreshScriptsPanel()
{
    // There is no panel until the popup has been opened once, and openScriptsPopup fills it then.
    if (!m_scriptsPanel)
        return;
    const std::optional<CueStack> stack = selectedStack();
    // Without a stack the panel keeps its last content.
    if (!stack)
        return;
    m_scriptsPanel->setStack(*stack, jumpGroupNames(demoJumpGroups(), *stack));
    // A visible popup is fitted again because the new content may need more or less room.
    if (m_scriptsPopup && m_scriptsPopup->isVisible())
        m_scriptsPopup->adjustSize();
}

bool ShowView::eventFilter(QObject *watched, QEvent *event)
{
    // A click outside closes the popup and the button's state follows; a window that closes
    // takes the popup along and keeps the state for when it comes back.
    if (watched == m_scriptsPopup && event->type() == QEvent::Close && !m_choosingScripts) {
        const int hides = m_hideCount;
        // The check waits for the event loop, because a Close event alone does not tell a click
        // outside from the view going away. If the count was 3 and still is, the popup was
        // dismissed and the state goes off; if hideEvent has made it 4, the state is kept. A popup
        // that is visible again by then also keeps it.
        QTimer::singleShot(0, this, [this, hides]() {
            if (hides == m_hideCount && (!m_scriptsPopup || !m_scriptsPopup->isVisible()))
                setShowScripts(false);
        });
    }
    // The event is only watched here and goes on to its normal handling, so the popup still
    // closes.
    return QWidget::eventFilter(watched, event);
}
