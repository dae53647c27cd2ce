/*
 * Builds the tabbed settings window and keeps the shown tab and the stored one in agreement. A
 * click writes the tab's text to the user defaults; when the defaults report a change of that key,
 * followSelectedTab reads it back and sets the tab index and the window width. The flag
 * m_followingDefaults marks that second direction, so that showing a tab is not taken for a choice
 * of the user. The order of the enum, the text table and the addTab calls has to match, since
 * indexes and enum values are cast into each other.
 */
#include "settings/SettingsView.h"

#include "model/SettingsManager.h"
#include "platform/SymbolIcon.h"
#include "platform/UserDefaults.h"
#include "settings/AppearanceSettingsPane.h"
#include "settings/ClockSettingsPane.h"
#include "settings/GeneralSettingsPane.h"
#include "settings/HighlightSettingsPane.h"
#include "settings/KeyboardShortcutsView.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

struct TabEntry
{
    SettingsView::Tab tab;
    const char *rawValue;
};

// The keypad flag is ignored, but other modifiers count: Escape closes only when pressed alone,
// and Ctrl+Shift+W does not close.
bool isCloseKey(const QKeyEvent &key)
{
    const Qt::KeyboardModifiers held = key.modifiers() & ~Qt::KeypadModifier;
    if (key.key() == Qt::Key_Escape)
        return held == Qt::NoModifier;
    return key.key() == Qt::Key_W && held == Qt::ControlModifier;
}

// Declaration order, which is also the order of the tabs shown.
constexpr TabEntry tabEntries[] = {
    {SettingsView::Tab::general, "general"},     {SettingsView::Tab::appearance, "appearance"},
    {SettingsView::Tab::clocks, "clocks"},       {SettingsView::Tab::highlights, "highlights"},
    {SettingsView::Tab::shortcuts, "shortcuts"}, {SettingsView::Tab::streamDeck, "streamDeck"},
};

constexpr int standardWidth = 560;
constexpr int streamDeckWidth = 880;

} // namespace

SettingsView::SettingsView(SettingsManager &settingsManager, UserDefaults &defaults,
                           ColorChooser &chooser, QWidget *parent)
    : QWidget(parent), m_defaults(defaults)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("settingsTabs"));
    m_tabs->setDocumentMode(true);
    layout->addWidget(m_tabs);

    // The panes are made without a parent; addTab below hands them to the tab widget, which then
    // owns them.
    m_general = new GeneralSettingsPane(settingsManager);
    m_appearance = new AppearanceSettingsPane(settingsManager, chooser);
    m_clocks = new ClockSettingsPane(settingsManager, chooser);
    m_highlights = new HighlightSettingsPane(settingsManager, chooser);
    m_shortcuts = new KeyboardShortcutsView(settingsManager.shortcutsManager());
    // Tab indexes follow the order of the cases, which has no pane for the last one.
    m_tabs->addTab(m_general, SymbolIcon::icon(QStringLiteral("gearshape")),
                   QStringLiteral("General"));
    m_tabs->addTab(m_appearance, SymbolIcon::icon(QStringLiteral("paintpalette")),
                   QStringLiteral("Appearance"));
    m_tabs->addTab(m_clocks, SymbolIcon::icon(QStringLiteral("clock")), QStringLiteral("Clocks"));
    m_tabs->addTab(m_highlights, SymbolIcon::icon(QStringLiteral("highlighter")),
                   QStringLiteral("Highlights"));
    m_tabs->addTab(m_shortcuts, SymbolIcon::icon(QStringLiteral("keyboard")),
                   QStringLiteral("Shortcuts"));

    auto store = [this](int index) {
        // Qt reports index -1 when there is no current tab or a click misses the tabs. Indexes
        // from streamDeck upwards have no pane here, so neither is stored.
        if (m_followingDefaults || index < 0 || index >= int(Tab::streamDeck))
            return;
        setSelectedTab(Tab(index));
    };
    // Connected only after the tabs are added: the first addTab already emits currentChanged(0),
    // which would overwrite the stored tab with "general".
    connect(m_tabs, &QTabWidget::currentChanged, this, store);
    // A click on the tab already showing stores it too (it stands in for the Stream Deck tab).
    connect(m_tabs, &QTabWidget::tabBarClicked, this, store);
    connect(&m_defaults, &UserDefaults::valueChanged, this, [this](const QString &key) {
        if (key == QLatin1String(selectedTabKey))
            followSelectedTab();
    });
    followSelectedTab();
}

std::optional<SettingsView::Tab> SettingsView::tabFromRawValue(const QString &rawValue)
{
    for (const TabEntry &entry : tabEntries) {
        if (rawValue == QLatin1String(entry.rawValue))
            return entry.tab;
    }
    // An unknown text gives no tab rather than a default, so the caller decides on the fallback.
    return std::nullopt;
}

QString SettingsView::rawValue(Tab tab)
{
    for (const TabEntry &entry : tabEntries) {
        if (entry.tab == tab)
            return QString::fromLatin1(entry.rawValue);
    }
    return {};
}

SettingsView::Tab SettingsView::selectedTab() const
{
    const std::optional<QString> stored
        = m_defaults.stringValue(QString::fromLatin1(selectedTabKey));
    if (!stored)
        return Tab::general;
    return tabFromRawValue(*stored).value_or(Tab::general);
}

void SettingsView::setSelectedTab(Tab tab)
{
    // Only the stored text changes here; the tab widget itself moves in followSelectedTab.
    m_defaults.setValue(QString::fromLatin1(selectedTabKey), rawValue(tab));
}

void SettingsView::followSelectedTab()
{
    const Tab tab = selectedTab();
    // With "streamDeck" stored while Clocks is showing, the index goes from 2 to 0 and
    // currentChanged fires. Without the flag, that would store "general" and lose the stored tab.
    m_followingDefaults = true;
    // No pane is made for the Stream Deck tab: the window keeps its width rule and shows
    // the first pane without storing it.
    m_tabs->setCurrentIndex(tab == Tab::streamDeck ? 0 : int(tab));
    m_followingDefaults = false;
    const int width = tab == Tab::streamDeck ? streamDeckWidth : standardWidth;
    // The tabs and the window get the same fixed width, so both have to change together when the
    // tab changes to or from Stream Deck.
    m_tabs->setFixedWidth(width);
    // The window is as wide as its tabs; only its height follows the user.
    setFixedWidth(width);
}

bool SettingsView::event(QEvent *event)
{
    const QEvent::Type type = event->type();
    // Inside another window the view leaves these keys alone, since closing would then only hide
    // the view itself.
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) && isWindow()) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isCloseKey(*key)) {
            // Accepting the ShortcutOverride makes Qt deliver the key as an ordinary KeyPress
            // instead of triggering a shortcut. That KeyPress arrives here next, and only then
            // does the window close.
            key->accept();
            if (type == QEvent::KeyPress)
                close();
            return true;
        }
    }
    return QWidget::event(event);
}

void SettingsView::closeEvent(QCloseEvent *event)
{
    // A pane's own state starts fresh the next time the window opens.
    m_highlights->resetNewRule();
    QWidget::closeEvent(event);
}
