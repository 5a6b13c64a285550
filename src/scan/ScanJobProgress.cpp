#include "scan/ScanJobProgress.h"

namespace scan {

void TScanJobProgress::Show(const void* key, std::function<void()> show) {
  auto task = [this, show = std::move(show)] {
    show();
    if (shown_.CancelRequested()) job_.Cancel();
  };
  if (key)
    job_.Coalesce(key, std::move(task));
  else
    job_.Post(std::move(task));
}

void TScanJobProgress::SetTopLine(const QString& text) {
  Show(nullptr, [this, text] { shown_.SetTopLine(text); });
}

void TScanJobProgress::SetSecondLine(const QString& text) {
  Show(nullptr, [this, text] { shown_.SetSecondLine(text); });
}

void TScanJobProgress::SetPathLine(const QString& path) {
  Show(&pathKey_, [this, path] { shown_.SetPathLine(path); });
}

void TScanJobProgress::SetFoundLine(const QString& text) {
  Show(&foundKey_, [this, text] { shown_.SetFoundLine(text); });
}

void TScanJobProgress::ShowBar(bool shown) {
  Show(nullptr, [this, shown] { shown_.ShowBar(shown); });
}

void TScanJobProgress::SetProgress(int percent, int64_t files, int64_t bytes) {
  Show(&progressKey_, [this, percent, files, bytes] { shown_.SetProgress(percent, files, bytes); });
}

}  // namespace scan
