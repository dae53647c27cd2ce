/*
 * Shows a cue stack as an editable table and turns pointer input, cell edits and button clicks
 * into changes of the stack. CueTableModel holds the stack; CueRowList hands its events and
 * painting to this class, which derives rows from the font size and the scroll position. A change
 * made here copies the stack, goes through writeStack and mostly ends in changeFinished.
 * Selections are stored as row numbers and must be adjusted whenever rows move, while the open
 * edit is tied to a cue id. Most structural changes call finishEditing before copying the stack,
 * so that the draft is part of the copy.
 */
#include "stacks/CueStackDetailView.h"

#include "stacks/CellTextField.h"
#include "stacks/CellTextFieldWrapper.h"
#include "stacks/CueGrip.h"
#include "stacks/CueHeaderRow.h"
#include "stacks/CueReordering.h"
#include "stacks/CueRowList.h"
#include "stacks/CueRowView.h"
#include "stacks/CueTableModel.h"
#include "stacks/HeaderButtons.h"
#include "stacks/JumpGroups.h"
#include "stacks/ProposedChangeMark.h"
#include "stacks/ProposedChangeReveal.h"
#include "stacks/ShowControlButton.h"
#include "stacks/UserEditMarks.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
constexpr qreal listInset = 8; // the list's own inset at both sides of each row
constexpr qreal rowGap = 2; // above and below each row inside its slot
constexpr qreal edgeZone = 34; // autoscroll while the pointer is this close to an edge
constexpr int autoscrollMs = 70;
constexpr qreal dragDistance = 4;

int slotHeight(double fontSize)
{
    // A slot is the vertical distance from one row to the next: at font size 14 it is 35 + 4 = 39.
    // Scrolling, painting and hit testing must all use this value.
    return CueRowGeometry::rowHeight(fontSize) + int(2 * rowGap);
}
} // namespace

CueStackDetailView::CueStackDetailView(QWidget *parent, UserEditMarks *userEdits,
                                       ProposedChangeReveal *changeReveal)
    : QWidget(parent),
      m_userEdits(userEdits ? userEdits : &UserEditMarks::shared()),
      m_changeReveal(changeReveal ? changeReveal : &ProposedChangeReveal::shared()),
      m_model(new CueTableModel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_list = new CueRowList(*this);
    layout->addWidget(m_list, 1);
    m_editor = new CellTextFieldWrapper(m_list->viewport());

    m_controls = new QHBoxLayout;
    m_controls->setContentsMargins(12, 10, 12, 10);
    m_controls->setSpacing(10);
    using Style = ShowControlButton::Style;
    m_addCueButton = new ShowControlButton(QStringLiteral("Add Cue"), QStringLiteral("plus"),
                                           Style::normal, this);
    m_deleteSelectedButton = new ShowControlButton(
        QStringLiteral("Delete Selected"), QStringLiteral("trash"), Style::destructive, this);
    m_previousButton = new ShowControlButton(QStringLiteral("Previous"),
                                             QStringLiteral("chevron.left"), Style::normal, this);
    m_nextCueButton = new ShowControlButton(QStringLiteral("Next Cue"),
                                            QStringLiteral("chevron.right"), Style::go, this);
    m_jumpBar = new QWidget(this);
    m_controls->addWidget(m_addCueButton);
    m_controls->addWidget(m_deleteSelectedButton);
    m_controls->addWidget(m_jumpBar, 1);
    m_controls->addWidget(m_previousButton);
    m_controls->addWidget(m_nextCueButton);
    layout->addLayout(m_controls);
    m_deleteSelectedButton->hide();

    // The callbacks are looked up in m_actions at the time of the click, so a later setActions
    // takes effect without connecting again.
    auto run = [](const std::function<void()> &f) {
        if (f)
            f();
    };
    connect(m_addCueButton, &QAbstractButton::clicked, this,
            [this, run] { run(m_actions.addCue); });
    connect(m_deleteSelectedButton, &QAbstractButton::clicked, this,
            [this, run] { run(m_actions.deleteSelectedCues); });
    connect(m_previousButton, &QAbstractButton::clicked, this,
            [this, run] { run(m_actions.previousCue); });
    connect(m_nextCueButton, &QAbstractButton::clicked, this,
            [this, run] { run(m_actions.advanceCue); });

    m_list->headerRow()->headerButtons()->addColumn = [this] {
        addColumn();
    };

    // The edit keeps its own copy of the typed text, so committing doesn't need to ask the editor.
    connect(m_editor, &CellTextFieldWrapper::draftChanged, this, [this](const QString &text) {
        if (m_edit)
            m_edit->draft = text;
    });
    connect(m_editor, &CellTextFieldWrapper::editingChanged, this, [this](bool editing) {
        // finishEditing and dropEditing clear m_edit before closing the editor, so a signal raised
        // by the close itself would end here.
        if (!m_edit)
            return;
        if (editing) {
            if (const auto row = editingRow())
                setEditingCueIndex(*row);
        } else {
            finishEditing();
        }
    });
    connect(m_editor, &CellTextFieldWrapper::tabPressed, this, &CueStackDetailView::tabFromEditor);

    // The timer column is as wide as its widest text, so a new text can shift the layout of the
    // whole table.
    connect(m_model, &CueTableModel::timerTextsChanged, this, [this] {
        recomputeTimerWidth();
        relayout();
    });
    connect(m_model, &CueTableModel::columnsChanged, this, &CueStackDetailView::relayout);
    connect(m_model, &CueTableModel::rowsInserted, this, &CueStackDetailView::relayout);
    connect(m_model, &CueTableModel::rowsRemoved, this, &CueStackDetailView::relayout);
    connect(m_model, &CueTableModel::modelReset, this, &CueStackDetailView::relayout);
    connect(m_model, &CueTableModel::dataChanged, this,
            [this](const QModelIndex &from, const QModelIndex &to) {
                const QRect area = m_list->viewport()->rect();
                // The united rectangle also covers the rows between the two. Rows outside the
                // viewport cause no repaint, but the header is refreshed either way.
                const QRect changed = rowRect(from.row()).united(rowRect(to.row())).toAlignedRect();
                if (changed.intersects(area))
                    m_list->viewport()->update(changed.intersected(area));
                updateHeader();
            });
    connect(m_userEdits, &UserEditMarks::marksChanged, m_list->viewport(),
            qOverload<>(&QWidget::update));
    connect(m_changeReveal, &ProposedChangeReveal::requestChanged, this, [this] {
        m_list->viewport()->update();
        revealRequested();
    });

    recomputeTimerWidth();
    relayout();
}

