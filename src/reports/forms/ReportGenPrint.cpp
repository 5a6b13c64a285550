// The generator's printed report: the job it hands to the preview window or the printer,
// holding the records it reads for as long as either uses it.
#include <QDateTime>
#include <QHash>

#include "mainwindow/TIconCache.h"
#include "reports/ReportRun.h"
#include "reports/forms/ReportPrinting.h"
#include "reports/forms/TPreviewForm.h"
#include "reports/forms/TRepSettingsForm.h"
#include "reports/forms/TReportGenForm.h"
#include "reports/print/HeldReportJob.h"

namespace reports::forms {

std::shared_ptr<THeldReportJob> TReportGenForm::MakeJob() {
  const TReportSettings& settings = settingsForm_->Settings();
  if (!ReportPaperAvailable(settings)) return nullptr;
  std::optional<TPrepared> p = Prepare();
  if (!p) return nullptr;
  TComposeOptions compose = MakeComposeOptions(settings, ReportDateTime(QDateTime::currentDateTime()),
                                               PrinterPageLayout(settings), true);
  // Each icon is drawn once per size, not once per row.
  compose.icon = [icons = &context_.icons, drawn = std::make_shared<QHash<QPair<int, int>, QImage>>()](
                     int icon, int size) {
    QImage& image = (*drawn)[{icon, size}];
    if (image.isNull()) image = icons->Icon(icon).pixmap(size).toImage();
    return image;
  };
  auto job = std::make_shared<THeldReportJob>(context_.tree, std::move(p->list), std::move(p->options),
                                              std::move(compose), std::move(p->gathered));
  job->sorter = SortWithWait;
  return job;
}

void TReportGenForm::Preview() {
  std::shared_ptr<THeldReportJob> job = MakeJob();
  if (!job) return;
  if (!preview_) {
    preview_ = new TPreviewForm(this);
    preview_->setWindowFlag(Qt::Window);
    preview_->onPrint = [this](TReportJob& shown) { PrintReportJob(shown, preview_); };
  }
  preview_->Preview(std::move(job));
}

void TReportGenForm::Print() {
  if (std::shared_ptr<THeldReportJob> job = MakeJob()) PrintReportJob(*job, this);
}

}  // namespace reports::forms
