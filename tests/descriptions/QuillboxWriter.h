#pragma once
// Writes small Quillbox databases for the tests and the benchmark: the four files of one
// base name, laid out byte for byte as the DOS program wrote them, with hooks to damage
// them.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <map>
#include <vector>

namespace quillboxtest {

struct QbDisk {
  int16_t number = 1;
  int32_t capacity = 1474560;
  int32_t freeBytes = 0;
  uint8_t type = 2;
  QByteArray name;
  uint8_t day = 15, month = 3, yearSince1900 = 94;
  int nameLength = -1;  // the length byte when it should lie about the name
};

struct QbRecord {
  int16_t disk = 1;
  QByteArray name;
  int32_t size = 0;
  uint8_t attributes = 0;
  int nameLength = -1;
};

constexpr uint8_t kDir = 16, kArc = 64, kPlain = 32;

inline void PutI16(QByteArray& out, int16_t v) {
  char b[2];
  qToLittleEndian<qint16>(v, b);
  out.append(b, 2);
}
inline void PutI32(QByteArray& out, int32_t v) {
  char b[4];
  qToLittleEndian<qint32>(v, b);
  out.append(b, 4);
}
// A length byte and the name, padded to `room` characters.
inline void PutName(QByteArray& out, const QByteArray& name, int room, int lengthByte) {
  out.append(char(lengthByte >= 0 ? lengthByte : name.size()));
  out.append(name.left(room));
  out.append(QByteArray(room - std::min<qsizetype>(room, name.size()), ' '));
}

class QuillboxWriter {
 public:
  QByteArray header = "Test Database";  // empty: no header line
  std::vector<QbDisk> disks;
  std::vector<QbRecord> records;
  QByteArray comments;      // disk comment lines as written (see comment())
  QByteArray descriptions;  // as written (see describe())

  QbDisk& disk(int16_t number, QByteArray name, uint8_t type = 2, int32_t capacity = 1474560) {
    QbDisk d;
    d.number = number;
    d.name = std::move(name);
    d.type = type;
    d.capacity = capacity;
    d.freeBytes = capacity / 4;
    disks.push_back(d);
    return disks.back();
  }
  // Records of the file list; each returns its entry index within its disk (from 1).
  int file(int16_t disk, QByteArray name, int32_t size, uint8_t attributes = kPlain) {
    records.push_back({disk, std::move(name), size, attributes, -1});
    return ++counts_[disk];
  }
  int dir(int16_t disk, QByteArray name) { return file(disk, std::move(name), 0, kDir); }
  int archive(int16_t disk, QByteArray name, int32_t size) {
    return file(disk, std::move(name), size, kArc | kPlain);
  }
  int up(int16_t disk) { return file(disk, "..", 0, kDir); }

  void comment(int disk, const QByteArray& text) {
    comments += QByteArray::number(disk).rightJustified(4, ' ') + ": " + text + "\r\n";
  }
  void describe(int16_t disk, int32_t index, const QByteArray& text) {
    PutI16(descriptions, disk);
    PutI32(descriptions, index);
    descriptions += text + "\r\n";
  }

  QByteArray dskBytes() const {
    QByteArray out;
    for (const QbDisk& d : disks) {
      PutI16(out, d.number);
      PutI32(out, d.capacity);
      PutI32(out, d.freeBytes);
      PutI32(out, 0);
      out.append(char(d.type));
      PutName(out, d.name, 20, d.nameLength);
      out.append(char(d.day));
      out.append(char(d.month));
      out.append(char(d.yearSince1900));
    }
    return out;
  }
  QByteArray filBytes() const {
    QByteArray out;
    for (const QbRecord& r : records) {
      PutI16(out, r.disk);
      PutName(out, r.name, 12, r.nameLength);
      PutI32(out, r.size);
      out.append(char(r.attributes));
    }
    return out;
  }
  QByteArray cmtBytes() const {
    QByteArray out;
    if (!header.isEmpty()) out += "\xEB " + header + "\r\n";
    return out + comments;
  }

  // Writes BASE.DSK, .CMT, .FDS and .FIL into `dir`; returns the .DSK path.
  QString write(const QString& dir, const QString& base = "OLDBASE") const {
    const QString stem = QDir(dir).filePath(base);
    put(stem + ".DSK", dskBytes());
    put(stem + ".CMT", cmtBytes());
    put(stem + ".FDS", descriptions);
    put(stem + ".FIL", filBytes());
    return stem + ".DSK";
  }
  static void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
  }

 private:
  std::map<int16_t, int> counts_;  // records written per disk number
};

}  // namespace quillboxtest
