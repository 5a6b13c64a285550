#pragma once
// The progress of a scan as the user sees it, when the walk reads a disk image through
// copies of its files: paths of the copies are shown as the paths in the image.
#include <QString>

#include "scan/ScanProgress.h"

namespace scan {

class TShownPaths final : public TScanProgress {
 public:
  explicit TShownPaths(TScanProgress& shown) : shown_(shown) {}

  // From now on paths below `copies` are shown below `image`; empty strings end that.
  void ShowBelow(const QString& copies, const QString& image) {
    copies_ = copies;
    image_ = image;
  }

  void SetTopLine(const QString& text) override { shown_.SetTopLine(text); }
  void SetSecondLine(const QString& text) override { shown_.SetSecondLine(text); }
  void SetPathLine(const QString& path) override {
    shown_.SetPathLine(!copies_.isEmpty() && path.startsWith(copies_)
                           ? image_ + path.mid(copies_.size())
                           : path);
  }
  void SetFoundLine(const QString& text) override { shown_.SetFoundLine(text); }
  void ShowBar(bool shown) override { shown_.ShowBar(shown); }
  void SetProgress(int percent, int64_t files, int64_t bytes) override {
    shown_.SetProgress(percent, files, bytes);
  }
  bool CancelRequested() const override { return shown_.CancelRequested(); }

 private:
  TScanProgress& shown_;
  QString copies_, image_;
};

}  // namespace scan
