/*
 * Finds numbered strings in the resource tree of a PE file. TPeImage checks the headers and keeps
 * the section table, which turns image addresses into file positions; FindEntry then goes down one
 * directory level per call, and ReadPeStrings picks the string out of the block it reaches. Load
 * has to succeed before addresses can be mapped.
 */
#include "archives/PeResources.h"

#include <optional>
#include <vector>

#include "archives/ArcErrors.h"
#include "archives/ArcStream.h"
#include "archives/ByteOrder.h"

namespace archives {

namespace {

constexpr quint32 kRtString = 6;
constexpr int kMaxSections = 96;
constexpr int kMaxEntries = 4096;

struct Section {
  quint32 va, size, raw, rawSize;
};

// Maps relative virtual addresses of the image to file positions through the section table.
class TPeImage {
 public:
  explicit TPeImage(TArcStream& file) : file_(file) {}

  bool Load() {
    uchar mz[64];
    if (!file_.Holds(0, 64)) return false;
    file_.Read(0, mz, 64);
    if (mz[0] != 'M' || mz[1] != 'Z') return false;
    qint64 pe = Le32(mz + 0x3C);
    uchar hdr[24];
    if (!file_.Holds(pe, 24)) return false;
    file_.Read(pe, hdr, 24);
    if (hdr[0] != 'P' || hdr[1] != 'E' || hdr[2] || hdr[3]) return false;
    int sections = Le16(hdr + 6);
    int optSize = Le16(hdr + 20);
    qint64 opt = pe + 24;
    if (optSize < 2 || sections > kMaxSections || !file_.Holds(opt, optSize)) return false;
    QByteArray optional = file_.ReadBytes(opt, optSize);
    const uchar* o = reinterpret_cast<const uchar*>(optional.constData());
    quint16 magic = Le16(o);
    int dirs = magic == 0x20B ? 112 : magic == 0x10B ? 96 : -1;
    // The data directories start at byte 112 (PE32+) or 96 (PE32), right after their count.
    // Resources are the third entry, so the count and the header size must both cover three.
    if (dirs < 0 || optSize < dirs + 3 * 8 || Le32(o + dirs - 4) < 3) return false;
    resourceRva_ = Le32(o + dirs + 2 * 8);
    qint64 table = opt + optSize;
    if (!file_.Holds(table, qint64(sections) * 40)) return false;
    QByteArray raw = file_.ReadBytes(table, qint64(sections) * 40);
    for (int i = 0; i < sections; ++i) {
      const uchar* s = reinterpret_cast<const uchar*>(raw.constData()) + i * 40;
      // The larger of virtual and raw size decides which section an address belongs to; Map
      // separately checks that the bytes are in the file.
      sections_.push_back(
          {Le32(s + 12), qMax(Le32(s + 8), Le32(s + 16)), Le32(s + 20), Le32(s + 16)});
    }
    return resourceRva_ != 0;
  }

  quint32 ResourceRva() const { return resourceRva_; }

  // File position of `n` bytes at `rva`, when they lie in one section's raw data.
  std::optional<qint64> Map(quint32 rva, quint32 n) const {
    for (const Section& s : sections_) {
      if (rva < s.va || quint64(rva) - s.va >= s.size) continue;
      // With va 0x1000, raw 0x400 and rawSize 0x200, address 0x1010 gives file position 0x410. An
      // address past the raw data has no bytes in the file and gives nothing.
      quint64 off = quint64(rva) - s.va;
      if (off + n > s.rawSize) return std::nullopt;
      qint64 pos = qint64(s.raw) + qint64(off);
      if (!file_.Holds(pos, n)) return std::nullopt;
      return pos;
    }
    return std::nullopt;
  }

 private:
  TArcStream& file_;
  quint32 resourceRva_ = 0;
  std::vector<Section> sections_;
};

// The resource directory entry with the numeric `id` (or the first entry for id < 0):
// its offset field, relative to the start of the resource section.
std::optional<quint32> FindEntry(TArcStream& file, const TPeImage& image, quint32 dirOffset,
                                 qint64 id, bool wantDirectory) {
  std::optional<qint64> dir = image.Map(image.ResourceRva() + dirOffset, 16);
  if (!dir) return std::nullopt;
  uchar head[16];
  file.Read(*dir, head, 16);
  int named = Le16(head + 12), ids = Le16(head + 14);
  int total = named + ids;
  if (total == 0 || total > kMaxEntries) return std::nullopt;
  std::optional<qint64> entries = image.Map(image.ResourceRva() + dirOffset + 16, total * 8);
  if (!entries) return std::nullopt;
  QByteArray raw = file.ReadBytes(*entries, total * 8);
  for (int i = 0; i < total; ++i) {
    const uchar* e = reinterpret_cast<const uchar*>(raw.constData()) + i * 8;
    quint32 name = Le32(e), target = Le32(e + 4);
    bool isDirectory = target & 0x80000000u;
    if (isDirectory != wantDirectory) continue;
    // A set high bit in the name field marks an entry named by text, which a numeric id must not
    // match. The high bit of the target only says "subdirectory" and is removed from the offset.
    if (id < 0 || (!(name & 0x80000000u) && name == quint32(id))) return target & 0x7FFFFFFFu;
  }
  return std::nullopt;
}

}  // namespace

QStringList ReadPeStrings(TArcStream& file, int first, int count) {
  QStringList result;
  // Filled in advance so that every exit, early or by exception, returns exactly `count` entries
  // and keeps the strings found so far.
  for (int i = 0; i < count; ++i) result << QString();
  try {
    TPeImage image(file);
    if (!image.Load()) return result;
    // String ids live in blocks of 16: block n holds the ids (n - 1) * 16 .. n * 16 - 1.
    for (int i = 0; i < count; ++i) {
      int id = first + i;
      auto typeDir = FindEntry(file, image, 0, kRtString, true);
      if (!typeDir) return result;
      // Id 37 is in block 3 (37 / 16 + 1), at slot 5 (37 % 16).
      auto nameDir = FindEntry(file, image, *typeDir, id / 16 + 1, true);
      if (!nameDir) continue;
      // The last level is the language; -1 takes the first one listed.
      auto dataEntry = FindEntry(file, image, *nameDir, -1, false);
      if (!dataEntry) continue;
      auto entryPos = image.Map(image.ResourceRva() + *dataEntry, 16);
      if (!entryPos) continue;
      uchar e[16];
      file.Read(*entryPos, e, 16);
      // This address is relative to the image, unlike the directory offsets, which are relative to
      // the resource section.
      quint32 dataRva = Le32(e), dataSize = Le32(e + 4);
      auto data = image.Map(dataRva, dataSize);
      if (!data || dataSize > 16 * 2 * 65536) continue;
      QByteArray block = file.ReadBytes(*data, dataSize);
      const uchar* p = reinterpret_cast<const uchar*>(block.constData());
      qint64 at = 0;
      // Strings have no index: each is a 16-bit length and that many UTF-16 units, so earlier
      // slots must be stepped over. An empty slot still takes two bytes.
      for (int k = 0; k < 16 && at + 2 <= block.size(); ++k) {
        int len = Le16(p + at);
        at += 2;
        if (at + qint64(len) * 2 > block.size()) break;
        if (k == id % 16) {
          QString s;
          for (int c = 0; c < len; ++c) s += QChar(Le16(p + at + c * 2));
          result[i] = s;
          break;
        }
        at += qint64(len) * 2;
      }
    }
  } catch (const EArchiveError&) {
    // A damaged resource directory simply has no strings.
  }
  return result;
}

}  // namespace archives