CueStackDetailView::~CueStackDetailView() = default;

void CueStackDetailView::setActions(const Actions &actions)
{
    m_actions = actions;
    refreshShortcuts();
}

CueHeaderRow *CueStackDetailView::headerRow() const
{
    return m_list->headerRow();
}

const CueStack &CueStackDetailView::cueStack() const
{
    return m_model->cueStack();
}

// ---- bound state ----

void CueStackDetailView::setCueStack(const CueStack &stack)
{
    // A copy, since the model's stack is replaced on the next line and the old id and cue count
    // are compared below.
    const CueStack before = m_model->cueStack();
    m_model->setCueStack(stack);
    if (!m_edit)
        return;
    // Rows are positions; the open edit follows its cue by id and never writes elsewhere.
    if (stack.id != before.id) {
        // The edit belongs to another stack, so its draft is discarded and not committed.
        dropEditing();
        return;
    }
    const int row = m_model->rowOfCue(m_edit->cueID);
    if (row < 0) {
        dropEditing();
        return;
    }
    // The hint still holds the row found before this change. If cue 4 is being edited and a cue is
    // inserted above it, the lookup gives 5, the order counts as changed and the edit is
    // committed.
    const bool sameOrder = before.cues.size() == stack.cues.size() && m_editRowHint == row;
    m_editRowHint = row;
    if (!sameOrder) {
        // Rows moved under the open editor: commit into the cue it belongs to.
        finishEditing();
        return;
    }
    // Same row, but the column widths may differ in the new stack.
    positionEditor();
}

void CueStackDetailView::writeStack(const CueStack &stack)
{
    // The model is updated before the signal, so a slot that reads cueStack() sees the new stack.
    m_model->setCueStack(stack);
    Q_EMIT cueStackChanged(stack);
}

void CueStackDetailView::changeFinished()
{
    if (m_actions.saveState)
        m_actions.saveState();
    if (m_actions.updateWebClients)
        m_actions.updateWebClients();
}

void CueStackDetailView::setSelectedCueIndex(int index)
{
    // All negative values mean no selection and are stored as -1, so that the comparison below
    // recognises them as equal.
    if (index < 0)
        index = -1;
    if (m_selectedCueIndex == index)
        return;
    const int old = m_selectedCueIndex;
    m_selectedCueIndex = index;
    m_list->viewport()->update();
    Q_EMIT selectedCueIndexChanged(index);
    // Runs after the signal, with the new index already stored, and decides whether the list
    // scrolls.
    selectionChanged(old, index);
}

void CueStackDetailView::setSelectedCueIndices(const QSet<int> &indices)
{
    if (m_selectedCueIndices == indices)
        return;
    m_selectedCueIndices = indices;
    // The Delete Selected button is shown from two selected cues upwards.
    refreshControls();
    m_list->viewport()->update();
    Q_EMIT selectedCueIndicesChanged(indices);
}

void CueStackDetailView::setSelectedCueTime(std::optional<qint64> seconds)
{
    if (m_selectedCueTime == seconds)
        return;
    m_selectedCueTime = seconds;
    Q_EMIT selectedCueTimeChanged(seconds);
}

void CueStackDetailView::setEditingCueIndex(int index)
{
    if (index < 0)
        index = -1;
    // finishEditing clears m_edit and then calls this method again with -1. The nested call skips
    // this branch, stores the index and emits; back here the index is already -1 and the method
    // returns.
    if (index == -1 && m_edit)
        finishEditing(); // sets the index itself
    if (m_editingCueIndex == index)
        return;
    m_editingCueIndex = index;
    Q_EMIT editingCueIndexChanged(index);
}

void CueStackDetailView::setIsReorderingCues(bool reordering)
{
    if (m_isReorderingCues == reordering)
        return;
    m_isReorderingCues = reordering;
    Q_EMIT isReorderingCuesChanged(reordering);
}

void CueStackDetailView::setSettings(const Settings &settings)
{
    setFontSize(settings.fontSize);
    setFontColor(settings.fontColor);
    setTableBackgroundColor(settings.tableBackgroundColor);
    setHighlightColors(settings.highlightColors);
}

void CueStackDetailView::setFontSize(double fontSize)
{
    if (m_fontSize == fontSize)
        return;
    m_fontSize = fontSize;
    recomputeTimerWidth();
    relayout();
    // Opening again passes the new font size to the editor. It is filled from the draft, so the
    // typed text is kept, and relayout has already set the widths that cellRect uses.
    if (m_edit)
        openEditor();
}

void CueStackDetailView::setFontColor(const QColor &color)
{
    if (m_fontColor == color)
        return;
    m_fontColor = color;
    m_list->setScrollBarColor(color);
    updateHeader();
}

void CueStackDetailView::setTableBackgroundColor(const QColor &color)
{
    if (m_tableBackgroundColor == color)
        return;
    m_tableBackgroundColor = color;
    m_list->viewport()->update();
}

void CueStackDetailView::setHighlightColors(const QList<HighlightColorSetting> &rules)
{
    if (m_highlightColors == rules)
        return;
    m_highlightColors = rules;
    m_list->viewport()->update();
}

void CueStackDetailView::refreshShortcuts()
{
    auto shortcut = [this](const QString &id) -> std::optional<QString> {
        // Without a callback the buttons receive no shortcut text.
        return m_actions.shortcutDisplayString ? m_actions.shortcutDisplayString(id) : std::nullopt;
    };
    m_addCueButton->setShortcut(shortcut(QStringLiteral("addCue")));
    m_previousButton->setShortcut(shortcut(QStringLiteral("previousCue")));
    m_nextCueButton->setShortcut(shortcut(QStringLiteral("nextCue")));
}

