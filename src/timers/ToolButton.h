#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <optional>

class SettingsManager;

// The wide button of the timer bar's tool column: a symbol, its title and a flexible space,
// in the tint or else the settings' font colour. A disabled surrounding dims it to 70%.
class ToolButton : public QAbstractButton
{
    Q_OBJECT
public:
    ToolButton(const QString &title, const QString &systemImage, const QString &help,
               SettingsManager &settingsManager, std::optional<QColor> tint = std::nullopt,
               std::optional<QColor> badge = std::nullopt, QWidget *parent = nullptr);

    QString title() const { return text(); }
    QString systemImage() const { return m_systemImage; }
    std::optional<QColor> badge() const { return m_badge; }
    // The colour of symbol and title, before dimming.
    QColor contentColor() const;
    qreal contentOpacity() const { return isEnabled() ? 1.0 : 0.7; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QFont labelFont() const;

    SettingsManager &m_settings;
    QString m_systemImage;
    std::optional<QColor> m_tint;
    std::optional<QColor> m_badge;
};
