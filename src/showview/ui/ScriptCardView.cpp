/*
 * Shows a script as a scrolling card of rows placed by hand, with the cues lined up beside the
 * rows they match. New inputs enter through setInputs, which derives the alignment, the focus row
 * and the next cue, then carries the row slots over to the new script and scrolls. A slot gets a
 * top and a height before it has a widget; scrolling makes the widgets that come into sight. Tops
 * are valid only after a placement, so a pending one is carried out before they are used. An edit
 * lives as a draft and a row id until it is saved, and leaves through the two action callbacks.
 */
#include "showview/ui/ScriptCardView.h"

#include "showview/content/ScriptGoPoints.h"
#include "showview/content/ScriptText.h"
#include "showview/ui/ScriptCardRow.h"
#include "showview/ui/ShowViewDrawing.h"
#include "showview/ui/ShowViewPalette.h"
#include "stacks/JumpGroups.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace {

// Counts pairs of phrase and row, including those that matched nothing, since goPoint keeps empty
// results too.
constexpr qsizetype maximumKeptGoPoints = 20000;

// Only the Window role is changed, the one an auto-filled widget paints its background with by
// default; the rest of the palette stays.
void fill(QWidget *widget, const QColor &color)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

// The header's rule along its bottom edge.
class CardHeader : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        ShowViewDrawing::drawBottomRule(painter, rect(), ShowViewPalette::hairline());
    }
};

// Looks at the first character alone: "[pause] Hello" is a direction as a whole, while a line with
// a space before the bracket counts as spoken. Word offsets and the comparison of edited words
// both skip lines by this test, so their numbering depends on it.
bool isStageDirection(const QString &line)
{
    return line.startsWith(QLatin1Char('['));
}

} // namespace

