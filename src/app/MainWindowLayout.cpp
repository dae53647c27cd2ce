/*
 * Builds the main window's content and keeps its views in step with the window's state. Changes
 * mostly travel in a circle: a view reports through a callback or signal, a lambda set up here
 * writes to ContentView, the hub or the cue editor, and their change signals run the show methods,
 * which push the values back into the views. Sidebar visibility takes a longer path, in which
 * showCueStacks starts a slide and finishCueStacks settles the widgets, at the end of the slide or
 * at once when the window is not visible. The timer bar comes last, swapped in for a placeholder.
 */
#include "app/MainWindowLayout.h"

#include "app/CollapsedSidebar.h"
#include "app/ContentView.h"
#include "editing/CueEditorController.h"
#include "model/DataSyncManager.h"
#include "model/SettingsManager.h"
#include "stacks/CueStackDetailView.h"
#include "stacks/CueStackListView.h"
#include "stacks/DemoJumpBar.h"
#include "stacks/ResizableDivider.h"
#include "timers/TopSectionView.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// A panel drawn as a rounded rectangle of black at some opacity, its children clipped to it.
class RoundedPanel : public QWidget
{
public:
    RoundedPanel(qreal opacity, QWidget *parent) : QWidget(parent), m_opacity(opacity) { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Alpha runs from 0 to 255, so the main area's 0.4 becomes 102 and the table panel's 0.6
        // becomes 153. The two panels are nested, so the table's background is darker than the
        // sidebar's.
        painter.setBrush(QColor(0, 0, 0, qRound(255 * m_opacity)));
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
    // The mask is in the widget's own coordinates, so it has to be rebuilt for every new size.
    // Painting alone would round only the background; the mask is what cuts the children off at
    // the corners.
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), radius, radius);
        // A region works in whole pixels, so the outline is flattened to a polygon and rounded to
        // integer points.
        setMask(QRegion(shape.toFillPolygon().toPolygon()));
    }

private:
    static constexpr qreal radius = 16;
    qreal m_opacity;
};

constexpr int defaultPadding = 16;

} // namespace

