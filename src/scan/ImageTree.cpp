#include "scan/ImageTree.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "archives/LibArchive.h"
#include "media/IsoTreeBounds.h"
#include "scan/FolderReader.h"

namespace scan {

namespace {

// The smallest directory record an entry needs: no image holds more entries than this
// many bytes of it allow.
constexpr qint64 kMinRecordBytes = 34;
constexpr qsizetype kMaxPathBytes = 4000;
constexpr qsizetype kMaxNameBytes = 255;
// Copies of one file and of all files of an image: larger archives stay plain files.
constexpr int64_t kMaxCopyBytes = int64_t(1) << 30;
constexpr int64_t kMaxAllCopiesBytes = int64_t(4) << 30;
// Entries read between polls: often enough for a moving bar and a prompt cancel.
constexpr int kPollEntries = 16;

// The path's names; empty when there is none, or it holds ".." or breaks a limit.
std::vector<QByteArray> PartsOf(const char* path, bool& acceptable) {
  std::vector<QByteArray> parts;
  acceptable = path && std::strlen(path) <= size_t(kMaxPathBytes);
  if (!acceptable) return parts;
  for (const QByteArray& part : QByteArray(path).split('/')) {
    if (part.isEmpty() || part == ".") continue;
    if (part == ".." || part.size() > kMaxNameBytes) {
      acceptable = false;
      return {};
    }
    parts.push_back(part);
  }
  return parts;
}

}  // namespace

bool TImageTree::Fail(const QString& why) {
  error_ = why.endsWith('.') ? why : why + '.';
  return false;
}

int TImageTree::Place(const std::vector<QByteArray>& parts, bool directory) {
  int at = kRoot;
  for (size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    int child = Child(at, parts[i]);
    if (child < 0) {
      child = int(nodes_.size());
      TImageNode node;
      node.name = parts[i];
      node.isDirectory = !last || directory;
      node.attributes = node.isDirectory ? 16 : 0;
      nodes_.push_back(std::move(node));
      nodes_[size_t(at)].children.push_back(child);
      index_.insert(qMakePair(at, parts[i]), child);
    }
    if ((!last || directory) != nodes_[size_t(child)].isDirectory) return -1;
    at = child;
  }
  return at;
}

bool TImageTree::Copy(archive* a, const std::vector<QByteArray>& parts, int64_t size) {
  if (size > kMaxCopyBytes || copied_ + size > kMaxAllCopiesBytes) return false;
  QByteArray path = rootPath_;
  for (const QByteArray& part : parts) path += '/' + part;
  const QString name = QFile::decodeName(path);
  if (!QDir().mkpath(QFileInfo(name).path())) return false;
  QFile out(name);
  if (!out.open(QIODevice::WriteOnly)) return false;
  const void* block;
  size_t length;
  la_int64_t offset;
  int r;
  bool written = true;
  while ((r = archive_read_data_block(a, &block, &length, &offset)) == ARCHIVE_OK)
    written = written && out.seek(offset) &&
              out.write(static_cast<const char*>(block), qint64(length)) == qint64(length);
  if (r != ARCHIVE_EOF) {
    out.remove();
    throw std::runtime_error(archive_error_string(a) ? archive_error_string(a) : "read error");
  }
  if (!written || out.size() != size) {
    out.remove();
    return false;
  }
  copied_ += size;
  return true;
}

bool TImageTree::Read(const QString& path, const TWanted& wanted, const TPoll& poll) {
  nodes_.assign(1, TImageNode{});
  nodes_[0].isDirectory = nodes_[0].listed = true;
  nodes_[0].attributes = 16;
  index_.clear();
  skipped_ = 0;
  copied_ = 0;
  error_.clear();
  copies_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/ondrak-image-XXXXXX");
  if (!copies_->isValid()) return Fail("No temporary folder could be made for its files.");
  rootPath_ = QFile::encodeName(copies_->path());

  // libarchive sizes its read-ahead from the folder records: none may reach past the image.
  if (const QString damage = media::IsoTreeDamage(path); !damage.isEmpty()) return Fail(damage);
  // Joliet names come as UTF-16 and are converted; Rock Ridge names are bytes, as the
  // kernel shows them.
  const archives::TUtf8ThreadLocale names;
  archives::TArchivePtr a(archive_read_new());
  archive_read_support_format_iso9660(a.get());
  if (archive_read_open_filename(a.get(), QFile::encodeName(path).constData(), 65536) !=
      ARCHIVE_OK)
    return Fail(QString::fromUtf8(archive_error_string(a.get())));
  const qint64 imageBytes = std::max<qint64>(QFileInfo(path).size(), 1);
  const qint64 maxEntries = imageBytes / kMinRecordBytes + 2;
  // The image is read in the order of its data, so the bytes read so far tell how far.
  auto stopped = [&] {
    const qint64 read = std::clamp<qint64>(archive_filter_bytes(a.get(), -1), 0, imageBytes);
    return poll(int(std::min<qint64>(read * 100 / imageBytes, 99)));
  };
  qint64 entries = 0;
  try {
    archive_entry* e;
    int r;
    while ((r = archive_read_next_header(a.get(), &e)) != ARCHIVE_EOF) {
      if (r < ARCHIVE_WARN) return Fail(QString::fromUtf8(archive_error_string(a.get())));
      if (++entries > maxEntries) return Fail("It lists more entries than it can hold.");
      if (entries % kPollEntries == 0 && stopped()) return false;
      bool acceptable = true;
      const std::vector<QByteArray> parts = PartsOf(archives::EntryPath(e), acceptable);
      if (!acceptable) {
        ++skipped_;
        continue;
      }
      const uint32_t mode = archive_entry_mode(e);
      const int index = parts.empty() ? kRoot : Place(parts, S_ISDIR(mode));
      if (index < 0 || (index != kRoot && nodes_[size_t(index)].listed)) {
        ++skipped_;
        continue;
      }
      TImageNode& node = nodes_[size_t(index)];
      node.listed = true;
      node.mode = mode;
      if (index != kRoot) node.attributes = DerivedAttributes(mode, node.name.constData());
      node.writeTime = clock_.Pack(archive_entry_mtime(e));
      node.accessTime = clock_.Pack(archive_entry_atime(e));
      if (const char* target = archive_entry_hardlink(e)) {
        // The image shares one copy of the data between its names; the first one met
        // carries it.
        bool ok = true;
        const std::vector<QByteArray> targetParts = PartsOf(target, ok);
        int found = kRoot;
        for (const QByteArray& part : targetParts)
          if (found >= 0) found = Child(found, part);
        if (ok && found > kRoot) {
          const TImageNode& t = nodes_[size_t(found)];
          node.size = t.size;
          if (t.atHand && wanted(node.name)) {
            QByteArray from = rootPath_, to = rootPath_;
            for (const QByteArray& p : targetParts) from += '/' + p;
            for (const QByteArray& p : parts) to += '/' + p;
            node.atHand = QDir().mkpath(QFileInfo(QFile::decodeName(to)).path()) &&
                          ::link(from.constData(), to.constData()) == 0;
          }
        }
      } else if (S_ISLNK(mode)) {
        const char* target = archive_entry_symlink(e);
        node.size = target ? int64_t(std::strlen(target)) : 0;
      } else if (S_ISREG(mode)) {
        node.size = archive_entry_size(e);
        if (wanted(node.name)) {
          node.atHand = Copy(a.get(), parts, node.size);
          // A copy may take long: the user is heard after each.
          if (stopped()) return false;
        }
      }
    }
  } catch (const std::runtime_error& failure) {
    return Fail(QString::fromUtf8(failure.what()));
  }
  return !poll(100);
}

}  // namespace scan
