/*
 * Builds the page on which an operator checks which deck slide each CDD row gets, or a progress
 * page while the import is still working. setReview() stores the import and the CDD items, and
 * rebuild() replaces the whole content with widgets made from that state. A correction does not
 * touch the stored import: chooseSlide() emits an edited copy, and the page shows it once
 * setReview() is called with it. The filter check box is different: it changes the view's own flag
 * and queues a rebuild itself.
 */
#include "showview/ui/DeckReviewView.h"

#include "platform/PlatformWords.h"
#include "showview/ui/DeckExtraRow.h"
#include "showview/ui/DeckPictureTile.h"
#include "showview/ui/ShowViewDrawing.h"
#include "showview/ui/ShowViewPalette.h"
#include "showview/ui/ShowViewPictureCache.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using Confidence = DeckMatcher::Confidence;

namespace {

using ShowViewDrawing::plainLabel;

// A symbol and a text side by side, in one colour.
QWidget *symbolLabel(const QString &symbol, const QString &text, const QFont &font,
                     const QColor &color, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    const int side = QFontMetrics(font).ascent();
    QPixmap pixmap
        = symbol.isEmpty() ? QPixmap() : ShowViewDrawing::symbolPixmap(symbol, color, side);
    // An empty symbol name, or a symbol that gives no pixmap, leaves just the words.
    if (!pixmap.isNull()) {
        auto *icon = new QLabel(box);
        // The ratio brings the icon to the height of the text whatever size the pixmap has: 24
        // pixels for a side of 12 gives a ratio of 2, shown 12 points wide.
        pixmap.setDevicePixelRatio(pixmap.width() / double(side));
        icon->setPixmap(pixmap);
        layout->addWidget(icon);
    }
    auto *words = plainLabel(text, font, color, box);
    words->setObjectName(QStringLiteral("text"));
    layout->addWidget(words);
    layout->addStretch(1);
    return box;
}

QWidget *divider(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setFixedHeight(1);
    // The line is nothing but its background, and a plain child widget does not fill that by
    // default, so without this the divider would be invisible.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, ShowViewPalette::hairline());
    line->setPalette(palette);
    return line;
}

QString slateName(DeckMatcher::Slate slate)
{
    return DeckMatcher::text(slate);
}

QToolButton *symbolButton(const QString &symbol, const QString &help, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    QPixmap pixmap = ShowViewDrawing::symbolPixmap(symbol, ShowViewPalette::text(), 10);
    // A fixed ratio, not one derived from the pixmap's width as in symbolLabel(): 20 pixels show
    // as 10 points.
    pixmap.setDevicePixelRatio(2);
    button->setIcon(QIcon(pixmap));
    button->setToolTip(help);
    button->setAccessibleName(help);
    return button;
}

} // namespace

DeckReviewView::DeckReviewView(ShowViewPictureCache &pictures, QWidget *parent)
    : QWidget(parent), m_pictures(pictures)
{
    setAutoFillBackground(true);
    // The view must be able to hold the focus itself, since rebuild() moves it here before the
    // focused button goes away.
    setFocusPolicy(Qt::StrongFocus);
    ShowViewDrawing::applyDarkPalette(this);
    // The outer layout stays for the life of the view; rebuild() only swaps the one content widget
    // in it.
    new QVBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 0);

    // Escape cancels in both states; Return keeps the slides while reviewing.
    auto *cancel = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Limits the key to times when the focus is in this view or one of its children, so Escape
    // elsewhere in the window is left alone.
    cancel->setContext(Qt::WidgetWithChildrenShortcut);
    connect(cancel, &QShortcut::activated, this, &DeckReviewView::cancelled);
    // Qt reports the main Return key and the keypad's Enter as two different keys, so each gets
    // its own shortcut.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *use = new QShortcut(QKeySequence(key), this);
        use->setContext(Qt::WidgetWithChildrenShortcut);
        connect(use, &QShortcut::activated, this, [this] {
            // While the import is working there is no finished result to hand over, so the key
            // does nothing.
            if (!m_import.isWorking)
                emit used(m_import);
        });
    }
}

