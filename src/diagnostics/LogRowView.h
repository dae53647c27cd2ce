#pragma once

#include "diagnostics/LogLevel.h"

#include <QColor>
#include <QHash>
#include <QStyledItemDelegate>
#include <QUuid>

// Draws one console row from the entry alone: time, level dot and sign, and the message in a
// monospaced font wrapping onto further lines. Row heights are measured once per entry and
// width and kept, so a full list lays out cheaply.
class LogRowView : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit LogRowView(QObject *parent = nullptr);

    static QColor levelColor(LogLevel level);
    static QColor messageColor(LogLevel level, const QPalette &palette);

    void setSelectedId(const QUuid &id) { m_selectedId = id; }
    void setSearchText(const QString &text) { m_searchText = text; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    struct Metrics
    {
        int width = -1;
        int height = 0;
    };

    QRect messageRect(const QRect &row) const;

    QFont m_timeFont;
    QFont m_messageFont;
    QFont m_signFont;
    QUuid m_selectedId;
    QString m_searchText;
    mutable QHash<QUuid, Metrics> m_heights;
};