ScriptCardView::ScriptCardView(ShowViewPictureCache &pictures, QWidget *parent)
    : QWidget(parent), m_pictures(pictures)
{
    setObjectName(QStringLiteral("scriptCard"));
    fill(this, ShowViewPalette::background());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new CardHeader(this);
    header->setObjectName(QStringLiteral("scriptCardHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(18, 9, 18, 10);
    row->setSpacing(10);
    m_label = new QLabel(header);
    m_label->setObjectName(QStringLiteral("scriptCardLabel"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFont(ShowViewDrawing::font(11, QFont::Bold, 1));
    m_title = new QLabel(header);
    m_title->setObjectName(QStringLiteral("scriptCardTitle"));
    // The title comes from the script, so it is shown as typed; a label left to detect its format
    // could take parts of it for markup.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(ShowViewDrawing::font(13, QFont::DemiBold));
    // An ignored width hint keeps a long title from forcing the card wider; the title takes
    // whatever the row has left.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ShowViewDrawing::setTextColor(m_title, ShowViewPalette::text());
    auto *cloud = new QLabel(header);
    cloud->setObjectName(QStringLiteral("scriptCardCloud"));
    cloud->setPixmap(ShowViewDrawing::symbolPixmap(QStringLiteral("checkmark.icloud"),
                                                   ShowViewPalette::tertiaryText(), 14));
    cloud->setToolTip(QStringLiteral("Following the Google Doc (read-only)"));
    cloud->hide();
    m_cloud = cloud;
    row->addWidget(m_label, 0, Qt::AlignBaseline);
    row->addWidget(m_title, 1, Qt::AlignBaseline);
    row->addWidget(m_cloud, 0, Qt::AlignVCenter);
    layout->addWidget(header);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scriptRows"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fill(m_scroll->viewport(), ShowViewPalette::background());
    // The rows are placed by hand: each at its own height, made only as it comes into view.
    m_scroll->setWidgetResizable(false);
    // Made without a parent because the scroll area takes ownership of it in setWidget.
    m_content = new QWidget;
    fill(m_content, ShowViewPalette::background());
    m_scroll->setWidget(m_content);
    // The viewport is watched rather than the card, since it also changes width when the scroll
    // bar comes or goes.
    m_scroll->viewport()->installEventFilter(this);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ScriptCardView::makeRowsInView);
    layout->addWidget(m_scroll, 1);
}

ScriptCardView::~ScriptCardView() = default;

// Takes the new inputs and brings the card in line with them. The previous inputs and focus row
// are kept aside first, because both the derivation and the scrolling work from what changed.
void ScriptCardView::setInputs(Inputs inputs)
{
    const Inputs old = std::exchange(m_inputs, std::move(inputs));
    const std::optional<qint64> oldFocus = m_focusRow;
    derive(old);

    m_label->setText(headerLabelText());
    ShowViewDrawing::setTextColor(
        m_label, m_inputs.isLive ? ShowViewPalette::green() : ShowViewPalette::yellow());
    m_title->setText(m_inputs.script.title);
    m_cloud->setVisible(m_inputs.script.driveFileID.has_value());

    updateRows(old.pictures != m_inputs.pictures);

    // The flag is set only after derive, which reads it as "nothing derived yet" and then aligns
    // in any case.
    const bool first = !m_hasInputs;
    m_hasInputs = true;
    if (first)
        return; // the first showing scrolls
    if (m_focusRow != oldFocus) {
        // Following the focus forgets where earlier nudges got to, so the next nudge counts from
        // the focus row again.
        m_scriptTop.reset();
        followFocus(true);
    } else if (m_inputs.followToken != old.followToken) {
        m_scriptTop.reset();
        followFocus(true);
    }
    // A nudge is known by its id and acts once: later inputs that still carry the same id don't
    // scroll again. It comes after the follow, so when both apply the nudge's scroll wins.
    if (m_inputs.nudge && (!old.nudge || old.nudge->id != m_inputs.nudge->id))
        nudgeScroll(m_inputs.nudge->rows);
}

// Works out what depends on the inputs. The costly alignment is skipped on a plain cue step, while
// the focus row and next cue are found afresh each time because they move with the live cue.
void ScriptCardView::derive(const Inputs &old)
{
    const CueStack &stack = m_inputs.stack;
    const DemoScript &script = m_inputs.script;
    QList<ScriptFollow::IndexedCue> group;
    group.reserve(m_inputs.cueIndices.size());
    for (int index : std::as_const(m_inputs.cueIndices)) {
        // An index outside the stack is dropped here, so the group may be shorter than cueIndices.
        if (index >= 0 && index < stack.cues.size())
            group.append({index, stack.cues.at(index)});
    }
    const int description = descriptionColumnIndex(stack.columns);
    m_numberColumn = numberColumnIndex(stack.columns);
    // Lining the cues up reads the whole script: only when what it reads changed.
    const bool realign = !m_hasInputs || group != m_groupCues || description != m_descriptionColumn
        || old.script.rows != script.rows || old.context != m_inputs.context;
    // Kept go points were found in the old rows, so they must go before alignCues looks any up.
    if (!m_hasInputs || old.script.rows != script.rows)
        m_goPoints.clear();
    m_groupCues = std::move(group);
    m_descriptionColumn = description;
    if (realign)
        alignCues();

    // When live, the focus is the row of the live cue, or none if that cue lined up with no row.
    // When not live it is the first row.
    m_focusRow.reset();
    if (m_inputs.isLive) {
        if (m_inputs.liveCue) {
            const auto aligned = m_alignment.constFind(*m_inputs.liveCue);
            if (aligned != m_alignment.constEnd())
                m_focusRow = *aligned;
        }
    } else if (!script.rows.isEmpty()) {
        m_focusRow = script.rows.constFirst().id;
    }
    m_nextCue = upNextCueIndex(m_inputs.liveCue.value_or(-1), stack.cues);
}

// Rebuilds the lookups that painting and editing use: cue to row, row to cues, word to cue, and
// row to its go words.
void ScriptCardView::alignCues()
{
    const DemoScript &script = m_inputs.script;
    m_alignment = ScriptFollow::alignRows(m_groupCues, script, m_inputs.context);
    m_rowCues.clear();
    // Rows hold positions in m_groupCues, not cue indices: in a group of cues 4, 7 and 9, cue 7 is
    // kept as 1. When realigning is skipped the new group equals the old one, so these positions
    // stay valid.
    for (qsizetype i = 0; i < m_groupCues.size(); ++i) {
        const auto aligned = m_alignment.constFind(m_groupCues.at(i).first);
        if (aligned != m_alignment.constEnd())
            m_rowCues[*aligned].append(i);
    }

    m_goPointCues.clear();
    for (const ScriptFollow::IndexedCue &groupCue : std::as_const(m_groupCues)) {
        const auto aligned = m_alignment.constFind(groupCue.first);
        if (aligned == m_alignment.constEnd())
            continue;
        if (m_descriptionColumn < 0 || m_descriptionColumn >= groupCue.second.values.size())
            continue;
        const QStringList phrases = bracketedWords(groupCue.second.values.at(m_descriptionColumn));
        for (const QString &phrase : phrases) {
            const std::optional<ScriptFollow::GoPointMatch> point = goPoint(phrase, *aligned);
            if (!point)
                continue;
            // The end is exclusive: a match from 3 to 6 marks words 3, 4 and 5. The key takes the
            // row where the phrase was found, which the match reports itself and which need not be
            // assumed to be the aligned row.
            for (qsizetype word = point->wordStart; word < point->wordEnd; ++word) {
                const ScriptGoPoint key {point->row, qint64(word)};
                // Where phrases of two cues share a word, the cue that comes first in the group
                // keeps it.
                if (!m_goPointCues.contains(key))
                    m_goPointCues.insert(key, groupCue.first);
            }
        }
    }
    m_rowGoWords.clear();
    for (auto it = m_goPointCues.cbegin(); it != m_goPointCues.cend(); ++it)
        m_rowGoWords[it.key().row].append(it.key().word);
    // Sorted so that updateRows can compare a row's words with its earlier ones without depending
    // on the order in which the map was walked.
    for (QList<qint64> &words : m_rowGoWords)
        std::sort(words.begin(), words.end());
}

// Remembers each search by phrase and row, because realigning asks for the same ones again. The
// result is returned by value, so a later clearing of the cache can't touch it.
std::optional<ScriptFollow::GoPointMatch> ScriptCardView::goPoint(const QString &phrase, qint64 row)
{
    const std::pair<QString, qint64> key(phrase, row);
    auto known = m_goPoints.constFind(key);
    if (known == m_goPoints.constEnd()) {
        // Retyped words pile up over a long show; they are looked for again then.
        if (m_goPoints.size() >= maximumKeptGoPoints)
            m_goPoints.clear();
        known = m_goPoints.insert(
            key, ScriptFollow::findGoPoint(phrase, m_inputs.script, row, goPointWindow));
    }
    return *known;
}

// Returns a reference, to a shared empty list for a row without cues. A reference into the map
// must not be held across a realignment, which clears it.
const QList<qsizetype> &ScriptCardView::rowCues(qint64 rowID) const
{
    static const QList<qsizetype> none;
    const auto found = m_rowCues.constFind(rowID);
    return found == m_rowCues.constEnd() ? none : *found;
}

// Turns the focus row's id into its index in the script, which is also its slot index once
// updateRows has run. Empty when there is no focus or no row has that id.
std::optional<qsizetype> ScriptCardView::focusPosition() const
{
    if (!m_focusRow)
        return std::nullopt;
    const QList<ScriptRow> &rows = m_inputs.script.rows;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).id == *m_focusRow)
            return i;
    }
    return std::nullopt;
}

