/*
 * Wraps each display call in a closure and hands it to the relay, which brings it to the owner's
 * thread. The closures hold copies of their arguments, since the caller's string may be gone when
 * they run.
 */
#include "scan/ScanJobProgress.h"

namespace scan {

void TScanJobProgress::SetTopLine(const QString& text) {
  relay_.Show(nullptr, [this, text] { shown_.SetTopLine(text); });
}

void TScanJobProgress::SetSecondLine(const QString& text) {
  relay_.Show(nullptr, [this, text] { shown_.SetSecondLine(text); });
}

void TScanJobProgress::SetPathLine(const QString& path) {
  // Only the key's address is passed; its value is not used.
  relay_.Show(&pathKey_, [this, path] { shown_.SetPathLine(path); });
}

void TScanJobProgress::SetFoundLine(const QString& text) {
  relay_.Show(&foundKey_, [this, text] { shown_.SetFoundLine(text); });
}

void TScanJobProgress::ShowBar(bool shown) {
  relay_.Show(nullptr, [this, shown] { shown_.ShowBar(shown); });
}

void TScanJobProgress::SetProgress(int percent, int64_t files, int64_t bytes) {
  relay_.Show(&progressKey_,
              [this, percent, files, bytes] { shown_.SetProgress(percent, files, bytes); });
}

}  // namespace scan
