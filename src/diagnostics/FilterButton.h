#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

// A level filter of the console: a checkable pill with a symbol, a title and, when there are
// any, the number of entries of its level in parentheses.
class FilterButton : public QAbstractButton
{
    Q_OBJECT
public:
    FilterButton(const QString &title, const QString &symbol, const QColor &color,
                 QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QString symbol() const { return m_symbol; }
    QColor color() const { return m_color; }
    int count() const { return m_count; }
    void setCount(int count);
    // What the label reads, e.g. "Errors (3)", or "Errors" with no entries.
    QString labelText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont titleFont() const;
    QFont countFont() const;

    QString m_title;
    QString m_symbol;
    QColor m_color;
    int m_count = 0;
};
