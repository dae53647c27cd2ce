/*
 * Holds the page layout that previews and print jobs start from, and hands out copies turned to a
 * given orientation with margins taken from PrintPageGeometry.
 */
#include "printing/SharedPrintInfo.h"

#include "printing/PrintPageGeometry.h"

#include <QLocale>
#include <QPageSize>

SharedPrintInfo::SharedPrintInfo()
{
    // Letter where the locale measures in inches the US way, else A4, as printers ship.
    const bool us = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    const double m = PrintPageGeometry::minimumMargin;
    m_pageLayout = QPageLayout(QPageSize(us ? QPageSize::Letter : QPageSize::A4),
                               QPageLayout::Portrait, QMarginsF(m, m, m, m), QPageLayout::Point);
}

SharedPrintInfo &SharedPrintInfo::shared()
{
    static SharedPrintInfo info;
    return info;
}

QPageLayout makePrintInfo(PrintOrientation orientation)
{
    // A copy, so the shared layout keeps its own orientation and margins.
    QPageLayout layout = SharedPrintInfo::shared().pageLayout();
    layout.setOrientation(pageOrientation(orientation));
    layout.setUnits(QPageLayout::Point);
    // In StandardMode setMargins refuses values outside the layout's limits and keeps the old
    // ones, so the mode is switched around the call.
    layout.setMode(QPageLayout::FullPageMode);
    layout.setMargins(PrintPageGeometry::fromPageLayout(layout).margins);
    layout.setMode(QPageLayout::StandardMode);
    return layout;
}
