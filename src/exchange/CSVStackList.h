#pragma once

#include "model/CueStack.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QString>

// The imported stacks of the CSV import sheet, one entry each: a symbol that shows the chosen
// stack, the name, the number of cues and the column names on at most two lines. One scrolling
// canvas paints only the entries on screen, so a file of thousands of stacks opens at once and
// a choice redraws two entries. A click or Space on the keyboard's entry chooses it; Tab and
// the arrows move through the entries and on out of the list at either end.
class CSVStackList : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit CSVStackList(const QList<CueStack> &stacks, QWidget *parent = nullptr);

    void setChosenName(const QString &name);

    int entryCount() const { return int(m_entries.size()); }
    QString entryName(int index) const;
    // The texts and the symbol an entry shows; no columns line for a stack without columns.
    QString cueCountText(int index) const;
    QString columnsText(int index) const;
    QString symbolName(int index) const;
    bool isChosen(int index) const;
    // Chooses the entry, as a click on it does.
    void chooseEntry(int index);
    // The entry's rectangle in the viewport; null outside the entries.
    QRect entryRect(int index) const;
    int entryAt(const QPoint &viewportPoint) const;
    // The entry the keyboard is on, or -1.
    int currentEntry() const { return m_current; }

Q_SIGNALS:
    void entryChosen(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent *event) override;

private:
    struct Entry
    {
        QString name;
        qsizetype cueCount = 0;
        QString columns;
        int height = 0;
    };

    int textWidth() const;
    void measure();
    void updateScrollRange();
    QPixmap symbolPixmap(const QString &name, const QColor &color) const;
    void setCurrent(int index);
    void ensureVisible(int index);
    void paintEntry(QPainter &painter, int index, const QRect &rect) const;

    QList<Entry> m_entries;
    // Top of each entry and, last, the end of the list, in content coordinates.
    QList<int> m_tops;
    int m_measuredWidth = -1;
    QString m_chosenName;
    int m_current = -1;
    int m_pressed = -1;
    mutable QHash<QString, QPixmap> m_symbols;
};