void DeckReviewView::setReview(const DeckImport &import, const CDDDocument &document,
                               const std::optional<QString> &cddPictures)
{
    m_import = import;
    m_cddPictures = cddPictures;
    // The items are copied by id, so the document need not outlive this call. The filter flag is
    // not reset here and carries over from one review to the next.
    m_items.clear();
    // When two rows share an id the first one counts.
    for (const CDDItem &item : document.items)
        if (!m_items.contains(item.id))
            m_items.insert(item.id, item);
    rebuild();
}

bool DeckReviewView::rowHasPicture(qint64 rowID) const
{
    // A row id that is not in the document counts as having no picture, which status() takes into
    // account for its named and none cases.
    const auto found = m_items.constFind(rowID);
    return found != m_items.constEnd() && found->image.has_value();
}

// Turns a proposal's confidence into the words, symbol and colour of its row, plus a flag for
// whether it needs checking. That flag drives the filter, the header's count, the row's tint and
// the border of its deck tile, so a change here shows in all four.
DeckReviewView::Status DeckReviewView::status(const DeckMatcher::Proposal &proposal,
                                              bool rowHasPicture)
{
    const QColor green = ShowViewPalette::green();
    const QColor yellow = ShowViewPalette::yellow();
    switch (proposal.confidence) {
    case Confidence::same:
        return {QStringLiteral("Same slide"), QStringLiteral("checkmark.circle.fill"), green,
                false};
    case Confidence::changed:
        return {QStringLiteral("Looks different: check"),
                QStringLiteral("exclamationmark.triangle.fill"), yellow, true};
    case Confidence::moved:
        return {QStringLiteral("Same slide, moved in the deck"),
                QStringLiteral("arrow.up.arrow.down"), yellow, true};
    // A match by words is worth a check only if the row has a CDD picture to hold the slide
    // against; without one it counts as settled and is shown in green.
    case Confidence::named:
        return {QStringLiteral("Matched by the words on the slide"), QStringLiteral("textformat"),
                rowHasPicture ? yellow : green, rowHasPicture};
    // Finding no slide matters only for a row that has a picture. A row with neither is shown
    // faintly and is not counted as one to check.
    case Confidence::none:
        if (rowHasPicture)
            return {QStringLiteral("Not found in the deck"),
                    QStringLiteral("questionmark.circle.fill"), yellow, true};
        return {QStringLiteral("No slide for this row"), QString(), ShowViewPalette::tertiaryText(),
                false};
    // A row the operator has decided on never needs checking, so with the filter on it leaves the
    // list at the next rebuild after the choice.
    case Confidence::chosen:
        return {proposal.slide ? QStringLiteral("Chosen by you")
                               : QStringLiteral("Chosen by you: keeps the CDD's picture"),
                QStringLiteral("hand.point.up.left.fill"), ShowViewPalette::secondaryText(), false};
    }
    // Reached only by a value that none of the cases names; the row then gets an empty status.
    return {};
}

// Returns an edited copy and leaves its argument alone, or returns nothing if no proposal has this
// row id. Only the first proposal with the id is changed. The other rows keep their slides, so two
// rows can end up with the same one.
std::optional<DeckImport> DeckReviewView::choose(const DeckImport &import, qint64 rowID,
                                                 std::optional<qint64> slide)
{
    DeckImport edited = import;
    for (DeckMatcher::Proposal &proposal : edited.proposals) {
        if (proposal.rowID != rowID)
            continue;
        // Keeps the number within the deck: with 40 slides, 0 becomes 1 and 41 becomes 40. No
        // slide at all is a choice too, and clears the proposal.
        if (slide)
            proposal.slide = std::min(edited.slideCount, std::max<qint64>(1, *slide));
        else
            proposal.slide.reset();
        // Set even if the slide is the one the row already had, so choosing it again confirms a
        // doubtful match.
        proposal.confidence = Confidence::chosen;
        return edited;
    }
    return std::nullopt;
}

// Every control in a row ends up here. The stored import stays as it was, so the page does not
// change until the receiver of changed() hands the edited import back through setReview(). An
// unknown row id emits nothing.
void DeckReviewView::chooseSlide(qint64 rowID, std::optional<qint64> slide)
{
    if (const std::optional<DeckImport> edited = choose(m_import, rowID, slide))
        emit changed(*edited);
}

