#pragma once

#include "model/HighlightColorSetting.h"
#include "printing/PrintPopover.h"

#include <QList>

class QToolButton;

// The popover of the colours used on paper: one colour well per highlight rule and "Use Screen
// Colors". The screen's rules are never changed here.
class PaperColorsPopover : public PrintPopover
{
    Q_OBJECT
public:
    PaperColorsPopover(const QList<HighlightColorSetting> &rules, QWidget *parent);

    void setRules(const QList<HighlightColorSetting> &rules);
    QToolButton *colorWell(int index) const { return m_wells.value(index); }

Q_SIGNALS:
    // The sheet runs the colour panel: the popover may close while the panel is up.
    void colorWellClicked(int index);
    void useScreenColorsRequested();

private:
    QList<HighlightColorSetting> m_rules;
    QList<QToolButton *> m_wells;
};
