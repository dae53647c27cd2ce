/*
 * Runs Qt's dialogs modally and turns their outcome into a bool or an optional colour; print and
 * page choices go into the caller's QPrinter.
 */
#include "printing/SystemPrintDialogRunner.h"

#include <QColorDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

SystemPrintDialogRunner &SystemPrintDialogRunner::shared()
{
    static SystemPrintDialogRunner runner;
    return runner;
}

bool SystemPrintDialogRunner::runPrintDialog(QPrinter &printer, int pageCount, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    // The upper bound is at least 1, so the range can't run backwards: 0 pages give 1 to 1, 12
    // give 1 to 12.
    dialog.setMinMax(1, std::max(pageCount, 1));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dialog.exec() == QDialog::Accepted;
}

bool SystemPrintDialogRunner::runPageSetup(QPrinter &printer, QWidget *parent)
{
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QColor> SystemPrintDialogRunner::chooseColor(const QColor &initial, QWidget *parent)
{
    // getColor reports a cancel as an invalid colour, which becomes nullopt here.
    const QColor color = QColorDialog::getColor(initial, parent);
    if (!color.isValid())
        return std::nullopt;
    return color;
}
