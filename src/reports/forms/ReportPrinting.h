#pragma once
// Printing a report: the print dialog (the printers Qt knows, a PDF file among the
// destinations, copies and collation), then the run with the wait window and its Cancel.
#include "reports/TextExport.h"
#include "reports/print/ReportJob.h"

class QPrinter;
class QWidget;

namespace reports {

// Offers the print dialog on the settings' printer and paper and prints on the choice.
// Nothing when the dialog is cancelled.
TExportResult PrintReportJob(TReportJob& job, QWidget* parent);

// Prints on `printer` as the dialog left it. A PDF file destination is written through a
// temporary file, so a cancelled run leaves no file; a printer's job is aborted.
TExportResult PrintOnPrinter(TReportJob& job, QPrinter& printer);

}  // namespace reports
