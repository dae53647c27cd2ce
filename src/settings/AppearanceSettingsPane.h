/*
 * Declares a pane that keeps pointers to its wells and preview so that showSettings can refresh
 * them from the settings manager; the accessors lend out the same pointers.
 */
#pragma once

#include <QWidget>

class AppearancePreview;
class ColorChooser;
class ColorWell;
class SettingsManager;

// The Appearance tab: the cue table's text, window and row colours, with a live preview.
class AppearanceSettingsPane : public QWidget
{
    Q_OBJECT
public:
    AppearanceSettingsPane(SettingsManager &settingsManager, ColorChooser &chooser,
                           QWidget *parent = nullptr);

    ColorWell *textWell() const { return m_text; }
    ColorWell *windowBackgroundWell() const { return m_windowBackground; }
    ColorWell *rowBackgroundWell() const { return m_rowBackground; }
    AppearancePreview *preview() const { return m_preview; }

private:
    void showSettings();

    // Held by reference, so the manager must outlive the pane.
    SettingsManager &m_settingsManager;
    ColorWell *m_text = nullptr;
    ColorWell *m_windowBackground = nullptr;
    ColorWell *m_rowBackground = nullptr;
    AppearancePreview *m_preview = nullptr;
};
