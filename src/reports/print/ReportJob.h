#pragma once
// A report ready to be laid out as often as it is shown or printed: the list, the stream
// options and the layout options. Each run starts again from the first row, sorted when
// the options ask it.
#include <memory>

#include "reports/print/PageComposer.h"

namespace reports {

class TReportJob {
 public:
  TReportJob(TReportList list, TStreamOptions stream, TComposeOptions compose);
  // A fresh composer for the next run; valid until the next call. `halt` may stop the sort.
  TPageComposer& Restart(const std::function<bool()>& halt = {});
  TComposeOptions& options() { return compose_; }
  const TStreamOptions& streamOptions() const { return streamOptions_; }

 private:
  TReportList list_;
  TStreamOptions streamOptions_;
  TComposeOptions compose_;
  std::unique_ptr<TLineStream> stream_;
  std::unique_ptr<TPageComposer> composer_;
};

}  // namespace reports