void CueStackDetailView::setJumpBar(QWidget *jumpBar)
{
    if (!jumpBar || jumpBar == m_jumpBar)
        return;
    // replaceWidget hands back the layout item of the old bar, which the caller owns. The old
    // widget isn't deleted with it and is deleted separately below.
    delete m_controls->replaceWidget(m_jumpBar, jumpBar);
    // The view becomes the parent and thus the owner of the new bar.
    jumpBar->setParent(this);
    jumpBar->setContentsMargins(6, 0, 6, 0);
    m_controls->setStretchFactor(jumpBar, 1);
    jumpBar->show();
    delete m_jumpBar;
    m_jumpBar = jumpBar;
}

void CueStackDetailView::refreshControls()
{
    m_deleteSelectedButton->setVisible(m_selectedCueIndices.size() >= 2);
}

// ---- layout ----

double CueStackDetailView::contentWidth() const
{
    // Columns of 100 and 200 with a timer width of 60 give 108 + 208 + 98 + 60 + 24 = 498. In a
    // row of that content the second cell ends at 364 and the timer cell starts at 414.
    double columns = 0;
    for (const Column &column : cueStack().columns)
        columns += column.width + 8;
    return columns + 98 + m_timerWidth + 24;
}

void CueStackDetailView::recomputeTimerWidth()
{
    m_timerWidth = timerColumnWidth(m_model->timerTexts().keys(), m_fontSize);
}

void CueStackDetailView::relayout()
{
    // The header height comes first because it changes the viewport's margins. A scroll bar that
    // appears or disappears also resizes the viewport, and CueRowList::resizeEvent then calls this
    // method again with the new size.
    const int header = CueHeaderRow::rowHeight(m_fontSize);
    m_list->setHeaderHeight(header);
    const double panel = m_list->viewport()->width();
    // The rows fill at least the panel: content of 498 in a panel of 800 gives 800 and no
    // horizontal scrolling.
    const double total = std::max(contentWidth(), panel);
    m_list->updateScrollRanges(m_model->cueCount() * slotHeight(m_fontSize), int(std::ceil(total)));
    updateHeader();
    m_list->placeHeader();
    positionEditor();
    m_list->viewport()->update();
}

void CueStackDetailView::updateHeader()
{
    const double panel = m_list->viewport()->width();
    const double content = contentWidth();
    // The width left over in the panel goes to the description column alone. makeGeometry does the
    // same for the cells, so both must be given the same value for headers and cells to stay in
    // line.
    const double extra = std::max(0.0, panel - content);
    ResizableColumnHeader::Bindings bindings;
    bindings.stack = [this] {
        return cueStack();
    };
    // Moving columns renumbers the cells: an open cell edit goes in first.
    bindings.willMoveColumns = [this] {
        finishEditing();
    };
    // Writing and finishing are separate bindings, so a header can write the stack several times
    // and have it saved once.
    bindings.setStack = [this](const CueStack &stack) {
        writeStack(stack);
    };
    bindings.deleteColumn = [this](int column) {
        deleteColumn(column);
    };
    bindings.changeFinished = [this] {
        changeFinished();
    };
    m_list->headerRow()->update(cueStack(), descriptionColumnIndex(cueStack().columns), extra,
                                m_timerWidth, std::max(content, panel), m_fontSize, m_fontColor,
                                bindings);
}

QRectF CueStackDetailView::rowRect(int row) const
{
    const double panel = m_list->viewport()->width();
    const double total = std::max(contentWidth(), panel);
    // The result is in viewport coordinates. At font size 14 and scrolled by 50, row 3 has its top
    // at 3 * 39 + 2 - 50 = 69.
    const qreal top = row * slotHeight(m_fontSize) + rowGap - m_list->verticalScrollBar()->value();
    const qreal left = listInset - m_list->horizontalScrollBar()->value();
    return QRectF(left, top, total - 2 * listInset, CueRowGeometry::rowHeight(m_fontSize));
}

int CueStackDetailView::rowAt(const QPointF &point) const
{
    const qreal y = point.y() + m_list->verticalScrollBar()->value();
    // The conversion to int truncates towards zero, so without this test a point just above the
    // first slot would count as row 0.
    if (y < 0)
        return -1;
    const int row = int(y / slotHeight(m_fontSize));
    // Points in the gaps between rows or in the side insets lie in a slot but not in the row's
    // rectangle, and give -1.
    if (row >= m_model->cueCount() || !rowRect(row).contains(point))
        return -1;
    return row;
}

namespace {
CueRowGeometry makeGeometry(const CueStack &stack, double fontSize, double timerWidth, double extra,
                            double rowWidth)
{
    CueRowGeometry geometry;
    geometry.fontSize = fontSize;
    geometry.timerWidth = timerWidth;
    geometry.rowWidth = rowWidth;
    // The stored column width stays unchanged; the extra width exists in the geometry only.
    const int stretch = descriptionColumnIndex(stack.columns);
    for (int i = 0; i < stack.columns.size(); ++i)
        geometry.cellWidths.append(stack.columns.at(i).width + (i == stretch ? extra : 0));
    return geometry;
}
} // namespace

QRectF CueStackDetailView::cellRect(int row, int column) const
{
    if (row < 0 || row >= m_model->cueCount())
        return {};
    const QRectF rect = rowRect(row);
    const double extra = std::max(0.0, m_list->viewport()->width() - contentWidth());
    const CueRowGeometry geometry
        = makeGeometry(cueStack(), m_fontSize, m_timerWidth, extra, rect.width());
    return CueRowView(m_model->cue(row), row, geometry).cellRect(rect, column);
}

std::optional<int> CueStackDetailView::upNextIndex() const
{
    if (m_selectedCueIndex < 0)
        return std::nullopt;
    return upNextCueIndex(m_selectedCueIndex, cueStack().cues);
}

// ---- painting ----

