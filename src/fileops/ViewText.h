#pragma once
// What the built-in viewer shows of a file: at most a bounded head of it (a huge file
// would take all memory), as text or as a hex dump.
#include <QByteArray>
#include <QString>

namespace fileops {

// The bytes the viewer loads at most.
constexpr qint64 kViewLimit = 2 * 1024 * 1024;
// The bytes shown as a hex dump at most (each byte takes four characters there).
constexpr qint64 kHexLimit = 1024 * 1024;

struct TViewContent {
  QByteArray bytes;
  qint64 fileSize = 0;
  bool truncated = false;  // the file is longer than what was loaded
  QString error;           // the file could not be read
};

TViewContent LoadViewFile(const QString& path, qint64 limit = kViewLimit);

// The bytes as text: with `dosChars` in the DOS code page (line drawing made plain),
// else UTF-8 where valid and Windows-1252 otherwise.
QString ViewText(const QByteArray& bytes, bool dosChars);

// Sixteen bytes a line: offset, hex bytes, and the printable ASCII characters.
QString HexDump(const QByteArray& bytes);

// The note shown above a file that was cut: "Only the first 2 MB of 2 GB are shown."
QString TruncationNote(const TViewContent& content);

}  // namespace fileops
