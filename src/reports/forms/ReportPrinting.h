#pragma once
// Printing a report: the print dialog (the printers Qt knows, a PDF file among the
// destinations, copies and collation), then the run with the wait window and its Cancel.
#include "reports/TextExport.h"
#include "reports/print/ReportJob.h"

#include <QPageLayout>

class QPrinter;
class QWidget;

namespace reports {

// The name of the printer reports go to: the settings' printer when it is there, else
// the default printer, else "PDF file" (the destination there always is).
QString ReportPrinterName(const TReportSettings& settings);

// The page the settings' printer holds now (the default printer's when they name none
// or one that is not there).
QPageLayout PrinterPageLayout(const TReportSettings& settings);

// Before printing or previewing: with "Default" paper, the printer's paper must be one
// that reports offer; else says so ("Paper size not available") and gives false.
bool ReportPaperAvailable(const TReportSettings& settings);

// Offers the print dialog on the settings' printer and paper and prints on the choice.
// Nothing when the dialog is cancelled.
TExportResult PrintReportJob(TReportJob& job, QWidget* parent);

// Prints on `printer` as the dialog left it. A PDF file destination is written through a
// temporary file, so a cancelled run leaves no file; a printer's job is aborted.
TExportResult PrintOnPrinter(TReportJob& job, QPrinter& printer);

}  // namespace reports
