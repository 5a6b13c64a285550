#pragma once
// A description file read as text. Only regular files are opened, without following
// symbolic links and without waiting on devices or pipes. A file whose text is valid UTF-8
// is UTF-8; any other is DOS text (code page 437 with the line-drawing conversion). The
// text ends at the DOS end-of-file character (1A).
#include <QByteArray>
#include <QString>

namespace descfiles {

class TDescTextFile {
 public:
  // Reads the file; false when it cannot be opened (it is then treated as absent). A read
  // error part-way keeps the lines read before it and sets Failed().
  bool Open(const QByteArray& path);
  // The same for the file `name` of an open folder.
  bool OpenAt(int dirFd, const QByteArray& name);

  bool AtEnd() const { return pos_ >= text_.size(); }
  bool Failed() const { return failed_; }
  bool IsEmpty() const { return text_.isEmpty(); }
  // The next line without its break (CR LF, LF or CR); false at the end.
  bool ReadLine(QByteArray& line);
  // The next line as text.
  bool ReadTextLine(QString& line);
  // Bytes of the file as text.
  QString Decode(QByteArrayView bytes) const;

  // Opens `path` as a regular file for reading (no links followed, never blocking):
  // the descriptor, or -1.
  static int OpenRegular(const QByteArray& path);
  static int OpenRegularAt(int dirFd, const QByteArray& name);
  // At most `maxBytes` of the regular file at `path` into `bytes`; false when it cannot be
  // opened or a read failed (`bytes` then holds what was read before).
  static bool ReadHead(const QByteArray& path, qsizetype maxBytes, QByteArray& bytes);

 private:
  QByteArray text_;
  qsizetype pos_ = 0;
  bool utf8_ = true;
  bool failed_ = false;
};

}  // namespace descfiles