// Replaces everything below the outer layout, in this order: remember the scroll position and the
// focus, detach the old content, build the new one from m_import, then restore both. It runs for a
// new review and for each change of the filter.
void DeckReviewView::rebuild()
{
    // Read before the old content goes. After the progress page there is no scroll area, so the
    // list starts at the top.
    const int scroll = m_scroll ? m_scroll->verticalScrollBar()->value() : 0;
    bool hadFocus = false;
    if (m_content) {
        // The review keeps the focus, so Return and Escape still work after a correction.
        hadFocus = m_content->isAncestorOf(QApplication::focusWidget());
        if (hadFocus)
            setFocus(Qt::OtherFocusReason);
        // Taken out at once, deleted once the click that may have come from it is handled.
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    // The old scroll area goes with the old content. buildReview() sets a new one, while the
    // progress page leaves this null for the next rebuild to see.
    m_scroll = nullptr;
    // Has to exist before the page is built, because workingPage(), header(), footer() and the
    // dividers use it as their parent.
    m_content = new QWidget(this);
    auto *layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_import.isWorking) {
        layout->addWidget(workingPage());
    } else {
        buildReview(layout);
        // Corrections keep the list where the operator was.
        m_scroll->verticalScrollBar()->setValue(scroll);
        // The value set just above is limited by a scroll range that may not be laid out yet, so
        // it is set once more on a later turn of the event loop. The scroll area is also the
        // call's context, so the call is dropped if the area is deleted first.
        QMetaObject::invokeMethod(
            m_scroll,
            [scrollArea = m_scroll, scroll] { scrollArea->verticalScrollBar()->setValue(scroll); },
            Qt::QueuedConnection);
    }
    this->layout()->addWidget(m_content);
    // At once, not on the next turn as a layout shows a new child.
    m_content->show();
    // Asked for again after the new content is shown, so that the view and not one of the new
    // children ends up with the focus.
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
}

QWidget *DeckReviewView::workingPage()
{
    auto *page = new QWidget(m_content);
    auto *layout = new QVBoxLayout(page);
    layout->setSpacing(14);
    layout->addStretch(1);
    auto *title
        = plainLabel(QStringLiteral("Reading ") + m_import.deckName,
                     ShowViewDrawing::font(16, QFont::DemiBold), ShowViewPalette::text(), page);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    auto *bar = new QProgressBar(page);
    bar->setObjectName(QStringLiteral("progress"));
    bar->setFixedWidth(420);
    bar->setTextVisible(false);
    QPalette tint = bar->palette();
    tint.setColor(QPalette::Highlight, ShowViewPalette::green());
    bar->setPalette(tint);
    // Keeps the bar and the text within the total, so the line never reads "12 of 10".
    const qint64 done = std::min(m_import.done, m_import.total);
    // A total below 1 means the amount of work is not known yet. A range of 0 to 0 makes
    // QProgressBar show a busy indicator instead of a share.
    if (m_import.total < 1) {
        bar->setRange(0, 0);
    } else {
        // QProgressBar counts in int, so the 64-bit numbers are capped before the cast.
        bar->setRange(0, int(std::min<qint64>(m_import.total, INT_MAX)));
        bar->setValue(int(std::min<qint64>(done, INT_MAX)));
    }
    layout->addWidget(bar, 0, Qt::AlignHCenter);
    // A stage "Saving" with 3 of 40 done reads "Saving: 3 of 40"; without a total it reads
    // "Saving…".
    const QString stage = m_import.total < 1 ? m_import.stage + QStringLiteral("…")
                                             : m_import.stage + QStringLiteral(": ")
            + QString::number(done) + QStringLiteral(" of ") + QString::number(m_import.total);
    auto *stageLine = plainLabel(stage, ShowViewDrawing::font(13, QFont::Medium),
                                 ShowViewPalette::text(), page);
    stageLine->setObjectName(QStringLiteral("stage"));
    layout->addWidget(stageLine, 0, Qt::AlignHCenter);
    const QString here = PlatformWords::thisComputer();
    layout->addWidget(
        plainLabel(QStringLiteral("Keynote saves each slide as a picture, then the slides "
                                  "are lined up with the CDD. Nothing leaves ")
                       + here + QLatin1Char('.'),
                   ShowViewDrawing::font(12), ShowViewPalette::secondaryText(), page),
        0, Qt::AlignHCenter);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), page);
    connect(cancel, &QPushButton::clicked, this, &DeckReviewView::cancelled);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return page;
}

