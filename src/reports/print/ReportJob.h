#pragma once
// A report ready to be laid out as often as it is shown or printed: the list, the stream
// options and the layout options. Each run starts again from the first row, sorted when
// the options ask it. A stopped job runs no more: the records it reads may be gone.
#include <functional>
#include <memory>

#include "reports/print/PageComposer.h"

namespace reports {

class TReportJob {
 public:
  // Sorts a run's stream by source; `stop` true means end the sort at once.
  using TSorter = std::function<void(TLineStream& stream, const std::function<bool()>& stop)>;

  TReportJob(TReportList list, TStreamOptions stream, TComposeOptions compose);
  virtual ~TReportJob() = default;

  // A fresh composer for the next run; valid until the next call.
  TPageComposer& Restart();
  TComposeOptions& options() { return compose_; }
  const TStreamOptions& streamOptions() const { return streamOptions_; }

  // Ends the job for good: a run under way stops before its next row or sorting step,
  // later runs paint no rows, and whatever the job keeps for its runs is let go.
  virtual void Stop();
  bool Stopped() const { return stopped_; }

  // How runs sort (a wait window, say); empty sorts quietly.
  TSorter sorter;
  // Hears the first Stop, whoever called it.
  std::function<void()> onStopped;

 private:
  TReportList list_;
  TStreamOptions streamOptions_;
  TComposeOptions compose_;
  std::unique_ptr<TLineStream> stream_;
  std::unique_ptr<TPageComposer> composer_;
  bool stopped_ = false;
};

}  // namespace reports
