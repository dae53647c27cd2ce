#pragma once

#include "editing/PaintedRowList.h"
#include "model/CueStack.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QString>

// The imported stacks of the CSV import sheet, one entry each: a symbol that shows the chosen
// stack, the name, the number of cues and the column names on at most two lines. One scrolling
// canvas paints only the entries on screen, so a file of thousands of stacks opens at once and
// a choice redraws two entries. A click or Space on the keyboard's entry chooses it; Tab and
// the arrows move through the entries and on out of the list at either end.
class CSVStackList : public PaintedRowList
{
    Q_OBJECT
public:
    explicit CSVStackList(const QList<CueStack> &stacks, QWidget *parent = nullptr);

    void setChosenName(const QString &name);

    int entryCount() const { return rowCount(); }
    QString entryName(int index) const;
    // The texts and the symbol an entry shows; no columns line for a stack without columns.
    QString cueCountText(int index) const;
    QString columnsText(int index) const;
    QString symbolName(int index) const;
    bool isChosen(int index) const;
    // Chooses the entry, as a click on it does.
    void chooseEntry(int index);
    // The entry's rectangle in the viewport; null outside the entries.
    QRect entryRect(int index) const { return rowRect(index); }
    int entryAt(const QPoint &viewportPoint) const { return rowAt(viewportPoint); }
    // The entry the keyboard is on, or -1.
    int currentEntry() const { return currentRow(); }

Q_SIGNALS:
    void entryChosen(const QString &name);

protected:
    int rowHeight(int row) const override { return m_entries.at(row).height; }
    void paintRow(QPainter &painter, int index, const QRect &rect) const override;
    void activate(int row) override { chooseEntry(row); }
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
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
    QPixmap symbolPixmap(const QString &name, const QColor &color) const;
    void paintEntry(QPainter &painter, int index, const QRect &rect) const;

    QList<Entry> m_entries;
    int m_measuredWidth = -1;
    QString m_chosenName;
    int m_pressed = -1;
    mutable QHash<QString, QPixmap> m_symbols;
};
