/*
 * Decodes the files of a Quillbox database from byte arrays. QuillboxPart finds the companion
 * files and ReadWholeFile loads them. The parsers walk fixed-size records or CR-ended lines with
 * little-endian numbers and throw EQuillboxDatabase on a fault. FileRecordAt reads single records
 * and relies on CheckFileListSize having passed first. Names and comments stay in DOS bytes until
 * QuillboxName or QuillboxText converts them, while ParseDescriptions converts its texts itself.
 */
#include "descriptions/QuillboxDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include "descfiles/DescText.h"
#include "descfiles/DosText.h"
#include "media/MediaKinds.h"

namespace descriptions {

namespace {

int16_t I16(const char* p) { return qFromLittleEndian<qint16>(p); }
int32_t I32(const char* p) { return qFromLittleEndian<qint32>(p); }
// The cast matters where char is signed: byte 0xEB must read as 235, not -21.
uint8_t U8(const char* p) { return static_cast<uint8_t>(*p); }

// A name field: its length byte and up to `room` characters.
QByteArray NameField(const char* p, int room, bool& tooLong) {
  // The copy is held to the field's room even when the length byte claims more, so it stays inside
  // the record; the caller decides how to refuse it.
  const int length = U8(p);
  tooLong = length > room;
  return QByteArray(p + 1, std::min(length, room));
}

// Files of fixed-size records: a size that is no multiple of the record cuts one short.
void CheckRecordSize(const QByteArray& data, qsizetype record, const QString& file) {
  if (data.size() % record != 0)
    throw EQuillboxDatabase(file, QString("the file size %1 is no multiple of %2 bytes, a record "
                                          "is cut short")
                                      .arg(data.size())
                                      .arg(record));
}

}  // namespace

// what() carries the fault alone, while message() puts the file's name without its folder in
// front.
EQuillboxDatabase::EQuillboxDatabase(const QString& file, const QString& fault)
    : std::runtime_error(fault.toStdString()),
      message_(QFileInfo(file).fileName() + ": " + fault) {}

QString QuillboxPart(const QString& dskPath, const char* ext) {
  const QFileInfo dsk(dskPath);
  const QString base = dsk.path() + '/' + dsk.completeBaseName() + '.';
  // True only for a suffix that has letters, all in lower case. "dsk" looks for "cmt" first;
  // "DSK", "Dsk" or a suffix without letters looks for "CMT" first.
  const bool lower = dsk.suffix() == dsk.suffix().toLower() && dsk.suffix() != dsk.suffix().toUpper();
  const QString same = base + (lower ? QString(ext).toLower() : QString(ext));
  const QString other = base + (lower ? QString(ext) : QString(ext).toLower());
  // When neither spelling exists the preferred one is returned, so a later open fails on the
  // expected name.
  return QFileInfo::exists(same) || !QFileInfo::exists(other) ? same : other;
}

bool ReadWholeFile(const QString& path, QByteArray& data, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = f.errorString();
    return false;
  }
  data = f.readAll();
  // readAll reports no failure through its result, so the error state has to be asked for
  // separately.
  if (f.error() != QFileDevice::NoError) {
    if (error) *error = f.errorString();
    return false;
  }
  return true;
}

void CheckFileListSize(const QByteArray& data, const QString& file) {
  CheckRecordSize(data, kFileRecordSize, file);
}

std::vector<TQuillboxDisk> ParseDiskList(const QByteArray& data, const QString& file) {
  // With whole records assured, the fixed offsets up to 38 stay inside the data. 78 bytes give two
  // disks, 100 bytes are refused, and an empty file gives an empty list.
  CheckRecordSize(data, kDiskRecordSize, file);
  std::vector<TQuillboxDisk> disks;
  disks.reserve(data.size() / kDiskRecordSize);
  for (qsizetype at = 0; at < data.size(); at += kDiskRecordSize) {
    const char* p = data.constData() + at;
    const QString which = QString("disk record %1").arg(at / kDiskRecordSize + 1);
    TQuillboxDisk d;
    d.number = I16(p);
    d.capacity = I32(p + 2);
    d.freeBytes = I32(p + 6);
    d.type = U8(p + 14);
    bool tooLong = false;
    d.name = NameField(p + 15, 20, tooLong);
    if (tooLong) throw EQuillboxDatabase(file, which + " has a name longer than 20 characters");
    if (d.capacity < 0 || d.freeBytes < 0)
      throw EQuillboxDatabase(file, which + " has a negative size");
    // Day, month and year are single bytes, the year counted from 1900: 95 means 1995.
    d.date = QDate(1900 + U8(p + 38), U8(p + 37), U8(p + 36));
    if (!d.date.isValid())
      throw EQuillboxDatabase(file, which + QString(" has the impossible date %1.%2.%3")
                                                .arg(U8(p + 36))
                                                .arg(U8(p + 37))
                                                .arg(1900 + U8(p + 38)));
    disks.push_back(d);
  }
  return disks;
}