MainWindowLayout::MainWindowLayout(ContentView &content, UserDefaults &defaults, QWidget *parent)
    : QWidget(parent), m_content(content)
{
    setObjectName(QStringLiteral("mainWindowLayout"));
    DataSyncManager &hub = content.dataSyncManager();

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(defaultPadding, defaultPadding, defaultPadding, defaultPadding);
    // The slot keeps index 0 of the column, above the main area, so installTopBar can put the real
    // bar in the same position.
    m_column->setSpacing(20);
    // Holds the timer bar's place until the engine exists.
    m_topSlot = new QWidget(this);
    m_topSlot->setObjectName(QStringLiteral("topBarPlaceholder"));
    m_column->addWidget(m_topSlot);

    m_mainArea = new RoundedPanel(0.4, this);
    m_mainArea->setObjectName(QStringLiteral("mainArea"));
    // The row runs from the leading edge: sidebar column, divider, collapsed strip, table panel.
    // The first two and the strip are never wanted together once settled, so finishCueStacks shows
    // either the pair or the strip. Only the table panel has a stretch factor and takes the
    // remaining width.
    auto *row = new QHBoxLayout(m_mainArea);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_column->addWidget(m_mainArea, 1);

    // The list sits in a column widget of its own so that the slide can fix the width and fade the
    // whole column, including the space below the list.
    m_sidebarColumn = new QWidget(m_mainArea);
    auto *sidebarLayout = new QVBoxLayout(m_sidebarColumn);
    sidebarLayout->setContentsMargins(0, 0, 0, 0);
    sidebarLayout->setSpacing(0);
    m_sidebar = new CueStackListView(hub, m_sidebarColumn);
    sidebarLayout->addWidget(m_sidebar, 1);
    sidebarLayout->addSpacing(20);
    CueStackListView::Actions sidebarActions;
    // Only the flag is changed here. The sidebar itself moves when showCueStacksChanged comes back
    // and runs showCueStacks.
    sidebarActions.hide = [this] {
        m_content.setShowCueStacks(false);
    };
    sidebarActions.onEdit = [this] {
        m_content.saveState();
    };
    m_sidebar->setActions(sidebarActions);
    row->addWidget(m_sidebarColumn);

    m_divider = new ResizableDivider(m_mainArea);
    m_divider->setMinWidth(sidebarMinimumWidth);
    // The width goes to the window's state first; showSidebarWidth then applies it to the column
    // and hands it back to the divider.
    connect(m_divider, &ResizableDivider::resizedWidthChanged, this,
            [this](double width) { m_content.setCueStackListWidth(width); });
    row->addWidget(m_divider);

    m_collapsed = new CollapsedSidebar(m_mainArea);
    connect(m_collapsed, &CollapsedSidebar::showRequested, this,
            [this] { m_content.setShowCueStacks(true); });
    row->addWidget(m_collapsed);

    m_tablePanel = new RoundedPanel(0.6, m_mainArea);
    auto *tableLayout = new QVBoxLayout(m_tablePanel);
    tableLayout->setContentsMargins(defaultPadding, 0, defaultPadding, 0);
    m_table = new CueStackDetailView(m_tablePanel);
    tableLayout->addWidget(m_table);
    row->addWidget(m_tablePanel, 1);

    // Hiding and showing the sidebar slides it to and from the leading edge while it fades.
    m_sidebarAnimation = new QVariantAnimation(this);
    m_sidebarAnimation->setDuration(200);
    m_sidebarAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    // The animated value is a fraction of the sidebar's full width, not a pixel count: with a
    // width of 300, a value of 0.5 gives 150 pixels and half opacity. The width is read afresh on
    // each step, so a change to it midway is picked up.
    connect(m_sidebarAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) {
                const double progress = value.toDouble();
                m_sidebarColumn->setFixedWidth(qRound(m_content.cueStackListWidth() * progress));
                if (m_sidebarFade)
                    m_sidebarFade->setOpacity(progress);
            });
    // Emitted when the slide runs to its end, not when showCueStacks stops it midway, so a
    // reversal does not settle the sidebar early.
    connect(m_sidebarAnimation, &QVariantAnimation::finished, this,
            &MainWindowLayout::finishCueStacks);

    // The jump bar must exist before buildTable, which sets its callbacks.
    m_jumpBar = new DemoJumpBar(defaults);
    m_table->setJumpBar(m_jumpBar);
    buildTable();

    // The shown stack can change in two ways, by an edit to the stacks or by selecting another
    // one, and both need the same refresh.
    connect(&hub, &DataSyncManager::cueStacksChanged, this, &MainWindowLayout::showStack);
    connect(&hub, &DataSyncManager::selectedCueStackIndexChanged, this,
            &MainWindowLayout::showStack);
    connect(&hub, &DataSyncManager::selectedCueIndexChanged, this,
            &MainWindowLayout::showSelection);
    connect(&content.editor(), &CueEditorController::selectedCueIndicesChanged, this,
            &MainWindowLayout::showSelection);
    connect(&content.editor(), &CueEditorController::selectedCueTimeChanged, this,
            &MainWindowLayout::showSelection);
    // The window's state uses an empty optional for "no cue is being edited", while the table uses
    // -1. The opposite conversion is in buildTable.
    connect(&content, &ContentView::editingCueIndexChanged, this,
            [this] { m_table->setEditingCueIndex(m_content.editingCueIndex().value_or(-1)); });
    connect(&content, &ContentView::isReorderingCuesChanged, this,
            [this] { m_table->setIsReorderingCues(m_content.isReorderingCues()); });
    connect(&content, &ContentView::showCueStacksChanged, this, &MainWindowLayout::showCueStacks);
    connect(&content, &ContentView::cueStackListWidthChanged, this,
            &MainWindowLayout::showSidebarWidth);
    connect(&content.settingsManager(), &SettingsManager::settingsChanged, this,
            &MainWindowLayout::applySettings);
    connect(&content.settingsManager().shortcutsManager(),
            &KeyboardShortcutsManager::shortcutsChanged, m_table,
            &CueStackDetailView::refreshShortcuts);

    // The connections report only later changes, so the present values are pushed in once by hand.
    // finishCueStacks is used instead of showCueStacks so that the sidebar starts in its settled
    // state without sliding.
    applySettings();
    showStack();
    showSelection();
    finishCueStacks();
    showSidebarWidth();
}

MainWindowLayout::~MainWindowLayout() = default;

