#include "descfiles/FileIdDiz.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "descfiles/DescFileIo.h"
#include "descfiles/DescText.h"
#include "descfiles/DescTextFile.h"
#include "descfiles/DosText.h"
#include "util/Text.h"

namespace descfiles {

namespace {

constexpr qsizetype kMaxDizBytes = 4095;

// The first `kMaxDizBytes` bytes of the file (a few more, so that a UTF-8 character cut
// by the limit can still be recognised as one).
QByteArray ReadHead(const QByteArray& filePath) {
  const int fd = TDescTextFile::OpenRegular(filePath);
  if (fd < 0) return {};
  QByteArray bytes(kMaxDizBytes + 3, Qt::Uninitialized);
  qsizetype got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += n;
  }
  ::close(fd);
  bytes.truncate(got);
  return bytes;
}

}  // namespace

QByteArray ReadFileIdDiz(const QByteArray& filePath) {
  QByteArray bytes = ReadHead(filePath);
  const qsizetype nul = bytes.indexOf('\0');
  if (nul >= 0) bytes.truncate(nul);
  // Cut at a whole character; the head is UTF-8 when that part is.
  qsizetype cut = std::min(bytes.size(), kMaxDizBytes);
  if (bytes.size() > cut)
    for (int back = 0; back < 3 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80; ++back)
      --cut;
  const QByteArray text = util::IsValidUtf8(bytes.constData(), cut)
                              ? bytes.left(cut)
                              : DecodeDosText(bytes.left(kMaxDizBytes)).toUtf8();
  return NormalizeDescription(text);
}

bool WriteFileIdDiz(const QByteArray& dirPath, const QString& description, bool keepExisting,
                    const TDescLineLimits& limits) {
  const QByteArray name = ExistingFileName(dirPath, "File_id.diz");
  const QByteArray path = dirPath + '/' + name;
  if (keepExisting && ::access(path.constData(), F_OK) == 0) return true;
  QStringList lines = LimitedLines(description, limits);
  if (description.isEmpty()) lines.clear();
  if (lines.isEmpty()) return RemoveFile(path);
  return ReplaceFile(path, DosLines(lines));
}

}  // namespace descfiles
