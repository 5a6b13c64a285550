/*
 * Loads a description file into memory, settles its coding once and hands out its lines from a
 * moving position. OpenAt does the work for Open too and resets all state, so an object can be
 * used again. ReadTextLine decodes what ReadLine cuts out, by the coding chosen at opening;
 * ReadHead stays apart from that state and returns raw bytes.
 */
#include "descfiles/DescTextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "descfiles/DosText.h"
#include "util/Text.h"

namespace descfiles {

namespace {

// Description files are small; a larger file is read only this far.
constexpr qsizetype kMaxTextBytes = 16 << 20;

// The text of a file decides its coding; what follows a Ctrl-D (04) on a line is data
// that other programs hide there, not text.
bool TextIsUtf8(const QByteArray& bytes) {
  const char* p = bytes.constData();
  const qsizetype n = bytes.size();
  qsizetype segment = 0;
  // `i` runs up to and including `n`, so that a last line without a break is checked as well.
  for (qsizetype i = 0; i <= n; ++i) {
    if (i < n && p[i] != '\x04' && p[i] != '\r' && p[i] != '\n') continue;
    if (!util::IsValidUtf8(p + segment, i - segment)) return false;
    if (i < n && p[i] == '\x04')
      while (i + 1 < n && p[i + 1] != '\r' && p[i + 1] != '\n') ++i;
    segment = i + 1;
  }
  return true;
}

}  // namespace

int TDescTextFile::OpenRegular(const QByteArray& path) { return OpenRegularAt(AT_FDCWD, path); }

int TDescTextFile::OpenRegularAt(int dirFd, const QByteArray& name) {
  // O_NONBLOCK keeps the open from hanging on a pipe without a writer. The type is then checked on
  // the descriptor, so it holds for the very file that is read.
  const int fd = ::openat(dirFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool TDescTextFile::ReadHead(const QByteArray& path, qsizetype maxBytes, QByteArray& bytes) {
  bytes.clear();
  const int fd = OpenRegular(path);
  if (fd < 0) return false;
  bytes.resize(maxBytes);
  qsizetype got = 0;
  bool ok = true;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    got += n;
  }
  ::close(fd);
  bytes.truncate(got);
  return ok;
}

bool TDescTextFile::Open(const QByteArray& path) { return OpenAt(AT_FDCWD, path); }

bool TDescTextFile::OpenAt(int dirFd, const QByteArray& name) {
  text_.clear();
  pos_ = 0;
  failed_ = false;
  const int fd = OpenRegularAt(dirFd, name);
  if (fd < 0) return false;
  char buffer[65536];
  while (text_.size() < kMaxTextBytes) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      failed_ = true;
      // Only whole lines count when the file broke off.
      const qsizetype lastBreak = std::max(text_.lastIndexOf('\n'), text_.lastIndexOf('\r'));
      // Without any break `lastBreak` is -1 and the text becomes empty.
      text_.truncate(lastBreak + 1);
      break;
    }
    if (got == 0) break;
    text_.append(buffer, std::min<qsizetype>(got, kMaxTextBytes - text_.size()));
  }
  ::close(fd);
  // The cut comes before the coding test, so bytes after the end-of-file character have no say in
  // it.
  const qsizetype eof = text_.indexOf('\x1A');
  if (eof >= 0) text_.truncate(eof);
  utf8_ = TextIsUtf8(text_);
  if (utf8_ && text_.startsWith("\xEF\xBB\xBF")) pos_ = 3;
  return true;
}

bool TDescTextFile::ReadLine(QByteArray& line) {
  if (AtEnd()) return false;
  const char* p = text_.constData();
  const qsizetype n = text_.size();
  qsizetype end = pos_;
  while (end < n && p[end] != '\r' && p[end] != '\n') ++end;
  line = text_.mid(pos_, end - pos_);
  // CR LF counts as one break: in "a\r\nb" `end` moves from 1 to 2 and the next line starts at 3.
  // After a last line without a break `pos_` is one past the size, which AtEnd accepts.
  if (end < n && p[end] == '\r' && end + 1 < n && p[end + 1] == '\n') ++end;
  pos_ = end + 1;
  return true;
}

bool TDescTextFile::ReadTextLine(QString& line) {
  QByteArray bytes;
  if (!ReadLine(bytes)) return false;
  line = Decode(bytes);
  return true;
}

QString TDescTextFile::Decode(QByteArrayView bytes) const {
  return utf8_ ? QString::fromUtf8(bytes) : DecodeDosText(bytes);
}

}  // namespace descfiles