// With cue 5 live and cue 6 next, cue 3 is passed and cue 8 upcoming. "Next" is tested before
// "passed", so a next cue that lies before the live one still shows as next. With no live cue
// nothing counts as passed.
ScriptCardView::ChipState ScriptCardView::chipState(int cueIndex) const
{
    if (!m_inputs.liveCue)
        return cueIndex == m_nextCue ? ChipState::next : ChipState::upcoming;
    if (cueIndex == *m_inputs.liveCue)
        return ChipState::live;
    if (cueIndex == m_nextCue)
        return ChipState::next;
    if (cueIndex < *m_inputs.liveCue)
        return ChipState::passed;
    return ChipState::upcoming;
}

QString ScriptCardView::headerLabelText() const
{
    return m_inputs.isLive ? QStringLiteral("SCRIPT") : QStringLiteral("SCRIPT · STANDBY");
}

// The first column whose whole name matches wins, ignoring case and outer spaces: " Cue # "
// matches, "Cue notes" does not. The order of the columns decides, not that of the names.
std::optional<int> ScriptCardView::numberColumnIndex(const QList<Column> &columns)
{
    static const QStringList names {QStringLiteral("#"),      QStringLiteral("cue"),
                                    QStringLiteral("cue #"),  QStringLiteral("cue#"),
                                    QStringLiteral("q"),      QStringLiteral("q#"),
                                    QStringLiteral("no"),     QStringLiteral("no."),
                                    QStringLiteral("number"), QStringLiteral("cue number")};
    for (int i = 0; i < columns.size(); ++i) {
        if (names.contains(columns.at(i).name.trimmed().toLower()))
            return i;
    }
    return std::nullopt;
}

