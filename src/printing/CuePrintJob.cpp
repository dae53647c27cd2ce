/*
 * Prints cue stacks from a layout made in the constructor. run() prepares the printer, shows the
 * dialog if wanted, lets the document adapt to the paper that comes back, and paints the chosen
 * pages in order. Success is recorded from the painter's end at the very last; an earlier return
 * leaves it false.
 */
#include "printing/CuePrintJob.h"

#include "printing/PrintDialogRunner.h"
#include "printing/PrintFontMeasurer.h"
#include "printing/PrintLayoutComputation.h"
#include "printing/SharedPrintInfo.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>
#include <cstdio>

namespace {

PrintLayout initialLayout(const QList<CueStack> &cueStacks, const PrintConfiguration &configuration,
                          const PrintTextMeasurer &measurer)
{
    // run() gives the printer a page layout from the same function, so this layout can be kept
    // when the paper and margins stay as they are.
    const PrintPageGeometry geometry
        = PrintPageGeometry::fromPageLayout(makePrintInfo(configuration.orientation));
    return rebuildPrintLayout(cueStacks, configuration, geometry, measurer);
}

} // namespace

CuePrintJob::CuePrintJob(const QList<CueStack> &cueStacks, const PrintConfiguration &configuration,
                         PrintDialogRunner &runner, QWidget *parent)
    : m_cueStacks(cueStacks),
      m_configuration(configuration),
      m_runner(runner),
      m_parent(parent),
      m_measurements(std::make_shared<PrintMeasurementCache>(PrintFontMeasurer::standard())),
      m_document(initialLayout(cueStacks, configuration, *m_measurements),
                 [cueStacks, configuration, measurements = m_measurements](
                     const PrintLayout &, const PrintPageGeometry &geometry) {
                     // Works from captured copies and a shared hold on the measurement cache, not
                     // from the job itself. The old layout is ignored, as the pages are built
                     // afresh from the cue stacks.
                     return rebuildPrintLayout(cueStacks, configuration, geometry, *measurements);
                 }),
      m_title(configuration.options.documentName.isEmpty() ? QStringLiteral("Cue Sheet")
                                                           : configuration.options.documentName)
{ }

void CuePrintJob::run()
{
    m_printed = false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_title);
    if (!SharedPrintInfo::shared().printerName().isEmpty())
        printer.setPrinterName(SharedPrintInfo::shared().printerName());
    printer.setPageLayout(makePrintInfo(m_configuration.orientation));
    // Puts the painter's origin at the top left inside the margins, where the document's
    // coordinates start.
    printer.setFullPage(false);
    if (m_showsPrintPanel
        && !m_runner.runPrintDialog(printer, int(m_document.layout().pages.size()), m_parent))
        return;

    // The dialog may have changed paper or margins, so pages are counted anew, and the adjusted
    // margins go back to the printer to match the area the layout was made for.
    QPageLayout pageLayout = printer.pageLayout();
    const int count = m_document.knowsPageRange(pageLayout);
    printer.setPageLayout(pageLayout);
    int first = 1;
    int last = count;
    // With 5 pages, 2 to 9 prints 2 to 5, and an end of 0 means through the last page. A start of
    // 7 leaves last below first, and nothing is printed.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(printer.fromPage(), 1);
        last = std::min(printer.toPage() > 0 ? printer.toPage() : count, count);
    }
    if (last < first)
        return;

    std::unique_ptr<QProgressDialog> progress;
    if (m_showsProgressPanel) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Printing “%1”…").arg(m_title),
                                                     QStringLiteral("Cancel"), 0, last - first + 1,
                                                     m_parent);
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(300);
        progress->setValue(0);
    }

    // Declared after the printer, so on an early return it is destroyed before the device it
    // paints on.
    QPainter painter;
    if (!painter.begin(&printer)) {
        std::fprintf(stderr, "CuePrintJob: the printer could not be opened\n");
        return;
    }
    // The layout is in points, 72 to the inch; at 600 dpi one point is about 8.33 device pixels.
    const double scale = printer.resolution() / 72.0;
    for (int page = first; page <= last; ++page) {
        if (progress && progress->wasCanceled()) {
            printer.abort();
            return;
        }
        // begin() has already opened the first page.
        if (page > first)
            printer.newPage();
        const QRectF rect = m_document.rectForPage(page);
        painter.save();
        painter.scale(scale, scale);
        // Applied after the scale, so the shift is in points: with height 700, page 3 starts at
        // 1400 and is moved up to 0.
        painter.translate(0, -rect.top());
        m_document.draw(painter, rect);
        painter.restore();
        if (progress) {
            // On a modal dialog setValue() also processes events, which lets a click on Cancel
            // reach the test at the top of the loop.
            progress->setValue(page - first + 1);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    m_printed = painter.end();
}

std::unique_ptr<PrintJob> makeCuePrintOperation(const PrintConfiguration &configuration,
                                                const QList<CueStack> &cueStacks,
                                                PrintDialogRunner &runner, QWidget *parent)
{
    // With no stack chosen there is no job, so callers must expect null.
    if (configuration.stackIDs.isEmpty())
        return nullptr;
    return std::make_unique<CuePrintJob>(cueStacks, configuration, runner, parent);
}
