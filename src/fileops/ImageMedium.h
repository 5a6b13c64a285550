#pragma once
// A disc image as the medium of a disk catalogued from it. The entries at the catalogued
// paths (and all below those that are folders) are unpacked through libarchive, as the
// scan read them, into a private folder under the catalog's names, as they are on the
// disc: folders, files (their holes kept), links as links, times kept. Every file
// operation then reads that folder as it reads a mounted medium; a copy leaves the large
// files in the image and streams them from there (TImageFiles).
#include <sys/stat.h>

#include <QByteArrayList>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "fileops/FileData.h"

struct archive;

namespace fileops {

// The large files of an unpacking whose bytes were left in the image: a copy streams them
// from the image straight into its destination, so that a large file never needs its size
// twice (once unpacked, once copied). In the unpacked folder each is an empty file of its
// size (no data blocks), with its mode and times; another name of the same file is a link
// to it.
class TImageFiles {
 public:
  explicit TImageFiles(QString image);
  ~TImageFiles();
  TImageFiles(const TImageFiles&) = delete;
  TImageFiles& operator=(const TImageFiles&) = delete;

  // Files from this size on are left in the image.
  static constexpr qint64 kLeftFrom = 1 << 20;

  // Whether the unpacked file with status `st` is one of them.
  bool Holds(const struct stat& st) const;
  // Writes its bytes into the empty file `out`, which ends up as long as the file, holes
  // kept; `progress` as for CopyFileData. A failed read of the image sets `message`.
  TDataCopy Write(const struct stat& st, int out, const std::function<bool(off_t)>& progress,
                  QString& message);

  // For the unpacking: the file `st` holds the image's entry `parts`.
  void Note(const struct stat& st, const QByteArrayList& parts);

 private:
  // Moves the reader to the entry `parts`, from the start again when it is behind.
  bool Seek(const QByteArrayList& parts, QString& message);

  QString image_;
  QHash<QPair<quint64, quint64>, QByteArrayList> files_;  // (device, inode) -> entry path
  struct TReader;
  std::unique_ptr<TReader> reader_;
};

// Unpacks the entries at `wanted` (catalog paths, as MediumParts gives them; an empty one
// is the whole disc) into the open folder `into`. False with `error` when the image cannot
// be read or a file cannot be written; what is missing from the image is simply not there.
// With `leftInImage`, the files of at least its kLeftFrom bytes are left in the image and
// noted there.
bool UnpackImageItems(const QString& image, const std::vector<QByteArrayList>& wanted, int into,
                      QString& error, TImageFiles* leftInImage = nullptr);

// Whether `medium`, a place FindDiskRootFolder or --medium gave, is an image file.
bool IsImageMedium(const QString& medium);

}  // namespace fileops
