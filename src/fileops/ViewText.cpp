/*
 * Loads the head of a file once and formats those bytes as text or as a hex dump. LoadViewFile
 * reports failure in the `error` field, so callers check that before using the bytes. The
 * formatters work on the bytes in memory and do not touch the file again.
 */
#include "fileops/ViewText.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>

#include "browse/SizeText.h"
#include "descfiles/DosText.h"
#include "util/Text.h"

namespace fileops {

TViewContent LoadViewFile(const QString& path, qint64 limit) {
  TViewContent c;
  // Without blocking: a FIFO named like a file must not hang the viewer.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  QFile f;
  if (fd < 0 || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    // With AutoCloseHandle the QFile closes the descriptor itself; only when it did not take it
    // over is it closed here.
    if (fd >= 0) ::close(fd);
    c.error = QStringLiteral("Cannot open %1.").arg(path);
    return c;
  }
  c.fileSize = f.size();
  c.bytes = f.read(limit);
  // With a limit of 2097152, a file of 3145728 bytes is cut, and one of exactly 2097152 is not.
  c.truncated = c.fileSize > c.bytes.size();
  return c;
}

QString ViewText(const QByteArray& bytes, bool dosChars) {
  return dosChars ? descfiles::DecodeDosText(bytes) : util::DisplayText(bytes);
}

QString HexDump(const QByteArray& bytes) {
  QString out;
  out.reserve(bytes.size() * 4 + bytes.size() / 16 * 12);
  for (qsizetype line = 0; line < bytes.size(); line += 16) {
    out += QStringLiteral("%1  ").arg(line, 8, 16, QChar('0')).toUpper();
    QString chars;
    for (qsizetype i = line; i < line + 16; ++i) {
      if (i < bytes.size()) {
        const uchar b = uchar(bytes[i]);
        out += QStringLiteral("%1 ").arg(b, 2, 16, QChar('0')).toUpper();
        chars += b >= 32 && b < 127 ? QChar(b) : QChar('.');
      } else {
        // A short last line is padded by three spaces for each missing byte, so its character
        // column stays under the others. Five bytes leave eleven such gaps.
        out += QStringLiteral("   ");
      }
      if (i == line + 7) out += ' ';
    }
    out += ' ' + chars + '\n';
  }
  return out;
}

QString TruncationNote(const TViewContent& content) {
  return QStringLiteral("Only the first %1 of %2 are shown.")
      .arg(browse::FormatSize(double(content.bytes.size())),
           browse::FormatSize(double(content.fileSize)));
}

}  // namespace fileops
