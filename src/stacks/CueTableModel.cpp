/*
 * Keeps a copy of the shown stack and translates each new value into row signals for the views.
 * setCueStack matches cue ids from both ends: what lies between is one inserted or removed block,
 * or else the model resets, and kept cues are then compared by content. The tally of timer texts
 * is updated along the way and is complete when timerTextsChanged is emitted.
 */
#include "stacks/CueTableModel.h"

#include <algorithm>

CueTableModel::CueTableModel(QObject *parent) : QAbstractListModel(parent) { }

int CueTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent has none to count.
    return parent.isValid() ? 0 : cueCount();
}

QVariant CueTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= cueCount())
        return {};
    const Cue &c = cue(index.row());
    if (role == Qt::DisplayRole)
        return c.values.isEmpty() ? QString() : c.values.first();
    return {};
}

int CueTableModel::rowOfCue(const QUuid &cueID) const
{
    for (int i = 0; i < cueCount(); ++i) {
        if (m_stack.cues.at(i).id == cueID)
            return i;
    }
    return -1;
}

void CueTableModel::countTimers(const QList<Cue> &cues, qsizetype from, qsizetype to, int step)
{
    for (qsizetype i = from; i < to; ++i) {
        const QString &text = cues.at(i).timerValue;
        if (text.isEmpty())
            continue;
        // A new text starts at 0 through operator[], and an entry falling to 0 is removed, so the
        // keys are just the texts in use. If two cues hold the same text, the first removal leaves
        // 1 and the second drops the key.
        int &count = m_timerTexts[text];
        count += step;
        if (count <= 0)
            m_timerTexts.remove(text);
    }
}

void CueTableModel::recountTimers()
{
    m_timerTexts.clear();
    countTimers(m_stack.cues, 0, m_stack.cues.size(), 1);
}

void CueTableModel::setCueStack(const CueStack &stack)
{
    // Held as a copy because m_stack is replaced below while the old cues are still being
    // compared.
    const CueStack old = m_stack;
    const bool columnsDiffer = old.columns != stack.columns;

    if (old.id != stack.id) {
        beginResetModel();
        m_stack = stack;
        recountTimers();
        endResetModel();
        Q_EMIT columnsChanged();
        Q_EMIT timerTextsChanged();
        return;
    }

    const QList<Cue> &before = old.cues;
    const QList<Cue> &after = stack.cues;
    if (before == after) { // returns at once when both share storage
        // Equal cues do not make the stacks equal, so the new value is stored for its other
        // fields.
        m_stack = stack;
        if (columnsDiffer)
            Q_EMIT columnsChanged();
        return;
    }

    const qsizetype oldCount = before.size();
    const qsizetype newCount = after.size();
    const qsizetype shorter = std::min(oldCount, newCount);
    qsizetype prefix = 0;
    while (prefix < shorter && before.at(prefix).id == after.at(prefix).id)
        ++prefix;
    qsizetype suffix = 0;
    // Limiting the suffix to shorter - prefix keeps a cue from being counted from both ends. Ids A
    // B C D becoming A D give prefix 1 and suffix 1, which together make the shorter length 2.
    while (suffix < shorter - prefix
           && before.at(oldCount - 1 - suffix).id == after.at(newCount - 1 - suffix).id)
        ++suffix;

    // One block added or removed, or none: everything outside it kept its id and place.
    if (prefix + suffix != shorter) {
        // Reached by moves and replacements: A B C becoming A C B gives prefix 1 and suffix 0,
        // short of 3.
        beginResetModel();
        m_stack = stack;
        recountTimers();
        endResetModel();
        if (columnsDiffer)
            Q_EMIT columnsChanged();
        Q_EMIT timerTextsChanged();
        return;
    }

    bool timersChanged = false;
    const qsizetype delta = newCount - oldCount;
    if (delta > 0) {
        // The last row is inclusive: A D becoming A B C D has prefix 1 and delta 2, so rows 1 to 2
        // are announced. m_stack must change between the begin and end calls, when views expect
        // the row count to change.
        beginInsertRows({}, int(prefix), int(prefix + delta - 1));
        m_stack = stack;
        countTimers(after, prefix, prefix + delta, 1);
        endInsertRows();
        timersChanged = true;
    } else if (delta < 0) {
        beginRemoveRows({}, int(prefix), int(prefix - delta - 1));
        // delta is negative here, so prefix - delta is the end of the removed block in the old
        // list.
        countTimers(before, prefix, prefix - delta, -1);
        m_stack = stack;
        endRemoveRows();
        timersChanged = true;
    } else {
        m_stack = stack;
    }

    // Changed content in the kept cues, one dataChanged per contiguous run (new positions).
    auto reportChanges = [&](qsizetype oldFrom, qsizetype newFrom, qsizetype length) {
        qsizetype runStart = -1;
        // Runs one step past the end to close a run that reaches it. With length 3 and entries 1
        // and 2 changed, the signal goes out at k = 3 for those two.
        for (qsizetype k = 0; k <= length; ++k) {
            const bool changed = k < length && !(before.at(oldFrom + k) == after.at(newFrom + k));
            if (changed) {
                if (before.at(oldFrom + k).timerValue != after.at(newFrom + k).timerValue) {
                    countTimers(before, oldFrom + k, oldFrom + k + 1, -1);
                    countTimers(after, newFrom + k, newFrom + k + 1, 1);
                    timersChanged = true;
                }
                if (runStart < 0)
                    runStart = k;
            } else if (runStart >= 0) {
                Q_EMIT dataChanged(index(int(newFrom + runStart)), index(int(newFrom + k - 1)));
                runStart = -1;
            }
        }
    };
    reportChanges(0, 0, prefix);
    // The kept tail sits delta rows away from its old place, so each list is indexed from its own
    // end.
    reportChanges(oldCount - suffix, newCount - suffix, suffix);

    if (columnsDiffer)
        Q_EMIT columnsChanged();
    // Sent last, since during an earlier dataChanged the tally may still lack changes from later
    // runs.
    if (timersChanged)
        Q_EMIT timerTextsChanged();
}