// Stacks the header, a scrolling list and the footer. Only the list scrolls and takes the spare
// height, so the counts and the buttons stay in sight. Must set m_scroll, which rebuild() uses
// straight afterwards.
void DeckReviewView::buildReview(QVBoxLayout *layout)
{
    layout->addWidget(header());
    layout->addWidget(divider(m_content));

    m_scroll = new QScrollArea(m_content);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Lets the list follow the width of the viewport, which it needs as there is no horizontal
    // scroll bar.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget(m_scroll);
    list->setObjectName(QStringLiteral("proposals"));
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (const DeckMatcher::Proposal &proposal : std::as_const(m_import.proposals)) {
        const auto item = m_items.constFind(proposal.rowID);
        // A proposal whose row is not in the document has no title or picture to show, so it gets
        // no row.
        if (item == m_items.constEnd())
            continue;
        // The filter hides settled rows only; the two sections of unused slides below are shown
        // either way.
        if (m_onlyToCheck && !status(proposal, item->image.has_value()).needsChecking)
            continue;
        rows->addWidget(proposalRow(proposal, *item));
    }
    const QList<qint64> extra = m_import.extraSlides();
    if (!extra.isEmpty())
        rows->addWidget(slideSection(extra, true));
    const QList<qint64> slates = m_import.leftOutSlates();
    if (!slates.isEmpty())
        rows->addWidget(slideSection(slates, false));
    // Takes up the spare height, so a short or filtered list stays at the top instead of spreading
    // out.
    rows->addStretch(1);
    m_scroll->setWidget(list);
    // Has to come after setWidget(), which switches the widget's background filling on. With it
    // off here and on the viewport, the view's own dark background shows through.
    list->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_scroll, 1);

    layout->addWidget(divider(m_content));
    layout->addWidget(footer());
}

// Shows the deck's name and three counts. They are taken from the whole import and not from the
// rows on screen, so the filter does not change them.
QWidget *DeckReviewView::header()
{
    auto *bar = new QWidget(m_content);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(20, 12, 20, 12);
    layout->setSpacing(18);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(plainLabel(QStringLiteral("Line up ") + m_import.deckName,
                                 ShowViewDrawing::font(16, QFont::DemiBold),
                                 ShowViewPalette::text(), bar));
    titles->addWidget(
        plainLabel(QString::number(m_import.slideCount)
                       + QStringLiteral(" slides in the deck. The CDD's picture is on "
                                        "the left, the deck's slide for that row on the "
                                        "right."),
                   ShowViewDrawing::font(12), ShowViewPalette::secondaryText(), bar));
    layout->addLayout(titles);
    layout->addStretch(1);

    int linedUp = 0;
    int toCheck = 0;
    for (const DeckMatcher::Proposal &proposal : std::as_const(m_import.proposals)) {
        // The first two counts overlap: a row with a slide that looks different is both lined up
        // and to check.
        if (proposal.slide)
            ++linedUp;
        if (status(proposal, rowHasPicture(proposal.rowID)).needsChecking)
            ++toCheck;
    }
    // Counts the extra slides only; the slates left out have their own number in the heading of
    // their section.
    const qsizetype extra = m_import.extraSlides().size();
    const auto count = [&](qsizetype number, const QString &caption, const QColor &color) {
        auto *box = new QVBoxLayout;
        box->setSpacing(0);
        auto *value = plainLabel(QString::number(number), ShowViewDrawing::font(20, QFont::Bold),
                                 color, bar);
        // The caption doubles as the object name, so changing the wording also changes the name
        // the label is found by.
        value->setObjectName(caption);
        value->setAlignment(Qt::AlignHCenter);
        box->addWidget(value);
        auto *words
            = plainLabel(caption, ShowViewDrawing::font(11), ShowViewPalette::secondaryText(), bar);
        words->setAlignment(Qt::AlignHCenter);
        box->addWidget(words);
        layout->addLayout(box);
    };
    count(linedUp, QStringLiteral("lined up"), ShowViewPalette::green());
    count(toCheck, QStringLiteral("to check"), ShowViewPalette::yellow());
    count(extra, QStringLiteral("not in the CDD"),
          extra > 0 ? ShowViewPalette::yellow() : ShowViewPalette::secondaryText());
    return bar;
}