void CueStackDetailView::paintRows(QPainter &painter, const QRect &exposed)
{
    const int count = m_model->cueCount();
    if (count == 0)
        return;
    const int slot = slotHeight(m_fontSize);
    const int scroll = m_list->verticalScrollBar()->value();
    // Slots are found by division, so the cost depends on the exposed area and not on the number
    // of cues. Scrolled by 100 with slots of 39, an exposed area from 0 to 399 gives rows 2 to 12.
    // The clamp covers an area below the last row.
    const int first = std::clamp((exposed.top() + scroll) / slot, 0, count - 1);
    const int last = std::clamp((exposed.bottom() + scroll) / slot, 0, count - 1);

    const double extra = std::max(0.0, m_list->viewport()->width() - contentWidth());
    const QRectF firstRect = rowRect(first);
    // One geometry serves all rows of this pass, since widths and font are the same for them; the
    // views hold a reference to it.
    const CueRowGeometry geometry
        = makeGeometry(cueStack(), m_fontSize, m_timerWidth, extra, firstRect.width());
    const QColor accent = palette().color(QPalette::Highlight);

    // The look is filled once and reused; the highlight colour and the editing column are set
    // again for each row in the loop.
    CueRowView::Look look;
    look.selectedIndex
        = m_selectedCueIndex >= 0 ? std::optional<int>(m_selectedCueIndex) : std::nullopt;
    look.upNextIndex = upNextIndex();
    look.selectedIndices = m_selectedCueIndices;
    look.tableBackgroundColor = m_tableBackgroundColor;
    look.userEdits = m_userEdits;
    const std::optional<int> editRow = editingRow();
    const bool dragging = !m_dragRows.isEmpty();

    for (int row = first; row <= last; ++row) {
        const Cue &cue = m_model->cue(row);
        const QRectF rect = rowRect(row);
        look.highlightColor
            = m_actions.getHighlightColor ? m_actions.getHighlightColor(cue) : QColor();
        look.editingColumn = editRow == row ? std::optional<int>(m_edit->column) : std::nullopt;
        painter.save();
        // Dims the rows being dragged, together with their grip and any change mark; the restore
        // at the end of the step returns to full opacity.
        if (dragging && m_dragRows.contains(row))
            painter.setOpacity(0.35);
        CueRowView(cue, row, geometry).paint(painter, rect, look, accent);
        CueGrip::paint(painter, rect,
                       m_hoverGripRow == row || (dragging && m_dragRows.contains(row)));
        if (const auto kind = m_changeReveal->markKind(row, cueStack()))
            ProposedChangeMark(*kind).paint(painter, rect);
        painter.restore();
    }

    if (dragging && m_dropTarget) {
        // The insertion marker straddles the boundary above row dropTarget, or below the last.
        const int target = *m_dropTarget;
        const bool below = target >= count;
        const QRectF rect = rowRect(below ? count - 1 : target);
        // Half of the space between two rows is rowGap, so this is the boundary between the two
        // slots. The 9-point dot and the 3-point line are both centred on it.
        const qreal y = below ? rect.bottom() + rowGap : rect.top() - rowGap;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        painter.drawEllipse(QRectF(rect.left(), y - 4.5, 9, 9));
        painter.drawRect(QRectF(rect.left() + 9, y - 1.5, rect.width() - 9, 3));
        painter.restore();
    }
    if (dragging)
        refreshRowFrames();
}

// ---- selection and scrolling ----

void CueStackDetailView::selectCue(int row, bool shift, bool command)
{
    if (m_isReorderingCues)
        return;
    registerClick(row, shift, command);
}

void CueStackDetailView::gripTapped(int row)
{
    // A tap is recognised on release and arrives here without its event, so the modifiers are read
    // from the application.
    const Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
    registerClick(row, mods & Qt::ShiftModifier, mods & Qt::ControlModifier);
}

void CueStackDetailView::registerClick(int row, bool shift, bool command)
{
    // The click is recorded before the handler runs: the handler may change the selection, and
    // selectionChanged must then recognise it as a click and leave the list where it is.
    m_clickedCueIndex = row;
    m_dragTracker.clickedRow = row;
    m_dragTracker.clickedAt = CueDragTracker::systemUptime();
    if (m_actions.handleCueSelection)
        m_actions.handleCueSelection(row, shift, command);
}

void CueStackDetailView::selectionChanged(int oldIndex, int newIndex)
{
    Q_UNUSED(oldIndex);
    if (m_clickedCueIndex) {
        const int clicked = *m_clickedCueIndex;
        // The record counts for one selection change. It is cleared even if another index was
        // selected, so it can't suppress scrolling later on.
        m_clickedCueIndex.reset();
        if (newIndex >= 0 && newIndex == clicked)
            return;
    }
    // Covers a further change to the same row within 0.6 seconds of the click, when the record
    // above is already used up.
    if (newIndex >= 0 && m_dragTracker.clickedRow == newIndex
        && CueDragTracker::systemUptime() - m_dragTracker.clickedAt < 0.6)
        return;
    // What remains is a selection made elsewhere, such as by a button; it scrolls unless the list
    // was clicked in the last quarter of a second.
    if (newIndex < 0 || isRecentClickInList())
        return;
    scrollToRow(newIndex, 0.2);
}

bool CueStackDetailView::isRecentClickInList() const
{
    // A negative time means that the list has not been clicked yet.
    return m_lastListClickAt >= 0 && CueDragTracker::systemUptime() - m_lastListClickAt < 0.25;
}

void CueStackDetailView::revealRequested()
{
    if (const auto row = m_changeReveal->pendingCueIndex(cueStack()))
        scrollToRow(*row, 0.35);
}

void CueStackDetailView::scrollToRow(int row, qreal anchorY)
{
    // Nothing to scroll before the list is on screen.
    if (row < 0 || row >= m_model->cueCount() || !m_list->isVisible())
        return;
    // The point at anchorY of the row meets the point at anchorY of the visible list.
    const int slot = slotHeight(m_fontSize);
    const qreal rowTop = row * slot;
    const qreal viewHeight = m_list->viewport()->height();
    // Row 20 with slots of 39, a viewport of 400 and anchor 0.2 gives 780 + 7.8 - 80 = 707.8, so
    // 708. Rows near either end give values out of range, which the scroll bar clamps.
    const qreal value = rowTop + anchorY * slot - anchorY * viewHeight;
    m_list->verticalScrollBar()->setValue(int(std::round(value)));
}

