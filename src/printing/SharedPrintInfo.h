#pragma once

#include "printing/PrintOrientation.h"

#include <QPageLayout>
#include <QString>

// The paper, orientation and margins every preview and print job starts from, kept for the
// application's run: a paper chosen in Page Setup stays chosen. Main thread only.
class SharedPrintInfo
{
public:
    static SharedPrintInfo &shared();

    QPageLayout pageLayout() const { return m_pageLayout; }
    void setPageLayout(const QPageLayout &layout) { m_pageLayout = layout; }
    // The printer last chosen, empty for the system default.
    QString printerName() const { return m_printerName; }
    void setPrinterName(const QString &name) { m_printerName = name; }

private:
    SharedPrintInfo();

    QPageLayout m_pageLayout;
    QString m_printerName;
};

// A copy of the shared print information in the orientation, each margin at least 36 points.
QPageLayout makePrintInfo(PrintOrientation orientation);