// Gives for each line the number of spoken words before it. Lines of 2 and 3 words with a stage
// direction between them give 0, 2, 2: the direction gets an offset but adds nothing, so word
// numbers run on across it.
QList<qsizetype> ScriptCardView::talkWordOffsets(const QStringList &talk)
{
    QList<qsizetype> offsets;
    qsizetype count = 0;
    for (const QString &line : talk) {
        offsets.append(count);
        if (!isStageDirection(line))
            count += splitWords(line).size();
    }
    return offsets;
}

// Makes the row's widget if need be, even out of sight. Placing comes first because a new widget
// takes its geometry from the slot.
ScriptCardRow *ScriptCardView::rowView(qint64 rowID)
{
    ensurePlaced();
    for (qsizetype i = 0; i < m_slots.size(); ++i) {
        if (m_slots.at(i).row.id == rowID)
            return m_slots.at(i).view ? m_slots.at(i).view : makeRowView(i);
    }
    return nullptr;
}

// Never makes a widget. That suits closing an editor: a row without a widget has no editor open.
ScriptCardRow *ScriptCardView::madeRowView(qint64 rowID) const
{
    for (const RowSlot &slot : m_slots) {
        if (slot.row.id == rowID)
            return slot.view;
    }
    return nullptr;
}

QList<ScriptCardRow *> ScriptCardView::rowViews()
{
    ensurePlaced();
    QList<ScriptCardRow *> views;
    for (const RowSlot &slot : std::as_const(m_slots)) {
        if (slot.view)
            views.append(slot.view);
    }
    return views;
}

// Gathers a row's chips and go words as plain data, so updateRows can tell by comparison whether
// its measured heights still hold.
ScriptCardView::RowLook ScriptCardView::rowLook(qint64 rowID) const
{
    RowLook look;
    const std::optional<int> number = m_numberColumn;
    for (const qsizetype position : rowCues(rowID)) {
        const ScriptFollow::IndexedCue &groupCue = m_groupCues.at(position);
        const QStringList &values = groupCue.second.values;
        const ChipState state = chipState(groupCue.first);
        ChipKey chip;
        chip.cueIndex = groupCue.first;
        // Passed and upcoming cues share label 2, so a cue that moves from one to the other leaves
        // the look equal and the heights kept; the repaint at the end of updateRows brings the new
        // colour.
        chip.label = state == ChipState::live ? 0 : state == ChipState::next ? 1 : 2;
        if (number && *number < values.size())
            chip.number = values.at(*number);
        // An index out of range, -1 included, gives an empty description here.
        chip.description = values.value(m_descriptionColumn);
        look.chips.append(chip);
    }
    look.goWords = m_rowGoWords.value(rowID);
    return look;
}