// ---- cues and columns ----

void CueStackDetailView::addColumn()
{
    // Has to come before the copy: a draft committed afterwards would be overwritten when the
    // older copy is written. The other methods that finish the edit first depend on the same
    // order.
    finishEditing();
    CueStack stack = cueStack();
    Column column;
    column.id = QUuid::createUuid();
    column.name = QStringLiteral("Column ") + QString::number(stack.columns.size() + 1);
    column.width = 100;
    stack.columns.append(column);
    // Each cue gets an empty value at its end, so that the new column has a cell to edit.
    for (Cue &cue : stack.cues)
        cue.values.append(QString());
    writeStack(stack);
    changeFinished();
}

void CueStackDetailView::deleteColumn(int column)
{
    // The open edit also names its cell by column number, which would point to another column
    // after the removal.
    finishEditing();
    CueStack stack = cueStack();
    if (column < 0 || column >= stack.columns.size())
        return;
    stack.columns.removeAt(column);
    for (Cue &cue : stack.cues) {
        // A cue with fewer values than columns may have nothing at this position and is left as it
        // is.
        if (cue.values.size() > column)
            cue.values.removeAt(column);
    }
    writeStack(stack);
    changeFinished();
}

void CueStackDetailView::deleteCue(int row)
{
    finishEditing();
    CueStack stack = cueStack();
    if (row < 0 || row >= stack.cues.size())
        return;
    stack.cues.removeAt(row);
    writeStack(stack);

    const int selected = m_selectedCueIndex;
    // Deleting row 2 while 5 is selected selects 4, which is the same cue. Deleting the selected
    // cue clears both the selection and its time; a later row leaves the selection alone.
    if (selected >= 0) {
        if (row < selected) {
            setSelectedCueIndex(selected - 1);
        } else if (row == selected) {
            setSelectedCueIndex(-1);
            setSelectedCueTime(std::nullopt);
        }
    }
    // The multi-selection names cues by position too: the deleted one leaves it and the later
    // ones move up with their cues.
    QSet<int> shifted;
    // Deleting row 3 turns the selection {1, 3, 5} into {1, 4}.
    for (int index : std::as_const(m_selectedCueIndices)) {
        if (index < row)
            shifted.insert(index);
        else if (index > row)
            shifted.insert(index - 1);
    }
    setSelectedCueIndices(shifted);
    changeFinished();
}

void CueStackDetailView::insertCue(int position)
{
    finishEditing();
    CueStack stack = cueStack();
    Cue cue;
    cue.id = QUuid::createUuid();
    // One empty value per column, so all cells of the new cue can be edited.
    cue.values = QList<QString>(stack.columns.size(), QString());
    // The position may equal the cue count, which appends the cue.
    const int q = std::clamp(position, 0, int(stack.cues.size()));
    stack.cues.insert(q, cue);

    int selected = m_selectedCueIndex;
    // The cue at q moves down by one, so a selection at q moves too: inserting at 2 turns 2 into 3
    // and {1, 2} into {1, 3}. No selection, -1, is always below q and stays.
    if (selected >= q)
        ++selected;
    QSet<int> shifted;
    for (int index : std::as_const(m_selectedCueIndices))
        shifted.insert(index >= q ? index + 1 : index);

    writeStack(stack);
    if (selected != m_selectedCueIndex) {
        // Recorded as if clicked, so that the renumbering doesn't scroll the list; the selected
        // cue is still the same.
        m_clickedCueIndex = selected;
        setSelectedCueIndex(selected);
    }
    setSelectedCueIndices(shifted);
    changeFinished();
}

void CueStackDetailView::toggleStrikeThrough(int row)
{
    // An open edit can stay open here: rows don't move, and commitDraft copies the current stack
    // when it runs, so the new flag is kept.
    CueStack stack = cueStack();
    if (row < 0 || row >= stack.cues.size())
        return;
    stack.cues[row].isStruckThrough = !stack.cues.at(row).isStruckThrough;
    writeStack(stack);
    changeFinished();
}

void CueStackDetailView::jumpToGroup(int cueIndex)
{
    if (m_isReorderingCues)
        return;
    // The handler gets the result of previousUnstruckCueIndex and not the group's own index. No
    // click is registered, so the selection change that follows may scroll the list to the cue.
    if (m_actions.handleCueSelection)
        m_actions.handleCueSelection(previousUnstruckCueIndex(cueIndex, cueStack().cues), false,
                                     false);
}

void CueStackDetailView::setJumpName(int cueIndex, const std::optional<QString> &name)
{
    CueStack stack = cueStack();
    stack.setJumpName(name, cueIndex);
    writeStack(stack);
    changeFinished();
}

// ---- moving cues ----