// The low five bits of the type select the drive and the top three a sub-type, which is looked at
// only for drives above 2. Type 35 splits into drive 3 and sub-type 1, a CD-ROM; type 34 is drive
// 2, so its capacity chooses among the 3.5 inch kinds.
uint8_t QuillboxMediaKind(uint8_t type, int32_t capacity) {
  const int drive = type & 31, sub = type >> 5;
  if (drive <= 1) return capacity < 614400 ? media::mkFloppy525DD : media::mkFloppy525HD;
  if (drive == 2) {
    if (capacity < 921600) return media::mkFloppy35DD;
    return capacity < 2048000 ? media::mkFloppy35HD : media::mkFloppy35EHD;
  }
  if (sub == 1) return media::mkCdRom;
  // The other drives Quillbox knew were fixed disks.
  return media::mkHardDisk;
}

// The line is a view into the data, which must outlive it. For "AB\r\nCD" the first call gives
// "AB" and moves to offset 4; the second gives "CD", and the position is held at the size, 6.
bool TCommentLines::Next(QByteArrayView& line) {
  if (pos_ >= data_.size()) return false;
  qsizetype end = data_.indexOf('\r', pos_);
  if (end < 0) end = data_.size();
  line = QByteArrayView(data_.constData() + pos_, end - pos_);
  pos_ = std::min(data_.size(), end + 2);
  return true;
}

bool ParseCommentDiskNumber(QByteArrayView line, int& number) {
  if (line.size() < 4) return false;
  bool ok = false;
  // Trimming allows padded numbers: "  12" gives 12, while four blanks fail.
  number = line.first(4).trimmed().toInt(&ok);
  return ok;
}

TQuillboxComments ParseComments(const QByteArray& data, const QString& file) {
  TQuillboxComments comments;
  TCommentLines lines(data);
  QByteArrayView line;
  for (int n = 1; lines.Next(line); ++n) {
    if (!line.isEmpty() && U8(line.data()) == kHeaderMark) {
      // Skips the mark and the byte after it; the min covers a line that holds the mark alone. A
      // later header line replaces an earlier name.
      comments.databaseName = line.sliced(std::min<qsizetype>(2, line.size())).toByteArray();
    } else if (line.size() >= 7) {
      int disk = 0;
      if (!ParseCommentDiskNumber(line, disk))
        throw EQuillboxDatabase(file, QString("line %1 does not begin with a disk number").arg(n));
      comments.diskComments.emplace_back(disk, line.sliced(6).toByteArray());
    }
  }
  return comments;
}

TDescriptionMap ParseDescriptions(const QByteArray& data, const QString& file) {
  TDescriptionMap map;
  qsizetype at = 0;
  for (int n = 1; at < data.size(); ++n) {
    if (data.size() - at < 6)
      throw EQuillboxDatabase(file, QString("description %1 is cut short").arg(n));
    const char* p = data.constData() + at;
    const int16_t disk = I16(p);
    const int32_t index = I32(p + 2);
    // The search starts behind the six number bytes because they are binary and may hold a 13
    // themselves, as for disk 13.
    qsizetype end = data.indexOf('\r', at + 6);
    if (end < 0) end = data.size();
    const QByteArray text = QuillboxText(QByteArrayView(p + 6, end - at - 6));
    // Several texts for one key are kept in file order; an empty text makes no entry.
    if (!text.isEmpty()) map[DescriptionKey(disk, index)].append(text);
    at = end + 2;
  }
  return map;
}

// The index is not checked here: the caller must keep it below the data size divided by
// kFileRecordSize.
TQuillboxFileRec FileRecordAt(const QByteArray& data, qsizetype index, const QString& file) {
  const char* p = data.constData() + index * kFileRecordSize;
  TQuillboxFileRec r;
  r.disk = I16(p);
  bool tooLong = false;
  r.name = NameField(p + 2, 12, tooLong);
  r.size = I32(p + 15);
  r.attributes = U8(p + 19);
  auto fault = [&](const char* what) {
    return EQuillboxDatabase(file, QString("file record %1 %2").arg(index + 1).arg(what));
  };
  if (tooLong) throw fault("has a name longer than 12 characters");
  // A plain directory's size means nothing; every other size is summed.
  if (r.size < 0 && (r.attributes & (kQbDirectory | kQbArchive)) != kQbDirectory)
    throw fault("has a negative size");
  return r;
}

QByteArray QuillboxText(QByteArrayView dosText) {
  QByteArray text = dosText.toByteArray();
  // Must come before normalising, which then sees the line breaks.
  text.replace('\0', "\r\n");
  return descfiles::NormalizeDescription(descfiles::ConvertDosChars(text));
}

QByteArray QuillboxName(QByteArrayView dosName) {
  QByteArray name = dosName.toByteArray();
  bool hasLower = false;
  for (char c : name) hasLower = hasLower || (c >= 'a' && c <= 'z');
  // "README.TXT" becomes "Readme.txt", while "ReadMe.txt" keeps its case. Both case steps work on
  // the DOS bytes, before the conversion.
  if (!hasLower) name = name.toLower();
  if (!name.isEmpty() && name[0] >= 'a' && name[0] <= 'z') name[0] = char(name[0] - 'a' + 'A');
  return descfiles::ConvertDosChars(name);
}

}  // namespace descriptions