// Carries slots over to the new script by row id, so a row that moved keeps its widget and
// heights. allChanged drops the heights of each row even where its text and cues are the same.
void ScriptCardView::updateRows(bool allChanged)
{
    const auto retire = [](ScriptCardRow *view) {
        if (!view)
            return;
        view->hide();
        // Later: a row's editor may be the sender of the change that led here.
        view->deleteLater();
    };
    QHash<qint64, RowSlot> old;
    old.reserve(m_slots.size());
    for (RowSlot &slot : m_slots) {
        // Of rows with one id, the first keeps its view.
        if (old.contains(slot.row.id))
            retire(slot.view);
        else
            old.insert(slot.row.id, std::move(slot));
    }
    m_slots.clear();
    const QList<ScriptRow> &rows = m_inputs.script.rows;
    m_slots.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ScriptRow &row = rows.at(i);
        RowLook look = rowLook(row.id);
        auto found = old.find(row.id);
        if (found == old.end()) {
            RowSlot slot;
            slot.row = row;
            slot.look = std::move(look);
            m_slots.append(std::move(slot));
            continue;
        }
        RowSlot slot = std::move(*found);
        // Taken out of the old slots, so a second new row with the same id starts afresh and
        // whatever remains at the end belongs to rows that are gone.
        old.erase(found);
        const bool retyped = slot.row != row;
        if (allChanged || retyped || slot.look != look) {
            slot.heights.clear();
            slot.row = row;
            slot.look = std::move(look);
        }
        if (slot.view) {
            // Called for unchanged rows as well, since the row's position may have shifted.
            slot.view->setRow(i, row);
            if (retyped) {
                ++m_rowBuilds;
                ++m_rowLayouts;
            }
        }
        m_slots.append(std::move(slot));
    }
    for (const RowSlot &gone : std::as_const(old))
        retire(gone.view);
    // A hidden card puts the placing off until it is shown or until a caller needs the positions.
    m_placePending = true;
    if (isVisible())
        placeRows();
    // Recoloured: the live cue's words and chips.
    for (const RowSlot &slot : std::as_const(m_slots)) {
        if (slot.view)
            slot.view->update();
    }
}

// Heights are kept per width, so going back to an earlier width measures nothing. An existing
// widget is asked itself, because an open editor may change its height; the static measurement
// knows no editor.
int ScriptCardView::slotHeight(RowSlot &slot, qsizetype position, int width)
{
    const auto known = slot.heights.constFind(width);
    if (known != slot.heights.constEnd())
        return *known;
    ++m_rowLayouts;
    const int height = slot.view ? slot.view->heightForWidth(width)
                                 : ScriptCardRow::measuredHeight(*this, position, slot.row, width);
    slot.heights.insert(width, height);
    return height;
}

// Stacks the slots from the top down, sizes the content to fit and then makes the widgets in view.
void ScriptCardView::placeRows()
{
    m_placePending = false;
    QWidget *viewport = m_scroll->viewport();
    const QScrollBar *bar = m_scroll->verticalScrollBar();
    int width = viewport->width();
    // Rows that overflow the viewport bring the scroll bar, which narrows them: they are
    // measured at that width from the start rather than twice.
    bool barComing = !bar->isVisible();
    int top = 0;
    for (qsizetype i = 0; i < m_slots.size(); ++i) {
        RowSlot &slot = m_slots[i];
        slot.top = top;
        slot.height = slotHeight(slot, i, width);
        top += slot.height;
        // Say the viewport is 800 wide and the bar 14: once the rows overflow, the width becomes
        // 786 and the loop's increment turns -1 into row 0. barComing is cleared first, so this
        // restart happens at most once.
        if (barComing && top + bottomSpace > viewport->height()) {
            barComing = false;
            width -= bar->sizeHint().width();
            top = 0;
            i = -1;
        }
    }
    m_rowWidth = width;
    for (const RowSlot &slot : std::as_const(m_slots)) {
        if (!slot.view)
            continue;
        const QRect frame(0, slot.top, width, slot.height);
        if (slot.view->geometry() != frame)
            slot.view->setGeometry(frame);
    }
    // Room below the last row for it to come up to the reading position.
    m_content->resize(width, std::max(top + bottomSpace, viewport->height()));
    makeRowsInView();
}

