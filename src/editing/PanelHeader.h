#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

// The titled header at the top of a sheet: a tinted tile holding a symbol, a title and a
// subtitle that wraps onto as many lines as it needs.
class PanelHeader : public QWidget
{
    Q_OBJECT
public:
    PanelHeader(const QString &systemImage, const QString &title, const QString &subtitle,
                const QColor &tint, QWidget *parent = nullptr);

    QString systemImage() const { return m_systemImage; }
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    QColor tint() const { return m_tint; }
    void setTint(const QColor &tint);

Q_SIGNALS:
    void tintChanged();

private:
    const QString m_systemImage;
    const QString m_title;
    const QString m_subtitle;
    QColor m_tint;
    QWidget *m_tile = nullptr;
};
