#pragma once
// What the user sees of an extraction: the extractor events shown in the shared wait
// window, the question when its Cancel button was pressed, and the warning for a member
// whose checksum failed. One instance serves one extractor while it extracts.
#include <QString>
#include <functional>

#include "archives/TUnBase.h"

namespace archives {

class TExtractFeedback {
 public:
  // Handles the begin, progress and end events of `extractor` (its error event stays the
  // caller's).
  explicit TExtractFeedback(TUnBase& extractor);

  // No checksum warnings (while description files are read for a listing).
  bool quietCrc = false;
  // Each extracted file, after its end event: the caller keeps its list of temporary files.
  std::function<void(const QString& path, bool crcPassed)> onExtracted;

 private:
  void Begin(const QString& path);
  void Progress(TUnBase& extractor, int percent);
  void End(const QString& path, bool crcPassed);

  int shownPercent_ = 0;
  int members_ = 0;
  bool asked_ = false;
};

}  // namespace archives
