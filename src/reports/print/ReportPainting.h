#pragma once
// Paints a report page by page onto a paged device (a printer or a PDF writer): each page
// is painted and handed to the device before the next one is composed, so memory does not
// grow with the page count.
#include <QPagedPaintDevice>
#include <functional>

#include "reports/TextExport.h"
#include "reports/print/PageComposer.h"

namespace reports {

// Paints every page; `pageDone` hears each page's number after it is painted. Failed when
// the device cannot be painted on or a chain the report reached could not be read
// (composer.Error()); Cancelled when the composer was cancelled.
TExportResult PaintReport(TPageComposer& composer, QPagedPaintDevice& device,
                          const std::function<void(int page)>& pageDone = {});

// Writes the report as a PDF file through a temporary file that replaces `fileName` only
// when the report is complete: a cancelled or failed report leaves no file.
TExportResult WriteReportPdf(TPageComposer& composer, const QString& fileName, QString* error,
                             const std::function<void(int page)>& pageDone = {});
TExportResult WriteReportPdf(TLineStream& stream, const TComposeOptions& options,
                             const QString& fileName, QString* error,
                             const std::function<void(int page)>& pageDone = {});

}  // namespace reports
