#pragma once

#include "model/CueStack.h"

#include <QList>
#include <functional>
#include <memory>

// A print job for the cue sheets of a print configuration. The printing area builds it from the
// print settings sheet's result and the document's stacks; the main window runs it.
class PrintJob
{
public:
    virtual ~PrintJob() = default;
    virtual void setShowsPrintPanel(bool shows) = 0;
    virtual void setShowsProgressPanel(bool shows) = 0;
    // Runs to the end before returning.
    virtual void run() = 0;
};

// Builds the job of one configuration for the given stacks; none when it chooses no stack.
using PrintJobMaker = std::function<std::unique_ptr<PrintJob>(const QList<CueStack> &)>;