void ScriptCardView::ensurePlaced()
{
    if (m_placePending)
        placeRows();
}

// Does nothing while a placement is pending, as the tops would be stale; placeRows calls this
// again when it is done.
void ScriptCardView::makeRowsInView()
{
    if (m_placePending || m_slots.isEmpty())
        return;
    const int from = m_scroll->verticalScrollBar()->value();
    const int to = from + m_scroll->viewport()->height();
    // The search needs tops in rising order. With tops 0, 100 and 250, a scroll value of 120 and a
    // viewport 200 high, it finds the row at 250, steps back to the one at 100 that crosses the
    // upper edge, and makes both, since 250 is less than 320.
    auto first = std::upper_bound(m_slots.begin(), m_slots.end(), from,
                                  [](int y, const RowSlot &slot) { return y < slot.top; });
    if (first != m_slots.begin())
        --first;
    for (qsizetype i = first - m_slots.begin(); i < m_slots.size() && m_slots.at(i).top < to; ++i) {
        if (!m_slots.at(i).view)
            makeRowView(i);
    }
}

// The slots must be placed before this is called. The content widget owns the new row, which needs
// an explicit show because a child added to a visible parent stays hidden.
ScriptCardRow *ScriptCardView::makeRowView(qsizetype position)
{
    RowSlot &slot = m_slots[position];
    ++m_rowBuilds;
    ++m_rowLayouts;
    auto *view = new ScriptCardRow(*this, position, slot.row, m_content);
    slot.view = view;
    view->setGeometry(0, slot.top, m_rowWidth, slot.height);
    view->show();
    return view;
}

// Measures a word once per font. Sizes are rounded up, so a word 41.2 wide gets 42 and is not cut
// short.
QSize ScriptCardView::wordSize(const QString &word, const QFont &font) const
{
    auto sizes = std::find_if(m_wordSizes.begin(), m_wordSizes.end(),
                              [&font](const auto &entry) { return entry.first == font; });
    if (sizes == m_wordSizes.end()) {
        m_wordSizes.append({font, {}});
        // Looked up again because appending may move the list's storage.
        sizes = m_wordSizes.end() - 1;
    }
    const auto known = sizes->second.constFind(word);
    if (known != sizes->second.constEnd())
        return *known;
    const QFontMetricsF metrics(font);
    const QSize size(int(std::ceil(metrics.horizontalAdvance(word))),
                     int(std::ceil(metrics.height())));
    sizes->second.insert(word, size);
    return size;
}

// Forgets the row's heights at each width. If a placement is already pending, it will measure the
// row anyway.
void ScriptCardView::rowHeightChanged(qint64 rowID)
{
    for (RowSlot &slot : m_slots) {
        if (slot.row.id == rowID)
            slot.heights.clear();
    }
    if (!m_placePending)
        placeRows();
}

// Only watches: the event always goes on to the base class.
bool ScriptCardView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) {
        m_placePending = true;
        if (isVisible())
            placeRows();
    }
    return QWidget::eventFilter(watched, event);
}

void ScriptCardView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ensurePlaced();
    if (m_shownOnce)
        return;
    // Set before the timer fires, since followFocus returns early while it is false. A follow that
    // gets through in the meantime clears the pending flag, and the timer then leaves the position
    // alone.
    m_shownOnce = true;
    // Once the rows have their heights.
    QTimer::singleShot(0, this, [this]() {
        if (m_pendingInitialScroll) {
            m_pendingInitialScroll = false;
            followFocus(false);
        }
    });
}

