#pragma once
// Checked reads of an archive file. Every read names its position and length; a read
// that would pass the end of the file throws the reader error "Error reading file or
// unexpected end of file" instead of returning short data. Small header reads are served
// from a window so that walking thousands of headers costs few system calls.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace archives {

class TArcStream {
 public:
  // False when the file cannot be opened for reading.
  bool Open(const QString& path);
  void Close();
  bool IsOpen() const { return file_.isOpen(); }
  const QString& Path() const { return path_; }
  qint64 Size() const { return size_; }

  // Exactly `n` bytes at `pos`.
  void Read(qint64 pos, void* out, qint64 n);
  QByteArray ReadBytes(qint64 pos, qint64 n);
  // Up to `n` bytes at `pos`: fewer only where the file ends. Returns the count.
  qint64 ReadSome(qint64 pos, void* out, qint64 n);
  // True when [pos, pos + n) lies inside the file.
  bool Holds(qint64 pos, qint64 n) const { return pos >= 0 && n >= 0 && pos <= size_ - n; }

 private:
  qint64 ReadDirect(qint64 pos, char* out, qint64 n);
  [[noreturn]] void Fail() const;

  QString path_;
  QFile file_;
  qint64 size_ = 0;
  QByteArray window_;
  qint64 windowPos_ = -1;
};

}  // namespace archives