// Wires the table both ways out: actions are the commands it can ask for, and the signals below
// carry the values it has changed. The lambdas capture the editor itself through the reference,
// not the local name, so they stay valid after this method returns for as long as the controller
// lives.
void MainWindowLayout::buildTable()
{
    CueEditorController &editor = m_content.editor();
    CueStackDetailView::Actions actions;
    actions.saveState = [this] {
        m_content.saveState();
    };
    actions.updateWebClients = [this] {
        m_content.updateWebClients();
    };
    // Nothing is done for a single committed value; the changed stack as a whole is taken from
    // cueStackChanged below.
    actions.onCueValueCommitted = [](const QUuid &, int, const QString &) {
    };
    actions.addCue = [&editor] {
        editor.addCue();
    };
    actions.advanceCue = [&editor] {
        editor.selectNextCue();
    };
    actions.previousCue = [&editor] {
        editor.selectPreviousCue();
    };
    actions.deleteSelectedCues = [&editor] {
        editor.deleteSelectedCues();
    };
    actions.getHighlightColor = [this](const Cue &cue) {
        return m_content.getHighlightColor(cue);
    };
    actions.handleCueSelection = [&editor](int index, bool shift, bool command) {
        editor.handleCueClick(index, shift, command);
    };
    // The single row is wrapped in a list because copyCues takes several indices.
    actions.copyCue = [&editor](int index) {
        editor.copyCues({index});
    };
    actions.pasteCue = [&editor](int index) {
        editor.pasteCues(index);
    };
    actions.shortcutDisplayString = [this](const QString &id) {
        return m_content.settingsManager().shortcutsManager().shortcutDisplayString(id);
    };
    m_table->setActions(actions);

    // What the table changes goes back to the hub, the editor and the window's state.
    connect(m_table, &CueStackDetailView::cueStackChanged, this, [this](const CueStack &stack) {
        m_content.setSelectedCueStack(stack);
        // A write the window refused (no stack is selected) must not stay on screen.
        if (m_content.selectedCueStack() != stack)
            showStack();
    });
    connect(m_table, &CueStackDetailView::selectedCueIndexChanged, this,
            [this](int index) { m_content.dataSyncManager().setSelectedCueIndex(index); });
    connect(m_table, &CueStackDetailView::selectedCueIndicesChanged, this,
            [&editor](const QSet<int> &indices) { editor.setSelectedCueIndices(indices); });
    connect(m_table, &CueStackDetailView::selectedCueTimeChanged, this,
            [&editor](std::optional<qint64> seconds) { editor.setSelectedCueTime(seconds); });
    // Index 3 is stored as 3, while -1 becomes an empty optional.
    connect(m_table, &CueStackDetailView::editingCueIndexChanged, this, [this](int index) {
        m_content.setEditingCueIndex(index >= 0 ? std::optional<int>(index) : std::nullopt);
    });
    connect(m_table, &CueStackDetailView::isReorderingCuesChanged, this,
            [this](bool reordering) { m_content.setReorderingCues(reordering); });

    // The jump bar does not act on the cues itself. Jumps and renames go to the table, so a rename
    // takes the table's own route for changes.
    m_jumpBar->setOnJump([this](int cueIndex) { m_table->jumpToGroup(cueIndex); });
    m_jumpBar->setOnRename([this](int cueIndex, const std::optional<QString> &name) {
        m_table->setJumpName(cueIndex, name);
    });
}

void MainWindowLayout::installTopBar(AuthoritativeTimerServer &server)
{
    if (m_topBar)
        return;
    m_topBar = new TopSectionView(server, m_content.dataSyncManager(), m_content.settingsManager(),
                                  this);
    connect(m_topBar, &TopSectionView::playlistEditorRequested, this,
            [this] { m_content.setShowPlaylistEditor(true); });
    connect(m_topBar, &TopSectionView::settingsToggled, this,
            [this] { m_content.setShowSettings(!m_content.showSettings()); });
    // replaceWidget hands back the old layout item, which the caller then owns, but leaves the old
    // widget alive. Both therefore need their own delete, and the swap has to come first to keep
    // the position.
    delete m_column->replaceWidget(m_topSlot, m_topBar);
    delete m_topSlot;
    m_topSlot = nullptr;
}

void MainWindowLayout::applySettings()
{
    const Settings &settings = m_content.settingsManager().settings();
    m_sidebar->setSettings(settings);
    m_collapsed->setFontColor(settings.fontColor);
    m_table->setSettings(settings);
    m_jumpBar->setRules(settings.highlightColors);
    // paintEvent reads the background colour from the settings each time, so a repaint is enough
    // to show a new one.
    update();
}

