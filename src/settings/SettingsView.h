#pragma once

#include <QString>
#include <QWidget>
#include <optional>

class AppearanceSettingsPane;
class ClockSettingsPane;
class ColorChooser;
class GeneralSettingsPane;
class HighlightSettingsPane;
class KeyboardShortcutsView;
class QTabWidget;
class SettingsManager;
class UserDefaults;

// The settings window's content: the General, Appearance, Clocks, Highlights and Shortcuts
// tabs. The tab shown follows "settings.selectedTab" in the user defaults both ways: choosing
// a tab stores it, and a tab stored by someone else while the window is open is shown. There
// is no Apply or Cancel; every pane stores each change at once.
class SettingsView : public QWidget
{
    Q_OBJECT
public:
    enum class Tab { general, appearance, clocks, highlights, shortcuts, streamDeck };

    static constexpr const char *selectedTabKey = "settings.selectedTab";

    SettingsView(SettingsManager &settingsManager, UserDefaults &defaults, ColorChooser &chooser,
                 QWidget *parent = nullptr);

    // The tab of a stored text (exact, case-sensitive), or none.
    static std::optional<Tab> tabFromRawValue(const QString &rawValue);
    static QString rawValue(Tab tab);

    // The stored tab; General when nothing or no tab's text is stored.
    Tab selectedTab() const;
    void setSelectedTab(Tab tab);

    QTabWidget *tabs() const { return m_tabs; }
    GeneralSettingsPane *generalPane() const { return m_general; }
    AppearanceSettingsPane *appearancePane() const { return m_appearance; }
    ClockSettingsPane *clocksPane() const { return m_clocks; }
    HighlightSettingsPane *highlightsPane() const { return m_highlights; }
    KeyboardShortcutsView *shortcutsPane() const { return m_shortcuts; }

protected:
    // As a window, Ctrl+W and Escape close it. They are claimed before the menus see them, so a
    // menu key recorded as Ctrl+W does not silence them here; a key recorder on screen takes
    // every key before the window does (there Ctrl+W is recorded and Escape cancels).
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void followSelectedTab();

    UserDefaults &m_defaults;
    QTabWidget *m_tabs = nullptr;
    GeneralSettingsPane *m_general = nullptr;
    AppearanceSettingsPane *m_appearance = nullptr;
    ClockSettingsPane *m_clocks = nullptr;
    HighlightSettingsPane *m_highlights = nullptr;
    KeyboardShortcutsView *m_shortcuts = nullptr;
    bool m_followingDefaults = false;
};
