#pragma once

#include <QColor>
#include <optional>

class QPrinter;
class QWidget;

// The system panels of printing: the print dialog, page setup and the colour panel of the
// paper colours. Every call is modal and returns the user's answer; tests replace it.
class PrintDialogRunner
{
public:
    virtual ~PrintDialogRunner() = default;

    // The print dialog on the printer, offering pages 1 to pageCount; false when cancelled.
    virtual bool runPrintDialog(QPrinter &printer, int pageCount, QWidget *parent) = 0;
    // Page setup on the printer's page layout; false when cancelled.
    virtual bool runPageSetup(QPrinter &printer, QWidget *parent) = 0;
    // The colour chosen (opaque), or nothing when cancelled.
    virtual std::optional<QColor> chooseColor(const QColor &initial, QWidget *parent) = 0;
};
