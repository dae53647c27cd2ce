/*
 * Stands in for the print dialogs in tests: the caller sets the answers in public fields
 * beforehand, and the overrides apply them to the printer and count their calls. Accepting is the
 * default, and an empty optional leaves the layout alone or, for the color, cancels.
 */
#pragma once

#include "printing/PrintDialogRunner.h"

#include <QColorDialog>
#include <QPageLayout>
#include <QPrinter>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

// Answers the print panels as a user would, sending the pages to a PDF file.
class FakePrintDialogRunner : public PrintDialogRunner
{
public:
    bool runPrintDialog(QPrinter &printer, int pageCount, QWidget *) override
    {
        ++printDialogs;
        offeredPages = pageCount;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
        if (chosenLayout)
            printer.setPageLayout(*chosenLayout);
        // A fromPage of 0 leaves the printer's range as it was; the comma puts both calls under
        // the one condition.
        if (fromPage > 0)
            printer.setPrintRange(QPrinter::PageRange), printer.setFromTo(fromPage, toPage);
        return acceptPrint;
    }
    bool runPageSetup(QPrinter &printer, QWidget *) override
    {
        ++pageSetups;
        // Unlike the print dialog above, a refused page setup leaves the printer unchanged.
        if (chosenLayout && acceptPageSetup)
            printer.setPageLayout(*chosenLayout);
        return acceptPageSetup;
    }
    std::optional<QColor> chooseColor(const QColor &initial, QWidget *parent) override
    {
        ++colorPanels;
        if (!modalColorPanel)
            return color;
        // The real panel, modal as the system's is, answered as soon as it shows.
        QColorDialog dialog(initial, parent);
        // The zero timer fires once exec() below runs the event loop, so the locals captured by
        // reference are still alive.
        QTimer::singleShot(0, &dialog, [&] {
            if (color) {
                dialog.setCurrentColor(*color);
                dialog.accept();
            } else {
                dialog.reject();
            }
        });
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.currentColor();
    }

    QString pdfPath;
    bool acceptPrint = true;
    bool acceptPageSetup = true;
    std::optional<QPageLayout> chosenLayout;
    int fromPage = 0;
    int toPage = 0;
    std::optional<QColor> color;
    bool modalColorPanel = false;
    int printDialogs = 0;
    int pageSetups = 0;
    int colorPanels = 0;
    int offeredPages = 0;
};
