#pragma once

#include "printing/PrintDialogRunner.h"

// The desktop's own panels: QPrintDialog (CUPS printers and "Print to File"), QPageSetupDialog
// and QColorDialog.
class SystemPrintDialogRunner : public PrintDialogRunner
{
public:
    static SystemPrintDialogRunner &shared();

    bool runPrintDialog(QPrinter &printer, int pageCount, QWidget *parent) override;
    bool runPageSetup(QPrinter &printer, QWidget *parent) override;
    std::optional<QColor> chooseColor(const QColor &initial, QWidget *parent) override;
};
