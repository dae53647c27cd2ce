#pragma once

#include "printing/PrintDialogRunner.h"

#include <QPageLayout>
#include <QPrinter>
#include <QString>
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
        if (fromPage > 0)
            printer.setPrintRange(QPrinter::PageRange), printer.setFromTo(fromPage, toPage);
        return acceptPrint;
    }
    bool runPageSetup(QPrinter &printer, QWidget *) override
    {
        ++pageSetups;
        if (chosenLayout && acceptPageSetup)
            printer.setPageLayout(*chosenLayout);
        return acceptPageSetup;
    }
    std::optional<QColor> chooseColor(const QColor &, QWidget *) override
    {
        ++colorPanels;
        return color;
    }

    QString pdfPath;
    bool acceptPrint = true;
    bool acceptPageSetup = true;
    std::optional<QPageLayout> chosenLayout;
    int fromPage = 0;
    int toPage = 0;
    std::optional<QColor> color;
    int printDialogs = 0;
    int pageSetups = 0;
    int colorPanels = 0;
    int offeredPages = 0;
};
