#pragma once

#include "model/CueStack.h"

#include <QAbstractListModel>
#include <QHash>

// The rows of the cue table: its own shared copy of the shown stack, one row per cue. A new
// stack value with the same stack and cue ids signals dataChanged per changed range; one block
// of cues added or removed signals an insert or a remove; anything else resets. Work per change
// is proportional to the compared list, never more, and nothing is done per paint.
class CueTableModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit CueTableModel(QObject *parent = nullptr);

    const CueStack &cueStack() const { return m_stack; }
    void setCueStack(const CueStack &stack);

    const Cue &cue(int row) const { return m_stack.cues.at(row); }
    int cueCount() const { return int(m_stack.cues.size()); }
    // The row of the cue with that id, or -1.
    int rowOfCue(const QUuid &cueID) const;

    // Each distinct non-empty timer text of the stack with how many cues hold it, kept up to
    // date with every change, so the timer column's width needs no walk over all cues.
    const QHash<QString, int> &timerTexts() const { return m_timerTexts; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    // The column list changed (count, order, names or widths).
    void columnsChanged();
    // Any timer text changed, so the timer column may need another width.
    void timerTextsChanged();

private:
    void countTimers(const QList<Cue> &cues, qsizetype from, qsizetype to, int step);
    void recountTimers();

    CueStack m_stack;
    QHash<QString, int> m_timerTexts;
};