void ScriptCardView::followFocus(bool animated)
{
    const std::optional<qsizetype> position = focusPosition();
    if (!position || *position >= m_slots.size())
        return;
    if (!m_shownOnce) {
        return; // the first showing scrolls at once
    }
    m_pendingInitialScroll = false;
    ensurePlaced();
    const RowSlot &row = m_slots.at(*position);
    const int viewport = m_scroll->viewport()->height();
    // Lines up the point a tenth down the row with the point a tenth down the viewport: top 500,
    // height 200 and viewport 600 give 500 + 20 - 60 = 460.
    const int value = int(std::lround(row.top + 0.1 * row.height - 0.1 * viewport));
    scrollTo(value, animated ? followAnimationMs : 0);
}

void ScriptCardView::nudgeScroll(qint64 rows)
{
    if (m_slots.isEmpty())
        return;
    // Counts from the last nudge's target, not from the scroll bar, so quick nudges add up while
    // an animation is still running. Without one it starts at the focus row, or at the first row.
    // With 10 rows, 5 down from row 8 stops at row 9.
    const qsizetype start = m_scriptTop ? *m_scriptTop : focusPosition().value_or(0);
    const qsizetype target = std::clamp<qsizetype>(start + qsizetype(rows), 0, m_slots.size() - 1);
    m_scriptTop = target;
    ensurePlaced();
    scrollTo(m_slots.at(target).top, nudgeAnimationMs);
}

void ScriptCardView::scrollTo(int value, int durationMs)
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    value = std::clamp(value, bar->minimum(), bar->maximum());
    m_scrollTarget = value;
    // A running animation would go on writing to the bar and fight the new target.
    if (m_animation)
        m_animation->stop();
    // A hidden card jumps straight to the value.
    if (durationMs <= 0 || !isVisible()) {
        bar->setValue(value);
        return;
    }
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(bar->value());
    animation->setEndValue(value);
    animation->setDuration(durationMs);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation, &QVariantAnimation::valueChanged, bar,
            [bar](const QVariant &v) { bar->setValue(v.toInt()); });
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// --- The row editor

void ScriptCardView::beginEditing(qint64 rowID)
{
    // An id that is no longer in the script leaves any open editor as it is.
    const QList<ScriptRow> &rows = m_inputs.script.rows;
    const auto found = std::find_if(rows.cbegin(), rows.cend(),
                                    [rowID](const ScriptRow &row) { return row.id == rowID; });
    if (found == rows.cend())
        return;
    // One row is edited at a time. The earlier editor closes without saving, and its draft is
    // overwritten just below.
    if (m_editingRow)
        if (ScriptCardRow *open = madeRowView(*m_editingRow))
            open->setEditing(false);
    m_draft = found->talk.join(QLatin1Char('\n'));
    m_editingRow = rowID;
    // rowView rather than madeRowView, so editing can begin on a row that has not yet come into
    // view.
    if (ScriptCardRow *row = rowView(rowID))
        row->setEditing(true);
    Q_EMIT editingRowChanged();
}

// Closes the editor without touching m_draft or calling an action; saving is up to the caller.
void ScriptCardView::closeEditor()
{
    if (!m_editingRow)
        return;
    const qint64 rowID = *m_editingRow;
    m_editingRow.reset();
    if (ScriptCardRow *row = madeRowView(rowID))
        row->setEditing(false);
    Q_EMIT editingRowChanged();
}

void ScriptCardView::saveEditedRow()
{
    if (!m_editingRow)
        return;
    const QList<ScriptRow> &rows = m_inputs.script.rows;
    const qint64 rowID = *m_editingRow;
    const auto found = std::find_if(rows.cbegin(), rows.cend(),
                                    [rowID](const ScriptRow &row) { return row.id == rowID; });
    // The row left the script while it was being edited, so the draft has nowhere to go.
    if (found == rows.cend()) {
        closeEditor();
        return;
    }
    // A copy, because the actions may replace m_inputs. The cue changes are worked out before any
    // action runs too, as they need the old words and the old alignment.
    const ScriptRow row = *found;
    const QStringList lines = draftLines(m_draft);
    const QList<CueChange> changes = cueWordChanges(row, lines);
    // Closed first: the actions publish changes that give the card new inputs.
    closeEditor();
    // Local copies keep the callbacks alive even if a call leads to the members being replaced.
    const EditAction onEdit = m_onEdit;
    const SetCueValueAction onSetCueValue = m_onSetCueValue;
    if (onEdit)
        onEdit(lines, rowID);
    if (onSetCueValue) {
        for (const CueChange &change : changes)
            onSetCueValue(change.cue, change.column, change.text);
    }
}

