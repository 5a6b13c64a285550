/*
 * Builds a new stream and composer for each run from the stored list and options, and ties both
 * the sorting and the composer to one stop flag, so a Stop during either is noticed.
 */
#include "reports/print/ReportJob.h"

namespace reports {

TReportJob::TReportJob(TReportList list, TStreamOptions stream, TComposeOptions compose)
    : list_(std::move(list)), streamOptions_(std::move(stream)), compose_(std::move(compose)) {}

TPageComposer& TReportJob::Restart() {
  // The old composer refers to the old stream, so it goes before that stream is replaced.
  composer_.reset();
  stream_ = std::make_unique<TLineStream>(list_, streamOptions_);
  const auto stop = [this] { return stopped_; };
  if (streamOptions_.sort && !stopped_) {
    if (sorter) sorter(*stream_, stop);
    else stream_->SortBySource(stop);
  }
  TComposeOptions options = compose_;
  options.cancelled = [this, cancelled = compose_.cancelled] { return stopped_ || (cancelled && cancelled()); };
  composer_ = std::make_unique<TPageComposer>(*stream_, std::move(options));
  return *composer_;
}

void TReportJob::Stop() {
  if (stopped_) return;
  stopped_ = true;
  // The listener may replace itself while it runs.
  const std::function<void()> heard = std::move(onStopped);
  onStopped = nullptr;
  if (heard) heard();
}

}  // namespace reports