QList<int> CueStackDetailView::rowsToMove(int row) const
{
    // Moving a row of a multi-selection takes the whole selection along; a row outside it moves
    // alone. The rows are sorted because moveCues relies on the first and last being the lowest
    // and highest.
    if (m_selectedCueIndices.size() >= 2 && m_selectedCueIndices.contains(row)) {
        QList<int> rows(m_selectedCueIndices.cbegin(), m_selectedCueIndices.cend());
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    return {row};
}

void CueStackDetailView::moveCues(int row, int step)
{
    const QList<int> rows = rowsToMove(row);
    // The target names, in the old numbering, the row before which the block lands. Row 3 moving
    // down needs target 5, since 4 would put it back in its place. In a list of 5, moving row 4
    // down gives 6 and is ignored.
    const int target = step < 0 ? rows.first() - 1 : rows.last() + 2;
    if (target >= 0 && target <= m_model->cueCount())
        moveDraggedRows(rows, target);
}

void CueStackDetailView::moveDraggedRows(const QList<int> &rows, int target)
{
    finishEditing();
    const CueStack current = cueStack();
    const int n = int(current.cues.size());
    const QList<int> order = reorderedIndices(n, rows, target);
    // Dropping a block where it already lies gives the order 0, 1, 2 and so on; in that case
    // nothing is written or saved.
    bool unchanged = true;
    for (int i = 0; i < order.size() && unchanged; ++i)
        unchanged = order.at(i) == i;
    if (unchanged)
        return;

    // Row numbers lose their meaning with the new order, so the selected cues are remembered by id
    // and looked up again after the write. Indices outside the list are left out.
    std::optional<QUuid> selectedID;
    if (m_selectedCueIndex >= 0 && m_selectedCueIndex < n)
        selectedID = current.cues.at(m_selectedCueIndex).id;
    const QList<QUuid> ids = cueIDs(cueIndicesInRange(m_selectedCueIndices, 0, n), current.cues);
    const QSet<QUuid> selectedIDs(ids.cbegin(), ids.cend());

    CueStack stack = current;
    QList<Cue> reordered;
    reordered.reserve(n);
    for (int i : order)
        reordered.append(current.cues.at(i));
    stack.cues = reordered;
    writeStack(stack);

    QSet<int> followed;
    std::optional<int> newSelected;
    for (int i = 0; i < n; ++i) {
        const QUuid &id = stack.cues.at(i).id;
        if (selectedID && !newSelected && id == *selectedID)
            newSelected = i;
        if (selectedIDs.contains(id))
            followed.insert(i);
    }
    // The click record is set just when the index really changes. Otherwise setSelectedCueIndex
    // would return early and the record would stay behind for a later, unrelated selection.
    if (newSelected && m_selectedCueIndex != *newSelected) {
        m_clickedCueIndex = *newSelected;
        setSelectedCueIndex(*newSelected);
    }
    setSelectedCueIndices(followed);
    changeFinished();
}

// ---- drag reordering ----

void CueStackDetailView::dragChanged(int row, qreal pointerY)
{
    if (m_dragRows.isEmpty()) {
        // The first change of a drag commits an open edit before the rows to move are fixed.
        setEditingCueIndex(-1);
        // Rows report their frames when they are next drawn, so the first change of a drag
        // computes no target.
        m_dragTracker.frames.clear();
        m_dragRows = rowsToMove(row);
        m_dragTracker.stopTimer();
        m_dragTracker.timer = new QTimer;
        m_dragTracker.timer->setInterval(autoscrollMs);
        // The timer works from the stored pointer position, so the list goes on scrolling while
        // the pointer rests near an edge.
        QObject::connect(m_dragTracker.timer, &QTimer::timeout, this, [this] { autoscrollTick(); });
        m_dragTracker.timer->start();
        m_list->viewport()->update();
    }
    m_dragTracker.pointerY = pointerY;
    updateDropTarget();
}

void CueStackDetailView::refreshRowFrames()
{
    // The rows on screen report where they are; rows off screen drop out.
    m_dragTracker.listFrame = QRectF(m_list->viewport()->rect());
    m_dragTracker.frames.clear();
    const int count = m_model->cueCount();
    if (count == 0)
        return;
    const int slot = slotHeight(m_fontSize);
    const int scroll = m_list->verticalScrollBar()->value();
    const int first = std::clamp(scroll / slot, 0, count - 1);
    const int last = std::clamp((scroll + m_list->viewport()->height()) / slot, 0, count - 1);
    for (int row = first; row <= last; ++row)
        m_dragTracker.frames.insert(row, rowRect(row));
}

void CueStackDetailView::updateDropTarget()
{
    qreal y = m_dragTracker.pointerY;
    const QRectF &list = m_dragTracker.listFrame;
    // A pointer beyond the list counts as one point inside its edge: in a list from 0 to 400, y =
    // -30 becomes 1. The block can thus be dropped at the first or last visible row. The height
    // test keeps the two limits in order.
    if (list.height() > 2) {
        y = std::max(y, list.top() + 1);
        y = std::min(y, list.bottom() - 1);
    }
    // Without frames there is no answer, and the earlier target, if there is one, stays.
    const std::optional<int> t = dropTargetForPointer(m_dragTracker.frames, y);
    if (!t)
        return;
    const int target = std::clamp(*t, 0, m_model->cueCount());
    if (m_dropTarget != target) {
        m_dropTarget = target;
        m_list->viewport()->update();
    }
}

void CueStackDetailView::autoscrollTick()
{
    if (m_dragRows.isEmpty())
        return;
    std::optional<int> first;
    std::optional<int> last;
    // Finds the first and last row that can be seen; with no frames yet there is nothing to scroll
    // from, and the tick does nothing.
    for (auto it = m_dragTracker.frames.cbegin(); it != m_dragTracker.frames.cend(); ++it) {
        if (!it.value().intersects(m_dragTracker.listFrame))
            continue;
        if (!first || it.key() < *first)
            first = it.key();
        if (!last || it.key() > *last)
            last = it.key();
    }
    if (!first)
        return;
    const qreal y = m_dragTracker.pointerY;
    const QRectF list = m_dragTracker.listFrame;
    const int slot = slotHeight(m_fontSize);
    QScrollBar *bar = m_list->verticalScrollBar();
    // Each tick moves by about one row. With slots of 39 and row 6 first, the value becomes 5 * 39
    // = 195. At the other edge, with row 12 last and a list 400 high, it becomes 14 * 39 - 400 =
    // 146.
    if (y<list.top() + edgeZone && * first> 0) {
        bar->setValue((*first - 1) * slot); // row first - 1 at the top
    } else if (y > list.bottom() - edgeZone && *last < m_model->cueCount() - 1) {
        bar->setValue((*last + 2) * slot - int(list.height())); // row last + 1 at the bottom
    } else {
        return;
    }
    refreshRowFrames();
    // The rows under a resting pointer have changed, so the target is worked out again on the next
    // turn of the event loop. The drag may have ended by then, hence the test.
    QTimer::singleShot(0, this, [this] {
        if (!m_dragRows.isEmpty())
            updateDropTarget();
    });
}

void CueStackDetailView::stopDrag()
{
    m_dragTracker.stopTimer();
    // The drag state is copied and cleared before the move, because moving writes the stack and
    // emits signals; code reacting to them must not find a drag in progress.
    const QList<int> rows = m_dragRows;
    const std::optional<int> target = m_dropTarget;
    m_dragRows.clear();
    m_dropTarget.reset();
    m_dragTracker.frames.clear();
    m_list->viewport()->update();
    // A drag released before a target was found moves nothing.
    if (target && !rows.isEmpty())
        moveDraggedRows(rows, *target);
}

// ---- inline editing ----

std::optional<int> CueStackDetailView::editingRow() const
{
    if (!m_edit)
        return std::nullopt;
    // The remembered row is tried first and confirmed by the cue's id, which avoids a lookup in
    // the usual case. If the rows have moved, the model is asked for the row instead.
    if (m_editRowHint >= 0 && m_editRowHint < m_model->cueCount()
        && m_model->cue(m_editRowHint).id == m_edit->cueID)
        return m_editRowHint;
    const int row = m_model->rowOfCue(m_edit->cueID);
    return row >= 0 ? std::optional<int>(row) : std::nullopt;
}

void CueStackDetailView::beginEditing(int row, int column)
{
    if (m_isReorderingCues || row < 0 || row >= m_model->cueCount())
        return;
    // Committing the previous edit emits a changed stack, and a slot may alter the rows in
    // response. The cue is therefore remembered by id and its row looked up again afterwards.
    const QUuid cueID = m_model->cue(row).id;
    if (m_edit)
        finishEditing();
    const int now = m_model->rowOfCue(cueID);
    if (now < 0)
        return;
    const Cue &cue = m_model->cue(now);
    // The draft starts as the stored text, so leaving the cell without typing writes nothing.
    m_edit = Edit {cue.id, column, CueRowView::cellText(cue, column)};
    m_editRowHint = now;
    setEditingCueIndex(now);
    openEditor();
    m_list->viewport()->update();
}

void CueStackDetailView::openEditor()
{
    const std::optional<int> row = editingRow();
    if (!row)
        return;
    const Cue &cue = m_model->cue(*row);
    CueRowView::Look look;
    look.selectedIndex
        = m_selectedCueIndex >= 0 ? std::optional<int>(m_selectedCueIndex) : std::nullopt;
    look.highlightColor = m_actions.getHighlightColor ? m_actions.getHighlightColor(cue) : QColor();
    // An empty geometry is enough, as cellTextColor uses just the cue, its index and the look. It
    // needs a name because the view keeps a reference to it.
    const CueRowGeometry geometry;
    const CueRowView view(cue, *row, geometry);
    CellTextFieldWrapper::Config config;
    config.text = m_edit->draft;
    config.placeholder = QString();
    config.fontSize = m_fontSize;
    config.fontColor = view.cellTextColor(m_edit->column, look);
    config.isSelected = *row == m_selectedCueIndex;
    config.isStruckThrough = cue.isStruckThrough;
    config.autoFocus = true;
    config.handlesTab = true;
    // The inset of 6 equals the cell padding, so the editor covers the same rectangle in which the
    // row would draw its text.
    m_editor->open(cellRect(*row, m_edit->column).adjusted(6, 6, -6, -6).toAlignedRect(), config);
}

void CueStackDetailView::positionEditor()
{
    const std::optional<int> row = editingRow();
    if (!row || !m_editor->isOpen())
        return;
    // Moves the editor without reopening it, which leaves its text and settings alone.
    m_editor->move(cellRect(*row, m_edit->column).adjusted(6, 6, -6, -6).toAlignedRect());
}

void CueStackDetailView::finishEditing()
{
    if (!m_edit)
        return;
    // The order matters: the edit is copied and cleared first, so that calls coming back through
    // the editor or setEditingCueIndex find none and return. The draft is committed last, when a
    // slot that sets a new stack no longer meets an open edit.
    const Edit edit = *m_edit;
    m_edit.reset();
    m_editor->close();
    setEditingCueIndex(-1);
    m_list->viewport()->update();
    commitDraft(edit);
}

void CueStackDetailView::dropEditing()
{
    // Closes like finishEditing but throws the draft away; used when the cue or its stack is gone.
    m_edit.reset();
    m_editor->close();
    setEditingCueIndex(-1);
    m_list->viewport()->update();
}

void CueStackDetailView::commitDraft(const Edit &edit)
{
    const int row = m_model->rowOfCue(edit.cueID);
    if (row < 0)
        return; // the cue is gone: the draft has no cue to go into
    CueStack stack = cueStack();
    Cue &cue = stack.cues[row];
    bool written = false;
    // The timer is a field of its own; other columns index the values. A column that no longer
    // exists matches neither branch, and the draft is not written.
    if (edit.column == -1) {
        if (edit.draft != cue.timerValue) {
            cue.timerValue = edit.draft;
            written = true;
        }
    } else if (edit.column >= 0 && edit.column < cue.values.size()) {
        if (edit.draft != cue.values.at(edit.column)) {
            cue.values[edit.column] = edit.draft;
            written = true;
        }
    }
    const QUuid id = cue.id;
    const bool valueCell = edit.column >= 0 && edit.column < cue.values.size();
    const QString value = valueCell ? cue.values.at(edit.column) : QString();
    // An unchanged draft emits no cueStackChanged, but saveState still runs, and so does the
    // commit callback for a value cell.
    if (written)
        writeStack(stack);
    if (m_actions.saveState)
        m_actions.saveState();
    if (valueCell && m_actions.onCueValueCommitted)
        m_actions.onCueValueCommitted(id, edit.column, value);
}

void CueStackDetailView::tabFromEditor(int direction)
{
    if (!m_edit)
        return;
    const std::optional<int> row = editingRow();
    if (!row) {
        dropEditing();
        return;
    }
    // The widths are left at 0 because tabOrder just counts the cells.
    const CueRowGeometry geometry = makeGeometry(cueStack(), m_fontSize, m_timerWidth, 0, 0);
    const QList<int> order = CueRowView(m_model->cue(*row), *row, geometry).tabOrder();
    const int position = int(order.indexOf(m_edit->column));
    const int target = position + direction;
    // With three value cells the order is 0, 1, 2, -1. Forward from column 2 leads to the timer;
    // forward from the timer or back from column 0 leaves the row and ends the edit.
    if (position < 0 || target < 0 || target >= order.size()) {
        finishEditing();
        return;
    }
    // Commit this cell and carry on in the next one of the same cue.
    const Edit done = *m_edit;
    // Commits a copy, because a slot reacting to the write may end or change m_edit while
    // commitDraft is still reading the draft. For the same reason the row is looked up again
    // below.
    commitDraft(done);
    const std::optional<int> after = editingRow();
    if (!after) {
        dropEditing();
        return;
    }
    const Cue &cue = m_model->cue(*after);
    // The edit is replaced while the editor stays open, so the editing index remains set between
    // the two cells.
    m_edit = Edit {cue.id, order.at(target), CueRowView::cellText(cue, order.at(target))};
    openEditor();
    m_list->viewport()->update();
}

void CueStackDetailView::endEditing()
{
    finishEditing();
}

// ---- pointer events of the list ----

void CueStackDetailView::listPressed(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Taken before the row is looked up, so a press on the grip or on empty space counts as a
    // recent click as well.
    m_lastListClickAt = CueDragTracker::systemUptime();
    const QPointF pos = event->position();
    const int row = rowAt(pos);
    if (row < 0)
        return;
    if (CueGrip::frame(rowRect(row)).contains(pos)) {
        // A press on the grip doesn't select yet: listMoved may turn it into a drag, and
        // listReleased treats it as a tap otherwise.
        m_gripPressRow = row;
        m_gripPressPos = pos;
        return;
    }
    if (m_isReorderingCues)
        return;
    // Pressing a row outside its grip removes the edit marks of its cue.
    m_userEdits->clearMarks(m_model->cue(row).id);
    selectCue(row, event->modifiers() & Qt::ShiftModifier,
              event->modifiers() & Qt::ControlModifier);
}

void CueStackDetailView::listMoved(QMouseEvent *event)
{
    const QPointF pos = event->position();
    if (m_gripPressRow) {
        // A drag starts at a distance of 4 points: a move of 3 across and 3 down, about 4.2, is
        // enough. Once started it continues even if the pointer returns to where it was pressed.
        if (!m_dragRows.isEmpty() || QLineF(pos, m_gripPressPos).length() >= dragDistance) {
            m_list->viewport()->setCursor(Qt::ClosedHandCursor);
            dragChanged(*m_gripPressRow, pos.y());
        }
        return;
    }
    const int row = rowAt(pos);
    const std::optional<int> grip = row >= 0 && CueGrip::frame(rowRect(row)).contains(pos)
        ? std::optional<int>(row)
        : std::nullopt;
    // Cursor and repaint are needed just when the pointer enters or leaves a grip, not on each
    // move.
    if (grip != m_hoverGripRow) {
        m_hoverGripRow = grip;
        m_list->viewport()->setCursor(grip ? Qt::OpenHandCursor : Qt::ArrowCursor);
        m_list->viewport()->update();
    }
}

void CueStackDetailView::listReleased(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_lastListClickAt = CueDragTracker::systemUptime();
    // The press is cleared before anything else happens, so that later moves count as hovering
    // again.
    const std::optional<int> grip = m_gripPressRow;
    m_gripPressRow.reset();
    if (!grip)
        return;
    m_list->viewport()->setCursor(m_hoverGripRow ? Qt::OpenHandCursor : Qt::ArrowCursor);
    if (!m_dragRows.isEmpty())
        stopDrag();
    else
        gripTapped(*grip);
}

void CueStackDetailView::listDoubleClicked(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_isReorderingCues)
        return;
    const QPointF pos = event->position();
    const int row = rowAt(pos);
    // The grip overlaps the left part of the row, so a double click there must not open a cell.
    if (row < 0 || CueGrip::frame(rowRect(row)).contains(pos))
        return;
    const double extra = std::max(0.0, m_list->viewport()->width() - contentWidth());
    const QRectF rect = rowRect(row);
    const CueRowGeometry geometry
        = makeGeometry(cueStack(), m_fontSize, m_timerWidth, extra, rect.width());
    if (const auto column = CueRowView(m_model->cue(row), row, geometry).cellAt(rect, pos))
        beginEditing(row, *column);
}

