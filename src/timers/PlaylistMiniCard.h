#pragma once

#include <QAbstractButton>
#include <QString>
#include <optional>

// One small card of the timer bar's playlist strip: an entry's time and label. Clicking it
// counts down to that time.
class PlaylistMiniCard : public QAbstractButton
{
    Q_OBJECT
public:
    PlaylistMiniCard(const QString &time, const std::optional<QString> &label, bool isCurrent,
                     QWidget *parent = nullptr);

    QString time() const { return m_time; }
    std::optional<QString> label() const { return m_label; }
    bool isCurrent() const { return m_isCurrent; }
    // The label as drawn, cut at its end to at most 40 points; empty when there is none.
    QString shownLabel() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool hasLabel() const { return m_label && !m_label->isEmpty(); }
    QFont timeFont() const;
    QFont smallFont() const;

    QString m_time;
    std::optional<QString> m_label;
    bool m_isCurrent;
};
