/*
 * Drives a composer over a paged device and turns its outcome into an export result. The PDF
 * functions put a writer on a temporary file, run the same page loop and commit the file only when
 * the result is Done.
 */
#include "reports/print/ReportPainting.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace reports {

TExportResult PaintReport(TPageComposer& composer, QPagedPaintDevice& device,
                          const std::function<void(int page)>& pageDone) {
  QPainter painter;
  if (!painter.begin(&device)) return TExportResult::Failed;
  // Composers paint in report pixels; a device with twice kReportDpi gets a scale of 2.
  const double scale = device.logicalDpiX() / kReportDpi;
  bool first = true;
  while (composer.HasMorePages()) {
    // The device starts on its first page, so a new one is asked for only before later pages, and
    // only once the composer has more to paint.
    if (!first && !device.newPage()) return TExportResult::Failed;
    first = false;
    painter.save();
    painter.scale(scale, device.logicalDpiY() / kReportDpi);
    composer.NextPage(painter);
    painter.restore();
    if (pageDone) pageDone(composer.PageCount());
  }
  // The error is tested before Cancelled(), since a stream error marks the composer as cancelled
  // too.
  if (!painter.end() || !composer.Error().isEmpty()) return TExportResult::Failed;
  return composer.Cancelled() ? TExportResult::Cancelled : TExportResult::Done;
}

TExportResult WriteReportPdf(TPageComposer& composer, const QString& fileName, QString* error,
                             const std::function<void(int page)>& pageDone) {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = file.errorString();
    return TExportResult::Failed;
  }
  TExportResult result;
  {
    // The block destroys the writer before the file beneath it is committed or cancelled.
    QPdfWriter writer(&file);
    writer.setCreator(kReportProgramName);
    writer.setTitle(ReportTitleText(composer.Stream().options().title));
    writer.setPageLayout(composer.Page());
    result = PaintReport(composer, writer, pageDone);
  }
  if (result != TExportResult::Done) {
    file.cancelWriting();
    if (error && result == TExportResult::Failed)
      *error = !composer.Error().isEmpty()   ? composer.Error()
               : file.errorString().isEmpty() ? QStringLiteral("the PDF could not be painted")
                                              : file.errorString();
    return result;
  }
  if (!file.commit()) {
    if (error) *error = file.errorString();
    return TExportResult::Failed;
  }
  return TExportResult::Done;
}

TExportResult WriteReportPdf(TLineStream& stream, const TComposeOptions& options,
                             const QString& fileName, QString* error,
                             const std::function<void(int page)>& pageDone) {
  TPageComposer composer(stream, options);
  return WriteReportPdf(composer, fileName, error, pageDone);
}

}  // namespace reports
