#pragma once
// The pages a preview has made, kept in a temporary file rather than in memory, so a
// report of thousands of pages takes no more memory than one page. Only the page last
// asked for is held as a picture. Where no temporary file can be written the pages stay
// in memory.
#include <QByteArray>
#include <QPicture>
#include <QTemporaryFile>
#include <memory>
#include <vector>

namespace reports {

class TPageSpool {
 public:
  void Clear();
  void Append(const QPicture& page);
  int Count() const { return static_cast<int>(pages_.size()); }
  // 1-based; nullptr outside 1..Count().
  const QPicture* Page(int page);

 private:
  struct TStored {
    qint64 offset = 0;
    QByteArray bytes;  // only when the page could not be written to the file
    qint64 size = 0;
  };
  std::unique_ptr<QTemporaryFile> file_;
  bool fileFailed_ = false;
  std::vector<TStored> pages_;
  QPicture shown_;
  int shownPage_ = 0;
};

}  // namespace reports
