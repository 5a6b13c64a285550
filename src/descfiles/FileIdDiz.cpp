#include "descfiles/FileIdDiz.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "descfiles/DescFileIo.h"
#include "descfiles/DescText.h"
#include "descfiles/DescTextFile.h"
#include "descfiles/DosText.h"
#include "util/Text.h"

namespace descfiles {

namespace {

constexpr qsizetype kMaxDizBytes = 4095;

}  // namespace

QByteArray ReadFileIdDiz(const QByteArray& filePath) {
  // A few bytes more, so that a UTF-8 character cut by the limit can still be recognised.
  QByteArray bytes;
  TDescTextFile::ReadHead(filePath, kMaxDizBytes + 3, bytes);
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

TWriteResult WriteFileIdDiz(int dirFd, const QString& description, bool keepExisting,
                            const TDescLineLimits& limits) {
  const QByteArray name = ExistingFileName(dirFd, "File_id.diz");
  struct stat st;
  if (description.isEmpty() || (keepExisting && ::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0))
    return TWriteResult::Unchanged;
  return ReplaceFile(dirFd, name, DosLines(LimitedLines(description, limits))) ? TWriteResult::Written
                                                                              : TWriteResult::Failed;
}

}  // namespace descfiles