void MainWindowLayout::showStack()
{
    const CueStack stack = m_content.selectedCueStack();
    m_table->setCueStack(stack);
    m_jumpBar->setCueStack(stack);
    const DataSyncManager &hub = m_content.dataSyncManager();
    const int index = hub.selectedCueStackIndex();
    // An index outside the list gives no name: -1 with nothing selected, or 2 when only stacks 0
    // and 1 exist.
    m_collapsed->setStackName(index >= 0 && index < hub.cueStacks().size()
                                  ? std::optional<QString>(hub.cueStacks().at(index).name)
                                  : std::nullopt);
}

// Pushes the single cue index, the set of selected rows and the selected time together, so a
// change to one of them refreshes all three. The jump bar takes its index from the window's state,
// not directly from the hub.
void MainWindowLayout::showSelection()
{
    const CueEditorController &editor = m_content.editor();
    m_table->setSelectedCueIndex(m_content.dataSyncManager().selectedCueIndex());
    m_table->setSelectedCueIndices(editor.selectedCueIndices());
    m_table->setSelectedCueTime(editor.selectedCueTime());
    m_jumpBar->setSelectedCueIndex(m_content.selectedCueIndex());
}

// Runs after the flag has changed, so the flag already names the target. Showing normally goes
// from 0 to 1 and hiding from 1 to 0. If a hide is reversed at 0.4, the new slide runs from 0.4 to
// 1, without a jump.
void MainWindowLayout::showCueStacks()
{
    // A change before the window is on screen, or a reversal midway, starts from where the
    // sidebar is now.
    double from = m_content.showCueStacks() ? 0.0 : 1.0;
    // The value must be read before the animation is given its new start and end.
    if (m_sidebarAnimation->state() == QAbstractAnimation::Running) {
        from = m_sidebarAnimation->currentValue().toDouble();
        m_sidebarAnimation->stop();
    }
    if (!isVisible()) {
        finishCueStacks();
        return;
    }
    // The effect exists only during a slide; a reversal reuses the one already installed.
    if (!m_sidebarFade) {
        m_sidebarFade = new QGraphicsOpacityEffect(m_sidebarColumn);
        m_sidebarColumn->setGraphicsEffect(m_sidebarFade);
    }
    // Opacity and width are set to the starting point before the column becomes visible, otherwise
    // it could appear at full size for a moment.
    m_sidebarFade->setOpacity(from);
    m_sidebarColumn->setFixedWidth(qRound(m_content.cueStackListWidth() * from));
    m_sidebarColumn->setVisible(true);
    // The divider stays and the collapsed strip is hidden for the whole slide, in both directions;
    // the strip returns only in finishCueStacks.
    m_divider->setVisible(true);
    m_collapsed->setVisible(false);
    m_sidebarAnimation->setStartValue(from);
    m_sidebarAnimation->setEndValue(m_content.showCueStacks() ? 1.0 : 0.0);
    m_sidebarAnimation->start();
}

void MainWindowLayout::finishCueStacks()
{
    if (m_sidebarFade) {
        // Deletes the effect: the settled sidebar draws directly.
        m_sidebarColumn->setGraphicsEffect(nullptr);
        m_sidebarFade = nullptr;
    }
    const bool shown = m_content.showCueStacks();
    // A slide that hides the sidebar ends at width 0, so the full width is restored here, even for
    // a hidden column.
    m_sidebarColumn->setFixedWidth(qRound(m_content.cueStackListWidth()));
    m_sidebarColumn->setVisible(shown);
    m_divider->setVisible(shown);
    m_collapsed->setVisible(!shown);
}

void MainWindowLayout::showSidebarWidth()
{
    const double width = m_content.cueStackListWidth();
    // During a slide the width belongs to the animation, and setting it here would make the column
    // jump. The next step uses the new value anyway.
    if (m_sidebarAnimation->state() != QAbstractAnimation::Running)
        m_sidebarColumn->setFixedWidth(qRound(width));
    m_divider->setResizedWidth(width);
}

void MainWindowLayout::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_content.settingsManager().settings().backgroundColor);
}

void MainWindowLayout::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The sidebar may take up to half of the window's content width.
    m_divider->setMaxWidth(event->size().width() / 2.0);
}
