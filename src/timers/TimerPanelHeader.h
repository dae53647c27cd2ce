#pragma once

#include <QString>
#include <QWidget>
#include <optional>

class QLabel;

// The first line of each timer bar panel: its title in small capitals-style upper case and, at
// the far end, an optional subtitle.
class TimerPanelHeader : public QWidget
{
    Q_OBJECT
public:
    explicit TimerPanelHeader(const QString &title, QWidget *parent = nullptr);

    // The title as shown, upper-cased.
    QString title() const;
    void setTitle(const QString &title);
    // None hides the subtitle.
    std::optional<QString> subtitle() const;
    void setSubtitle(const std::optional<QString> &subtitle);

private:
    QLabel *m_title;
    QLabel *m_subtitle;
};