void ScriptCardView::cancelEditing()
{
    closeEditor();
}

// Passes no lines at all, which differs from an empty list: that is what saving an empty draft
// passes.
void ScriptCardView::useDocumentText(qint64 rowID)
{
    if (m_editingRow == rowID)
        closeEditor();
    const EditAction onEdit = m_onEdit;
    if (onEdit)
        onEdit(std::nullopt, rowID);
}

QStringList ScriptCardView::draftLines(const QString &draft)
{
    // The pair \r\n comes first so that it is taken as one break.
    static const QRegularExpression lineBreaks(
        QStringLiteral("\\r\\n|[\\n\\r\\x{2028}\\x{2029}\\x{0B}\\x{0C}\\x{85}]"));
    QStringList lines;
    for (const QString &piece : draft.split(lineBreaks)) {
        qsizetype start = 0;
        qsizetype end = piece.size();
        const auto blank = [](QChar c) {
            return c == QLatin1Char(' ') || c == QLatin1Char('\t');
        };
        // Trims spaces and tabs only, and drops lines left empty: "  Hello \r\n\r\n Bye" becomes
        // "Hello" and "Bye".
        while (start < end && blank(piece.at(start)))
            ++start;
        while (end > start && blank(piece.at(end - 1)))
            --end;
        if (end > start)
            lines.append(piece.mid(start, end - start));
    }
    return lines;
}

// Finds the cues whose bracketed phrases point into the edited row and rewrites those phrases to
// follow the new wording. It must run while m_inputs still holds the old script, since the phrases
// are looked up there.
QList<ScriptCardView::CueChange> ScriptCardView::cueWordChanges(const ScriptRow &row,
                                                                const QStringList &newLines) const
{
    QList<CueChange> changes;
    const int d = m_descriptionColumn;
    const QStringList oldWords = row.spokenWords();
    QStringList newWords;
    for (const QString &line : newLines) {
        if (!isStageDirection(line))
            newWords.append(splitWords(line));
    }
    for (const ScriptFollow::IndexedCue &groupCue : m_groupCues) {
        const auto aligned = m_alignment.constFind(groupCue.first);
        if (aligned == m_alignment.constEnd())
            continue;
        const Cue &cue = groupCue.second;
        if (d < 0 || d >= cue.values.size())
            continue;
        const QString before = cue.values.at(d);
        // Replacements build up in text while the phrases stay those of the original value, so a
        // cue with two phrases in this row ends up with both rewritten.
        QString text = before;
        const QStringList phrases = bracketedWords(before);
        for (qsizetype i = 0; i < phrases.size(); ++i) {
            const std::optional<ScriptFollow::GoPointMatch> point = ScriptFollow::findGoPoint(
                phrases.at(i), m_inputs.script, *aligned, goPointWindow);
            // A cue lined up with this row may have a phrase found in a nearby one; that phrase is
            // left as it was. Likewise, a cue lined up elsewhere counts if its phrase was found
            // here.
            if (!point || point->row != row.id)
                continue;
            const std::optional<QString> phrase = ScriptFollow::rewriteWhenWords(
                phrases.at(i), point->textStart, point->textEnd, point->wordStart, point->wordEnd,
                oldWords, newWords);
            if (phrase)
                text = replaceBracketedWords(i, text, *phrase);
        }
        // A cue whose text came out the same yields no change, so saving sends no needless cue
        // edits.
        if (text != before)
            changes.append(CueChange {cue.id, d, text});
    }
    return changes;
}