// Lays out one row from left to right: title and status, the CDD's picture, an arrow, the deck's
// slide, and the controls. The status is worked out once and sets both the row's tint and the deck
// tile's border, so the two always agree.
QWidget *DeckReviewView::proposalRow(const DeckMatcher::Proposal &proposal, const CDDItem &item)
{
    const Status state = status(proposal, item.image.has_value());
    // Created without a parent; adding it to the list's layout gives it one.
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("proposal-%1").arg(proposal.rowID));
    if (state.needsChecking) {
        row->setAutoFillBackground(true);
        QPalette palette = row->palette();
        QColor tint = ShowViewPalette::yellow();
        tint.setAlphaF(0.06f);
        palette.setColor(QPalette::Window, tint);
        row->setPalette(palette);
    }
    auto *outer = new QVBoxLayout(row);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(20, 10, 20, 10);
    layout->setSpacing(14);
    outer->addLayout(layout);
    outer->addWidget(divider(row));

    auto *texts = new QWidget(row);
    texts->setFixedWidth(250);
    auto *textLayout = new QVBoxLayout(texts);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setSpacing(4);
    QString title = item.title;
    // A title may hold Unicode line separators, which would start new lines in the label and use
    // up the little height it has.
    title.replace(QChar::LineSeparator, u' ');
    auto *titleLabel = plainLabel(title, ShowViewDrawing::font(14, QFont::DemiBold),
                                  ShowViewPalette::text(), texts);
    titleLabel->setWordWrap(true);
    // At most two lines.
    titleLabel->setMaximumHeight(QFontMetrics(titleLabel->font()).lineSpacing() * 2 + 2);
    textLayout->addWidget(titleLabel);
    QWidget *statusLine
        = symbolLabel(state.symbol, state.text, ShowViewDrawing::font(12), state.color, texts);
    statusLine->setObjectName(QStringLiteral("status"));
    textLayout->addWidget(statusLine);
    texts->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    layout->addWidget(texts, 0, Qt::AlignVCenter);

    std::optional<QString> cddFile;
    // The path needs both the image's name and the folder of CDD pictures; if either is absent,
    // the tile shows its placeholder.
    if (item.image && m_cddPictures)
        cddFile = ShowViewPictureCache::pictureFile(*m_cddPictures, *item.image);
    auto *cddTile = new DeckPictureTile(m_pictures, cddFile, std::nullopt,
                                        QStringLiteral("No picture in the CDD"), row);
    cddTile->setObjectName(QStringLiteral("cddPicture"));
    layout->addWidget(cddTile);

    auto *arrow = new QLabel(row);
    QPixmap pixmap = ShowViewDrawing::symbolPixmap(QStringLiteral("arrow.right"),
                                                   ShowViewPalette::tertiaryText(), 14);
    // A null pixmap has width 0 and would give a ratio of 0, so it is left as it is.
    if (!pixmap.isNull())
        pixmap.setDevicePixelRatio(pixmap.width() / 14.0);
    arrow->setPixmap(pixmap);
    layout->addWidget(arrow);

    std::optional<QString> slideFile;
    if (proposal.slide)
        slideFile = DeckExtraRow::slideFile(m_import.folder, *proposal.slide);
    // Only the deck's tile gets the yellow border, as it is the proposed slide that is in doubt
    // and not the CDD's own picture.
    auto *slideTile = new DeckPictureTile(
        m_pictures, slideFile,
        state.needsChecking ? std::optional<QColor>(ShowViewPalette::yellow()) : std::nullopt,
        QStringLiteral("No deck slide"), row);
    slideTile->setObjectName(QStringLiteral("deckSlide"));
    layout->addWidget(slideTile);

    auto *controlBox = new QWidget(row);
    controlBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *controls = new QVBoxLayout(controlBox);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(6);
    auto *number = plainLabel(
        proposal.slide ? QStringLiteral("Deck slide ") + QString::number(*proposal.slide)
                       : QStringLiteral("No deck slide"),
        ShowViewDrawing::font(13, QFont::Medium), ShowViewPalette::text(), row);
    number->setObjectName(QStringLiteral("slideNumber"));
    controls->addWidget(number);
    controls->addWidget(rowControls(proposal));
    layout->addWidget(controlBox, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return row;
}

