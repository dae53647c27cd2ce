#pragma once

#include "model/CueStack.h"
#include "printing/PrintPopover.h"

#include <QHash>
#include <QSet>
#include <QUuid>

class QCheckBox;

// The popover of one stack's columns in the print sheet: a checkbox per column, the timer,
// and "Show All". It reports each switch; the sheet keeps the state.
class PrintColumnChooser : public PrintPopover
{
    Q_OBJECT
public:
    PrintColumnChooser(const CueStack &stack, QWidget *parent);

    void setState(const QSet<QUuid> &hiddenColumns, bool timerHidden);
    QCheckBox *columnBox(const QUuid &column) const { return m_boxes.value(column); }
    QCheckBox *timerBox() const { return m_timer; }
    // Shows the popover with its trailing edge at the anchor's.

Q_SIGNALS:
    void columnSwitched(const QUuid &column, bool on);
    void timerSwitched(bool on);
    void showAllRequested();

private:
    QHash<QUuid, QCheckBox *> m_boxes;
    QCheckBox *m_timer = nullptr;
};
