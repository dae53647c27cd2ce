#pragma once

#include <QFrame>

// A popup panel of the print sheet, opened under its button's trailing corner and kept on the
// screen; it says when it closes, however that happens.
class PrintPopover : public QFrame
{
    Q_OBJECT
public:
    explicit PrintPopover(QWidget *parent);

    void popUp(QWidget *anchor);

Q_SIGNALS:
    void closed();

protected:
    void hideEvent(QHideEvent *event) override;
};
