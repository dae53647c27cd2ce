#pragma once

#include <QAbstractButton>
#include <optional>

// A button of the cue table's show-control bar: a symbol, a title and the shortcut's text.
class ShowControlButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Style { normal, go, destructive };

    ShowControlButton(const QString &title, const QString &systemImage, Style style,
                      QWidget *parent = nullptr);

    QString title() const { return m_title; }
    Style style() const { return m_style; }
    const std::optional<QString> &shortcut() const { return m_shortcut; }
    // Also sets the tooltip: the title, and " (shortcut)" when there is one.
    void setShortcut(const std::optional<QString> &shortcut);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont symbolFont() const;
    QFont titleFont() const;
    QFont shortcutFont() const;

    QString m_title;
    QString m_systemImage;
    Style m_style;
    std::optional<QString> m_shortcut;
};
