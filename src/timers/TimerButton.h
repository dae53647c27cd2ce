#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <optional>

class SettingsManager;

// The pill-shaped button of the countdown panels: its title and, beside it, the display text of
// the keyboard shortcut of its command, looked up afresh whenever the shortcut table changes.
// Drawn in the settings' colours; a primary button is filled with the countdown colour.
// Where its panel is too narrow for every title and key, the panel has it show its title alone
// and the key stays in its tooltip, so a title is never cut.
class TimerButton : public QAbstractButton
{
    Q_OBJECT
public:
    TimerButton(const QString &title, const std::optional<QString> &shortcutID,
                SettingsManager &settingsManager, QWidget *parent = nullptr);

    QString title() const { return text(); }
    std::optional<QString> shortcutID() const { return m_shortcutID; }
    // The shortcut's display text now; none without an id, an entry or a key.
    std::optional<QString> shortcutText() const;

    bool isPrimary() const { return m_isPrimary; }
    void setPrimary(bool primary);

    QColor foregroundColor() const;
    QColor backgroundColor() const;

    // Title and shortcut text, or the title alone while the shortcut text is not shown.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The size with the shortcut text shown.
    QSize fullSizeHint() const;
    // Whether the shortcut text is drawn: there is one, and the panel has room for it (the
    // default).
    bool showsShortcutText() const { return m_shortcutText && m_showsShortcutText; }
    void setShowsShortcutText(bool shows);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void shortcutsChanged();
    QFont titleFont() const;
    QFont shortcutFont() const;

    SettingsManager &m_settings;
    std::optional<QString> m_shortcutID;
    std::optional<QString> m_shortcutText;
    bool m_isPrimary = false;
    bool m_showsShortcutText = true;
};
