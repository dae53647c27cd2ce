/*
 * Builds the CDD column as three stacked pages and routes changes between the hub, the model, the
 * header bar and the row area. A content change hands the area a fresh Content, then sets the live
 * row and picks the page, while a step of the cue only sets the live row. Page and live row are
 * worked out again from the hub and the model on demand, so no cached copy has to be kept in step.
 * A drag in the header becomes a new share here, goes to the area, and returns to the header as
 * the measured columns.
 */
#include "showview/ui/CDDRowList.h"

#include "model/DataSyncManager.h"
#include "platform/SymbolIcon.h"
#include "showview/content/DeckLineup.h"
#include "showview/content/ShowViewModel.h"
#include "showview/ui/BusySpinner.h"
#include "showview/ui/CDDHeaderBar.h"
#include "showview/ui/CDDRowArea.h"
#include "showview/ui/ColumnDragHandle.h"
#include "showview/ui/ShowColumns.h"
#include "showview/ui/ShowViewDrawing.h"
#include "showview/ui/ShowViewPalette.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QLabel *centredLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
{
    QLabel *label = ShowViewDrawing::plainLabel(text, font, color, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Null without a hub or when the selected index lies outside the stacks, so a negative index and
// one left over from a longer list both count as no stack. The pointer leads into the hub's list:
// use it at once and do not keep it over a change of stacks.
const CueStack *selectedStack(const DataSyncManager *hub)
{
    if (!hub)
        return nullptr;
    const int index = hub->selectedCueStackIndex();
    if (index < 0 || index >= hub->cueStacks().size())
        return nullptr;
    return &hub->cueStacks().at(index);
}

// The list is used only as parent and as the source of the forwarded signal, which lets the
// constructor call this from its initialisers, before the other members exist.
QWidget *makeEmptyPage(CDDRowList *list)
{
    auto *page = new QWidget(list);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(30, 30, 30, 30);
    layout->setSpacing(14);
    layout->addStretch(1);
    auto *symbol = new QLabel(page);
    // Dividing the pixel width by 40 gives the ratio that shows it 40 points wide: 80 pixels get a
    // ratio of 2, 32 pixels get 0.8. A null pixmap is left alone, as its width would give a ratio
    // of 0.
    QPixmap pixmap = ShowViewDrawing::symbolPixmap(QStringLiteral("rectangle.stack"),
                                                   ShowViewPalette::tertiaryText(), 40);
    // Themes ship some symbols only in smaller sizes: shown 40 points wide all the same.
    if (!pixmap.isNull())
        pixmap.setDevicePixelRatio(pixmap.width() / 40.0);
    symbol->setPixmap(pixmap);
    symbol->setAlignment(Qt::AlignCenter);
    layout->addWidget(symbol);
    layout->addWidget(centredLabel(QStringLiteral("Follow the CDD here"),
                                   ShowViewDrawing::font(22, QFont::DemiBold),
                                   ShowViewPalette::text(), page));
    auto *message = centredLabel(
        QStringLiteral("Show View distills the client's Content Deliverables Doc to one row per "
                       "slide and follows along as you fire cues. Open the CDD as an .xlsx or "
                       ".csv file."),
        ShowViewDrawing::font(14), ShowViewPalette::secondaryText(), page);
    message->setWordWrap(true);
    // The text takes the width on offer up to 520 points; beyond that the stretches on both sides
    // share the rest and keep it centred.
    message->setMaximumWidth(520);
    message->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *centred = new QHBoxLayout;
    centred->addStretch(0);
    centred->addWidget(message, 1);
    centred->addStretch(0);
    layout->addLayout(centred);
    auto *open = new QPushButton(QStringLiteral("Open CDD File…"), page);
    open->setObjectName(QStringLiteral("openCDDFile"));
    open->setDefault(true);
    // The prominent large button of the empty state: filled with the accent colour.
    open->setFont(ShowViewDrawing::font(15));
    open->setStyleSheet(QStringLiteral(
        "QPushButton { background: #0A84FF; color: white; border: none; border-radius: 6px;"
        " padding: 7px 18px; }"
        "QPushButton:pressed { background: #0068D6; }"
        "QPushButton:focus { outline: none; }"));
    // Signal to signal: the list only passes the click on, and choosing and loading a file is up
    // to whoever listens.
    QObject::connect(open, &QPushButton::clicked, list, &CDDRowList::openCDDFileRequested);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    buttons->addWidget(open);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addStretch(1);
    return page;
}

QWidget *makeLoadingPage(CDDRowList *list)
{
    auto *page = new QWidget(list);
    auto *layout = new QVBoxLayout(page);
    layout->setSpacing(8);
    layout->addStretch(1);
    layout->addWidget(new BusySpinner(ShowViewPalette::secondaryText(), page), 0, Qt::AlignHCenter);
    layout->addWidget(centredLabel(QStringLiteral("Loading the CDD from Google Drive…"),
                                   ShowViewDrawing::font(13), ShowViewPalette::secondaryText(),
                                   page));
    layout->addStretch(1);
    return page;
}

} // namespace

// The rows page must be created before the header and the area, which take it as their parent. The
// share starts at the same default as the area's own, since setSlideFraction skips equal values
// and would not correct a difference.
CDDRowList::CDDRowList(DataSyncManager *hub, ShowViewModel &model, ShowViewPictureCache &pictures,
                       QWidget *parent)
    : QWidget(parent),
      m_model(model),
      m_pages(new QStackedLayout(this)),
      m_rowsPage(new QWidget(this)),
      m_loadingPage(makeLoadingPage(this)),
      m_emptyPage(makeEmptyPage(this)),
      m_header(new CDDHeaderBar(m_rowsPage)),
      m_area(new CDDRowArea(pictures, m_rowsPage)),
      m_slideFraction(ShowColumns::defaultFraction)
{
    // A child widget does not paint its Window colour by itself, so the palette set below would
    // not show without this.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ShowViewPalette::background());
    palette.setColor(QPalette::WindowText, ShowViewPalette::text());
    setPalette(palette);

    auto *rows = new QVBoxLayout(m_rowsPage);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(m_header);
    rows->addWidget(m_area, 1);
    m_pages->addWidget(m_rowsPage);
    m_pages->addWidget(m_loadingPage);
    m_pages->addWidget(m_emptyPage);

    ColumnDragHandle *handle = m_header->handle();
    // The share at the start of a drag is taken on its first move and dropped when the drag ends,
    // so that the next drag starts from the share then in force.
    connect(handle, &ColumnDragHandle::dragged, this, &CDDRowList::dragSlideColumn);
    connect(handle, &ColumnDragHandle::dragEnded, this, [this] { m_dragStartFraction.reset(); });
    connect(handle, &ColumnDragHandle::resetRequested, this,
            [this] { setSlideFraction(ShowColumns::defaultFraction); });

    // These three signals share one slot that rebuilds the whole Content, so the area does not see
    // a new document with the pictures of the old one kept by this class.
    connect(&model, &ShowViewModel::documentChanged, this, &CDDRowList::contentChanged);
    connect(&model, &ShowViewModel::stackIDChanged, this, &CDDRowList::contentChanged);
    connect(&model, &ShowViewModel::deckChanged, this, &CDDRowList::contentChanged);
    connect(&model, &ShowViewModel::cueRowsChanged, this, &CDDRowList::liveCueChanged);
    connect(&model, &ShowViewModel::picturesInvalidated, m_area, &CDDRowArea::picturesChanged);
    connect(&model, &ShowViewModel::followTokenChanged, m_area, &CDDRowArea::follow);
    // The model's nudge is optional; when it is empty the signal moves nothing.
    connect(&model, &ShowViewModel::cddNudgeChanged, this, [this] {
        if (m_model.cddNudge())
            m_area->nudge(m_model.cddNudge()->rows);
    });
    // The header follows the columns the rows were measured with.
    connect(m_area, &CDDRowArea::columnsChanged, m_header, &CDDHeaderBar::setColumns);

    // Last, because it runs contentChanged, which needs the pages in the layout and the header
    // already listening for the columns.
    setHub(hub);
}

CDDRowList::~CDDRowList() = default;

// Setting the same hub again does nothing, but none is let through even when there is none
// already: the constructor relies on that to fill the list and pick a page without a hub.
void CDDRowList::setHub(DataSyncManager *hub)
{
    if (m_hub == hub && hub)
        return;
    // Drops the old hub's connections to this list, including the lambdas, which have it as their
    // context. Otherwise cue steps in the old hub would go on updating this one.
    if (m_hub)
        disconnect(m_hub, nullptr, this, nullptr);
    m_hub = hub;
    if (hub) {
        // The document comes from the model, so a change of stack only picks the page and the live
        // row again; new content arrives through the model's own signals.
        const auto stackChanged = [this] {
            updatePage();
            liveCueChanged();
        };
        connect(hub, &DataSyncManager::cueStacksChanged, this, stackChanged);
        connect(hub, &DataSyncManager::selectedCueStackIndexChanged, this, stackChanged);
        connect(hub, &DataSyncManager::selectedCueIndexChanged, this, &CDDRowList::liveCueChanged);
        // A hub that goes away leaves the column as if no stack were selected.
        connect(hub, &QObject::destroyed, this, [this] {
            updatePage();
            liveCueChanged();
        });
    }
    contentChanged();
}

CDDRowList::Page CDDRowList::page() const
{
    const QWidget *current = m_pages->currentWidget();
    if (current == m_rowsPage)
        return Page::rows;
    return current == m_loadingPage ? Page::loading : Page::empty;
}

// Rows need both a document and a selected stack. A stack with linked documents but no document
// yet shows the loading page; all else, including a document without a stack, shows the empty
// page.
void CDDRowList::updatePage()
{
    const CueStack *stack = selectedStack(m_hub);
    QWidget *page = m_emptyPage;
    if (m_model.document() && stack)
        page = m_rowsPage;
    else if (stack && stack->linkedDocuments && !stack->linkedDocuments->isEmpty())
        page = m_loadingPage;
    m_pages->setCurrentWidget(page);
}

void CDDRowList::contentChanged()
{
    CDDRowArea::Content content;
    content.document = m_model.document();
    const std::optional<QString> cache = ShowViewModel::cacheFolder();
    // Without a stack id or a cache folder both folders stay unset, and the rows are shown without
    // files from them.
    if (m_model.stackID() && cache) {
        content.cddFolder = QDir(*cache).filePath(uuidText(*m_model.stackID()));
        content.deckFolder = DeckLineup::folderPath(*m_model.stackID(), *cache);
    }
    content.slidePictures = m_model.slidePictureURLs();
    content.extraSlides = m_model.extraSlidesByRow();
    // The live row first, so the rows are measured once, for their states.
    m_area->setContent(std::move(content));
    liveCueChanged();
    updatePage();
}

// Goes from the selected cue's index through the model's cueRows to an item id. None when there is
// no stack, no selected cue, or no row for that cue; checking the stack first also covers a null
// hub.
std::optional<qint64> CDDRowList::nowRowID() const
{
    if (!selectedStack(m_hub) || m_hub->selectedCueIndex() < 0)
        return std::nullopt;
    const auto found = m_model.cueRows().constFind(m_hub->selectedCueIndex());
    if (found == m_model.cueRows().constEnd())
        return std::nullopt;
    return *found;
}

void CDDRowList::liveCueChanged()
{
    m_area->setNowRowID(nowRowID());
}

// The early return keeps a listener that writes the same share back from starting another round of
// measuring. The area is updated before the signal, so listeners find it at the new share.
void CDDRowList::setSlideFraction(double fraction)
{
    if (m_slideFraction == fraction)
        return;
    m_slideFraction = fraction;
    m_area->setSlideFraction(fraction);
    emit slideFractionChanged(fraction);
}

std::optional<double> CDDRowList::draggedFraction(double start, double dx, double width)
{
    const double usable
        = width - ShowColumns::leadingInset - ShowColumns::trailingInset - ShowColumns::columnGap;
    if (usable <= 0)
        return std::nullopt;
    // With 1000 usable points and a start of 0.4, a dx of 100 gives 500 points and a share of 0.5;
    // a dx of -300 gives 100, raised to 140, so 0.14; a dx of 500 gives 900, cut to 740, so 0.74.
    // With only 300 usable points the inner maximum holds the slide column at 140, and the text
    // column gets the 160 left.
    double slide = start * usable + dx;
    if (slide < ShowColumns::minimumSlide)
        slide = ShowColumns::minimumSlide;
    else
        slide = std::min(slide,
                         std::max(usable - ShowColumns::minimumDetails, ShowColumns::minimumSlide));
    return slide / usable;
}

void CDDRowList::dragSlideColumn(double dx)
{
    const double width = m_area->viewport()->width();
    if (ShowColumns::usableWidth(width) <= 0)
        return;
    // Each dx is added to the share at the start of the drag, not to the current one; adding it to
    // a share that already contains the earlier moves would count them twice.
    if (!m_dragStartFraction)
        m_dragStartFraction = m_slideFraction;
    if (const std::optional<double> fraction = draggedFraction(*m_dragStartFraction, dx, width))
        setSlideFraction(*fraction);
}

void CDDRowList::setRowMenu(std::function<void(QMenu &, const CDDItem &)> fill)
{
    m_area->setRowMenu(std::move(fill));
}
