#pragma once
// The file tree of an ISO 9660 image (Rock Ridge or Joliet names as the kernel shows them),
// read through libarchive without mounting the image. An image lists its entries in the
// order of their data, not of the tree, so the tree is built from the entries' paths;
// folders known only from the paths below them are folders all the same. The contents of
// the files a walk reads (archives, description files) are copied out into a private
// folder that mirrors the tree, within limits. What the image costs is bounded by its own
// size: folders whose records reach past its end refuse it before it is read, entries
// beyond what its bytes can describe, paths or names too long for a file system end or
// shorten the reading.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "scan/DosClock.h"

struct archive;

namespace scan {

struct TImageNode {
  QByteArray name;
  std::vector<int> children;
  bool isDirectory = false;
  bool listed = false;  // the image has an entry of its own for it
  bool atHand = false;  // its contents were copied out
  uint32_t mode = 0;
  uint8_t attributes = 0;
  int64_t size = 0;
  DosDateTime writeTime = 0, accessTime = 0;
};

class TImageTree {
 public:
  static constexpr int kRoot = 0;
  // Whether the walk reads the contents of the file `name`.
  using TWanted = std::function<bool(const QByteArray& name)>;
  // Told now and then how much of the image was read, in percent of its bytes (100 once
  // it is read in full); true stops the reading.
  using TPoll = std::function<bool(int percent)>;

  // Reads the image at `path`. False when the poll stopped it, or with Error() when the
  // image cannot be read in full.
  bool Read(const QString& path, const TWanted& wanted, const TPoll& poll);
  const QString& Error() const { return error_; }
  // Entries were left out (paths or names too long, names clashing).
  bool Incomplete() const { return skipped_ > 0; }

  const TImageNode& Node(int index) const { return nodes_[size_t(index)]; }
  // The child `name` of the folder, or -1.
  int Child(int folder, const QByteArray& name) const {
    return index_.value(qMakePair(folder, name), -1);
  }
  // The folder standing for the image's root: copied files lie at their paths below it.
  const QByteArray& RootPath() const { return rootPath_; }

 private:
  // The node of the path (folders on the way made as needed); -1 when the path crosses a
  // file.
  int Place(const std::vector<QByteArray>& parts, bool directory);
  bool Copy(archive* a, const std::vector<QByteArray>& parts, int64_t size);
  bool Fail(const QString& why);

  std::vector<TImageNode> nodes_;
  QHash<QPair<int, QByteArray>, int> index_;
  std::unique_ptr<QTemporaryDir> copies_;
  QByteArray rootPath_;
  int64_t copied_ = 0;
  int skipped_ = 0;
  QString error_;
  TDosClock clock_;
};

}  // namespace scan
