/*
 * Stores recorded pages as bytes in a temporary file, or in memory once that file fails, and loads
 * them back one at a time.
 */
#include "reports/forms/PageSpool.h"

namespace reports {

void TPageSpool::Clear() {
  file_.reset();
  fileFailed_ = false;
  pages_.clear();
  shown_ = QPicture();
  shownPage_ = 0;
}

void TPageSpool::Append(const QPicture& page) {
  const QByteArray bytes(page.data(), page.size());
  if (!file_ && !fileFailed_) {
    file_ = std::make_unique<QTemporaryFile>();
    fileFailed_ = !file_->open();
  }
  TStored stored;
  stored.size = bytes.size();
  if (!fileFailed_) {
    // Page() moves the file position, so each append seeks to the end again.
    stored.offset = file_->size();
    fileFailed_ = !file_->seek(stored.offset) || file_->write(bytes) != bytes.size();
  }
  if (fileFailed_) stored.bytes = bytes;
  pages_.push_back(std::move(stored));
}

const QPicture* TPageSpool::Page(int page) {
  if (page < 1 || page > Count()) return nullptr;
  // Pages count from 1, so 0 means none loaded. The returned picture is overwritten when another
  // page is asked for.
  if (page == shownPage_) return &shown_;
  const TStored& stored = pages_[page - 1];
  QByteArray bytes = stored.bytes;
  if (bytes.isEmpty() && stored.size > 0 && file_ && file_->seek(stored.offset)) bytes = file_->read(stored.size);
  shown_ = QPicture();
  shown_.setData(bytes.constData(), static_cast<uint>(bytes.size()));
  shownPage_ = page;
  return &shown_;
}

}  // namespace reports
