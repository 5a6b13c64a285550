/*
 * Takes a report job through the print dialog to a printer or a PDF file. The job's settings shape
 * the printer before the dialog opens; the layout the user leaves there is then copied back into
 * the job's options, so the pages are composed for the destination chosen. Each run restarts the
 * job, and a collated print therefore composes the report anew for every copy. The wait window is
 * opened and closed around each run, and its Cancel reaches the composer through the options.
 */
#include "reports/forms/ReportPrinting.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "reports/print/ReportPainting.h"
#include "uiservices/UiServices.h"

namespace reports {
namespace {

// `printer` keeps the destination it was made with when the name is empty or not among the
// installed printers.
void ChoosePrinter(QPrinter& printer, const TReportSettings& settings) {
  if (!settings.printer.isEmpty() && QPrinterInfo::availablePrinterNames().contains(settings.printer))
    printer.setPrinterName(settings.printer);
}

// One run of the whole report on `printer`: a PDF file or a print job.
TExportResult PrintOnce(TReportJob& job, QPrinter& printer) {
  // The page and the cancel test go into the options before Restart() hands back the composer for
  // this run.
  job.options().page = printer.pageLayout();
  job.options().cancelled = [] { return ui::Ui().WaitCancelled(); };
  TPageComposer& composer = job.Restart();
  ui::Ui().SetWaitTotal(composer.Stream().Count());
  int rowsShown = 0;
  const auto pageDone = [&](int page) {
    ui::Ui().SetWaitText(QStringLiteral("Printing report, page %1").arg(page));
    // Done() is a running total, so only the rows added since the last page are passed on: totals
    // of 40 and then 95 advance the wait by 40 and 55.
    ui::Ui().AdvanceWait(composer.Stream().Done() - rowsShown);
    rowsShown = composer.Stream().Done();
    // Gives the wait window a chance to repaint and to take a click on Cancel between pages.
    ui::Ui().ProcessEvents();
  };
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
    QString error;
    const TExportResult result = WriteReportPdf(composer, printer.outputFileName(), &error, pageDone);
    if (result == TExportResult::Failed)
      ui::Ui().MessageBox(QStringLiteral("Print"),
                          QStringLiteral("Cannot write %1: %2").arg(printer.outputFileName(), error),
                          ui::mbOK, ui::MsgIcon::Error);
    return result;
  }
  const TExportResult result = PaintReport(composer, printer, pageDone);
  // A composer error aborts the print job just as Cancel does, whatever `result` says.
  if (result == TExportResult::Cancelled || !composer.Error().isEmpty()) printer.abort();
  if (!composer.Error().isEmpty())
    ui::Ui().MessageBox(QStringLiteral("Print"), composer.Error(), ui::mbOK, ui::MsgIcon::Error);
  return result;
}

}  // namespace

TExportResult PrintOnPrinter(TReportJob& job, QPrinter& printer) {
  // With collation the whole report runs once per copy; without, the printer repeats each page.
  const int copies = printer.copyCount();
  // Three collated copies on a native printer set its own count to 1 and run the loop three times.
  // In the other cases the loop runs once and the printer's count stays as the dialog left it.
  const bool collate = printer.collateCopies() && copies > 1 &&
                       printer.outputFormat() == QPrinter::NativeFormat;
  if (collate) printer.setCopyCount(1);
  TExportResult result = TExportResult::Done;
  // A run that ends other than Done stops the loop, so cancelling copy 2 of 5 drops the remaining
  // three.
  for (int copy = 1; copy <= (collate ? copies : 1) && result == TExportResult::Done; ++copy) {
    ui::Ui().ShowWait(collate ? QStringLiteral("Printing copy #%1, please wait...").arg(copy)
                              : QStringLiteral("Preparing to print report, please wait..."),
                      true, true);
    result = PrintOnce(job, printer);
    ui::Ui().CloseWait();
  }
  if (collate) printer.setCopyCount(copies);
  return result;
}

QString ReportPrinterName(const TReportSettings& settings) {
  if (!settings.printer.isEmpty() && QPrinterInfo::availablePrinterNames().contains(settings.printer))
    return settings.printer;
  const QString standard = QPrinterInfo::defaultPrinterName();
  return standard.isEmpty() ? QStringLiteral("PDF file") : standard;
}

QPageLayout PrinterPageLayout(const TReportSettings& settings) {
  QPrinter printer;
  ChoosePrinter(printer, settings);
  return printer.pageLayout();
}

bool ReportPaperAvailable(const TReportSettings& settings) {
  // A paper size named in the settings passes without the printer being asked; only 0, the default
  // paper, depends on the printer's own page.
  if (settings.paperSize != 0 || ReportPaperCode(PrinterPageLayout(settings).pageSize()) != 0) return true;
  ui::Ui().MessageBox(QStringLiteral("Paper size not available"),
                      QStringLiteral("You are using default paper size for this report, and paper size "
                                     "selected for your printer is not available to be used with reports. "
                                     "Please open Report Settings dialog and select one of available paper "
                                     "sizes for reports first."),
                      ui::mbOK, ui::MsgIcon::Error);
  return false;
}

TExportResult PrintReportJob(TReportJob& job, QWidget* parent) {
  QPrinter printer(QPrinter::HighResolution);
  const TReportSettings& s = job.options().settings;
  ChoosePrinter(printer, s);
  // Set before the dialog is made, so that it opens on the report's paper and orientation. Changes
  // made there win, because PrintOnce() reads the layout back from the printer.
  printer.setPageLayout(ReportPageLayout(s, printer.pageLayout(), true));
  printer.setDocName(ReportTitleText(job.streamOptions().title));
  QPrintDialog dialog(&printer, parent);
  dialog.setOption(QAbstractPrintDialog::PrintCollateCopies);
  dialog.setOption(QAbstractPrintDialog::PrintToFile);
  if (dialog.exec() != QDialog::Accepted) return TExportResult::Cancelled;
  return PrintOnPrinter(job, printer);
}

}  // namespace reports
