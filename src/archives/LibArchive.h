#pragma once
// What every use of libarchive shares: the reader handle, names in UTF-8 whatever the
// program's locale, and the stream the library reads: one file or the volumes of a set
// one after the other, told how far it got and stopped on request.
#include <archive.h>
#include <archive_entry.h>

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <locale.h>
#include <memory>
#include <vector>

namespace archives {

struct TArchiveFree {
  void operator()(archive* a) const;
};
using TArchivePtr = std::unique_ptr<archive, TArchiveFree>;

// libarchive converts names stored as UTF-16 (7-Zip, RAR, Joliet) into the character set
// of the thread's locale, which fails for every name outside ASCII in the C locale: while
// one of these lives, the thread's characters are UTF-8 (the rest of the program is not
// touched).
class TUtf8ThreadLocale {
 public:
  TUtf8ThreadLocale();
  ~TUtf8ThreadLocale();
  TUtf8ThreadLocale(const TUtf8ThreadLocale&) = delete;
  TUtf8ThreadLocale& operator=(const TUtf8ThreadLocale&) = delete;

 private:
  locale_t utf8_ = nullptr;
  locale_t previous_ = nullptr;
};

// The entry's path as UTF-8 where the format tells its character set, else its bytes;
// nullptr when it has none.
const char* EntryPath(archive_entry* e);

// The files of a set read as one seekable stream. Now and then (at most every
// kPollMilliseconds) the poll is told how many bytes were read; when it answers true the
// reading fails and Stopped() says why.
class TArchiveSource {
 public:
  static constexpr int kPollMilliseconds = 25;
  using TPoll = std::function<bool(qint64 read, qint64 total)>;

  TArchiveSource(const QStringList& files, TPoll poll);
  // Opens `a` on the stream; the library's result (ARCHIVE_OK ...).
  int Open(archive* a);
  qint64 Total() const { return total_; }
  qint64 Furthest() const { return furthest_; }
  bool Stopped() const { return stopped_; }
  // Polls when the time has come; false once stopped.
  bool Poll();

 private:
  struct TPart {
    QString path;
    qint64 start = 0;
    qint64 size = 0;
  };
  static la_ssize_t ReadCallback(archive* a, void* self, const void** block);
  static la_int64_t SeekCallback(archive* a, void* self, la_int64_t offset, int whence);
  static la_int64_t SkipCallback(archive* a, void* self, la_int64_t request);
  la_ssize_t ReadBlock(archive* a, const void** block);
  // Opens the part holding `pos`; false when it cannot.
  bool Reach(qint64 pos);

  std::vector<TPart> parts_;
  TPoll poll_;
  QFile file_;
  int open_ = -1;
  qint64 total_ = 0;
  qint64 pos_ = 0;
  qint64 furthest_ = 0;
  bool stopped_ = false;
  QElapsedTimer sincePoll_;
  std::vector<char> buffer_;
};

}  // namespace archives
