/*
 * Walks the folder trees of an ISO 9660 image and reports the first folder whose claimed extent
 * runs past the end of the image file. IsoTreeDamage hands the primary and supplementary
 * descriptors to one TTreeCheck, whose Walk starts at the root record and takes folders from a
 * queue that ReadFolder refills. The visited offsets and the byte total carry over from one tree
 * to the next. An empty result also covers a file that cannot be opened.
 */
#include "media/IsoTreeBounds.h"

#include <QFile>
#include <QSet>
#include <QtEndian>
#include <deque>

#include "media/ImageVolume.h"

namespace media {

namespace {

constexpr int kRootRecord = 156, kBlockSizeAt = 128;
// A record is 33 fixed bytes and a name of at least one byte.
constexpr int kMinRecord = 34;

quint32 Le32(const uchar* p) { return qFromLittleEndian<quint32>(p); }

struct TFolder {
  qint64 block, bytes;
  QString path;
};

QString Damaged(const QString& why) { return QStringLiteral("The image is damaged: ") + why; }

class TTreeCheck {
 public:
  explicit TTreeCheck(QFile& image) : image_(image), imageBytes_(image.size()) {}

  // The tree of the volume descriptor (a Joliet tree's names are UTF-16).
  QString Walk(const QByteArray& descriptor, bool joliet) {
    const uchar* d = reinterpret_cast<const uchar*>(descriptor.constData());
    blockSize_ = qFromLittleEndian<quint16>(d + kBlockSizeAt);
    if (blockSize_ == 0) return Damaged(QStringLiteral("a volume descriptor gives no block size."));
    joliet_ = joliet;
    const uchar* root = d + kRootRecord;
    const TFolder top{Le32(root + 2), Le32(root + 10), QString()};
    // The root has no parent record to be checked from, so it is checked here; the other folders
    // are checked before they are queued.
    if (!Fits(top.block, top.bytes)) return Beyond(top);
    std::deque<TFolder> queue{top};
    while (!queue.empty()) {
      const TFolder folder = queue.front();
      queue.pop_front();
      // A folder that lists one of its ancestors as a child would otherwise keep the queue filled
      // for ever.
      if (visited_.contains(folder.block * blockSize_)) continue;
      visited_.insert(folder.block * blockSize_);
      walked_ += folder.bytes;
      if (walked_ > imageBytes_)
        return Damaged(
            QStringLiteral("its folders claim more than its %1 bytes.").arg(imageBytes_));
      if (QString why = ReadFolder(folder, queue); !why.isEmpty()) return why;
    }
    return QString();
  }

 private:
  // A 32-bit block number times a 16-bit block size stays below 2^48, so the sum cannot overflow.
  // With 2048-byte blocks, a folder of 2048 bytes at block 20 needs an image of at least 43008
  // bytes.
  bool Fits(qint64 block, qint64 bytes) const { return block * blockSize_ + bytes <= imageBytes_; }
  QString Beyond(const TFolder& f) const {
    return Damaged(QStringLiteral("the %1folder \"%2\" claims %3 bytes from byte %4 on, beyond "
                                  "the image's %5 bytes.")
                       .arg(joliet_ ? QStringLiteral("Joliet ") : QString())
                       .arg(f.path.isEmpty() ? QStringLiteral("/") : f.path)
                       .arg(f.bytes)
                       .arg(f.block * blockSize_)
                       .arg(imageBytes_));
  }
  QByteArray Block(qint64 block) {
    if (!image_.seek(block * blockSize_)) return QByteArray();
    return image_.read(blockSize_);
  }
  QString NameOf(const uchar* r) const {
    const int length = r[32];
    const char* name = reinterpret_cast<const char*>(r + 33);
    if (!joliet_) return QString::fromLatin1(name, length).section(';', 0, 0);
    QString out;
    // Joliet stores the high byte first; an odd last byte is left out.
    for (int u = 0; u + 1 < length; u += 2)
      out += QChar(char16_t(quint8(name[u]) << 8 | quint8(name[u + 1])));
    return out.section(';', 0, 0);
  }

  // The records of the folder, block by block (a record never crosses a block; a zero
  // length pads the rest of one): sub-folders are queued, their extents checked.
  QString ReadFolder(const TFolder& folder, std::deque<TFolder>& queue) {
    for (qint64 done = 0; done < folder.bytes; done += blockSize_) {
      const QByteArray block = Block(folder.block + done / blockSize_);
      if (block.size() < blockSize_) return QString();  // the reader tells what is cut
      const uchar* b = reinterpret_cast<const uchar*>(block.constData());
      // For a folder of 3000 bytes in 2048-byte blocks, the second block counts only up to byte
      // 952.
      const qint64 end = std::min<qint64>(blockSize_, folder.bytes - done);
      // A length below 34, zero padding included, ends the block, so each step is sure to move on.
      for (qint64 at = 0; at + kMinRecord <= end && b[at] >= kMinRecord && at + b[at] <= end;
           at += b[at]) {
        const uchar* r = b + at;
        const int nameLength = r[32];
        if (nameLength == 0 || 33 + nameLength > r[0]) break;
        if (!(r[25] & 2)) continue;
        // "." and ".." are the folder and its parent again: checked, not walked.
        const bool self = nameLength == 1 && (r[33] == 0 || r[33] == 1);
        const TFolder child{Le32(r + 2), Le32(r + 10),
                            self ? folder.path : folder.path + '/' + NameOf(r)};
        if (!Fits(child.block, child.bytes)) return Beyond(child);
        if (!self) queue.push_back(child);
      }
    }
    return QString();
  }

  QFile& image_;
  const qint64 imageBytes_;
  qint64 blockSize_ = 2048;
  bool joliet_ = false;
  // Byte offsets, since each descriptor sets its own block size and a block number alone would be
  // ambiguous.
  QSet<qint64> visited_;
  qint64 walked_ = 0;
};

}  // namespace

QString IsoTreeDamage(const QString& path) {
  QFile image(path);
  if (!image.open(QIODevice::ReadOnly)) return QString();  // the reader tells why
  TTreeCheck check(image);
  for (const QByteArray& d : ReadIsoDescriptors(path)) {
    const quint8 type = quint8(d.at(0));
    if (type != 1 && type != 2) continue;
    if (QString why = check.Walk(d, type == 2 && IsJoliet(d)); !why.isEmpty()) return why;
  }
  return QString();
}

}  // namespace media