void CueStackDetailView::listContextMenu(QContextMenuEvent *event)
{
    const int row = rowAt(event->pos());
    if (row < 0)
        return;
    CueRowView::MenuActions actions;
    // Inserting at the row's own index puts the new cue above it, since the existing one moves
    // down; i + 1 puts it below.
    actions.onAddCueAbove = [this](int i) {
        insertCue(i);
    };
    actions.onAddCueBelow = [this](int i) {
        insertCue(i + 1);
    };
    actions.onMoveBy = [this](int i, int step) {
        moveCues(i, step);
    };
    actions.onDelete = [this](int i) {
        deleteCue(i);
    };
    actions.onCopy = [this](int i) {
        if (m_actions.copyCue)
            m_actions.copyCue(i);
    };
    actions.onPaste = [this](int i) {
        if (m_actions.pasteCue)
            m_actions.pasteCue(i);
    };
    actions.onToggleStrikeThrough = [this](int i) {
        toggleStrikeThrough(i);
    };
    // The menu needs just the row index, so an empty geometry will do.
    const CueRowGeometry geometry;
    QMenu *menu = CueRowView(m_model->cue(row), row, geometry).contextMenu(this, actions);
    // popup returns at once and the menu outlives this method, so it deletes itself when closed.
    // Its items hold copies of the actions above.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void CueStackDetailView::listScrolled()
{
    // Scrolling during a drag moves the rows under the pointer, so the recorded frames would no
    // longer match.
    if (!m_dragRows.isEmpty())
        refreshRowFrames();
    if (const std::optional<int> row = editingRow()) {
        // A row scrolled out of view ends its edit, as a row that leaves the screen does.
        if (!rowRect(*row).intersects(QRectF(m_list->viewport()->rect())))
            finishEditing();
        else
            positionEditor();
    }
}

void CueStackDetailView::listLeft()
{
    // While rows are being dragged the pointer may leave the list, and the hover state and the
    // closed hand are kept.
    if (m_hoverGripRow && m_dragRows.isEmpty()) {
        m_hoverGripRow.reset();
        m_list->viewport()->setCursor(Qt::ArrowCursor);
        m_list->viewport()->update();
    }
}
