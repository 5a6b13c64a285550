#pragma once
// A working text in the status bar for the life of one step. A step inside a longer
// operation leaves the operation's text alone, so the outer text is not cleared early.
#include "uiservices/UiServices.h"

namespace browse {

class TWorkingStatus {
 public:
  explicit TWorkingStatus(const QString& text) : own_(ui::Ui().StatusText().isEmpty()) {
    if (own_) ui::Ui().SetStatus(text, true);
  }
  ~TWorkingStatus() {
    if (own_) ui::Ui().SetStatus({}, false);
  }
  TWorkingStatus(const TWorkingStatus&) = delete;
  TWorkingStatus& operator=(const TWorkingStatus&) = delete;

 private:
  bool own_;
};

}  // namespace browse
