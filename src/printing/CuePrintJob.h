#pragma once

#include "model/CueStack.h"
#include "printing/CuePrintDocumentView.h"
#include "printing/PrintConfiguration.h"
#include "printing/PrintJob.h"
#include "printing/PrintMeasurementCache.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class PrintDialogRunner;

// Prints a configuration's cue sheets: a high-resolution printer on the shared paper in the
// chosen orientation, the print dialog, the layout rebuilt for the paper and margins chosen
// there, then the pages of the chosen range one by one under a progress dialog.
class CuePrintJob : public PrintJob
{
public:
    CuePrintJob(const QList<CueStack> &cueStacks, const PrintConfiguration &configuration,
                PrintDialogRunner &runner, QWidget *parent);

    void setShowsPrintPanel(bool shows) override { m_showsPrintPanel = shows; }
    void setShowsProgressPanel(bool shows) override { m_showsProgressPanel = shows; }
    void run() override;

    // The document name, or "Cue Sheet" for an unnamed document.
    QString title() const { return m_title; }
    const CuePrintDocumentView &document() const { return m_document; }
    // Whether the pages reached the printer.
    bool printed() const { return m_printed; }

private:
    QList<CueStack> m_cueStacks;
    PrintConfiguration m_configuration;
    PrintDialogRunner &m_runner;
    QPointer<QWidget> m_parent;
    // Shared with the document's rebuilds: a paper change measures only what it must.
    std::shared_ptr<PrintMeasurementCache> m_measurements;
    CuePrintDocumentView m_document;
    QString m_title;
    bool m_showsPrintPanel = false;
    bool m_showsProgressPanel = false;
    bool m_printed = false;
};

// The job of the configuration for the stacks as they are now; none when it chooses no stack.
// Later edits of the document never reach the job.
std::unique_ptr<PrintJob> makeCuePrintOperation(const PrintConfiguration &configuration,
                                                const QList<CueStack> &cueStacks,
                                                PrintDialogRunner &runner, QWidget *parent);