// Builds the buttons that correct one row. Their handlers capture the row id and slide number by
// value, because the proposal belongs to an import that setReview() may replace while the buttons
// still exist. New numbers arrive with new buttons at the next rebuild.
QWidget *DeckReviewView::rowControls(const DeckMatcher::Proposal &proposal)
{
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    const qint64 rowID = proposal.rowID;
    // 0 stands for no slide. Deck slides count from 1, so it cannot be mistaken for a real one.
    const qint64 slide = proposal.slide.value_or(0);

    QToolButton *before
        = symbolButton(QStringLiteral("chevron.left"), QStringLiteral("Use the slide before"), box);
    before->setObjectName(QStringLiteral("before"));
    // Slide 1 has nothing before it, and a row without a slide has nowhere to step back from.
    before->setEnabled(proposal.slide && slide >= 2);
    connect(before, &QToolButton::clicked, this,
            [this, rowID, slide] { chooseSlide(rowID, slide - 1); });
    layout->addWidget(before);

    QToolButton *after
        = symbolButton(QStringLiteral("chevron.right"),
                       proposal.slide ? QStringLiteral("Use the slide after")
                                      : QStringLiteral("Use the slide after the row above's"),
                       box);
    after->setObjectName(QStringLiteral("after"));
    // In a deck of 40 this is off at slide 40. A row without a slide counts as 0, so its button is
    // on as long as the deck has any slides.
    after->setEnabled(slide < m_import.slideCount);
    const bool hasSlide = proposal.slide.has_value();
    connect(after, &QToolButton::clicked, this, [this, rowID, slide, hasSlide] {
        // A row without a slide has no number to step on from, so it continues from the row above.
        // choose() still limits a number to the deck's range.
        chooseSlide(rowID, hasSlide ? slide + 1 : m_import.slideAfterRowAbove(rowID));
    });
    layout->addWidget(after);

    // Offered only while there is a slide to take away. The row then counts as chosen, with no
    // slide, and is not flagged for checking.
    if (proposal.slide) {
        auto *none = new QToolButton(box);
        none->setObjectName(QStringLiteral("none"));
        none->setText(QStringLiteral("None"));
        none->setToolTip(QStringLiteral("Keep the CDD's own picture for this row"));
        connect(none, &QToolButton::clicked, this,
                [this, rowID] { chooseSlide(rowID, std::nullopt); });
        layout->addWidget(none);
    }

    // The extra slides and the left-out slates come as two lists; sorting the joined list puts the
    // menu in deck order.
    QList<qint64> unused = m_import.extraSlides() + m_import.leftOutSlates();
    std::sort(unused.begin(), unused.end());
    if (!unused.isEmpty()) {
        auto *menuButton = new QToolButton(box);
        menuButton->setObjectName(QStringLiteral("unused"));
        menuButton->setText(QStringLiteral("Unused"));
        menuButton->setToolTip(QStringLiteral("Give this row one of the slides no row uses"));
        // The button has no action of its own, so a press opens the menu at once.
        menuButton->setPopupMode(QToolButton::InstantPopup);
        auto *menu = new QMenu(menuButton);
        ShowViewDrawing::applyDarkMenuPalette(menu);
        for (const qint64 number : unused) {
            QString text = QStringLiteral("Slide ") + QString::number(number);
            const auto slate = m_import.slates.constFind(number);
            // A number listed among the slates also gets the slate's name in brackets, so it can
            // be told from an ordinary slide.
            if (slate != m_import.slates.constEnd())
                text += QStringLiteral(" (") + slateName(*slate) + QStringLiteral(" slate)");
            // Texts here are ours; "&" does not occur, but keep the menu from reading one.
            QAction *action = menu->addAction(QString(text).replace(u'&', QStringLiteral("&&")));
            connect(action, &QAction::triggered, this,
                    [this, rowID, number] { chooseSlide(rowID, number); });
        }
        menuButton->setMenu(menu);
        layout->addWidget(menuButton);
    }
    layout->addStretch(1);
    return box;
}

