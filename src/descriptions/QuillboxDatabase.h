#pragma once
// The four files of a Quillbox (DOS) database, read into plain values: the disk list
// (.DSK), the comments (.CMT), the descriptions (.FDS) and the file list (.FIL). Every
// fault of a file is an EQuillboxDatabase that names the file and what is wrong with it.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace descriptions {

class EQuillboxDatabase : public std::runtime_error {
 public:
  EQuillboxDatabase(const QString& file, const QString& fault);
  const QString& message() const { return message_; }

 private:
  QString message_;
};

constexpr qsizetype kDiskRecordSize = 39;
constexpr qsizetype kFileRecordSize = 20;
constexpr uint8_t kQbDirectory = 16;
constexpr uint8_t kQbArchive = 64;

// The file of the database at `dskPath` with extension `ext` ("CMT", "FDS", "FIL"):
// written in the case of the .DSK file's extension when such a file exists, else in the
// other case.
QString QuillboxPart(const QString& dskPath, const char* ext);

// Whole contents of a database file; false when it cannot be opened or read (`error`
// then holds the system's reason).
bool ReadWholeFile(const QString& path, QByteArray& data, QString* error = nullptr);

struct TQuillboxDisk {
  int16_t number = 0;
  int32_t capacity = 0;
  int32_t freeBytes = 0;
  uint8_t type = 0;
  QByteArray name;  // as stored (DOS code page), empty when the disk has none
  QDate date;
};

// Every record of a .DSK file; refuses a size that is no multiple of the record, an
// impossible date, negative sizes and name lengths beyond the field.
std::vector<TQuillboxDisk> ParseDiskList(const QByteArray& data, const QString& file);

// The media kind of a disk from its type byte and capacity; every disk gets a kind.
uint8_t QuillboxMediaKind(uint8_t type, int32_t capacity);

// The lines of a .CMT file: each ends with CR and one more byte; the last may end the file.
class TCommentLines {
 public:
  explicit TCommentLines(const QByteArray& data) : data_(data) {}
  bool Next(QByteArrayView& line);
  qsizetype Consumed() const { return pos_; }

 private:
  const QByteArray& data_;
  qsizetype pos_ = 0;
};

constexpr uint8_t kHeaderMark = 0xEB;
// The disk number at the start of a comment line (its first four characters), false when
// they are no decimal number.
bool ParseCommentDiskNumber(QByteArrayView line, int& number);

struct TQuillboxComments {
  QByteArray databaseName;  // from the last header line, as stored; empty when none
  std::vector<std::pair<int, QByteArray>> diskComments;  // in file order, as stored
};
// Refuses a comment line whose disk number is no number.
TQuillboxComments ParseComments(const QByteArray& data, const QString& file);

// Descriptions keyed by disk number and entry index; for one key, in file order.
using TDescriptionKey = quint64;
inline TDescriptionKey DescriptionKey(int16_t disk, int32_t index) {
  return (quint64(quint16(disk)) << 32) | quint32(index);
}
using TDescriptionMap = std::unordered_map<TDescriptionKey, QList<QByteArray>>;
// Texts come out as stored text (see QuillboxText); refuses a record cut short.
TDescriptionMap ParseDescriptions(const QByteArray& data, const QString& file);

struct TQuillboxFileRec {
  int16_t disk = 0;
  QByteArray name;  // as stored
  int32_t size = 0;
  uint8_t attributes = 0;
};
// Checks that a .FIL file holds whole records.
void CheckFileListSize(const QByteArray& data, const QString& file);
// Record `index` of a checked .FIL file; refuses a name longer than its field and a
// negative size of a file or archive.
TQuillboxFileRec FileRecordAt(const QByteArray& data, qsizetype index, const QString& file);

// A comment or description as this program stores it: NUL bytes are line breaks, the DOS
// code page becomes UTF-8, lines are trimmed.
QByteArray QuillboxText(QByteArrayView dosText);
// A file name as the import stores it: a name without lower-case letters is lower-cased,
// then its first letter is made upper-case.
QByteArray QuillboxName(QByteArrayView dosName);

}  // namespace descriptions
