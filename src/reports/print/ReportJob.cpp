#include "reports/print/ReportJob.h"

namespace reports {

TReportJob::TReportJob(TReportList list, TStreamOptions stream, TComposeOptions compose)
    : list_(std::move(list)), streamOptions_(std::move(stream)), compose_(std::move(compose)) {}

TPageComposer& TReportJob::Restart(const std::function<bool()>& halt) {
  composer_.reset();
  stream_ = std::make_unique<TLineStream>(list_, streamOptions_);
  if (streamOptions_.sort) stream_->SortBySource(halt);
  composer_ = std::make_unique<TPageComposer>(*stream_, compose_);
  return *composer_;
}

}  // namespace reports