// Serves both groups of slides that no row uses. With extra set they are treated as something to
// notice, with a warning symbol, yellow heading and yellow borders; otherwise they are left-out
// slates in quieter colours.
QWidget *DeckReviewView::slideSection(const QList<qint64> &slides, bool extra)
{
    auto *section = new QWidget;
    section->setObjectName(extra ? QStringLiteral("extraSlides") : QStringLiteral("leftOutSlates"));
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    const QFont headingFont = ShowViewDrawing::font(14, QFont::DemiBold);
    const QString count = QString::number(slides.size());
    if (extra) {
        layout->addWidget(
            symbolLabel(QStringLiteral("exclamationmark.triangle.fill"),
                        QStringLiteral("In the deck, not in the CDD (") + count + QLatin1Char(')'),
                        headingFont, ShowViewPalette::yellow(), section));
    } else {
        layout->addWidget(plainLabel(QStringLiteral("Speaker and demo slates left out (") + count
                                         + QLatin1Char(')'),
                                     headingFont, ShowViewPalette::secondaryText(), section));
    }
    auto *note = plainLabel(
        extra ? QStringLiteral("No row uses these slides. Give one to a row with the arrows above, "
                               "or leave it: Show View marks it where it comes in the deck.")
              : QStringLiteral("Speaker slates often aren't in the CDD, and a demo row keeps its "
                               "own picture. Give one to a row with the arrows above if you want "
                               "it."),
        ShowViewDrawing::font(12),
        extra ? ShowViewPalette::secondaryText() : ShowViewPalette::tertiaryText(), section);
    note->setWordWrap(true);
    layout->addWidget(note);

    // Adaptive columns of at least 224 points, 12 apart: as many as the list's width holds.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    // The 40 is the section's left and right margin of 20 each. The view's own width is used
    // because the new list has not been laid out yet, and the lower limit covers a view narrower
    // than one tile.
    const int available = std::max(width() - 40, DeckPictureTile::tileWidth);
    // One gap is added since the last column has none after it: a width of 800 leaves 760, and 772
    // / 236 gives 3 columns.
    const int columns = std::max(1, (available + 12) / (DeckPictureTile::tileWidth + 12));
    for (qsizetype i = 0; i < slides.size(); ++i) {
        auto *cell = new QWidget(section);
        auto *cellLayout = new QVBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        cellLayout->setSpacing(4);
        cellLayout->addWidget(new DeckPictureTile(
            m_pictures, DeckExtraRow::slideFile(m_import.folder, slides.at(i)),
            extra ? std::optional<QColor>(ShowViewPalette::yellow()) : std::nullopt, QString(),
            cell));
        cellLayout->addWidget(plainLabel(
            QStringLiteral("Deck slide ") + QString::number(slides.at(i)),
            ShowViewDrawing::font(12),
            extra ? ShowViewPalette::secondaryText() : ShowViewPalette::tertiaryText(), cell));
        // Fills the grid row by row: with 3 columns, the slide at index 4 goes to row 1, column 1.
        grid->addWidget(cell, int(i / columns), int(i % columns), Qt::AlignLeading | Qt::AlignTop);
    }
    // An empty column after the last one takes the spare width, so the tiles stay 12 apart at the
    // left.
    grid->setColumnStretch(columns, 1);
    layout->addLayout(grid);
    return section;
}

QWidget *DeckReviewView::footer()
{
    auto *bar = new QWidget(m_content);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(20, 12, 20, 12);
    auto *only = new QCheckBox(QStringLiteral("Only show the ones to check"), bar);
    only->setObjectName(QStringLiteral("onlyToCheck"));
    // The box is new after each rebuild, so its state comes from the flag. It is set before the
    // signal is connected; the other way round, restoring a ticked box would queue another rebuild
    // each time.
    only->setChecked(m_onlyToCheck);
    connect(only, &QCheckBox::toggled, this, [this](bool on) {
        m_onlyToCheck = on;
        // After the click has been handled: the box itself is rebuilt.
        QMetaObject::invokeMethod(this, &DeckReviewView::rebuild, Qt::QueuedConnection);
    });
    layout->addWidget(only);
    layout->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), bar);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(cancel, &QPushButton::clicked, this, &DeckReviewView::cancelled);
    layout->addWidget(cancel);
    auto *use = new QPushButton(QStringLiteral("Use These Slides"), bar);
    use->setObjectName(QStringLiteral("use"));
    // A default button answers Return only inside a dialog; elsewhere the shortcuts from the
    // constructor do that.
    use->setDefault(true);
    // Reads the import at the time of the click, so it includes the corrections handed back
    // through setReview(). No check for a working import is needed, as the footer is built only
    // for a finished one.
    connect(use, &QPushButton::clicked, this, [this] { emit used(m_import); });
    layout->addWidget(use);
    return bar;
}
